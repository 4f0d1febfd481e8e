#pragma once
// The event thread's side of one tethered camera. Every backend call runs on the session's own
// worker thread; the event thread only queues requests and, at its polls, takes the reports
// queued since. A camera that hangs in a call therefore holds up only the worker: stalled()
// tells the station so, and the station goes on.
//
// Downloads go into a file the caller names (CDeliveryFile): a broken one leaves no file.

#include "capture/tethered/CameraBackend.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace vorn::tethered {

enum class tReportKind {
    connected,       // model, legacy
    connectFailed,   // status
    disconnected,    // the camera went away (cable pulled, switched off)
    pictureAdded,    // item: a new picture on the camera
    captureFailed,   // status
    downloaded,      // item, file: complete on disk
    downloadFailed,  // item, file (not left there), status, message
    settingRead,     // setting, choices
    settingWritten,  // setting, choice in choices.current
    settingFailed,   // setting, status
    codesRead,       // setting, codes
    codeWritten,     // setting, code in codes.current
    codeFailed,      // setting, status
    fineTuneWritten, // preset, value
    fineTuneFailed,  // preset, value, status
};

struct tCameraReport {
    tReportKind kind = tReportKind::connected;
    tCameraStatus status = tCameraStatus::ok;
    tCameraItem item;
    std::filesystem::path file;
    tCameraSetting setting = tCameraSetting::fileType;
    tSettingChoices choices;
    tSettingCodes codes;
    tFineTunePreset preset = tFineTunePreset::sunlight;
    int value = 0;
    std::string model;
    bool legacy = false;
    std::string message;
};

class CCameraSession {
public:
    explicit CCameraSession(std::unique_ptr<MCameraBackend> backend);
    // Stops the worker; one stuck in the camera is left to end on its own.
    ~CCameraSession();
    CCameraSession(const CCameraSession&) = delete;
    CCameraSession& operator=(const CCameraSession&) = delete;

    // Requests; each answers with reports. A connect while one is queued is not queued again.
    void connect();
    void capture();
    void download(const tCameraItem& item, const std::filesystem::path& file);
    void readSetting(tCameraSetting setting);
    void writeSetting(tCameraSetting setting, int choice);
    void readCodes(tCameraSetting setting);
    void writeCode(tCameraSetting setting, std::int32_t code);
    void writeFineTune(tFineTunePreset preset, int value);

    std::vector<tCameraReport> takeReports();
    // Waits until a report is queued (tests and the demo; never the event thread's polls).
    bool waitForReport(std::chrono::milliseconds limit);

    bool connected() const;
    bool connecting() const;
    // Whether the camera has been in one call longer than `limit`.
    bool stalled(std::chrono::steady_clock::duration limit) const;

private:
    struct tShared;
    std::shared_ptr<tShared> fShared;
};

} // namespace vorn::tethered
