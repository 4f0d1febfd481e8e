#pragma once
// A camera that answers from a folder of sample images: each shutter release puts the next
// sample (in name order, round and round) on its card under a camera-like name. It serves tests,
// the demo and stations without a camera. Tests can pull its cable, break its downloads part way
// and make it stop answering; those controls may be called from any thread.

#include "capture/tethered/CameraBackend.h"

#include <array>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace vorn::tethered {

class CSimulatedCamera : public MCameraBackend {
public:
    explicit CSimulatedCamera(std::filesystem::path samples, std::string model = "Simulated Camera");

    std::string model() const override;
    tCameraStatus open() override;
    void close() override;
    tCameraStatus capture() override;
    tCameraStatus waitForEvents(std::chrono::milliseconds wait, std::vector<tCameraItem>& added) override;
    tCameraStatus download(const tCameraItem& item, const BlockSink& sink) override;
    tCameraStatus readSetting(tCameraSetting setting, tSettingChoices& out) override;
    tCameraStatus writeSetting(tCameraSetting setting, int choice) override;
    tCameraStatus readCodes(tCameraSetting setting, tSettingCodes& out) override;
    tCameraStatus writeCode(tCameraSetting setting, std::int32_t code) override;
    tCameraStatus writeFineTune(tFineTunePreset preset, int value) override;
    bool legacy() const override;

    // --- Controls ---
    void pullCable();
    void plugIn();
    // The next `count` downloads break off after `bytes` bytes; with `pullCable` the cable goes
    // there too.
    void breakDownloads(std::uint64_t bytes, int count = 1, bool pullCable = false);
    void setBlockSize(std::size_t bytes);
    // The next download stops after `bytes` bytes, its file half written, until resumed.
    void pauseDownloads(std::uint64_t bytes);
    bool downloadPaused() const;
    void resumeDownloads();
    // While held, every call waits (as a camera that hangs on its cable does).
    void holdCalls(bool hold);
    // What the camera lists by code for a setting; none listed refuses it.
    void setCodes(tCameraSetting setting, tSettingCodes codes);
    tSettingCodes codes(tCameraSetting setting) const;
    void setLegacy(bool legacy);
    std::array<int, kFineTunePresetCount> fineTune() const;
    // The pictures on the card, taken over or not.
    std::vector<tCameraItem> card() const;

private:
    void waitWhileHeld(std::unique_lock<std::mutex>& lock);
    bool connected() const { return fPlugged && fOpen; }

    mutable std::mutex fMutex;
    std::condition_variable fChanged;
    std::filesystem::path fSamples;
    std::string fModel;
    bool fPlugged = true;
    bool fOpen = false;
    bool fHeld = false;
    std::size_t fNextSample = 0;
    std::uint32_t fNextId = 1;
    std::uint64_t fBreakAfter = 0;
    int fBreaksLeft = 0;
    bool fBreakPullsCable = false;
    std::uint64_t fPauseAfter = 0;
    bool fPauseRequested = false;
    bool fDownloadPaused = false;
    std::size_t fBlockSize = 64 * 1024;
    std::vector<tCameraItem> fCard;
    std::vector<std::filesystem::path> fCardSources; // parallel to fCard
    std::vector<tCameraItem> fAnnounced;             // not yet given to waitForEvents
    std::array<int, kCameraSettingCount> fSettings{};
    std::array<tSettingCodes, kCameraSettingCount> fCodes;
    std::array<int, kFineTunePresetCount> fFineTune{};
    bool fLegacy = false;
};

} // namespace vorn::tethered
