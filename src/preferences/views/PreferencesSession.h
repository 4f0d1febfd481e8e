#pragma once
// One modal session of the preferences window: the records as they were when it opened are kept;
// OK (any dismisser but Cancel) stores the shown panel and saves every record through the store
// once, Cancel gives every record its values back and leaves the store alone.

#include "preferences/PreferencePanels.h"
#include "preferences/SettingsSnapshot.h"
#include "preferences/views/PreferencesWindow.h"

#include <memory>

class CPreferencesSession {
public:
    CPreferencesSession() = default;

    // The window, hidden, showing the panel of the row shown last; the records' values are kept
    // from here.
    std::unique_ptr<TPreferencesWindow> MakeWindow(const tPanelAvailability& now);
    // Ends the session by the dismisser the pose answered; true when confirmed (saved).
    bool Finish(TPreferencesWindow& window, OSType dismisser);

    // Where a panel keeps a record without a key of its own for Cancel.
    CSettingsSnapshot& Snapshot() { return fSnapshot; }

private:
    CSettingsSnapshot fSnapshot{CSettingsSnapshot::empty};
};

// The session of the open window (its panels keep their keyless records in it); null outside one.
CPreferencesSession* currentPreferencesSession();

// Makes the window, poses it and finishes the session; true when confirmed.
bool runPreferencesWindow(const tPanelAvailability& now);
