#pragma once
// A camera driven through libgphoto2: the first camera it finds on USB, of the maker given or of
// any maker.
// The settings are found under the names the camera drivers give them ("iso", "shutterspeed",
// ...), the first of a setting's names that the camera knows.

#include "capture/tethered/CameraBackend.h"

#include <cstdint>
#include <map>
#include <memory>

namespace vorn::tethered {

class CGPhotoCamera : public MCameraBackend {
public:
    // With a USB maker (vendor id), libgphoto2 is asked to connect only while a device of that
    // maker is on the bus: its connect loads every driver and lists the bus, and leaves memory
    // behind each time even when it finds nothing, so a station polling with no camera attached
    // would grow for as long as it runs. Without one, the caller looks at the bus itself.
    CGPhotoCamera();
    explicit CGPhotoCamera(std::uint16_t usbVendor);
    ~CGPhotoCamera() override;

    std::string model() const override;
    tCameraStatus open() override;
    void close() override;
    tCameraStatus capture() override;
    tCameraStatus waitForEvents(std::chrono::milliseconds wait, std::vector<tCameraItem>& added) override;
    tCameraStatus download(const tCameraItem& item, const BlockSink& sink) override;
    tCameraStatus readSetting(tCameraSetting setting, tSettingChoices& out) override;
    tCameraStatus writeSetting(tCameraSetting setting, int choice) override;
    // The choices whose words read as a Canon code (ChoiceCodes.h); the others are left out.
    tCameraStatus readCodes(tCameraSetting setting, tSettingCodes& out) override;
    tCameraStatus writeCode(tCameraSetting setting, std::int32_t code) override;
    // The drivers name no fine tune per preset: refused.
    tCameraStatus writeFineTune(tFineTunePreset preset, int value) override;

private:
    struct tState;
    tCameraItem remember(const std::string& folder, const std::string& name);

    std::unique_ptr<tState> fState;
};

} // namespace vorn::tethered
