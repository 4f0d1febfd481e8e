/*
 * Runs the preferences window as one transaction: MakeWindow takes the snapshot and publishes the
 * session, the window is posed, and Finish either saves or restores. The global pointer lets
 * panels find the session while it is open.
 */
#include "preferences/views/PreferencesSession.h"

#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/WindowWidgets.h"
#include "preferences/views/PreferencesView.h"
#include "settings/SettingsPasses.h"

namespace {
CPreferencesSession* gOpenSession = nullptr;
}

CPreferencesSession* currentPreferencesSession() { return gOpenSession; }

std::unique_ptr<TPreferencesWindow> CPreferencesSession::MakeWindow(const tPanelAvailability& now) {
    registerPreferenceViewClasses();
    std::unique_ptr<TWindow> made = NewTemplateWindow(kPreferencesWindowViewID);
    auto* window = dynamic_cast<TPreferencesWindow*>(made.get());
    if (!window)
        return nullptr;
    // Ownership moves only after the cast has succeeded, so a window of another class is still
    // freed by `made`.
    made.release();
    std::unique_ptr<TPreferencesWindow> result(window);
    // Snapshot and pointer are set before Start, because Start builds the first panel, which may
    // already need the session.
    fSnapshot = CSettingsSnapshot();
    gOpenSession = this;
    result->Start(now);
    return result;
}

bool CPreferencesSession::Finish(TPreferencesWindow& window, OSType dismisser) {
    const bool confirmed = dismisser != kCancelIdentifier;
    // At OK the shown panel was checked and stored already (CheckBeforeOK).
    window.DiscardCurrentPanel();
    if (gOpenSession == this)
        gOpenSession = nullptr;
    if (confirmed) {
        for (const auto& [key, kept] : fKept)
            kept.stage();
        SavePreferences();
    } else {
        fSnapshot.Restore();
    }
    fKept.clear();
    return confirmed;
}

bool runPreferencesWindow(const tPanelAvailability& now) {
    CPreferencesSession session;
    std::unique_ptr<TPreferencesWindow> window = session.MakeWindow(now);
    // MakeWindow fails before it publishes the session, so leaving here keeps no pointer to this
    // local object.
    if (!window)
        return false;
    const OSType dismisser = PoseModally(*window);
    return session.Finish(*window, dismisser);
}
