/*
 * Checks how alerts are answered without an operator: from answers queued in advance, or else by
 * the alert's default item with a line in the main log. The fixture installs the shared presenter,
 * and the tests then raise alerts through the ordinary calls and read back its record and the log
 * in a temporary application folder. The presenter outlives each test, so its queue and record are
 * cleared on both sides of it.
 */
#include "utilities/operator/HeadlessAlerts.h"

#include "platform/toolbox/PascalString.h"
#include "support/TempDir.h"
#include "utilities/operator/LogFile.h"
#include "utilities/program/ApplicationFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class HeadlessAlertsTest : public testing::Test {
protected:
    void SetUp() override {
        setApplicationFolder(fFolder.path());
        vorn::setLogEchoToConsole(false);
        fInstallations.Install(gAlertPresenter, &fAlerts);
        fAlerts.reset();
        // ParamText sets texts for the alerts that follow, so a text from one test could otherwise
        // turn up in the next.
        ParamText(nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override {
        fAlerts.reset();
        fInstallations.Restore();
        // The log stays open between lines, so it is closed before the application folder is taken
        // back.
        vorn::closeLogFiles();
        vorn::setLogEchoToConsole(true);
        setApplicationFolder({});
    }

    std::string mainLog() const { return readFileText(fFolder / "VornFenlarkLog.txt"); }

    THeadlessAlerts& fAlerts = THeadlessAlerts::shared();
    vorn::CInstallations fInstallations;
    TempDir fFolder;
};

TEST_F(HeadlessAlertsTest, AnUnscriptedAlertTakesItsDefaultItemAndIsLogged) {
    const Str255 folder("Sitting 12");
    ParamText(folder, nullptr, nullptr, nullptr);
    EXPECT_EQ(Alert(1061), findAlertTemplate(1061)->defaultItem);

    const auto shown = fAlerts.lastShown();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->alertID, 1061);
    EXPECT_FALSE(shown->scripted);
    EXPECT_EQ(shown->paramTexts[0], "Sitting 12");
    // The quotation marks are not part of the parameter, so finding them around it shows that the
    // text was filled into the alert's own wording.
    EXPECT_NE(shown->message.find("\"Sitting 12\""), std::string::npos) << shown->message;

    const std::string log = mainLog();
    EXPECT_NE(log.find("Alert 1061: no scripted answer, default item 1 \"Cancel\" taken."), std::string::npos) << log;
    EXPECT_NE(log.find("Sitting 12"), std::string::npos);
    // find gives the first line break; when that is the last character, the alert took a single
    // line.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line expected: " << log;
}

TEST_F(HeadlessAlertsTest, ScriptedAnswersAreTakenInOrderWithoutLogLines) {
    fAlerts.queueAnswer(2);
    fAlerts.queueAnswer(1);
    EXPECT_EQ(Alert(1000), 2);
    EXPECT_EQ(Alert(1025), 1);
    EXPECT_EQ(fAlerts.pendingAnswerCount(), 0u);
    // The queue is empty by now, so this alert takes its default and writes the one log line
    // counted below.
    EXPECT_EQ(Alert(1000), findAlertTemplate(1000)->defaultItem);

    const auto shown = fAlerts.shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[0].scripted);
    EXPECT_TRUE(shown[1].scripted);
    EXPECT_FALSE(shown[2].scripted);
    EXPECT_EQ(shown[1].alertID, 1025);
    const std::string log = mainLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(HeadlessAlertsTest, AnswersForOneAlertGoBeforeTheGeneralOnes) {
    fAlerts.queueAnswer(1);
    fAlerts.queueAnswer(4003, 4);
    EXPECT_EQ(Alert(1000), 1); // the 4003 answer is kept for its alert
    EXPECT_EQ(fAlerts.pendingAnswerCount(), 1u);
    fAlerts.queueAnswer(2);
    // Both the 4 meant for alert 4003 and the general 2 are waiting here. The alert takes its own
    // answer first, which leaves the 2 for alert 1000.
    EXPECT_EQ(Alert(4003), 4);
    EXPECT_EQ(Alert(1000), 2);
    EXPECT_EQ(fAlerts.pendingAnswerCount(), 0u);
}

TEST_F(HeadlessAlertsTest, AScriptedAnswerThatIsNoItemTakesTheDefaultAndIsLogged) {
    fAlerts.queueAnswer(3);
    EXPECT_EQ(Alert(4003), 1);
    // A refused answer counts as none, so the alert is recorded as unscripted.
    EXPECT_FALSE(fAlerts.lastShown()->scripted);
    EXPECT_NE(mainLog().find("Alert 4003: the scripted answer 3 is not one of its items"), std::string::npos)
        << mainLog();
}

TEST_F(HeadlessAlertsTest, RecordsTheIconOfTheCall) {
    // Both calls use the same alert number, so the icon can only come from the function called.
    StopAlert(1001);
    NoteAlert(1001);
    const auto shown = fAlerts.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].icon, AlertIcon::stop);
    EXPECT_EQ(shown[1].icon, AlertIcon::note);
}

TEST_F(HeadlessAlertsTest, ResetClearsTheScriptAndTheRecord) {
    fAlerts.queueAnswer(1);
    fAlerts.queueAnswer(1000, 1);
    // This alert uses up the general answer while the one for alert 1000 stays queued, so reset
    // finds both a waiting answer and a record to clear.
    Alert(1001);
    fAlerts.reset();
    EXPECT_EQ(fAlerts.pendingAnswerCount(), 0u);
    EXPECT_EQ(fAlerts.shownCount(), 0u);
    EXPECT_FALSE(fAlerts.lastShown());
}

TEST_F(HeadlessAlertsTest, TheRecordKeepsTheLatestAlerts) {
    fAlerts.queueAnswer(1);
    // Fills the record to its limit, so each of the two alerts after the loop has to push out an
    // oldest entry.
    for (size_t i = 0; i < THeadlessAlerts::kRecordLimit; ++i)
        Alert(1001);
    Alert(1000);
    fAlerts.queueAnswer(1);
    Alert(1025);
    const auto shown = fAlerts.shown();
    EXPECT_EQ(shown.size(), THeadlessAlerts::kRecordLimit);
    EXPECT_EQ(shown.back().alertID, 1025);
    // Alert 1000 came just before 1025, so the record runs from the oldest to the newest.
    EXPECT_EQ(shown[shown.size() - 2].alertID, 1000);
}

} // namespace
