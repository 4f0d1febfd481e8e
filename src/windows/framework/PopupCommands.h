#pragma once
// Popup commands: a press held on a button or label opens a popup menu under the mouse instead
// of the click. The menus are hidden popups of the window's layout ('pop1' … 'pop9', 'path'); a
// popup command, posted after the press (TApplication::PostCommand), finds the right one in its
// view's tree, opens its menu at the mouse and lets the event loop go on: the choice reaches the
// window as the popup's mPopupHit, under the identifier the command gave it for the while, and
// the popup takes its own identifier and item 1 back once the menu has closed. The hidden popup
// itself is never shown, so the layout does not move. A popup that cannot be found opens nothing.
//
// The popup's menu is its button's menu (a TPopup over a QPushButton or QToolButton with
// `menuItems`), or the items of its combo box.

#include "platform/framework/Command.h"
#include "platform/framework/Views.h"
#include "platform/toolbox/Installed.h"

#include <QPoint>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class TPopup;

inline constexpr CommandNumber cPopupCommand = 1100;

// What some popups' menus depend on, from the program's settings and sitting: its wiring
// installs the answer; the stand-in answers no sitting, input type 0 and no spooler.
struct tPopupSituation {
    bool sittingStarted = false;
    short inputType = 0;
    bool printsToSpooler = false;
};
extern vorn::Installed<std::function<tPopupSituation()>> gPopupSituation;

// Which hidden popup a held button opens and the identifier its choice arrives under.
struct tPopupChoice {
    OSType popupID;
    OSType reportedID;
    bool operator==(const tPopupChoice&) const = default;
};
tPopupChoice choosePopupFor(OSType pressedID, const tPopupSituation& situation);

// The first popup with the identifier in `root`'s tree (depth first, `root` first); null for none.
TPopup* findPopupIn(TView& root, OSType identifier);

// Replaces a popup's items ("-" a separator).
void setPopupItems(TPopup& popup, const std::vector<std::string>& items);
void setPopupItemText(TPopup& popup, short item, const std::string& text);
// The items of the path popup of a file: its name, then each folder up to the top one.
std::vector<std::string> pathMenuItems(const std::filesystem::path& file);

// Opens the popup's menu at `where` (screen coordinates) without waiting for it; `closed` runs
// once the menu has closed and its choice, if any, was reported. False when it has no menu.
bool popUpMenu(TPopup& popup, QPoint where, std::function<void()> closed = {});

// The press on the button `identifier` (in `view`'s tree, usually its window) was held at `where`.
class TPopupCommand : public TCommand {
public:
    // Chooses the popup and makes the menu changes the pressed button asks for.
    TPopupCommand(TView* view, OSType identifier, QPoint where);
    void DoIt() override;

    OSType GetPopupID() const { return fPopupID; }
    OSType GetReportedID() const { return fReportedID; }

private:
    CHandlerRef fView;
    OSType fPopupID;
    OSType fReportedID;
    QPoint fWhere;
};

// A held label: opens the popup of `popupID` as it is, choosing item 1 again afterwards when
// `resetToFirst`.
class TStaticTextPopupCommand : public TCommand {
public:
    TStaticTextPopupCommand(TView* view, OSType popupID, bool resetToFirst, QPoint where);
    void DoIt() override;

private:
    CHandlerRef fView;
    OSType fPopupID;
    bool fResetToFirst;
    QPoint fWhere;
};

// A held path label: opens the 'path' popup with item 1 chosen.
class TPathPopupCommand : public TCommand {
public:
    TPathPopupCommand(TView* view, QPoint where);
    void DoIt() override;

private:
    CHandlerRef fView;
    QPoint fWhere;
};

// Posts the popup command of a held press on `identifier`; false without an application.
bool ShowPopupIfAvailable(TView* view, OSType identifier, QPoint where);

inline constexpr OSType kPathPopupID = 0x70617468; // 'path'
