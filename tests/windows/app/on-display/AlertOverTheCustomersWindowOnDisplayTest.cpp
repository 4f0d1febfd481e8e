// An alert over the full-display window a customer sees, on a real display with a window manager
// (openbox) and without one (a kiosk's): the main window's Review > Open Review Window asks for the
// folder over a backdrop that covers the display; a folder name that is not there is refused by an
// alert, and while the alert is up the review's thumbnail strip and print toolbar stay behind the
// backdrop, and come back when the customer gives up. Real keys through the virtual display.

#include "StationOnDisplay.h"

#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/Widgets.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace alert_over_the_customers_window {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;

constexpr OSType kFolderQuestion = fourCC("kfld");
constexpr OSType kSelectionBackdrop = fourCC("kios");
constexpr OSType kStrip = fourCC("tnwd");
constexpr short kMessageAlert = 1001;

class AlertOverTheCustomersWindowOnDisplay : public StationWithOrWithoutAWindowManager {};

// The display's stacking level of each shown window of the station, and the backdrop's and the
// alert's among them (the stacking's size where one is not on the display).
struct tStackingOverTheBackdrop {
    std::vector<std::pair<std::string, std::ptrdiff_t>> levels;
    std::ptrdiff_t backdrop = 0, alert = 0, none = 0;
};

tStackingOverTheBackdrop stackingOverTheBackdrop() {
    const std::vector<unsigned long> stacking = vorn::test::stackingOnTheDisplay();
    const auto levelOf = [&](const QWidget& top) {
        return std::find(stacking.begin(), stacking.end(), top.winId()) - stacking.begin();
    };
    tStackingOverTheBackdrop now;
    now.none = now.backdrop = now.alert = std::ptrdiff_t(stacking.size());
    for (TWindow* window : windowsFrontToBack())
        if (const QWidget* top = widgetOf(*window); top && top->isVisible()) {
            now.levels.emplace_back(fourCCToString(window->GetIdentifier()), levelOf(*top));
            if (window->GetIdentifier() == kSelectionBackdrop)
                now.backdrop = levelOf(*top);
        }
    if (const QWidget* alert = QApplication::activeModalWidget())
        now.alert = levelOf(*alert);
    return now;
}

// Under a window manager the alert is stacked once the manager has framed it, which a loaded
// machine does late: what shows over the backdrop is judged from then on.
bool alertStandsOverTheBackdrop() {
    const tStackingOverTheBackdrop now = stackingOverTheBackdrop();
    return now.backdrop < now.none && now.alert < now.none && now.alert > now.backdrop;
}

// What stands over the backdrop on the display that should not (a window of the review); empty
// when only the alert does.
std::string windowsOverTheBackdrop() {
    const tStackingOverTheBackdrop now = stackingOverTheBackdrop();
    if (now.backdrop >= now.none)
        return "the backdrop is not shown";
    std::string over;
    for (const auto& [name, level] : now.levels)
        if ((name == fourCCToString(kStrip) || name == fourCCToString(kToolbar)) && level > now.backdrop)
            over += " " + name;
    if (now.alert >= now.none || now.alert <= now.backdrop)
        over += " (the alert stands behind the backdrop)";
    return over;
}

// Review > Open Review Window, a folder name that is not there typed and Return: while the alert
// that refuses it is up, neither the thumbnail strip nor the print toolbar shows over the
// backdrop the customer sees, and the alert stands in front; Done gives the review them back.
TEST_P(AlertOverTheCustomersWindowOnDisplay, NoWindowOfTheReviewShowsOverTheBackdropWhileTheAlertIsUp) {
    toMainWindow();
    if (HasFatalFailure())
        return;
    bool refused = false;
    std::string over = "the alert never came";
    vornX().whileAlertIsUp(
        kMessageAlert, "Please Select a Folder Inside",
        [&] {
            refused = true;
            vornX().runUntil(alertStandsOverTheBackdrop, kBound);
            vornX().settle();
            over = windowsOverTheBackdrop();
            vorn::test::screenshotOfVirtualDisplay(shot("alert-over-the-folder-backdrop"));
        },
        "OK");
    bool asked = false;
    vornX().whenPosed(kFolderQuestion, [&] {
        asked = true;
        // Asked again after the alert: the customer gives up.
        vornX().whenPosed(kFolderQuestion, [&] { vornX().click(kFolderQuestion, fourCC("done")); });
        // Posed is not yet holding the keys: a window manager gives them once it has mapped the window.
        EXPECT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kFolderQuestion; }, kBound))
            << "the folder question does not hold the keys";
        realInput::type("NO SUCH FOLDER");
        realInput::pressKeys("Return");
    });
    vornX().choose(kMain, fourCC("pop1"), "Open Review Window");
    ASSERT_TRUE(vornX().runUntil([&] { return refused; }, kBound))
        << (asked ? "the wrong folder name was not refused" : "the folder was never asked for");
    EXPECT_EQ(over, "") << "over the backdrop while the alert is up; stacked, back first";
    ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kSelectionBackdrop); }, kBound));
    EXPECT_TRUE(vornX().runUntil([&] { return vornX().isShown(kStrip) && vornX().isShown(kToolbar); }, kBound))
        << "the review's strip and toolbar did not come back after Done";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, AlertOverTheCustomersWindowOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace alert_over_the_customers_window
