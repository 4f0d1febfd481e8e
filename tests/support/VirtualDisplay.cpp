#include "support/VirtualDisplay.h"

#include "support/Eventually.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include "windows/framework/XDisplayConnection.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace vorn::test {

namespace {

// Xvfb's start on a loaded machine can take seconds; a bound that only a broken start meets.
constexpr int kStartLimitMs = 120'000;
// One xdotool run: it only talks to the X server.
constexpr int kSendLimitMs = 60'000;

struct tStarted {
    bool up = false;
    std::string why;
};

// Where a program's range of display numbers starts: kFirstDisplay, plus its process id modulo
// kDisplaysFrom.
constexpr int kFirstDisplay = 1000;
constexpr int kDisplaysFrom = 50'000;
constexpr int kDisplayTries = 20;

struct tXvfbOn {
    enum { up, taken, failed } outcome = failed;
    std::string why;
    pid_t server = -1;
};

// Whether the window is mapped and all its ancestors too, as the server on `display` sees it.
bool isViewable(xcb_connection_t* display, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(display, xcb_get_window_attributes(display, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    return viewable;
}

// Starts the program `words` name as a child that ends with the test program, however that ends
// (a crash, a time limit's kill), keeping `inherited` open when given. Its messages go nowhere:
// whoever waits on the test's output must not wait on it. -1 when it cannot be forked.
pid_t startQuietChild(const std::vector<std::string>& words, int inherited = -1) {
    // Made before the fork: a child of a process with threads only calls what is safe there.
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::_exit(1);
    if (inherited >= 0)
        ::fcntl(inherited, F_SETFD, 0);
    const int quiet = ::open("/dev/null", O_RDWR);
    ::dup2(quiet, 0);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
}

// Starts Xvfb on display `number` as a child that dies with this process; once it takes
// connections it has written its number, and it ends at once where the number is taken.
tXvfbOn launchXvfbOn(int number, const std::string& size) {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return {tXvfbOn::failed, "no pipe for Xvfb's display number"};
    const std::string fd = std::to_string(ready[1]);
    const std::string display = ":" + std::to_string(number);
    // No auto-repeat: a key a test taps is one key however late a loaded machine lets xdotool
    // send its release.
    const pid_t child = startQuietChild(
        {"Xvfb", display, "-displayfd", fd, "-screen", "0", size, "-nolisten", "tcp", "-noreset", "-r"}, ready[1]);
    ::close(ready[1]);
    if (child < 0) {
        ::close(ready[0]);
        return {tXvfbOn::failed, "Xvfb could not be started"};
    }
    std::string written;
    bool ended = false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        pollfd wait{ready[0], POLLIN, 0};
        const int left = int(kStartLimitMs - waited.elapsed());
        if (left <= 0 || ::poll(&wait, 1, left) <= 0)
            break;
        char got[16];
        const ssize_t read = ::read(ready[0], got, sizeof got);
        if (read <= 0) {
            ended = read == 0;
            break;
        }
        written.append(got, std::size_t(read));
        if (written.find('\n') != std::string::npos)
            break;
    }
    ::close(ready[0]);
    if (written.find('\n') != std::string::npos)
        return {tXvfbOn::up, {}, child};
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    if (ended)
        return {tXvfbOn::taken, {}};
    return {tXvfbOn::failed, "Xvfb did not come up within " + std::to_string(kStartLimitMs / 1000) + " s"};
}

} // namespace

tOwnXvfb startOwnXvfb(const std::string& size) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return {-1, {}, "Xvfb is not installed"};
    const int first = kFirstDisplay + int(::getpid() % kDisplaysFrom);
    for (int tried = 0; tried < kDisplayTries; ++tried) {
        const tXvfbOn launched = launchXvfbOn(first + tried, size);
        if (launched.outcome == tXvfbOn::failed)
            return {-1, {}, launched.why};
        if (launched.outcome == tXvfbOn::up)
            return {launched.server, ":" + std::to_string(first + tried), {}};
    }
    return {-1, {}, "no free display number from :" + std::to_string(first)};
}

namespace {

// Starts Xvfb on a free display of this program's range and points DISPLAY at it, or says why not.
tStarted launchXvfb(QSize screen) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return {false, "xdotool is not installed"};
    const tOwnXvfb xvfb =
        startOwnXvfb(std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24");
    if (xvfb.display.empty())
        return {false, xvfb.why};
    ::setenv("DISPLAY", xvfb.display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    // No desktop's settings, input method or accessibility bus between the keys and the program.
    ::unsetenv("QT_IM_MODULE");
    ::unsetenv("XAUTHORITY");
    return {true, {}};
}

// Runs xdotool with the words, the program's events going on meanwhile, as they do while a hand
// clicks: held, what the program did meanwhile came after the press and could undo it (a floating
// window's activation took the keys back from the window clicked). Fails the test when xdotool
// cannot be run or fails.
bool runXdotool(const QStringList& words) {
    if (!onVirtualDisplay()) {
        ADD_FAILURE() << "real input needs the virtual display (startVirtualDisplay before the application)";
        return false;
    }
    QProcess xdotool;
    QEventLoop loop;
    QObject::connect(&xdotool, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xdotool, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    xdotool.start(QStringLiteral("xdotool"), words);
    bound.start(kSendLimitMs);
    if (!xdotool.waitForStarted(kSendLimitMs)) {
        ADD_FAILURE() << "xdotool could not be started";
        return false;
    }
    if (xdotool.state() != QProcess::NotRunning)
        loop.exec();
    if (xdotool.state() != QProcess::NotRunning) {
        xdotool.kill();
        xdotool.waitForFinished();
        ADD_FAILURE() << "xdotool " << words.join(' ').toStdString() << " did not end";
        return false;
    }
    if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0) {
        ADD_FAILURE() << "xdotool " << words.join(' ').toStdString()
                      << " failed: " << xdotool.readAllStandardError().toStdString();
        return false;
    }
    // What the server sent back in the meantime is taken before the caller looks.
    QCoreApplication::processEvents();
    return true;
}

QPoint onScreen(const QWidget& widget, QPoint where) {
    return widget.mapToGlobal(where.x() < 0 ? widget.rect().center() : where);
}

QStringList moveTo(QPoint global) {
    // --sync waits for the pointer to move, which it never does when it stands there already: xdotool
    // then gives up only after seconds.
    const QString x = QString::number(global.x()), y = QString::number(global.y());
    if (QCursor::pos() == global)
        return {QStringLiteral("mousemove"), x, y};
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), x, y};
}

} // namespace

namespace {

// The root's mark of a running window manager; xprop answers "not found" without one.
bool rootNamesAWindowManager() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished(kSendLimitMs) && xprop.exitCode() == 0 &&
           xprop.readAllStandardOutput().contains("window id");
}

} // namespace

CWindowManagerOnDisplay::CWindowManagerOnDisplay() {
    if (!std::getenv("DISPLAY") || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty()) {
        fWhy = "openbox, xprop or the virtual display is missing";
        return;
    }
    const pid_t child = startQuietChild({"openbox", "--sm-disable"});
    if (child < 0) {
        fWhy = "openbox could not be started";
        return;
    }
    bool ended = false;
    const bool up = eventually(
        [&] {
            ended = ended || ::waitpid(child, nullptr, WNOHANG) == child;
            return ended || rootNamesAWindowManager();
        },
        std::chrono::milliseconds(kStartLimitMs));
    if (up && !ended) {
        fProcess = child;
        return;
    }
    fWhy = ended ? "openbox ended as it started" : "openbox did not come up";
    if (!ended) {
        ::kill(child, SIGTERM);
        ::waitpid(child, nullptr, 0);
    }
}

CWindowManagerOnDisplay::~CWindowManagerOnDisplay() {
    if (fProcess <= 0)
        return;
    ::kill(fProcess, SIGTERM);
    ::waitpid(fProcess, nullptr, 0);
    // What it left on the root would tell the next case's windows that one still runs.
    for (const char* mark : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_WORKAREA"})
        QProcess::execute(QStringLiteral("xprop"),
                          {QStringLiteral("-root"), QStringLiteral("-remove"), QString::fromLatin1(mark)});
}

std::vector<unsigned long> CWindowManagerOnDisplay::stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    if (!xprop.waitForFinished(kSendLimitMs))
        return {};
    // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400022, 0x40001e, ..."
    const QString listed = QString::fromLatin1(xprop.readAllStandardOutput()).section('#', 1);
    std::vector<unsigned long> windows;
    for (const QString& window : listed.split(',', Qt::SkipEmptyParts)) {
        bool read = false;
        const unsigned long id = window.trimmed().toULong(&read, 0);
        if (read)
            windows.push_back(id);
    }
    return windows;
}

std::string CWindowManagerOnDisplay::state() const {
    if (fProcess <= 0)
        return "no window manager";
    std::string text = ::waitpid(fProcess, nullptr, WNOHANG) == 0 ? "openbox runs, manages" : "openbox ended, managed";
    for (const unsigned long window : stacking())
        text += " " + QString::number(qulonglong(window), 16).prepend(QStringLiteral("0x")).toStdString();
    return text;
}

std::vector<unsigned long> stackingOnTheDisplay() {
    if (rootNamesAWindowManager())
        return CWindowManagerOnDisplay::stacking();
    xcb_connection_t* display = theXDisplayConnection();
    if (!display)
        return {};
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(display, xcb_query_tree(display, root), nullptr);
    if (!tree)
        return {};
    std::vector<unsigned long> windows;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int at = 0; at < xcb_query_tree_children_length(tree); ++at)
        if (isViewable(display, children[at]))
            windows.push_back(children[at]);
    std::free(tree);
    return windows;
}

std::optional<QPoint> placeOnTheDisplay(const QWidget& top) {
    xcb_connection_t* display = theXDisplayConnection();
    if (!display)
        return top.geometry().topLeft();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        display, xcb_translate_coordinates(display, xcb_window_t(top.winId()), root, 0, 0), nullptr);
    const std::optional<QPoint> place = at ? std::optional(QPoint(at->dst_x, at->dst_y)) : std::nullopt;
    std::free(at);
    return place;
}

std::vector<unsigned long> windowsStandingOver(const QWidget& top) {
    xcb_connection_t* display = theXDisplayConnection();
    if (!display)
        return {};
    // The root's child that holds the window: itself, or a window manager's frame around it.
    xcb_window_t held = xcb_window_t(top.winId());
    xcb_window_t root = XCB_NONE;
    while (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(display, xcb_query_tree(display, held), nullptr)) {
        root = tree->root;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == root || parent == XCB_NONE)
            break;
        held = parent;
    }
    xcb_query_tree_reply_t* tree = root ? xcb_query_tree_reply(display, xcb_query_tree(display, root), nullptr) : nullptr;
    if (!tree)
        return {};
    const QRect area(top.mapToGlobal(QPoint(0, 0)), top.size());
    const xcb_window_t* children = xcb_query_tree_children(tree);
    std::vector<unsigned long> over;
    // The children run from the back to the front.
    for (int at = xcb_query_tree_children_length(tree) - 1; at >= 0 && children[at] != held; --at) {
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(display, xcb_get_window_attributes(display, children[at]), nullptr);
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(display, xcb_get_geometry(display, children[at]), nullptr);
        if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            attributes->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT &&
            QRect(geometry->x, geometry->y, geometry->width, geometry->height).intersects(area))
            over.push_back(children[at]);
        std::free(attributes);
        std::free(geometry);
    }
    std::free(tree);
    return over;
}

bool standsWherePlaced(const QWidget& top) { return placeOnTheDisplay(top) == top.geometry().topLeft(); }

CAnotherProgramsWindow::CAnotherProgramsWindow(QRect area, const std::string& title) {
    fConnection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(fConnection)) {
        ADD_FAILURE() << "another program could not reach the display";
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data;
    fWindow = xcb_generate_id(fConnection);
    // A colour of its own, so that it shows where it stands on a screenshot.
    const uint32_t values[] = {0x00c87832u};
    xcb_create_window(fConnection, XCB_COPY_FROM_PARENT, xcb_window_t(fWindow), screen->root, int16_t(area.x()),
                      int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_change_property(fConnection, XCB_PROP_MODE_REPLACE, xcb_window_t(fWindow), XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), title.data());
    xcb_map_window(fConnection, xcb_window_t(fWindow));
    xcb_flush(fConnection);
}

CAnotherProgramsWindow::~CAnotherProgramsWindow() {
    if (fConnection)
        xcb_disconnect(fConnection);
}

bool CAnotherProgramsWindow::shown() const {
    return fWindow && isViewable(fConnection, xcb_window_t(fWindow));
}

void CAnotherProgramsWindow::sendToBack() {
    if (!fWindow)
        return;
    const uint32_t below[] = {XCB_STACK_MODE_BELOW};
    xcb_configure_window(fConnection, xcb_window_t(fWindow), XCB_CONFIG_WINDOW_STACK_MODE, below);
    xcb_flush(fConnection);
}

void CAnotherProgramsWindow::takeTheKeys() {
    if (!fWindow)
        return;
    xcb_set_input_focus(fConnection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(fWindow), XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(fConnection, xcb_get_input_focus(fConnection), nullptr));
}

bool startVirtualDisplay(std::string* why, QSize screen) {
    static std::optional<tStarted> started;
    if (!started) {
        if (QCoreApplication::instance() && QGuiApplication::platformName() != QLatin1String("xcb"))
            started = tStarted{false, "the application already runs on " +
                                          QGuiApplication::platformName().toStdString() + ", not a display"};
        else
            started = launchXvfb(screen);
    }
    if (why)
        *why = started->why;
    return started->up;
}

bool onVirtualDisplay() {
    return QCoreApplication::instance() && QGuiApplication::platformName() == QLatin1String("xcb");
}

namespace realInput {

namespace {

bool viewable(const QWidget& top) {
    xcb_connection_t* display = theXDisplayConnection();
    return !display || isViewable(display, xcb_window_t(top.winId()));
}

// Whether Qt has heard where the window stands: a press is aimed through the widget's mapToGlobal,
// which reads the place the display last reported to Qt, and a move the server has made already
// may still wait in Qt's queue (the press then goes to where the window stood before).
bool qtKnowsWhereItStands(const QWidget& top) { return top.mapToGlobal(QPoint(0, 0)) == top.geometry().topLeft(); }

// A press aimed at a window the window manager has not yet shown where the program placed it (it
// does so late on a loaded machine) lands on whatever stood there: the hand waits for the window.
// It waits too until the window stands still: the program places a window again in events it posts
// as the display's news comes (the window framed, a late report of an earlier place), so the window
// must stand there before and after the program has handled what it posted: a place set after the
// aim would move the window off the spot before the press comes, and the press would go to the
// window behind.
bool untilItStandsWherePlaced(const QWidget& widget) {
    const QWidget& top = *widget.window();
    const auto stands = [&] { return viewable(top) && standsWherePlaced(top) && qtKnowsWhereItStands(top); };
    const auto standsStill = [&] {
        if (!stands())
            return false;
        QCoreApplication::sendPostedEvents();
        return stands();
    };
    if (eventually(standsStill, std::chrono::milliseconds(kSendLimitMs), [] { QCoreApplication::processEvents(); }))
        return true;
    ADD_FAILURE() << "the window '" << top.objectName().toStdString() << "' never stood shown where it was placed, at "
                  << top.geometry().x() << ", " << top.geometry().y();
    return false;
}

// The clicks with the keys held around them, all in one run so none is let go between.
QStringList withKeysHeld(std::string_view held, const QStringList& clicks) {
    if (held.empty())
        return clicks;
    const QString keys = QString::fromUtf8(held.data(), qsizetype(held.size()));
    return QStringList{QStringLiteral("keydown"), keys} + clicks + QStringList{QStringLiteral("keyup"), keys};
}

} // namespace

bool click(const QWidget& widget, QPoint where, std::string_view held) {
    return untilItStandsWherePlaced(widget) &&
           runXdotool(moveTo(onScreen(widget, where)) +
                      withKeysHeld(held, {QStringLiteral("click"), QStringLiteral("1")}));
}

bool rightClick(const QWidget& widget, QPoint where) {
    return untilItStandsWherePlaced(widget) &&
           runXdotool(moveTo(onScreen(widget, where)) + QStringList{QStringLiteral("click"), QStringLiteral("3")});
}

bool doubleClick(const QWidget& widget, QPoint where, std::string_view held) {
    return untilItStandsWherePlaced(widget) &&
           runXdotool(moveTo(onScreen(widget, where)) +
                      withKeysHeld(held, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                          QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
}

bool restPointer(const QWidget& widget, QPoint where) {
    // From outside the widget's window, so the display sends it an enter and moves, as a hand does.
    const auto outside = [&] {
        const QPoint corner = widget.window()->geometry().topLeft() - QPoint(8, 8);
        return QPoint(std::max(corner.x(), 0), std::max(corner.y(), 0));
    };
    return untilItStandsWherePlaced(widget) && runXdotool(moveTo(outside())) && untilItStandsWherePlaced(widget) &&
           runXdotool(moveTo(onScreen(widget, where)));
}

bool pressAndHold(const QWidget& widget, QPoint where) {
    return untilItStandsWherePlaced(widget) &&
           runXdotool(moveTo(onScreen(widget, where)) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool moveHeldTo(const QWidget& widget, QPoint where) {
    // From where the pointer is, each step its own motion, as a dragging hand sends them.
    const QPoint from = QCursor::pos(), to = onScreen(widget, where);
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step)
        if (!runXdotool(moveTo(from + (to - from) * step / kSteps)))
            return false;
    return true;
}

bool letGo() { return runXdotool({QStringLiteral("mouseup"), QStringLiteral("1")}); }

bool dragInOneStroke(const QWidget& widget, QPoint from, QPoint to) {
    if (!untilItStandsWherePlaced(widget))
        return false;
    const QPoint start = widget.mapToGlobal(from), end = widget.mapToGlobal(to);
    QStringList words = moveTo(start) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        const QPoint at = start + (end - start) * step / kSteps;
        words << QStringLiteral("mousemove") << QString::number(at.x()) << QString::number(at.y());
    }
    return runXdotool(words + QStringList{QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool turnWheel(const QWidget& widget, QPoint where, bool up) {
    // The X server's buttons 4 and 5 are the wheel's notches.
    return untilItStandsWherePlaced(widget) &&
           runXdotool(moveTo(widget.mapToGlobal(where)) +
                      QStringList{QStringLiteral("click"), up ? QStringLiteral("4") : QStringLiteral("5")});
}

bool pressKeys(std::string_view chords) {
    QStringList words{QStringLiteral("key")};
    for (const QString& chord : QString::fromUtf8(chords.data(), qsizetype(chords.size())).split(' ', Qt::SkipEmptyParts))
        words << chord;
    return runXdotool(words);
}

bool type(std::string_view utf8) {
    return runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                       QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))});
}

bool holdKey(std::string_view key) {
    return runXdotool({QStringLiteral("keydown"), QString::fromUtf8(key.data(), qsizetype(key.size()))});
}

bool letGoKey(std::string_view key) {
    return runXdotool({QStringLiteral("keyup"), QString::fromUtf8(key.data(), qsizetype(key.size()))});
}

bool chooseItem(QComboBox& popup, const QString& text) {
    const auto untilIt = [](const std::function<bool()>& done) {
        return eventually(done, kPatience, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
    };
    QAbstractItemView* list = popup.view();
    if (!click(popup) || !untilIt([&] { return list->isVisible(); }))
        return false;
    // Looked for once the list is open: a popup may fill it as the operator reaches it.
    const int row = popup.findText(text);
    if (row < 0) {
        pressKeys("Escape");
        untilIt([&] { return !list->isVisible(); });
        return false;
    }
    const QModelIndex item = list->model()->index(row, popup.modelColumn());
    list->scrollTo(item);
    QCoreApplication::processEvents();
    return click(*list->viewport(), list->visualRect(item).center()) && untilIt([&] { return !list->isVisible(); });
}

} // namespace realInput

namespace desktop {

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

bool askToClose(const QWidget& top) {
    if (!onVirtualDisplay()) {
        ADD_FAILURE() << "the desktop's requests need the virtual display";
        return false;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        ADD_FAILURE() << "no connection to the virtual display";
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(top.winId());
    message.type = atomNamed(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atomNamed(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // Answered once the server has taken the message.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    QCoreApplication::processEvents();
    return true;
}

bool askToMinimise(const QWidget& top) {
    return runXdotool({QStringLiteral("windowminimize"), QString::number(top.winId())});
}

bool pressMinimiseButton(const QWidget& top) {
    xcb_connection_t* display = theXDisplayConnection();
    if (!display) {
        ADD_FAILURE() << "the desktop's requests need the virtual display";
        return false;
    }
    const xcb_window_t window = xcb_window_t(top.winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(display)).data->root;
    xcb_translate_coordinates_reply_t* at =
        xcb_translate_coordinates_reply(display, xcb_translate_coordinates(display, window, root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(display, xcb_get_geometry(display, window), nullptr);
    // Left, right, top, bottom: the frame around the window, as the window manager sets it.
    xcb_get_property_reply_t* extents = xcb_get_property_reply(
        display, xcb_get_property(display, 0, window, atomNamed(display, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    const bool framed = at && size && extents && xcb_get_property_value_length(extents) == 16;
    QPoint button;
    if (framed) {
        const auto* frame = static_cast<const uint32_t*>(xcb_get_property_value(extents));
        const int right = at->dst_x + size->width + int(frame[1]) - 1;
        const int top = at->dst_y - int(frame[2]);
        // Openbox's stock theme: third button from the right of the title bar.
        button = QPoint(right - 42, top + 9);
    }
    std::free(at);
    std::free(size);
    std::free(extents);
    if (!framed) {
        ADD_FAILURE() << "the window has no frame of a window manager";
        return false;
    }
    return runXdotool(moveTo(button) + QStringList{QStringLiteral("click"), QStringLiteral("1")});
}

} // namespace desktop

std::filesystem::path screenshotOfVirtualDisplay(const std::string& name) {
    QScreen* screen = onVirtualDisplay() ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return {};
    const std::filesystem::path path = screenshotFolder() / (name + ".png");
    return screen->grabWindow(0).save(QString::fromStdString(path.string())) ? path : std::filesystem::path();
}

QImage onDisplay(const QWidget& widget, QRect area) {
    if (area.isNull())
        area = widget.rect();
    const QPoint global = widget.mapToGlobal(area.topLeft());
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace vorn::test
