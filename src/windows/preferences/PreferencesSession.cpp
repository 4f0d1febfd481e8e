/*
 * Runs a preferences window as one modal transaction. NewWindow opens the level of held choices,
 * builds the window, takes the snapshot and makes the session current; poseSession then poses the
 * window and passes its dismisser to Finish, which either saves everything or puts the records
 * back. gOpenSession is the shared pointer through which other code reaches the running session.
 */
#include "windows/preferences/PreferencesSession.h"

#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/preferences/PreferencesView.h"
#include "settings/SettingsPasses.h"
#include "utilities/operator/ProgressIndicator.h"

namespace {
CPreferencesSession* gOpenSession = nullptr;
constexpr short kSavingProgressWindowID = 9002;
} // namespace

CPreferencesSession* currentPreferencesSession() { return gOpenSession; }

std::unique_ptr<TPreferencesWindow> CPreferencesSession::MakeWindow(const tPanelAvailability& now) {
    std::unique_ptr<TPreferencesWindow> window = NewWindow(kPreferencesWindowViewID);
    if (window)
        window->Start(now);
    return window;
}

std::unique_ptr<TPreferencesWindow> CPreferencesSession::MakeWindow(short viewID, MPreferencePanelList& panels) {
    std::unique_ptr<TPreferencesWindow> window = NewWindow(viewID);
    if (window)
        window->Start(panels);
    return window;
}

std::unique_ptr<TPreferencesWindow> CPreferencesSession::NewWindow(short viewID) {
    registerPreferenceViewClasses();
    // Open before the window and its panels, so theirs nest inside.
    fChoices = std::make_unique<CHeldChoices>();
    std::unique_ptr<TWindow> made = NewTemplateWindow(viewID);
    auto* window = dynamic_cast<TPreferencesWindow*>(made.get());
    if (!window)
        return nullptr;
    // Released only once the cast has succeeded: a window of another class stays with `made`,
    // which deletes it on the early return above.
    made.release();
    std::unique_ptr<TPreferencesWindow> result(window);
    // Taken before MakeWindow calls Start, so Cancel also undoes what the panels write into the
    // records from their first showing on.
    fSnapshot = CSettingsSnapshot();
    gOpenSession = this;
    return result;
}

bool CPreferencesSession::Finish(TPreferencesWindow& window, OSType dismisser,
                                 const std::function<void()>& beforeSaving, const std::function<void()>& afterSaving) {
    const bool confirmed = dismisser != kCancelIdentifier;
    // At OK the shown panel was checked and stored already (CheckBeforeOK).
    window.DiscardCurrentPanel();
    // The panel is discarded while the session can still be found; the hooks and the save below
    // run with no session open.
    if (gOpenSession == this)
        gOpenSession = nullptr;
    if (confirmed) {
        if (beforeSaving)
            beforeSaving();
        // The write may take a moment on a slow disk: say so at once, not after a delay.
        TMyProgressIndicator* progress = getTMyProgressIndicator();
        progress->Start(-1, kSavingProgressWindowID, Str255("Saving Preferences"), 0);
        // Staging the kept objects and confirming the choices both come before SavePreferences, so
        // that a single write covers them.
        for (const auto& [key, kept] : fKept)
            kept.stage();
        if (fChoices)
            fChoices->Confirm();
        SavePreferences();
        if (afterSaving)
            afterSaving();
        progress->Stop();
    } else {
        if (fChoices)
            fChoices->Drop();
        // Comes after Drop, so the snapshot's values are the last ones put into the records.
        fSnapshot.Restore();
    }
    fChoices.reset();
    fKept.clear();
    return confirmed;
}

// Covers a session that ends without Finish, which would otherwise leave gOpenSession pointing at
// a dead object.
CPreferencesSession::~CPreferencesSession() {
    if (gOpenSession == this)
        gOpenSession = nullptr;
}

namespace {
bool poseSession(CPreferencesSession& session, std::unique_ptr<TPreferencesWindow> window,
                 const std::function<void()>& beforeSaving = {}, const std::function<void()>& afterSaving = {}) {
    // A window that could not be made counts as not confirmed: nothing is posed or saved.
    if (!window)
        return false;
    const OSType dismisser = PoseModally(*window);
    return session.Finish(*window, dismisser, beforeSaving, afterSaving);
}
} // namespace

bool runPreferencesWindow(const tPanelAvailability& now, const std::function<void()>& beforeSaving,
                          const std::function<void()>& afterSaving) {
    CPreferencesSession session;
    return poseSession(session, session.MakeWindow(now), beforeSaving, afterSaving);
}

bool runPreferencesWindow(short viewID, MPreferencePanelList& panels) {
    CPreferencesSession session;
    return poseSession(session, session.MakeWindow(viewID, panels));
}
