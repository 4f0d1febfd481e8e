// The alert that says the point-of-sale program is missing, on a real display with a window
// manager and without one: the operator clicks Send Order in the Session Print Queue with the
// Package Buttons open beside it, and the one alert stands over the queue that asked, clear of
// the controls in use. A real click, the button held a moment: it acts on the release, once the
// program ran on from the press. With the program there, the wait window that fills the display
// while it sells shows its text and buttons whole, the floating windows hidden until it goes. A
// program that does not take the start message is said in words, not by a number.

#include "StationOnDisplay.h"

#include "../SessionQueueAsOperator.h"

#include "support/Environment.h"
#include "support/PlacementChecks.h"
#include "support/TempDir.h"

#include "sittings/CompanionPrograms.h"
#include "windows/school/SessionPrintWindows.h"

#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace point_of_sale_alert {

namespace realInput = vorn::test::realInput;
namespace placement = vorn::test::placement;
using namespace vorn::test::station;

constexpr short kMessageAlert = 1001;
constexpr OSType kPackageButtons = fourCC("pabu");
constexpr OSType kSendOrder = fourCC("prnt");

// The texts the window shows, joined.
std::string shownTexts(const QWidget& window) {
    std::string texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible())
            texts += label->text().toStdString() + "\n";
    return texts;
}

class PointOfSaleAlertOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    // The review with the demo's captures, one package in the Session Print Queue, the Package
    // Buttons open beside it.
    void openTheQueueAndThePackageButtons() {
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
        ASSERT_GT(vornX().feedCaptures(), 0);
        ASSERT_TRUE(vorn::test::queueOnePackage(vornX()));
        vornX().chooseMenu("Review", "Package Buttons");
        ASSERT_TRUE(vornX().waitForWindow(kPackageButtons, kBound));
        vornX().settle();
    }
    // Send Order as a hand clicks it: the button goes down, the program runs on while it is held,
    // and it acts on the release.
    void clickSendOrder() {
        auto* sendOrder = qobject_cast<QAbstractButton*>(shownWidget(vorn::test::kSessionWindow, kSendOrder));
        ASSERT_TRUE(sendOrder && realInput::pressAndHold(*sendOrder));
        ASSERT_TRUE(vornX().runUntil([&] { return sendOrder->isDown(); }, kBound)) << "the press never came";
        vornX().settle();
        ASSERT_TRUE(realInput::letGo());
    }
};

TEST_P(PointOfSaleAlertOnDisplay, AMissingProgramIsSaidOnceOverTheQueueThatAsked) {
    openTheQueueAndThePackageButtons();
    if (HasFatalFailure())
        return;

    Environment programs;
    programs.set("VORN_PROGRAM_DIR", "/nonexistent/vorn-programs");
    const size_t before = vornX().alertsShown().size();
    bool said = false;
    QRect alertCover, queueFrame;
    vornX().whileAlertIsUp(
        kMessageAlert, "The order was not sent",
        [&] {
            said = true;
            const QWidget* alert = placement::alertShown();
            const QWidget* queue = shownWidget(vorn::test::kSessionWindow);
            ASSERT_TRUE(alert && queue);
            // Where it stands once the display shows it (a window manager frames it first).
            EXPECT_TRUE(vornX().runUntil(
                [&] { return std::ranges::count(vorn::test::stackingOnTheDisplay(), alert->winId()) > 0; }, kBound))
                << "the display never showed the alert";
            vornX().settle();
            alertCover = placement::coverOf(*alert);
            queueFrame = queue->frameGeometry();
            const bool fits = alertCover.width() <= queueFrame.width() && alertCover.height() <= queueFrame.height();
            placement::expectOverWindow(*alert, *queue, displaySize(), "the alert", fits);
            vorn::test::screenshotOfVirtualDisplay(shot("point-of-sale-missing"));
        },
        "OK");
    clickSendOrder();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(vornX().runUntil([&] { return said; }, kBound)) << "no alert came";
    vornX().settle();
    EXPECT_EQ(vornX().alertsShown().size(), before + 1) << "one alert";
    EXPECT_TRUE(queueFrame.contains(alertCover.center()))
        << "the alert at " << placement::inWords(alertCover) << " is not over the queue at "
        << placement::inWords(queueFrame);
}

// The shown floating windows standing over the wait window's text or buttons, by name.
std::string floatingWindowsOverTheWaitWindow(const QWidget& wait) {
    std::string over;
    for (const QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Tool)
            for (const QWidget* part : wait.findChildren<QWidget*>())
                if (part->isVisible() && !part->objectName().isEmpty() && part->objectName().size() == 4 &&
                    placement::coverOf(*top).intersects(QRect(part->mapToGlobal(QPoint(0, 0)), part->size()))) {
                    over += " '" + top->objectName().toStdString() + "' over '" + part->objectName().toStdString() + "'";
                    break;
                }
    return over;
}

TEST_P(PointOfSaleAlertOnDisplay, TheWaitWindowShowsItsTextWholeAndTheFloatingWindowsComeBackAfterIt) {
    openTheQueueAndThePackageButtons();
    if (HasFatalFailure())
        return;
    const vorn::test::CPointOfSaleStandIn program;

    // It takes no start message: the wait window comes all the same.
    vornX().answerAlert(kMessageAlert, "OK");
    vornX().click(vorn::test::kSessionWindow, kSendOrder);
    ASSERT_TRUE(vornX().waitForWindow(kOrderWaitWindowID, kBound)) << "no wait window";
    const QWidget* wait = shownWidget(kOrderWaitWindowID);
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(vornX().runUntil(
        [&] { return std::ranges::count(vorn::test::stackingOnTheDisplay(), wait->winId()) > 0; }, kBound))
        << "the display never showed the wait window";
    vornX().settle();
    vorn::test::screenshotOfVirtualDisplay(shot("point-of-sale-wait-window"));
    EXPECT_EQ(floatingWindowsOverTheWaitWindow(*wait), "");

    vornX().click(kOrderWaitWindowID, fourCC("canc"));
    ASSERT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kOrderWaitWindowID); }, kBound));
    EXPECT_TRUE(vornX().runUntil(
        [&] { return vornX().isShown(kPackageButtons) && vornX().isShown(vorn::test::kSessionWindow); }, kBound))
        << "the floating windows did not come back";
}

TEST_P(PointOfSaleAlertOnDisplay, AProgramThatTakesNoStartMessageIsSaidInWords) {
    openTheQueueAndThePackageButtons();
    if (HasFatalFailure())
        return;
    const vorn::test::CPointOfSaleStandIn program;

    bool said = false;
    std::string shown;
    vornX().whileAlertIsUp(
        kMessageAlert, "Problem with sending the new order to KassoltX",
        [&] {
            said = true;
            const QWidget* alert = placement::alertShown();
            ASSERT_NE(alert, nullptr);
            EXPECT_TRUE(vornX().runUntil(
                [&] { return std::ranges::count(vorn::test::stackingOnTheDisplay(), alert->winId()) > 0; }, kBound))
                << "the display never showed the alert";
            vornX().settle();
            shown = shownTexts(*alert);
            vorn::test::screenshotOfVirtualDisplay(shot("point-of-sale-no-start-message"));
        },
        "OK");
    clickSendOrder();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(vornX().runUntil([&] { return said; }, kBound)) << "no alert came";
    EXPECT_NE(shown.find("Problem with sending the new order to KassoltX: the program is not running, or it takes "
                         "no messages (-600)."),
              std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("error -"), std::string::npos) << shown;

    // The order was written all the same: the wait window lets the operator go on with the sale.
    ASSERT_TRUE(vornX().waitForWindow(kOrderWaitWindowID, kBound)) << "no wait window";
    vornX().click(kOrderWaitWindowID, fourCC("canc"));
    EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kOrderWaitWindowID); }, kBound));
}

INSTANTIATE_TEST_SUITE_P(WindowManager, PointOfSaleAlertOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace point_of_sale_alert
