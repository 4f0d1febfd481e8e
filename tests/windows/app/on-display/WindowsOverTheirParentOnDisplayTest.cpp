// Where alerts and progress windows open on a real display, without a window manager (a kiosk's
// or a booth's) and with one: the station on a virtual X display of 1366 x 768, where a message
// box without a parent would stand in the middle of the screen and a window shown unplaced at its
// corner. And where the windows no code places open (the main window, Utilities), with a window
// manager and without: away from the display's corner, wholly on the display, title bar included.

#include "StationOnDisplay.h"

#include "../AlertsAndProgressOverTheirWindows.h"

#include "support/Eventually.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Alerts and progress windows are posed: with a window manager too, which frames and stacks them.
class WindowsOverTheirParentOnDisplay : public StationWithOrWithoutAWindowManager {};

TEST_P(WindowsOverTheirParentOnDisplay, AlertsAndProgressWindowsOpenOverTheWindowThatAsked) {
    ASSERT_TRUE(vornX().waitForWindow(vorn::test::station::kReview));
    ASSERT_GE(vornX().feedCaptures(), 1);
    // Under a window manager the alert is measured once it is framed and stands where it was placed.
    const auto untilItStands = [&](const QWidget& alert) {
        if (withWindowManager())
            EXPECT_TRUE(vornX().runUntil([&] {
                return alert.frameGeometry().top() < alert.geometry().top() && vorn::test::standsWherePlaced(alert);
            }, kBound)) << "the alert was not framed where it was placed; " << windowManagerState();
    };
    // The progress window goes within the command that shows it, perhaps before the window manager's
    // word of where it framed it reaches the program: it is measured where the display has it.
    const auto coverOnTheDisplay = [](const QWidget& progress) {
        const QRect cover = vorn::test::placement::coverOf(progress);
        const std::optional<QPoint> inside = vorn::test::placeOnTheDisplay(progress);
        return inside ? cover.translated(*inside - progress.geometry().topLeft()) : cover;
    };
    vorn::test::placement::expectAlertsAndProgressOverTheWindowThatAsked(vornX(), QSize(1366, 768), untilItStands,
                                                                         coverOnTheDisplay);
}

// What the display's tool prints about the window, as text ("" where it cannot be run).
std::string askTheDisplay(const std::string& tool, const QWidget& top) {
    const std::string command = tool + " -id " + std::to_string(top.winId()) + " 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

int numberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

// The window's frame as the display has it: its inside where X puts it, widened by the frame a
// window manager gives it (_NET_FRAME_EXTENTS: left, right, top, bottom); empty before it is framed.
QRect frameOnTheDisplay(const QWidget& top, bool framed) {
    const std::string where = askTheDisplay("xwininfo", top);
    const QRect inside(numberAfter(where, "Absolute upper-left X:"), numberAfter(where, "Absolute upper-left Y:"),
                       numberAfter(where, "Width:"), numberAfter(where, "Height:"));
    if (!framed)
        return inside;
    const std::string extents = askTheDisplay("xprop _NET_FRAME_EXTENTS", top);
    const std::size_t at = extents.find('=');
    int left = 0, right = 0, above = 0, below = 0;
    if (at == std::string::npos ||
        std::sscanf(extents.c_str() + at + 1, " %d, %d, %d, %d", &left, &right, &above, &below) != 4)
        return QRect();
    return inside.adjusted(-left, -above, right, below);
}

// The window is shown away from the display's corner with its whole frame, title bar included, on
// the display.
::testing::AssertionResult standsAwayFromTheCorner(const QWidget* top, bool framed) {
    if (!top)
        return ::testing::AssertionFailure() << "not shown";
    const QRect frame = frameOnTheDisplay(*top, framed), display(0, 0, 1366, 768);
    if (frame.isEmpty())
        return ::testing::AssertionFailure() << "not framed yet";
    if (!display.contains(frame))
        return ::testing::AssertionFailure() << "frame " << frame.x() << "," << frame.y() << " " << frame.width()
                                             << " x " << frame.height() << " runs off the display";
    if (frame.left() == 0)
        return ::testing::AssertionFailure() << "at the display's left edge";
    return ::testing::AssertionSuccess();
}

class WindowsNoCodePlacesOnDisplay : public StationWithOrWithoutAWindowManager {};

TEST_P(WindowsNoCodePlacesOnDisplay, OpenAwayFromTheCornerWithTheirTitleBarOnTheDisplay) {
    using namespace vorn::test::station;
    constexpr OSType utilities = fourCC("utwn");
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    vornX().chooseMenu("File", "Return to Main Window");
    ASSERT_TRUE(vornX().waitForWindow(kMain, kBound));
    const auto standsClearOfTheCorner = [this](OSType window) {
        ::testing::AssertionResult last = ::testing::AssertionFailure();
        vorn::test::eventually([&] {
            vornX().settle();
            last = standsAwayFromTheCorner(shownWidget(window), withWindowManager());
            return bool(last);
        }, kBound);
        return last;
    };
    EXPECT_TRUE(standsClearOfTheCorner(kMain)) << "the main window";
    vornX().click(kMain, fourCC("util"));
    ASSERT_TRUE(vornX().waitForWindow(utilities, kBound));
    EXPECT_TRUE(standsClearOfTheCorner(utilities)) << "Utilities";
    vornX().screenshotOfDisplay(std::string("on-display-") + (withWindowManager() ? "wm-" : "") + "utilities");
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WindowsOverTheirParentOnDisplay, ::testing::Bool(), windowManagerCaseName);
INSTANTIATE_TEST_SUITE_P(WindowManager, WindowsNoCodePlacesOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace
