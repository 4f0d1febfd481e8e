/*
 * Tests the path that messages to the operator take: into an alert, into the log, or both,
 * depending on the message policy, the message setting, the calling thread and whether the text is
 * a notice or a failure. The fixture sends alerts to the headless presenter and logs to a
 * temporary folder, so a test can count what was shown and read back what was logged. Tables cover
 * the family of display calls and the cancel key check, whose warning takes the same path. The
 * last test follows diagnostics and a settings problem into the logs.
 */
#include "utilities/operator/UserMessages.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/TableRows.h"
#include "support/TempDir.h"
#include "utilities/operator/HeadlessAlerts.h"
#include "utilities/operator/RelayedMessages.h"
#include "utilities/program/ApplicationFolder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using table_rows::PrintTo;

// The setting the message path reads through the source installed in SetUp: 0 is messages off, 1
// is messages on. It is a global, so the lambda there needs no capture.
short gMessageSetting = 0;

// Looks the expected text up in the string list itself, so the tests do not repeat its wording.
std::string entryUtf8(short listID, short index) {
    Str255 text;
    GetIndString(text, listID, index);
    return text.toUtf8();
}

// The alert record, message setting, policy, key queue and beep count are shared by the whole
// program, so SetUp puts each into a known state: messages off, photoStation policy, no keys, no
// beeps.
class UserMessagesTest : public testing::Test {
protected:
    void SetUp() override {
        setApplicationFolder(fFolder.path());
        vorn::setLogEchoToConsole(false);
        fInstallations.Install(gAlertPresenter, &fAlerts);
        fAlerts.reset();
        gMessageSetting = 0;
        gMessageSettingSource.install([] { return gMessageSetting; });
        setMessagePolicy(MessagePolicy::photoStation);
        flushKeyEvents();
        resetSysBeepCount();
    }
    void TearDown() override {
        flushKeyEvents();
        gMessageSettingSource.install(nullptr);
        setMessagePolicy(MessagePolicy::photoStation);
        fAlerts.reset();
        fInstallations.Restore();
        // The log files lie in fFolder, which is destroyed with the fixture after TearDown, so
        // they are closed before that.
        vorn::closeLogFiles();
        vorn::setLogEchoToConsole(true);
        setApplicationFolder({});
    }

    // Answers the message alert, so that the headless presenter writes no log line for it.
    void answerMessageAlert() { fAlerts.queueAnswer(1001, 1); }

    // The texts of the main log's lines, after their heads.
    std::vector<std::string> loggedTexts() const {
        std::vector<std::string> texts;
        const std::string log = readFileText(fFolder / "VornFenlarkLog.txt");
        size_t start = 0;
        // Takes one line per newline; a last piece without a newline would be left out.
        for (size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = log.substr(start, end - start);
            // The marker "] ==> " is 6 characters long, so adding 6 to its position gives the
            // start of the text.
            texts.push_back(line.substr(line.find("] ==> ") + 6));
        }
        return texts;
    }

    // A reference to the one shared presenter, not a copy, so its record outlives a test and has
    // to be reset.
    THeadlessAlerts& fAlerts = THeadlessAlerts::shared();
    vorn::CInstallations fInstallations;
    TempDir fFolder;
};

// --- The common path ---

TEST_F(UserMessagesTest, WithMessagesOffAnEntryIsOnlyLogged) {
    DisplayNormalMessage(4102, 7);
    EXPECT_EQ(fAlerts.shownCount(), 0u);
    EXPECT_EQ(loggedTexts(), std::vector<std::string>{entryUtf8(4102, 7)});
}

TEST_F(UserMessagesTest, WithMessagesOnAnEntryIsShownInTheMessageAlertOnly) {
    gMessageSetting = 1;
    answerMessageAlert();
    DisplayNormalMessage(4102, 7);
    const auto shown = fAlerts.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alertID, 1001);
    EXPECT_EQ(shown[0].paramTexts[0], entryUtf8(4102, 7));
    EXPECT_EQ(shown[0].paramTexts[1], "");
    EXPECT_EQ(shown[0].paramTexts[2], "");
    EXPECT_EQ(shown[0].paramTexts[3], "");
    // With messages on, a normal message is shown instead of logged. The queued answer matters
    // here: without it the presenter would write a line of its own.
    EXPECT_TRUE(loggedTexts().empty());
}

TEST_F(UserMessagesTest, TheSpoolerAlwaysShowsTheAlert) {
    // The setting is still 0 from SetUp, so the alert below is due to the policy alone.
    setMessagePolicy(MessagePolicy::spooler);
    answerMessageAlert();
    DisplayNormalMessage("Printer is offline");
    ASSERT_EQ(fAlerts.shownCount(), 1u);
    EXPECT_EQ(fAlerts.lastShown()->paramTexts[0], "Printer is offline");
    EXPECT_TRUE(loggedTexts().empty());
}

TEST_F(UserMessagesTest, AnUnattendedProgramLogsWhateverTheMessageSetting) {
    setMessagePolicy(MessagePolicy::unattended);
    // The source says messages are on, so the missing alert can only come from the unattended
    // policy.
    gMessageSettingSource.install([]() -> short { return 1; });
    DisplayNormalMessage("Printer is offline");
    gMessageSettingSource.install(nullptr);
    EXPECT_EQ(fAlerts.shownCount(), 0u);
    EXPECT_EQ(loggedTexts(), (std::vector<std::string>{"Printer is offline"}));
}

// A failure the operator must act on is shown whatever the message setting, and logged too; an
// unattended program has nobody to show it to and only logs it.
TEST_F(UserMessagesTest, AFailureIsShownWhateverTheSettingAndAlwaysLogged) {
    // The rows pair each policy with a setting that would have the opposite effect on a normal
    // message where there is one: off for the station and the spooler, on for the unattended
    // program.
    struct tCase {
        const char* name;
        MessagePolicy policy;
        short setting;
        bool shown;
    };
    const tCase cases[] = {
        {"station, messages off", MessagePolicy::photoStation, 0, true},
        {"station, messages on", MessagePolicy::photoStation, 1, true},
        {"spooler", MessagePolicy::spooler, 0, true},
        {"unattended", MessagePolicy::unattended, 1, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts with no alerts and no log, so the counts and texts below are its own.
        // Closing the files makes the next message start a new log and not write to the removed
        // one.
        fAlerts.reset();
        std::filesystem::remove(fFolder / "VornFenlarkLog.txt");
        vorn::closeLogFiles();
        setMessagePolicy(c.policy);
        gMessageSetting = c.setting;
        // An answer is queued just where an alert is expected; an unanswered alert would add a
        // line to the log compared below.
        if (c.shown)
            answerMessageAlert();
        DisplayFailureMessage("The card could not be formatted: the disk is full (-34).");
        ASSERT_EQ(fAlerts.shownCount(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(fAlerts.lastShown()->alertID, 1001);
            EXPECT_EQ(fAlerts.lastShown()->paramTexts[0], "The card could not be formatted: the disk is full (-34).");
        }
        EXPECT_EQ(loggedTexts(),
                  (std::vector<std::string>{"The card could not be formatted: the disk is full (-34)."}));
    }
}

// A job-pool worker (a read made ahead) can show no window, nor wait for the event thread: what it
// says is logged whatever the setting, and the event thread shows what it meets again itself.
TEST_F(UserMessagesTest, AWorkerThreadLogsWhatItSaysWhateverTheSetting) {
    // QCoreApplication refers to argc and argv for as long as it lives, so they are static and not
    // locals that could go first.
    static int argc = 1;
    static char name[] = "vorn_utilities_tests";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> application;
    // Qt allows one application object at a time, so an existing one is used and a new one is made
    // only when there is none. It gives the program a main thread for the worker to differ from.
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);
    gMessageSetting = 1;
    // The join comes before the checks, so both messages have been handled when the log is read.
    // Messages are on, yet even the failure must bring up no alert from this thread.
    std::thread([] {
        DisplayNormalMessage("The colour adjustment record is damaged.");
        DisplayFailureMessage("The picture could not be read.");
    }).join();
    EXPECT_EQ(fAlerts.shownCount(), 0u);
    EXPECT_EQ(loggedTexts(),
              (std::vector<std::string>{"The colour adjustment record is damaged.", "The picture could not be read."}));
}

TEST_F(UserMessagesTest, AFailureFromAStringListTakesItsEntryAndWhatFollows) {
    answerMessageAlert();
    DisplayFailureMessage(4102, 7, "More words.");
    ASSERT_EQ(fAlerts.shownCount(), 1u);
    // The list entry and the words after it are joined by a single space.
    EXPECT_EQ(fAlerts.lastShown()->paramTexts[0], entryUtf8(4102, 7) + " More words.");
}

// The witness sees what took the path in its own time, shown or logged, and passes it outwards.
TEST_F(UserMessagesTest, AWitnessKeepsTheLastTextOfItsTime) {
    DisplayNormalMessage("before any witness");
    CMessageWitness outer;
    // The message sent before the witness existed is not reported to it.
    EXPECT_EQ(outer.LastText(), "");
    DisplayNormalMessage("logged, messages off");
    EXPECT_EQ(outer.LastText(), "logged, messages off");
    {
        CMessageWitness inner;
        gMessageSetting = 1;
        answerMessageAlert();
        DisplayNormalMessage("shown, messages on");
        EXPECT_EQ(inner.LastText(), "shown, messages on");
        // The inner scope raises two alerts, so an answer is queued before each.
        answerMessageAlert();
        DisplayFailureMessage("a failure");
        EXPECT_EQ(inner.LastText(), "a failure");
    }
    EXPECT_EQ(outer.LastText(), "a failure") << "the outer witness saw it too";
    gMessageSetting = 0;
    {
        CMessageWitness later;
        EXPECT_EQ(later.LastText(), "") << "nothing of before its time";
    }
}

// A witness that says the reason in a window of its own takes the texts of its time in place of
// the alert, messages on or off, so the operator reads the reason once; they are still logged.
TEST_F(UserMessagesTest, ARelayingWitnessTakesTheTextsInPlaceOfTheAlert) {
    gMessageSetting = 1;
    {
        // With messages on, a normal message would be shown and not logged. While the relay exists
        // both texts are logged and neither raises an alert, so no answer is queued until the
        // scope has ended.
        CRelayedMessages relayed;
        CMessageWitness told;
        DisplayFailureMessage("Package Number 3 does not exist\u2026");
        EXPECT_EQ(told.LastText(), "Package Number 3 does not exist\u2026");
        DisplayNormalMessage("a normal message");
        EXPECT_EQ(fAlerts.shownCount(), 0u);
        EXPECT_EQ(told.LastText(), "a normal message");
    }
    EXPECT_EQ(loggedTexts(), (std::vector<std::string>{"Package Number 3 does not exist\u2026", "a normal message"}));
    answerMessageAlert();
    DisplayFailureMessage("after the witness");
    EXPECT_EQ(fAlerts.shownCount(), 1u) << "the path shows again once it is gone";
}

// A refusal given as Mac OS Roman text (a layout's file name, an old literal) reads as the
// operator's text, as it does on the common path.
TEST_F(UserMessagesTest, ARefusalInMacRomanReadsWhole) {
    answerMessageAlert();
    // Byte C9 is the ellipsis in Mac OS Roman, but alone at the end of a text it is not valid
    // UTF-8. The alert must therefore carry the converted character.
    DisplayFailureMessage("Please click 'OK' or 'Cancel' and then choose Quit\xC9");
    ASSERT_EQ(fAlerts.shownCount(), 1u);
    EXPECT_EQ(fAlerts.lastShown()->paramTexts[0], "Please click 'OK' or 'Cancel' and then choose Quit\u2026");
}

TEST_F(UserMessagesTest, AMissingEntryIsStillLoggedAsAnEmptyText) {
    // The lookup gives an empty string, and that still takes the path: each call leaves a log line
    // with nothing after its head.
    DisplayNormalMessage(4102, 99);
    DisplayNormalMessage(1234, 1);
    EXPECT_EQ(loggedTexts(), (std::vector<std::string>{"", ""}));
}

TEST_F(UserMessagesTest, AFullLengthMessageIsLoggedWhole) {
    // 255 is the longest text a Pascal string can hold, as its length is a single byte.
    Str255 text(std::string(255, 'm'));
    DisplayNormalMessagePascal(text);
    EXPECT_EQ(loggedTexts(), std::vector<std::string>{std::string(255, 'm')});
}

TEST_F(UserMessagesTest, ACStringIsConvertedAndKeptWhole) {
    DisplayNormalMessage("Getting Files…");
    // One character more than a Pascal string holds: 254 + 2 = 256 in Mac OS Roman, and 254 + 2 ×
    // 2 = 258 bytes in UTF-8. Both trailing characters must survive.
    DisplayNormalMessage((std::string(254, 'x') + "ƒƒ").c_str());
    DisplayNormalMessage("Mac OS Roman \xC9");
    const auto texts = loggedTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Getting Files…");
    EXPECT_EQ(texts[1], std::string(254, 'x') + "ƒƒ");
    EXPECT_EQ(texts[2], "Mac OS Roman …");
}

// The spooler's print-centre notice names where the printer files wait: a line longer than a
// length-prefixed string is shown whole in the alert, as a notice and as a failure.
TEST_F(UserMessagesTest, TheSpoolerShowsALineLongerThan255BytesWhole) {
    const std::string folder = "/srv/photo-station/" + std::string(220, 'p') + "/Processed Jobs ƒ";
    const std::string line = "The print centre could not be started: no such program. The printer files wait in \"" +
                             folder + "\" and print once the print centre runs.";
    // Guards the test itself, since a shorter line would prove nothing. The folder alone takes 19
    // + 220 + 18 = 257 bytes in UTF-8.
    ASSERT_GT(line.size(), 255u);
    setMessagePolicy(MessagePolicy::spooler);
    // The lambdas refer to the line above and run within this test, while it still exists. Both go
    // through the same checks, so a limit in either call would show.
    const std::vector<std::pair<const char*, std::function<void()>>> paths = {
        {"a notice", [&] { DisplayNormalMessage(line.c_str()); }},
        {"a failure", [&] { DisplayFailureMessage(line); }},
    };
    for (const auto& [name, say] : paths) {
        SCOPED_TRACE(name);
        fAlerts.reset();
        answerMessageAlert();
        say();
        ASSERT_EQ(fAlerts.shownCount(), 1u);
        EXPECT_EQ(fAlerts.lastShown()->paramTexts[0], line);
    }
}

TEST_F(UserMessagesTest, NullTextsTakeThePathAsEmptyMessages) {
    // A null Pascal string and a null C string each count as an empty text: one log line per call,
    // and no crash.
    DisplayNormalMessagePascal(nullptr);
    DisplayNormalMessage(static_cast<const char*>(nullptr));
    EXPECT_EQ(loggedTexts(), (std::vector<std::string>{"", ""}));
}

// --- The family: which call shows or logs ---

struct FamilyCase {
    const char* name;
    std::function<void()> call;
    bool takesThePath; // shown with messages on, logged with messages off
};

// Adds the table row to the common fixture, so each call starts with messages off and an empty
// log.
class MessageFamily : public UserMessagesTest, public testing::WithParamInterface<FamilyCase> {};

// The same call runs twice. One that takes the path logs one line with messages off, then shows
// one alert with messages on while the log stays at one line. One that does not take it leaves
// both counts at 0.
TEST_P(MessageFamily, TakesTheCommonPathOrNothing) {
    const size_t expected = GetParam().takesThePath ? 1 : 0;
    GetParam().call();
    EXPECT_EQ(loggedTexts().size(), expected) << "messages off";
    EXPECT_EQ(fAlerts.shownCount(), 0u) << "messages off";
    gMessageSetting = 1;
    answerMessageAlert();
    GetParam().call();
    EXPECT_EQ(fAlerts.shownCount(), expected) << "messages on";
    EXPECT_EQ(loggedTexts().size(), expected) << "messages on";
}

// At namespace scope so that the table's lambdas can use it without a capture.
Str255 gWarning("Unsupported TIFF variant");

// For the warnings the last argument decides: 1 puts the text on the path and 0 keeps it off. Left
// out, it acts as 1 for a list entry but as 0 for a Pascal text.
INSTANTIATE_TEST_SUITE_P(
    Calls, MessageFamily,
    testing::Values(FamilyCase{"normal_pascal", [] { DisplayNormalMessagePascal(gWarning); }, true},
                    FamilyCase{"normal_entry", [] { DisplayNormalMessage(4100, 21); }, true},
                    FamilyCase{"normal_c_string", [] { DisplayNormalMessage("text"); }, true},
                    FamilyCase{"new_normal_c_string", [] { newDisplayNormalMessage(const_cast<char*>("text")); }, true},
                    FamilyCase{"normal_const_pascal",
                               [] { DisplayNormalMessage(static_cast<const unsigned char*>(gWarning)); }, true},
                    FamilyCase{"warning_entry", [] { DisplayWarningMessage(4105, 4); }, true},
                    FamilyCase{"warning_entry_shown", [] { DisplayWarningMessage(4105, 4, 1); }, true},
                    FamilyCase{"warning_entry_not_shown", [] { DisplayWarningMessage(4105, 4, 0); }, false},
                    FamilyCase{"warning_pascal_shown", [] { DisplayWarningMessage(gWarning, 1); }, true},
                    FamilyCase{"warning_pascal_not_shown", [] { DisplayWarningMessage(gWarning, 0); }, false},
                    FamilyCase{"warning_pascal_silent", [] { DisplayWarningMessage(gWarning); }, false}),
    table_rows::rowName);

TEST_F(UserMessagesTest, TheTwoTextFormAlwaysShowsAndNeverLogs) {
    Str255 first("Cannot print"), second("Printer offline");
    answerMessageAlert();
    // Messages are off here, and still the alert comes up. The texts go into the first two
    // parameters, and the record joins them with a newline.
    DisplayNormalMessage(first, second);
    const auto shown = fAlerts.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].alertID, 1001);
    EXPECT_EQ(shown[0].paramTexts[0], "Cannot print");
    EXPECT_EQ(shown[0].paramTexts[1], "Printer offline");
    EXPECT_EQ(shown[0].paramTexts[2], "");
    EXPECT_EQ(shown[0].message, "Cannot print\nPrinter offline");
    EXPECT_TRUE(shown[0].scripted);
    EXPECT_TRUE(loggedTexts().empty());
}

// --- The cancel key ---

struct CancelKeyCase {
    // The keys in pending are queued in order, and keysLeft lists the characters that must remain,
    // also in order. The show value is passed to the check and decides whether a found cancel key
    // brings the warning.
    const char* name;
    std::vector<tKeyEvent> pending;
    short show;
    bool cancels;
    std::string keysLeft;
};

class CancelKey : public UserMessagesTest, public testing::WithParamInterface<CancelKeyCase> {};

TEST_P(CancelKey, IsTakenAloneAndLeavesOtherKeys) {
    const CancelKeyCase& c = GetParam();
    for (const tKeyEvent& key : c.pending)
        postKeyEvent(key.character, key.modifiers);

    EXPECT_EQ(checkForCmdDot(c.show), c.cancels);

    std::string left;
    // Empties the queue through the ordinary call until it reports no more keys. Only the
    // characters are kept, so a Command-period left behind reads as ".".
    for (tKeyEvent key; takeKeyEvent(key);)
        left += char(key.character);
    EXPECT_EQ(left, c.keysLeft);
    // The beep goes with the cancel key itself and sounds even when the warning is turned off.
    EXPECT_EQ(sysBeepCount(), c.cancels ? 1 : 0);
    // Messages are off in this test, so a warning is found in the log: entry 4 of list 4105.
    const bool warned = c.cancels && c.show;
    EXPECT_EQ(loggedTexts(), warned ? std::vector<std::string>{entryUtf8(4105, 4)} : std::vector<std::string>{});
}

// With a, b, Escape and c queued, the check finds the Escape behind the typing and leaves "abc".
// With two cancel keys queued it takes the first and leaves the second for the next check. A
// period counts as cancel only with the Command key.
INSTANTIATE_TEST_SUITE_P(
    Keys, CancelKey,
    testing::Values(CancelKeyCase{"nothing_pending", {}, 1, false, ""},
                    CancelKeyCase{"other_key_stays", {{'a', 0}}, 1, false, "a"},
                    CancelKeyCase{"escape", {{27, 0}}, 1, true, ""},
                    CancelKeyCase{"escape_without_warning", {{27, 0}}, 0, true, ""},
                    CancelKeyCase{"command_period", {{'.', cmdKey}}, 1, true, ""},
                    CancelKeyCase{"period_alone_stays", {{'.', 0}}, 1, false, "."},
                    CancelKeyCase{"command_other_key_stays", {{'a', cmdKey}}, 1, false, "a"},
                    CancelKeyCase{"escape_behind_typing", {{'a', 0}, {'b', 0}, {27, 0}, {'c', 0}}, 1, true, "abc"},
                    CancelKeyCase{"only_one_cancel_taken", {{27, 0}, {'.', cmdKey}}, 0, true, "."}),
    table_rows::rowName);

TEST_F(UserMessagesTest, TheCancelKeyCheckWithoutArgumentWarns) {
    gMessageSetting = 1;
    // Shift is held as well, so the check has to look for the Command bit among the modifiers and
    // not for that key alone.
    postKeyEvent('.', cmdKey | shiftKey);
    // Without an argument the check warns as it does with 1; messages are on, so the warning is an
    // alert.
    EXPECT_TRUE(checkForCmdDot());
    ASSERT_EQ(fAlerts.shownCount(), 1u);
    EXPECT_EQ(fAlerts.lastShown()->paramTexts[0], entryUtf8(4105, 4));
}

// --- The layers' diagnostics ---

TEST_F(UserMessagesTest, TakenOverDiagnosticsGoToTheLogAndSettingsProblemsToTheOperator) {
    vorn::CInstallations installations;
    // Sends diagnostics to takeDiagnostic, which chooses the log by category: the files line goes
    // to the main log, the spooler's to the processor log.
    installations.Install(gDiagnosticSink, takeDiagnostic);
    reportDiagnostic(eDiagnosticCategory::files, "files: cannot read the mount table: gone");
    reportDefaultsProblem({eDefaultsProblem::storeDamaged, -39, "/cfg/vorn-x.plist.damaged", "unreadable"});
    reportDiagnostic(eDiagnosticCategory::spooler, "The count file is damaged");
    // Two lines, not three, because the spooler's is in the other log. The settings line is made
    // from the problem's path and detail; its code, -39, does not appear.
    EXPECT_EQ(loggedTexts(), (std::vector<std::string>{"files: cannot read the mount table: gone",
                                                       "The settings file was damaged and was kept aside: "
                                                       "/cfg/vorn-x.plist.damaged (unreadable)"}));
    EXPECT_NE(readFileText(fFolder / "VornProcessorLog.txt").find("==> The count file is damaged"), std::string::npos)
        << "the spooler's lines go to the processor log";
}

} // namespace
