#include "windows/framework/AlertWindows.h"
#include "windows/framework/WindowWidgets.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs `act` on the alert box once it is up, and answers what the alert answered.
short presentAnd(short alertID, std::vector<std::string> texts, const std::function<void(QMessageBox&)>& act) {
    vorn::test::ensureWidgetApplication();
    tAlertRequest request;
    request.alertID = alertID;
    request.alertTemplate = findAlertTemplate(alertID);
    request.icon = request.alertTemplate->icon;
    for (size_t i = 0; i < texts.size(); ++i)
        request.paramTexts[i] = texts[i];
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no alert box is up";
            return;
        }
        act(*box);
        // An action that left the box up would hang the test.
        if (box->isVisible())
            box->done(0);
    });
    return TAlertWindows().PresentAlert(request);
}

TEST(AlertWindows, AnswerTheItemOfTheButtonTheOperatorTakes) {
    struct tCase {
        const char* name;
        std::function<void(QMessageBox&)> act;
        short answer;
    };
    // Alert 1000 (quit): item 1 Cancel (the cancel item), item 2 Quit (the default).
    const std::vector<tCase> cases = {
        {"the first button", [](QMessageBox& b) { b.findChild<QPushButton*>("item1")->click(); }, 1},
        {"the second button", [](QMessageBox& b) { b.findChild<QPushButton*>("item2")->click(); }, 2},
        {"Return takes the default", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }, 2},
        {"Escape takes the cancel item", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, 1},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(presentAnd(1000, {}, c.act), c.answer);
    }
}

// A quit signal refuses modal poses: an alert asked after it (the work the quit interrupts goes
// on to its next question) answers as if closed, and shows nothing that would hold the quit up.
TEST(AlertWindows, NoAlertShowsWhilePosesAreRefused) {
    vorn::test::ensureWidgetApplication();
    tAlertRequest request;
    request.alertID = 1000;
    request.alertTemplate = findAlertTemplate(1000);
    // Notes and closes a box that should not be there, so a failure cannot hang the run.
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            shown = true;
            box->close();
        }
    });
    refuseModalPoses();
    EXPECT_EQ(TAlertWindows().PresentAlert(request), 1) << "the cancel item of the quit alert";
    vorn::test::processEvents();
    EXPECT_FALSE(shown);
    refuseModalPoses(false);
    EXPECT_EQ(presentAnd(1000, {}, [](QMessageBox& b) { b.findChild<QPushButton*>("item2")->click(); }), 2)
        << "alerts show again once poses are allowed";
}

TEST(AlertWindows, ShowTheMessageWithItsParameterTexts) {
    std::string shown;
    std::string title;
    presentAnd(1001, {"The card is full"}, [&](QMessageBox& box) {
        shown = box.text().toStdString();
        title = box.windowTitle().toStdString();
        box.grab().save(QString::fromStdString((vorn::test::screenshotFolder() / "alert-1001.png").string()));
        box.findChild<QPushButton*>("item1")->click();
    });
    EXPECT_NE(shown.find("The card is full"), std::string::npos) << shown;
    EXPECT_FALSE(title.empty());
}

} // namespace

namespace {

// Answers every alert with one item and counts them.
class TCountingPresenter : public MAlertPresenter {
public:
    short PresentAlert(const tAlertRequest&) override {
        ++fShown;
        return 7;
    }
    std::atomic<int> fShown{0};
};

} // namespace

TEST(AlertWindows, AnAlertFromAnotherThreadShowsNoWindow) {
    vorn::test::ensureWidgetApplication();
    tAlertRequest request;
    request.alertID = 1000;
    request.alertTemplate = findAlertTemplate(1000);
    TCountingPresenter offThread;
    short withFallback = 0;
    short withoutFallback = 0;
    std::thread worker([&] {
        withFallback = TAlertWindows(&offThread).PresentAlert(request);
        withoutFallback = TAlertWindows().PresentAlert(request);
    });
    worker.join();
    EXPECT_EQ(withFallback, 7);
    EXPECT_EQ(offThread.fShown, 1);
    EXPECT_EQ(withoutFallback, request.alertTemplate->defaultItem);
}
