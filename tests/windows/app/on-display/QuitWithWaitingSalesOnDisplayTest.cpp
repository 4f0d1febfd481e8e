// Quit while sales wait in the session print queue, on a real display with a window manager and
// without one: three packages queued, the sitting left with its images kept, Ctrl+Q on the
// keyboard. The question says how many sales are not sent; Escape (its Cancel) keeps the program
// and every sale, and the queue comes forward to send them. With the queue emptied, Ctrl+Q asks
// the plain question again.

#include "StationOnDisplay.h"

#include "../SessionQueueAsOperator.h"

#include "support/PlacementChecks.h"

#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <string>

namespace quit_with_waiting_sales {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
using vorn::test::kSessionWindow;
using vorn::test::sessionQueueGrid;

constexpr short kQuitAlert = 1000;
constexpr short kQuitWithSalesAlert = 1006;
constexpr short kKeepHotFolderQuestion = 1054;
constexpr OSType kPrintPackage = fourCC("prnp");

int queuedRows() {
    const TGridView* grid = sessionQueueGrid(kSessionWindow);
    return grid ? grid->GetNumberOfRows() : -1;
}

class QuitWithWaitingSalesOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    // Ctrl+Q pressed in the main window, once it holds the keys; true once an alert came.
    bool ctrlQFromTheMainWindow() {
        const size_t asked = vornX().alertsShown().size();
        if (!vornX().runUntil([&] { return vornX().activeWindow() == kMain; }, kBound)) {
            ADD_FAILURE() << "the main window does not hold the keys";
            return false;
        }
        return realInput::pressKeys("ctrl+q") &&
               vornX().runUntil([&] { return vornX().alertsShown().size() > asked; }, kBound);
    }
};

TEST_P(QuitWithWaitingSalesOnDisplay, TheQuestionCountsTheSalesAndCancelKeepsThemAll) {
    ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
    ASSERT_GT(vornX().feedCaptures(), 0);
    ASSERT_TRUE(vorn::test::queueOnePackage(vornX()));
    vornX().click(kToolbar, kPrintPackage);
    vornX().click(kToolbar, kPrintPackage);
    ASSERT_TRUE(vornX().runUntil([] { return queuedRows() == 3; }, kBound)) << queuedRows() << " rows queued";
    // The sitting ends with its images kept, and the captures kept in the hot folder.
    vornX().answerEveryAlert(kKeepHotFolderQuestion, "", "Keep");
    toMainWindow();
    if (HasFatalFailure())
        return;

    bool cancelledByEscape = false;
    vornX().whileAlertIsUp(
        kQuitWithSalesAlert, "3 sales",
        [&] {
            QPointer<QWidget> alert = vorn::test::placement::alertShown();
            ASSERT_TRUE(alert);
            // A window manager gives the alert the keys once it has mapped it.
            ASSERT_TRUE(vornX().runUntil([&] { return alert && QApplication::activeWindow() == alert; }, kBound))
                << "the question does not hold the keys";
            vorn::test::screenshotOfVirtualDisplay(shot("quit-with-waiting-sales"));
            ASSERT_TRUE(realInput::pressKeys("Escape"));
            cancelledByEscape = vornX().runUntil([&] { return !alert || !alert->isVisible(); }, kBound);
        },
        "Cancel");
    ASSERT_TRUE(ctrlQFromTheMainWindow()) << "Ctrl+Q asked nothing";
    const std::string asked = vornX().alertsShown().back();
    EXPECT_NE(asked.find("3 sales in the session queue have not been sent (38.25)."), std::string::npos) << asked;
    EXPECT_NE(asked.find("Do you want to quit Vorn-X without them? Cancel keeps them to be sent."), std::string::npos)
        << asked;
    EXPECT_TRUE(cancelledByEscape) << "Escape did not cancel the question";
    vornX().settle();
    EXPECT_FALSE(vornX().hasQuit());
    EXPECT_EQ(queuedRows(), 3) << "every sale is kept";
    EXPECT_TRUE(vornX().runUntil([&] { return vornX().isShown(kSessionWindow); }, kBound))
        << "the queue did not come forward to send the sales";

    vornX().click(kSessionWindow, fourCC("rmal"));
    ASSERT_EQ(queuedRows(), 0);
    vornX().answerAlert(kQuitAlert, "Cancel");
    ASSERT_TRUE(ctrlQFromTheMainWindow()) << "Ctrl+Q asked nothing";
    EXPECT_EQ(vornX().alertsShown().back(), "Do you want to quit Vorn-X?") << "no sale waits";
    EXPECT_FALSE(vornX().hasQuit());
}

INSTANTIATE_TEST_SUITE_P(WindowManager, QuitWithWaitingSalesOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace quit_with_waiting_sales
