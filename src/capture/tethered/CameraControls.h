#pragma once
// What the camera control windows show and change, headless. Opening asks the camera for each
// setting's list through the handler's session; the answers arrive at the next polls (the window
// calls Poll on a timer), so the window never waits on the camera. A setting the camera does not
// answer in time, or refuses, is unavailable. A choice goes to the camera at once.
//
// A Nikon body's settings are lists of texts chosen by position; a Canon body's are its own codes
// (named by CanonValueTables.h).

#include "capture/tethered/CameraBackend.h"
#include "capture/tethered/CameraSession.h"
#include "platform/toolbox/Installed.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

class TCameraHandler;
class TTetheredCameraHandler;

namespace vorn::tethered {

enum class tSettingState { waiting, ready, unavailable };

struct tControlSetting {
    tSettingState state = tSettingState::waiting;
    std::vector<std::string> texts;  // the menu, in the camera's order
    std::vector<std::int32_t> codes; // by code: the code of each text
    int current = -1;                // 0-based; -1 when the camera's value is not listed
};

class CCameraControls {
public:
    enum class tBy { choice, code };

    CCameraControls(TTetheredCameraHandler& handler, tBy by, std::vector<tCameraSetting> settings,
                    std::chrono::steady_clock::duration answerLimit = std::chrono::seconds(3));
    ~CCameraControls();
    CCameraControls(const CCameraControls&) = delete;
    CCameraControls& operator=(const CCameraControls&) = delete;

    // Takes the camera's answers; true when something shown changed since the last call.
    bool Poll();
    const tControlSetting& Setting(tCameraSetting setting) const { return fSettings[std::size_t(setting)]; }
    // Sends the 0-based choice to the camera (nothing for an unavailable setting).
    void Choose(tCameraSetting setting, int choice);
    // Asks the camera for the setting's list again (a Nikon body's image sizes follow the file type).
    void Reread(tCameraSetting setting);
    void FineTune(tFineTunePreset preset, int value);
    bool IsLegacyCamera() const;

private:
    void ask(tCameraSetting setting);
    void heard(const tCameraReport& report);

    TTetheredCameraHandler& fHandler;
    tBy fBy;
    std::chrono::steady_clock::duration fAnswerLimit;
    std::array<tControlSetting, kCameraSettingCount> fSettings;
    std::array<std::chrono::steady_clock::time_point, kCameraSettingCount> fAsked{};
    bool fChanged = true;
};

} // namespace vorn::tethered

// Opens the camera controls over a tethered handler (modal); the program's wiring installs the
// windows. Headless there are none.
using CameraControlsOpener = void (*)(TTetheredCameraHandler& handler);
extern vorn::Installed<CameraControlsOpener> gCameraControlsOpener;

// The review window's camera-controls command: opens the controls of the current input handler
// when it is a tethered camera (input types 17 and 18). False when there is nothing to open.
bool openCameraControls(TCameraHandler* handler);
