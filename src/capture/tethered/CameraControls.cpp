/*
 * Keeps a local picture of camera settings in step with a camera that answers later. A question
 * marks its setting as waiting and goes to the session; Poll takes the news, which reaches heard
 * through the handler's listener, and gives up on questions that have waited too long. Choose
 * updates the local picture first and then sends the value, and a failure report makes the setting
 * be read again. The handler is held by reference and must outlive the controls.
 */
#include "capture/tethered/CameraControls.h"

#include "capture/tethered/CanonValueTables.h"
#include "capture/tethered/TetheredCameraHandler.h"

#include <algorithm>

vorn::Installed<CameraControlsOpener> gCameraControlsOpener;

bool openCameraControls(TCameraHandler* handler) {
    // The cast gives null both for a null handler and for one that is not tethered, so one test
    // covers both.
    auto* tethered = dynamic_cast<TTetheredCameraHandler*>(handler);
    const CameraControlsOpener opener = gCameraControlsOpener.get();
    if (!tethered || !opener)
        return false;
    opener(*tethered);
    return true;
}

namespace vorn::tethered {

using Clock = std::chrono::steady_clock;

CCameraControls::CCameraControls(TTetheredCameraHandler& handler, tBy by, std::vector<tCameraSetting> settings,
                                 Clock::duration answerLimit)
    : fHandler(handler), fBy(by), fAnswerLimit(answerLimit) {
    // The default state is waiting, which for a setting nobody asked about would accept stray
    // answers and run into the time limit. Only the settings passed in leave the unavailable
    // state, through ask.
    for (tControlSetting& setting : fSettings)
        setting.state = tSettingState::unavailable;
    fHandler.SetSettingsListener([this](const tCameraReport& report) { heard(report); });
    fHandler.TakeCameraNews(); // what came before is not an answer to these questions
    for (tCameraSetting setting : settings)
        ask(setting);
}

// The listener captured this object, so it has to be removed before the object goes.
CCameraControls::~CCameraControls() { fHandler.SetSettingsListener({}); }

bool CCameraControls::IsLegacyCamera() const { return fHandler.IsLegacyCamera(); }

void CCameraControls::ask(tCameraSetting setting) {
    tControlSetting& shown = fSettings[std::size_t(setting)];
    CCameraSession* session = fHandler.GetSession();
    if (!session || !fHandler.IsConnected()) {
        shown = {};
        shown.state = tSettingState::unavailable;
        fChanged = true;
        return;
    }
    // Only the state changes here: an earlier list stays in place until the answer replaces it,
    // and Choose ignores the setting meanwhile.
    shown.state = tSettingState::waiting;
    fAsked[std::size_t(setting)] = Clock::now();
    fChanged = true;
    if (fBy == tBy::code)
        session->readCodes(setting);
    else
        session->readSetting(setting);
}

void CCameraControls::Reread(tCameraSetting setting) { ask(setting); }

bool CCameraControls::Poll() {
    // News is taken before the clock is checked, so an answer already delivered counts even when
    // the limit has just passed.
    fHandler.TakeCameraNews();
    const Clock::time_point now = Clock::now();
    for (std::size_t n = 0; n < fSettings.size(); ++n)
        if (fSettings[n].state == tSettingState::waiting && now - fAsked[n] > fAnswerLimit) {
            fSettings[n] = {};
            fSettings[n].state = tSettingState::unavailable;
            fChanged = true;
        }
    return std::exchange(fChanged, false);
}

void CCameraControls::heard(const tCameraReport& report) {
    tControlSetting& shown = fSettings[std::size_t(report.setting)];
    switch (report.kind) {
    case tReportKind::settingRead:
        // An answer that comes after Poll has given up finds the setting no longer waiting and is
        // dropped.
        if (fBy != tBy::choice || shown.state != tSettingState::waiting)
            return;
        shown.texts = report.choices.choices;
        shown.codes.clear();
        shown.current = report.choices.current;
        break;
    case tReportKind::codesRead: {
        if (fBy != tBy::code || shown.state != tSettingState::waiting)
            return;
        shown.texts.clear();
        shown.codes = report.codes.codes;
        for (std::int32_t code : shown.codes)
            shown.texts.push_back(canonValueText(report.setting, code));
        // A missing or unlisted current code becomes -1. With codes 3, 5, 8, a current 5 gives 1
        // and a current 7 gives -1.
        const auto at = report.codes.current ? std::find(shown.codes.begin(), shown.codes.end(), *report.codes.current)
                                             : shown.codes.end();
        shown.current = at == shown.codes.end() ? -1 : int(at - shown.codes.begin());
        break;
    }
    case tReportKind::settingWritten:
    case tReportKind::codeWritten: {
        // Whoever changed it (the stored settings going in as the camera connected): shown as it is.
        if (shown.state != tSettingState::ready)
            return;
        // For codes, a value that is not listed gives the list's length, such as 3 for three
        // codes, which the bounds test below rejects. After Choose the index already matches, so
        // the confirmation changes nothing.
        const int written =
            report.kind == tReportKind::settingWritten
                ? report.choices.current
                : int(std::find(shown.codes.begin(), shown.codes.end(), report.codes.current.value_or(0)) -
                      shown.codes.begin());
        if (written >= 0 && std::size_t(written) < shown.texts.size() && written != shown.current) {
            shown.current = written;
            fChanged = true;
        }
        return;
    }
    case tReportKind::settingFailed:
    case tReportKind::codeFailed:
        if (shown.state != tSettingState::waiting)
            return ask(report.setting); // a choice the camera did not take: show what it has
        shown = {};
        shown.state = tSettingState::unavailable;
        fChanged = true;
        return;
    default:
        return;
    }
    // Only the two read cases get here; an empty list offers nothing to choose and counts as
    // unavailable.
    shown.state = shown.texts.empty() ? tSettingState::unavailable : tSettingState::ready;
    fChanged = true;
}

void CCameraControls::Choose(tCameraSetting setting, int choice) {
    tControlSetting& shown = fSettings[std::size_t(setting)];
    CCameraSession* session = fHandler.GetSession();
    if (!session || shown.state != tSettingState::ready || choice < 0 || std::size_t(choice) >= shown.texts.size())
        return;
    // Shown at once without waiting for the camera. fChanged stays as it is, because the caller
    // made this change itself.
    shown.current = choice;
    if (fBy == tBy::code)
        session->writeCode(setting, shown.codes[std::size_t(choice)]);
    else
        session->writeSetting(setting, choice);
}

void CCameraControls::FineTune(tFineTunePreset preset, int value) {
    // Values are limited to -3..3, so 5 is sent as 3. Nothing is stored here for the preset.
    if (CCameraSession* session = fHandler.GetSession())
        session->writeFineTune(preset, std::clamp(value, -kFineTuneLimit, kFineTuneLimit));
}

} // namespace vorn::tethered
