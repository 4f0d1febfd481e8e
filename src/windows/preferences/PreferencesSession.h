#pragma once
// One modal session of the preferences window: the records as they were when it opened are kept;
// OK (any dismisser but Cancel) stores the shown panel and saves every record through the store
// once, Cancel gives every record its values back and leaves the store alone. The session is the
// outermost level of held choices (HeldChoices.h): a folder, file or program chosen in the window
// or a window it opens is stored by its OK only.

#include "preferences/PreferencePanels.h"
#include "preferences/SettingsSnapshot.h"
#include "windows/preferences/PreferencesWindow.h"
#include "utilities/aliases/HeldChoices.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CPreferencesSession {
public:
    CPreferencesSession() = default;
    ~CPreferencesSession();
    CPreferencesSession(const CPreferencesSession&) = delete;
    CPreferencesSession& operator=(const CPreferencesSession&) = delete;

    // The window, hidden, showing the panel of the row shown last; the records' values are kept
    // from here.
    std::unique_ptr<TPreferencesWindow> MakeWindow(const tPanelAvailability& now);
    // Another program's window: view resource `viewID` showing `panels`, which outlives it.
    std::unique_ptr<TPreferencesWindow> MakeWindow(short viewID, MPreferencePanelList& panels);
    // Ends the session by the dismisser the pose answered; true when confirmed (saved). When
    // confirmed, `beforeSaving` runs once the shown panel is stored and before the store is
    // written, which the "Saving Preferences" progress (layout 9002) shows; `afterSaving` runs
    // once it is written, while the progress still shows.
    bool Finish(TPreferencesWindow& window, OSType dismisser, const std::function<void()>& beforeSaving = {},
                const std::function<void()>& afterSaving = {});

    // Where a panel keeps a record without a key of its own for Cancel.
    CSettingsSnapshot& Snapshot() { return fSnapshot; }

    // Work of a panel's sub-window that is stored only when the window is confirmed: the object
    // of that key, made once and kept for the session (panels come and go); at OK `stage` puts
    // it into the store before the records are saved, in the same write.
    template <class T> T& KeepUntilOK(const std::string& key, std::function<void(T&)> stage) {
        auto found = fKept.find(key);
        if (found == fKept.end()) {
            auto object = std::make_shared<T>();
            found = fKept.emplace(key, tKept{object, [object, stage] { stage(*object); }}).first;
        }
        return *static_cast<T*>(found->second.object.get());
    }

private:
    std::unique_ptr<TPreferencesWindow> NewWindow(short viewID);

    struct tKept {
        std::shared_ptr<void> object;
        std::function<void()> stage;
    };
    std::map<std::string, tKept> fKept;
    CSettingsSnapshot fSnapshot{CSettingsSnapshot::empty};
    std::unique_ptr<CHeldChoices> fChoices;
};

// The session of the open window (its panels keep their keyless records in it); null outside one.
CPreferencesSession* currentPreferencesSession();

// Makes the window, poses it and finishes the session; true when confirmed, `beforeSaving` and
// `afterSaving` run as Finish says.
bool runPreferencesWindow(const tPanelAvailability& now, const std::function<void()>& beforeSaving = {},
                          const std::function<void()>& afterSaving = {});
// The same for another program's window and panels.
bool runPreferencesWindow(short viewID, MPreferencePanelList& panels);
