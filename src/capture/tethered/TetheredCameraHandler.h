#pragma once
// The input handler of a tethered camera (input types 17 Nikon and 18 Canon) over a camera
// session. Its polls never wait on the camera: each takes the session's reports and queues the
// next request. A new picture is downloaded into a hidden temporary file in the sitting folder
// (one at a time, in the order the camera took them), and only a complete download is renamed to
// its capture name, listed and counted. A broken download or a pulled cable leaves no file in
// the sitting and the picture on the camera's card; the picture is asked for again once the
// camera is back.

#include "capture/AllFilesHandler.h"
#include "capture/CameraHandler.h"
#include "capture/tethered/CameraSession.h"
#include "platform/toolbox/Installed.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

inline constexpr short kTetheredStatusIcon = 1210;

enum class tTetheredBrand { nikon, canon };

// Makes the backend of a brand's camera; null when the station has none to drive.
using TetheredBackendMaker = std::function<std::unique_ptr<vorn::tethered::MCameraBackend>(tTetheredBrand)>;
// The stand-in reads the settings key below: a folder there makes a simulated camera, else
// libgphoto2 drives the camera.
extern vorn::Installed<TetheredBackendMaker> gTetheredBackendMaker;
inline constexpr const char* kSimulatedCameraFolderKey = "SimulatedCameraFolder";

class TTetheredCameraHandler : public TAllFilesHandler, public TCameraHandler {
public:
    TTetheredCameraHandler(tTetheredBrand brand, std::string brandName, std::string extension, bool countsCaptures);
    ~TTetheredCameraHandler() override;

    using TAllFilesHandler::IsValidFile;

    // --- File side ---
    bool Check4NewFiles() override;
    bool Check4NewFilesOnly() override;
    short GetIconAndStatusText(Str255& text) override;
    // Space takes a picture once the sitting has started.
    bool DoHandleMyKeys(UInt8 character) override;
    long GetIdleFreq() override { return kCameraIdleFrequency; }

    // --- Camera side ---
    // Starts the session (connecting in the background).
    void ICameraHandler() override;
    // 0 with a camera connected; otherwise says so and answers -1 (a connection is asked for).
    short FindCamera() override;
    short GrabImage() override;
    // The pictures already in the sitting folder are listed at the sitting's start.
    short ProcessFunction6() override;
    long GetIdleFrequency() override { return kCameraIdleFrequency; }
    Str31 GetExtension() override { return Str31(fExtension); }
    Str255 GetBaseName() override;
    Str255 GetCameraSettingsString() override;
    // The camera window's picture: the newest picture the camera announced, fetched into
    // "Temp<brand>File" in the temporary folder without taking it into the sitting (it stays
    // waiting for the sitting and on the card). The fetch runs on the camera's thread: the call
    // that starts it answers null and a later call, once it is complete, the picture. A picture
    // once offered is not fetched again.
    GWorldPtr GetImageFromCamera(bool deleteAfter, bool fullSize) override;
    void DeleteTempFiles() override;

    // --- Own ---
    bool IsConnected() const { return fConnected; }
    // A Canon body of the older line (its quality codes differ).
    bool IsLegacyCamera() const { return fLegacy; }
    // Takes what the camera said since the last poll; the camera controls call it while open,
    // as nothing polls the handler outside a sitting.
    void TakeCameraNews() { takeReports(); }
    // Who hears the settings' reports (the open camera controls); none clears it.
    void SetSettingsListener(std::function<void(const vorn::tethered::tCameraReport&)> listener) {
        fSettingsListener = std::move(listener);
    }
    void SetCameraDisconnected(bool disconnected);
    // The session, for the camera controls (null before ICameraHandler or without a backend).
    vorn::tethered::CCameraSession* GetSession() { return fSession.get(); }
    // Pictures seen and not yet in the sitting.
    std::size_t WaitingCount() const { return fWaiting.size() + (fInFlight ? 1 : 0); }
    // How long a camera may stay in one call before it counts as not answering.
    void SetAnswerLimit(std::chrono::steady_clock::duration limit) { fAnswerLimit = limit; }

protected:
    // A setting report; the Nikon and Canon handlers keep their controls' lists from these.
    virtual void SettingReported(const vorn::tethered::tCameraReport& report) { (void)report; }
    // The camera just connected: the stored settings go in here.
    virtual void CameraConnected() {}

private:
    struct tWaiting {
        vorn::tethered::tCameraItem item;
        int attempts = 0;
    };
    void takeReports();
    void take(const vorn::tethered::tCameraReport& report);
    void takeDownload(const vorn::tethered::tCameraReport& report);
    void downloadFailed(const vorn::tethered::tCameraReport& report);
    void startNextDownload();
    void startFetchForWindow();
    void fetchedForWindow(const vorn::tethered::tCameraReport& report);
    void watchAnswering();
    bool sittingFolder(std::filesystem::path* folder) const;
    std::string noCameraText() const;

    tTetheredBrand fBrand;
    std::string fBrandName;
    std::string fExtension;
    bool fCountsCaptures;
    std::unique_ptr<vorn::tethered::CCameraSession> fSession;
    bool fConnected = false;
    bool fToldNoCamera = false;
    bool fToldNotAnswering = false;
    bool fNotAnswering = false;
    std::string fModel;
    bool fLegacy = false;
    std::function<void(const vorn::tethered::tCameraReport&)> fSettingsListener;
    std::deque<tWaiting> fWaiting;
    std::optional<tWaiting> fInFlight;
    std::filesystem::path fInFlightFile;
    unsigned fTempCounter = 0;
    // The newest picture the camera announced, the last one the camera window had, and the
    // temporary file of a fetch for it under way.
    std::optional<vorn::tethered::tCameraItem> fNewest;
    std::optional<std::uint32_t> fOffered;
    std::optional<std::filesystem::path> fWindowFetch;
    std::chrono::steady_clock::time_point fLastConnectAsk{};
    std::chrono::steady_clock::duration fAnswerLimit = std::chrono::seconds(10);
};

// Registers the makers of the Nikon (17) and Canon (18) handlers.
void registerTetheredHandlerMakers();
