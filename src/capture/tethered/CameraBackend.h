#pragma once
// What a tethered camera answers, whatever drives it: the simulated camera, libgphoto2, or a
// maker's own library behind an adapter. Every call may block for as long as the camera takes,
// so only the camera session's worker thread calls a backend (CameraSession.h); a backend is
// never called from two threads at once.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn::tethered {

enum class tCameraStatus {
    ok,
    notConnected, // no camera, or the cable was pulled
    refused,      // the camera declined (busy, a value it does not list, no card)
    failed,       // the transfer or the camera's answer broke off
};

// A picture the camera holds and has not given to the station yet.
struct tCameraItem {
    std::uint32_t id = 0;
    std::string name; // the camera's own file name, with its extension
    std::uint64_t size = 0;
};

// The settings the control windows and stored defaults reach, by what they mean.
enum class tCameraSetting {
    fileType,
    whiteBalance,
    exposureMode,
    exposureCompensation,
    imageSize,
    shutterSpeed,
    aperture,
    iso,
};
inline constexpr int kCameraSettingCount = 8;

// A setting's choices in the camera's order, with the 0-based current one (-1 when the camera
// reports a value it does not list).
struct tSettingChoices {
    std::vector<std::string> choices;
    int current = -1;
};

// A setting as the maker's own codes (what a Canon body lists for a property): the codes in the
// camera's order and the one it is set to.
struct tSettingCodes {
    std::vector<std::int32_t> codes;
    std::optional<std::int32_t> current;
};

// The white-balance presets a Nikon body fine-tunes, in the order the stored settings keep them.
enum class tFineTunePreset { sunlight, shade, cloudy, incandescent, fluorescent, flash };
inline constexpr int kFineTunePresetCount = 6;
inline constexpr int kFineTuneLimit = 3; // -3..3

// Receives a download in blocks, in order; false stops the download.
using BlockSink = std::function<bool(std::uint64_t offset, const char* data, std::size_t length)>;

class MCameraBackend {
public:
    virtual ~MCameraBackend() = default;

    // The camera's model name ("" before open).
    virtual std::string model() const = 0;
    virtual tCameraStatus open() = 0;
    virtual void close() = 0;
    // Releases the shutter; the picture is announced by waitForEvents.
    virtual tCameraStatus capture() = 0;
    // Waits at most `wait` for new pictures and appends them; notConnected once the camera is gone.
    virtual tCameraStatus waitForEvents(std::chrono::milliseconds wait, std::vector<tCameraItem>& added) = 0;
    // Delivers the picture's bytes; the picture stays on the camera's card either way.
    virtual tCameraStatus download(const tCameraItem& item, const BlockSink& sink) = 0;
    virtual tCameraStatus readSetting(tCameraSetting setting, tSettingChoices& out) = 0;
    virtual tCameraStatus writeSetting(tCameraSetting setting, int choice) = 0;
    // The same settings by code; refused when the camera's names cannot be read as codes.
    virtual tCameraStatus readCodes(tCameraSetting setting, tSettingCodes& out) = 0;
    virtual tCameraStatus writeCode(tCameraSetting setting, std::int32_t code) = 0;
    virtual tCameraStatus writeFineTune(tFineTunePreset preset, int value) = 0;
    // A body of the older Canon line, whose quality codes differ (known once open).
    virtual bool legacy() const { return false; }
};

} // namespace vorn::tethered
