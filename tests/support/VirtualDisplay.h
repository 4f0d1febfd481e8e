#pragma once
// A virtual X display (Xvfb, no window manager unless a case starts one) and the operator's hands
// on it, for the tests of what only a real display shows: which window takes the keys when one
// shows or goes, stacking, help balloons (Qt shows a tool-tip only over the active window unless
// told otherwise). The offscreen platform activates every window it shows and a test's QTest
// events reach the widget they name, so these faults never show there.
//
// The input is real: XTest through xdotool, so the X server routes each key to the window that
// holds the keyboard focus, and each click and pointer move to the window under the pointer,
// exactly as the operator's keyboard and mouse do. Nothing is sent to a widget by hand.
//
// Usage (a test program of its own, since one process has one Qt platform; see docs/TESTING.md):
//   TEST(Something, OnTheDisplay) {
//       std::string why;
//       if (!vorn::test::startVirtualDisplay(&why)) GTEST_SKIP() << why;
//       vorn::test::COperatorSession vornX;   // its QApplication comes up on the display
//       ...
//       vorn::test::realInput::pressKeys("ctrl+q");
//       EXPECT_TRUE(vornX.runUntil([] { ... what the key does ... }, std::chrono::seconds(30)));
//   }
// The send functions return once the X server has the events; the test then waits for what they
// cause, never for a time.

#include <QComboBox>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <filesystem>
#include <optional>
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
struct xcb_connection_t;

namespace vorn::test {

// An Xvfb of the test program's own, ending with it: its process and display (":N") once it takes
// connections, or no display and why not. Its number is asked for from a range of the program's
// own far above the low numbers: an Xvfb left to take the first free number (-displayfd alone)
// tries the numbers in use on its way and can take another server's socket from its clients,
// while one given a number in use ends at once, and the next number is tried. `size` as Xvfb
// takes it ("1366x768x24").
struct tOwnXvfb {
    pid_t server = -1;
    std::string display;
    std::string why;
};
tOwnXvfb startOwnXvfb(const std::string& size);

// A window manager (openbox) on the virtual display for as long as the object lives: the tests of
// focus and placement run with one as well as without (the display has none otherwise). Made
// after startVirtualDisplay; it is up once the display's root names it (_NET_SUPPORTING_WM_CHECK).
// Ended, it takes its marks off the root, so the next case on the display meets none.
class CWindowManagerOnDisplay {
public:
    CWindowManagerOnDisplay();
    ~CWindowManagerOnDisplay();
    CWindowManagerOnDisplay(const CWindowManagerOnDisplay&) = delete;
    CWindowManagerOnDisplay& operator=(const CWindowManagerOnDisplay&) = delete;

    bool up() const { return fProcess > 0; }
    // Why it is not up (openbox missing, never came up).
    const std::string& why() const { return fWhy; }
    // The windows it manages as it stacks them, back first (the root's _NET_CLIENT_LIST_STACKING).
    static std::vector<unsigned long> stacking();
    // For a failure's message: whether it still runs, and the windows it manages.
    std::string state() const;

private:
    pid_t fProcess = -1;
    std::string fWhy;
};

// The top-level windows of the display as they stand, back first: the window manager's list of the
// windows it manages where one runs, else the root's mapped children.
std::vector<unsigned long> stackingOnTheDisplay();

// Whether the top-level window stands on the display where the program last placed it: a window
// manager moves its frame when it handles the request, late on a loaded machine, and a press sent
// before lands on what stood there.
bool standsWherePlaced(const QWidget& top);

// The windows of the display that stand over the top-level window and cover a part of it (mapped
// and drawn: a window manager's frame, another program's window, a menu), front first; none when
// it stands in front.
std::vector<unsigned long> windowsStandingOver(const QWidget& top);

// Where the display has the top-level window's inside, which Qt may not yet have heard: a window
// manager framing it reports the display's corner for a moment. Where Qt has it off a display;
// none where the display no longer has the window.
std::optional<QPoint> placeOnTheDisplay(const QWidget& top);

// A window of another program (a spooler, a second copy's alert) on the virtual display: a plain
// window at `area` on an X connection of its own, titled `title`, mapped as it is made (a window
// manager then maps it when it will). Ended with the object, its connection closed, as when its
// program quits. Made after startVirtualDisplay.
class CAnotherProgramsWindow {
public:
    CAnotherProgramsWindow(QRect area, const std::string& title);
    ~CAnotherProgramsWindow();
    CAnotherProgramsWindow(const CAnotherProgramsWindow&) = delete;
    CAnotherProgramsWindow& operator=(const CAnotherProgramsWindow&) = delete;

    unsigned long id() const { return fWindow; }
    // Whether the display shows it (mapped; a window manager maps it some time after it asked).
    bool shown() const;
    // Sent behind every other window, as a program started behind sends its window.
    void sendToBack();
    // It takes the keyboard, as a program's window that the operator works in.
    void takeTheKeys();

private:
    xcb_connection_t* fConnection = nullptr;
    unsigned long fWindow = 0;
};

// Starts Xvfb for this test program (once; later calls answer the first one's outcome) on a
// display of its own (startOwnXvfb), and points DISPLAY and QT_QPA_PLATFORM=xcb
// at it. Call it before the program makes its QApplication. False, with the reason in `why`,
// when Xvfb is not installed, does not come up, or a QApplication already runs on another
// platform: the test skips. Xvfb ends with the test program however that ends (it is told to
// end when its parent dies), and its lock and socket go with it.
bool startVirtualDisplay(std::string* why = nullptr, QSize screen = QSize(1366, 768));
// Whether the QApplication of this process draws on the virtual display.
bool onVirtualDisplay();

// Real input through the virtual display (xdotool). Each call fails the test (and answers false)
// when xdotool is missing or fails; the program's events run while it is sent.
namespace realInput {

// A click of the left button at `where` in the widget (its own coordinates; default: its
// middle). The pointer goes there first, so the display sends what a hand on the mouse sends:
// enter, move, press, release; the window under it is the one that gets them.
// `held`: keys held down through the click, as xdotool names them ("alt", "shift+alt"): a click
// with a modifier, which the display (and a window manager's grab) sees as the hand makes it.
bool click(const QWidget& widget, QPoint where = QPoint(-1, -1), std::string_view held = {});
// A click of the right button there, as a hand opens a context menu.
bool rightClick(const QWidget& widget, QPoint where = QPoint(-1, -1));
// Two such clicks in quick succession, as a hand double-clicks (a title bar, to maximise).
bool doubleClick(const QWidget& widget, QPoint where = QPoint(-1, -1), std::string_view held = {});
// The pointer moved into the widget at `where` (default: its middle), from outside it, and left
// there: what the operator does to see a help balloon.
bool restPointer(const QWidget& widget, QPoint where = QPoint(-1, -1));
// The left button pressed at `where` in the widget (default: its middle), the pointer gone there
// first, and held; then the pointer moved with it held to `where` in another widget, in steps as
// a hand drags, and let go there. Between them the test waits for what the hold starts (a drag).
bool pressAndHold(const QWidget& widget, QPoint where = QPoint(-1, -1));
bool moveHeldTo(const QWidget& widget, QPoint where = QPoint(-1, -1));
bool letGo();
// A press at `from` in the widget, the pointer moved with it held to `to` (its own coordinates,
// either may lie on its window's frame) in steps, and let go there, all in one run of sends: what
// the press opens at once (a question posed) finds the drag over, as a hand's drag would.
bool dragInOneStroke(const QWidget& widget, QPoint from, QPoint to);
// One notch of the mouse wheel, away from the hand (up) or towards it, with the pointer at `where`
// in the widget (its own coordinates; on its window's frame too).
bool turnWheel(const QWidget& widget, QPoint where, bool up = true);
// Keys as xdotool names them, one chord or several apart by spaces ("Escape", "ctrl+q",
// "alt+u", "Return"): to the window that holds the keyboard focus on the display, or to none.
bool pressKeys(std::string_view chords);
// Text typed on the keyboard, key by key, to the window that holds the keyboard focus.
bool type(std::string_view utf8);
// A key ("alt") pressed and held, as a hand holds a modifier while it presses another key, and let
// go: between them the test waits for what the other key does.
bool holdKey(std::string_view key);
bool letGoKey(std::string_view key);
// The popup opened by a click and its item of that text clicked in the list it opens, as the
// operator chooses: true once the list has closed after the click (what the popup then shows is
// the program's); false, the list closed again, where the list does not offer it.
bool chooseItem(QComboBox& popup, const QString& text);

} // namespace realInput

// What the desktop asks of a program's top-level window, as a window manager, a taskbar or a pager
// asks it, from a connection of its own; each fails the test (and answers false) when it could not
// be sent.
namespace desktop {

// The close a window manager sends (its close box, its Alt+F4): WM_DELETE_WINDOW to the window.
bool askToClose(const QWidget& top);
// A minimise asked of the window manager (a taskbar's, a minimise key's): WM_CHANGE_STATE to the
// root, which only a window manager acts on.
bool askToMinimise(const QWidget& top);
// The minimise button of the window's frame clicked, as a hand clicks it (openbox's stock theme).
bool pressMinimiseButton(const QWidget& top);

} // namespace desktop

// The whole virtual display as the operator sees it, read back from the X server (balloons,
// menus and every window where the display stacked it), saved as screenshots/<name>.png;
// answers the path, empty when it could not be saved.
std::filesystem::path screenshotOfVirtualDisplay(const std::string& name);
// A widget's area (all of it when `area` is empty) as the display shows it, read back from the X
// server: what stands over the widget there shows too. In 32-bit RGB.
QImage onDisplay(const QWidget& widget, QRect area = {});

} // namespace vorn::test
