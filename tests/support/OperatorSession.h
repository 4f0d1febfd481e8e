#pragma once
// vorn-x driven as an operator drives it: the photo station started in the test's process with
// the program's own wiring (CVornXWiring, its windows on the offscreen display) on a fresh demo
// data folder in a temporary folder, as `vorn-x --data-folder DEMO --import-settings "DEMO/Demo
// Settings.plist"` starts. The session then only acts as an operator can, through real Qt input
// events to the real widgets, so the program's own dispatch runs: a menu item chosen from the menu
// bar as the front window shows it (opening the menu runs the program's menu set-up), a control
// clicked, keys and key chords typed into the focused window, an alert answered by its button.
//
// Every act fails the test where it happens, naming what it looked for, when the operator could
// not do it (a menu or item missing, an item dimmed, a window not shown, a control hidden or
// dimmed, a window behind a modal one) and throws, so the rest of the test does not run on what
// was not there. Between acts the session lets the program run its posted commands, idle passes
// and Qt's events, and keeps the activation as a window manager does (the offscreen display
// activates every window it shows, palettes too, and none once the active one closes). On a real
// display (the virtual one of VirtualDisplay.h) the session keeps no activation: the display's own
// is what the test sees, and its acts that must reach the right window are sent there as real
// input. One session at a time per process; the globals it sets are put back when it goes.
//
// Usage:
//   vorn::test::COperatorSession vornX;
//   vornX.answerAlert(1000, "Quit");          // before the act that shows it
//   vornX.chooseMenu("File", "Quit");
//   EXPECT_TRUE(vornX.hasQuit());

#include "demo/DemoDataFolder.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"
#include "support/Eventually.h"

#include <QPoint>
#include <QSize>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::test {

// The station's windows that the operator's tests name most.
namespace station {
inline constexpr OSType kMain = fourCC("main");
inline constexpr OSType kReview = fourCC("prev");
inline constexpr OSType kToolbar = fourCC("swmd"); // the review window's print toolbar
inline constexpr OSType kEndOfSittingWindow = fourCC("delw"); // delete the sitting's images?
} // namespace station

// A menu item as the opened menu shows it.
struct tShownMenuItem {
    std::string text; // as shown (UTF-8), without mnemonic ampersands
    bool enabled = false;
    bool checked = false;
};

// A file dialog as the operator saw it.
struct tShownFileDialog {
    std::string title;
    std::string prompt; // the question above the file list
    bool foldersOnly = false; // a folder is chosen, no file
    std::string folder;       // the folder it showed when it opened (absolute path)
    std::string ownButton;    // the caller's own button below the list, as shown; empty: none
};

// What a session starts with besides the demo folder and its settings.
struct tSessionStart {
    // The folder the program was launched from (its default folder at launch); empty: the test
    // program's own.
    std::filesystem::path launchFolder;
    // The one display the program sees, at the origin, this size (1366 x 768, 1920 x 1080): the
    // windows place themselves on it and screenshotOfDisplay shows it. Empty: the displays of
    // the offscreen platform.
    QSize display;
    // The folder the user defaults are kept in (where the floating windows' places are
    // remembered), so that a later session starts with what this one left; empty: the session's own.
    std::filesystem::path settingsFolder = {};
};

class COperatorSession {
public:
    // Prepares the demo folder and starts the station up to its first commands' end (what the
    // demo settings open is up when this returns).
    COperatorSession();
    explicit COperatorSession(const tSessionStart& start);
    ~COperatorSession();
    COperatorSession(const COperatorSession&) = delete;
    COperatorSession& operator=(const COperatorSession&) = delete;

    // The demo data folder the station runs on (its hot folder, samples, printed pages).
    const tDemoDataFolder& demo() const;

    // The demo's sample pictures put into its hot folder as a camera delivers them; runs the
    // program until the sitting holds them all and answers how many (0 with the test failed when
    // they could not be fed or did not arrive within 30 s).
    long feedCaptures();

    // The folder of the running sitting (empty, with the test failed, when none runs).
    std::filesystem::path sittingFolder();

    // Menus of the menu bar of the front window. Titles match as shown, ignoring mnemonic
    // ampersands and a trailing "…" or "...": chooseMenu("File", "Export Settings") is the item
    // "Export Settings…". The menu is opened by a click on its title, which runs the program's
    // menu set-up; the item is clicked. Fails when the bar, the menu or the item is missing, or
    // the item is dimmed.
    void chooseMenu(std::string_view menu, std::string_view item);
    // The same with keys held while the item is clicked (Qt modifiers: Qt::AltModifier is the
    // Option key), as an item that does more with a key held is reached; released after.
    void chooseMenu(std::string_view menu, std::string_view item, int heldModifiers);
    // The menu's titles on the bar, and its items as opening it shows them (then closed again).
    std::vector<std::string> menuTitles();
    std::vector<tShownMenuItem> menuItems(std::string_view menu);

    // Clicks into the shown window where it shows nothing to press (its title bar), which makes it
    // the active window, as the window manager does; fails when it is not shown or behind a modal
    // window.
    void activate(OSType window);
    // Clicks the control of the shown window (both by identifier; of controls that share the
    // identifier in panels of the window, the one shown); fails when the window is not shown or
    // is behind a modal window, or the control is missing, hidden or dimmed.
    void click(OSType window, OSType control);
    // Presses the control and holds the mouse down on it for `held` while the program runs (a
    // button that repeats while held), then lets it go; fails as click does.
    void hold(OSType window, OSType control, std::chrono::milliseconds held);
    // Clicks the tab of that title on the tab bar of the shown window's tabs; fails as click
    // does, and when the tab is missing or dimmed.
    void chooseTab(OSType window, OSType tabs, std::string_view title);
    // Opens the popup of the shown window by a click (a popup list or a button's menu) and
    // takes its item, matched as menu items are; fails as click does, and when the item is
    // missing or dimmed.
    void choose(OSType window, OSType popup, std::string_view item);
    // The same for the popup inside the window's view `container`, where each of several views
    // has one of that identifier (a thumbnail's ▾ in its slot).
    void choose(OSType window, OSType container, OSType popup, std::string_view item);
    // A click of the left button (`clicks` 2: a double click) at `where` in the shown window's
    // view (its own coordinates), with Qt modifiers, as on a page whose parts are drawn rather
    // than controls; fails as click does but for the view being a control.
    void clickAt(OSType window, OSType view, QPoint where, int modifiers = 0, int clicks = 1);
    // The left button pressed at `from` in the shown window's view (its own coordinates), the
    // mouse moved with it held to `to` in a few steps and let go there, as a rectangle is drawn
    // over a picture; fails as clickAt does.
    void dragAt(OSType window, OSType view, QPoint from, QPoint to, int modifiers = 0);
    // A click of the left button at `where` in the shown window (its own coordinates) on what
    // lies there, as the operator clicks on a thumbnail or a page they see.
    void clickInWindow(OSType window, QPoint where, int modifiers = 0, int clicks = 1);
    // The context menu asked for at `where` in the shown window's view (the right button, the
    // menu key) and its item taken, matched as menu items are; fails when no menu opens, or the
    // item is missing or dimmed.
    void chooseInContextMenu(OSType window, OSType view, QPoint where, std::string_view item);
    // The mouse moved over the middle of the shown window's control (from its corner), as the
    // operator points at something; fails when the window cannot be reached or the control is
    // missing.
    void hover(OSType window, OSType control);
    // A key, or a chord with Qt modifiers (Qt::Key_W, Qt::ControlModifier), to the focused
    // widget of the active window, as the keyboard sends it (shortcuts first).
    void key(int qtKey, int modifiers = 0);
    // Text typed into the focused widget of the active window.
    void type(std::string_view utf8);
    // A modifier key (Qt::Key_Alt for Option, Qt::Key_Control, Qt::Key_Shift) pressed and held
    // in the focused window as the keyboard sends it, so the program reads it held, and let go.
    void holdKey(int qtKey);
    void releaseKey(int qtKey);
    // The close box of the shown window's title bar, as the window manager sends it.
    void closeBox(OSType window);

    // Alerts (the program's message boxes) are modal: say before the act which button answers
    // the next alert of that number. An alert that comes with no answer waiting fails the test,
    // naming it and its message, and is closed. An answer still waiting when the session ends
    // fails the test too.
    void answerAlert(short alertID, std::string_view button);
    // As answerAlert, the alert saved as screenshots/<screenshot>.png before it is answered.
    void answerAlert(short alertID, std::string_view button, const std::string& screenshot);
    // Every alert of that number whose message begins with `messageStart` is answered with the
    // button, as often as it comes, also never: the station's own messages on the way to what the
    // test looks at, which it does not count on. They are among alertsShown().
    void answerEveryAlert(short alertID, std::string_view messageStart, std::string_view button);
    // The next alert of that number whose message holds `messagePart`: `act` runs while it
    // is up, as things go on while the operator reads it (a capture lands, a quit signal comes),
    // and then the button answers it if it is still up. An act still waiting when the session
    // ends fails the test.
    void whileAlertIsUp(short alertID, std::string_view messagePart, std::function<void()> act,
                        std::string_view button);
    // The messages of the alerts shown so far, oldest first.
    std::vector<std::string> alertsShown() const;
    // File dialogs (the program's open boxes) are modal too: say before the act what answers the
    // next one: the file or folder typed into it and opened (a folder of a files-or-folder dialog
    // taken with "Choose This Folder"), or an empty path, which cancels it. A dialog that comes
    // with no answer waiting fails the test and is cancelled; an answer still waiting when the
    // session ends fails the test.
    void answerFileDialog(const std::filesystem::path& chosen);
    // As answerFileDialog, the next one answered by pressing its own button of that caption
    // (matched as menu items are), saved as screenshots/<screenshot>.png first when one is named;
    // a dialog without that button fails the test and is cancelled.
    void answerFileDialogWithButton(std::string_view button, const std::string& screenshot = {});
    // As answerFileDialog, the next one left to `act`, which runs once it is up and ends it as
    // the operator does (real keys on a virtual display); one still up afterwards fails the test.
    void answerFileDialogBy(std::function<void()> act);
    // The file dialogs shown so far, oldest first.
    std::vector<tShownFileDialog> fileDialogsShown() const;
    // A window that poses modally: `act` runs once it is up (register it before the act that
    // poses it) and acts through this session (click, type, key). The end-of-sitting question
    // (station::kEndOfSittingWindow), which the demo's settings ask at every return to the main
    // window with images in the sitting, is answered Keep unless such an act waits for it.
    void whenPosed(OSType window, std::function<void()> act);

    // A companion program's message (an Apple-event class and id, no parameters) sent to the
    // station's socket as the companion sends it; runs the program until the station has read and
    // handled it, so an act of whenPosed whose reply ends the window returns with the pose ended.
    void messageFromCompanion(OSType eventClass, OSType eventID);

    // Runs the program until the window is shown (true), or fails the test after `limit` (a bound
    // for a loaded machine, support/Eventually.h).
    bool waitForWindow(OSType window, std::chrono::milliseconds limit = kPatience);
    // Runs the program until `done` answers true, or `limit` passes (false; the test decides).
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience);
    // Lets the program run what is waiting (posted commands, idle passes, Qt's events).
    void settle();

    // What is shown: whether a window is up, which is active, a window's title, a control's text
    // (a label, field, button or popup's choice) and whether a control is shown and enabled.
    bool isShown(OSType window);
    OSType activeWindow();
    std::string titleOf(OSType window);
    std::string textOf(OSType window, OSType control);
    bool isEnabled(OSType window, OSType control);
    bool isShown(OSType window, OSType control);
    // The window as rendered, saved as screenshots/<name>.png; answers the path.
    std::filesystem::path screenshot(OSType window, const std::string& name);
    // The shown windows (with identifiers) as they stand on the display, front first: as a display
    // without a window manager stacks them, in the order the station showed, raised and lowered
    // them, alerts and dialogs it does not stack in front.
    std::vector<OSType> stackedWindows();
    // The whole display as the operator sees it: every shown window where it stands, the front
    // ones over the others (as stackedWindows), saved as screenshots/<name>.png; answers the path.
    std::filesystem::path screenshotOfDisplay(const std::string& name);

    // How often the station started the spooler. The session installs a stand-in spooler beside
    // the station (unless the test named its own programs folder) whose start runs nothing, so
    // the print jobs stay in the spool folder.
    int spoolerStarts() const;

    // Whether the program ended its run (a quit went through).
    bool hasQuit() const;
    // The status the program would end with (vorn-x's main returns it).
    int exitStatus() const;

private:
    class CRun;
    std::unique_ptr<CRun> fRun;
};

} // namespace vorn::test
