#pragma once
// The preferences window (view resource 1035): the list of panel names 'cate' on the left, the
// panel of the chosen row in 'view' with its name in 'text', and the buttons that act on
// whichever panel is shown: Factory Settings 'fact', Revert 'rvrt' and the lock 'lock'. Leaving a
// panel, by another row or OK, first checks its values: a refused one is named beside its field,
// the panel stays and nothing is stored. The session around the window (PreferencesSession.h)
// saves or restores the records.

#include "windows/framework/Grids.h"
#include "windows/framework/WindowWidgets.h"
#include "preferences/PreferencePanels.h"
#include "preferences/SettingsSnapshot.h"
#include "windows/preferences/PreferencePanelList.h"

#include <QPointer>

#include <memory>

#include <optional>
#include <string>

class QLabel;
class TPreferencesView;
struct tPanelRefusal;

inline constexpr short kPreferencesWindowViewID = 1035;
// The lock pictures: the panel locked, open.
inline constexpr short kLockedPictureID = 1215;
inline constexpr short kOpenPictureID = 1214;

// The list of panel names: the rows of the window's panel list (the photo station's string list
// 4000 until the window starts on a list).
class TPreferencesListView : public TTextListView {
public:
    void DoPostCreate() override;
    std::string GetItemText(short item) const override;
    // Shows the rows of `panels`.
    void ShowRows(const MPreferencePanelList& panels);

private:
    const MPreferencePanelList* fPanels = nullptr;
};

class TPreferencesWindow : public TWindow, public MChecksBeforeOK {
public:
    // Shows the panel of row gLastSelectedPreference (the first row when it names none) under
    // what `now` says may be changed.
    void Start(const tPanelAvailability& now);
    // The same for another program's panels: the rows, panels and rules of `panels`, which
    // outlives the window.
    void Start(MPreferencePanelList& panels);

    // The panel shown, or null; its built-in index (0 when none).
    TPreferencesView* CurrentPanel() const;
    short CurrentPanelIndex() const;
    // Replaces the panel shown by that of `index`, storing the one it replaces without asking it.
    void PrepareView(short index);
    // Checks the shown panel's values and stores them; false, the refusal shown beside its field,
    // when it refuses one.
    bool LeaveCurrentPanel();
    // Removes and frees the shown panel (after LeaveCurrentPanel stored it).
    void DiscardCurrentPanel();

    // The picture the lock shows (kLockedPictureID, kOpenPictureID).
    short LockPictureID() const { return fLockPicture; }
    // The refusal shown beside its field; empty when none is.
    std::string ShownRefusal() const;

    // Moves to the row of panel `index` once the event being handled is over, within the
    // window's own loop (a command posted to the application would wait for the window to
    // close), as a click on that row would. False, nothing done, when no row shows the panel.
    bool ShowPanelSoon(short index);

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    bool CheckBeforeOK() override;

    // The built-in index of the panel being made, for its DoPostCreate; 0 outside PrepareView.
    static short PanelIndexBeingMade() { return sPanelIndexBeingMade; }

private:
    static short sPanelIndexBeingMade;

    void ShowPanelOfRow(short row);
    void ChooseRow(short row);
    void ToggleLock();
    void ApplyLock();
    void ShowLockPicture();
    void DisableViews(short index);
    void ShowRefusal(const tPanelRefusal& refusal);
    void ClearRefusal();
    bool IsInPanel(TEventHandler* source) const;

    MPreferencePanelList& Panels() const;

    MPreferencePanelList* fPanels = nullptr;
    std::unique_ptr<MPreferencePanelList> fOwnedPanels;
    short fLockPicture = kOpenPictureID;
    std::unique_ptr<CSettingsSnapshot> fRecordsBeforePanel; // of a locked panel, taken before it is made
    QPointer<QLabel> fRefusal;
};
