// Vorn-Processor on a display: its application over a spool tree of its own, the control window
// with the spooler's menus, the preferences command, the rule that keeps settings and folders
// untouched while the loop runs, and the quit that waits for a pause.
#include "spooler/views/SpoolerControlWindow.h"

#include "../jobs/SpoolTreeFixture.h"
#include "spooler/settings/SpoolerSettingsFixture.h"

#include "platform/framework/CommandEnabling.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "spooler/app/SpoolerApplication.h"
#include "spooler/loop/JobLoopFolders.h"
#include "spooler/views/SpoolerPreferencesWindow.h"
#include "spooler/views/SpoolerWindowsOnScreen.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ShownMessages.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

using vorn::test::CWindowKit;

constexpr OSType kStart = fourCC("strt");
constexpr OSType kSettingsButton = fourCC("setg");
constexpr OSType kExit = fourCC("exit");
constexpr OSType kPreferencesWindow = fourCC("pref");

// The commands the running loop holds back.
constexpr long kHeldWhileRunning[] = {
    kCmdSpoolerSettings, kCmdEmptyJobs,      kCmdEmptyUnknownJobs,  kCmdEmptyImages,      kCmdEmptyAll,
    kCmdExportSettings,  kCmdImportSettings, kCmdEmptyFinishedJobs, kCmdEmptyGroupPhotos, kCmdSpoolerQuit};

// Enabling is worked out afresh by SetupTheMenus, so it has to run before the question; otherwise
// the answer would reflect the state at the last setup.
bool enabledAtSetup(long command) {
    gApplication->SetupTheMenus();
    return IsCommandEnabled(command);
}

// Builds a whole spooler application for each test, over a settings store and a spool tree of its
// own, and opens the control window on it. Messages and questions to the operator are collected
// instead of waiting for an answer, and job processing begins only when a test clicks the start
// button.
class SpoolerControlWindowTest : public SpoolerSettingsTest {
protected:
    void SetUp() override {
        SpoolerSettingsTest::SetUp();
        vorn::test::ensureWidgetApplication();
        myNewReadPreferences();
        // Automatic start is off so that the tests meet the loop in its never started state. The
        // second value is zeroed because the preferences test expects the rescan tick to turn it
        // into 1.
        getMyPrintServerPrefs()->spoolerQueueAutoStart = 0;
        getMyPrintServerPrefs()->spoolerWord218 = 0;
        // Saved as well as set, because later reads take the records from the store again and
        // would otherwise undo both values.
        myNewSavePreferences();
        fs::create_directories(fRoot);
        ASSERT_TRUE(makeSpoolTree(fRoot));
        fSession.spoolFolder = fRoot;
        // The folders are worked out from the print server record, so this comes after the read
        // and the changes above.
        fSession.folders = jobLoopFolders(fRoot, *getMyPrintServerPrefs(), true);
        registerSpoolerViewClasses();
        TSpoolerApplication::tHooks hooks;
        hooks.windows = &fWindows;
        // The question is noted and answered no, so the emptying commands can be chosen without
        // their folders being emptied.
        hooks.askToEmpty = [this](std::string_view folder) {
            fAsked.emplace_back(folder);
            return false;
        };
        fApplication = std::make_unique<TSpoolerApplication>(fSession, hooks);
        fApplication->DoInitialState();
        fApplication->RunUntilIdle();
        // The control window and the tests use the job loop without checking it for null, so setup
        // stops here if it was not made.
        ASSERT_NE(fApplication->JobLoop(), nullptr) << "command 1101 made the job loop";
        fKit = std::make_unique<CWindowKit>(openSpoolerControlWindow());
    }
    void TearDown() override {
        // Taken down in reverse order: the window kit before the application whose commands it
        // shows, then the log files, and the settings fixture last. The temporary folder is
        // removed later still, with the members.
        fKit.reset();
        fApplication.reset();
        vorn::closeLogFiles();
        SpoolerSettingsTest::TearDown();
    }

    CWindowKit& kit() { return *fKit; }
    TSpoolerCommands& commands() { return fApplication->Commands(); }
    // Idle passes of the application until `done` or a limit.
    template <typename Done> bool idleUntil(Done done) {
        // At most 20 passes, so a condition that is not met fails the test instead of hanging it.
        // The condition is asked once more after the loop, so one met by the last pass still
        // counts.
        for (int pass = 0; pass < 20 && !done(); ++pass)
            fApplication->DoIdle(idleContinue);
        return done();
    }

    ShownMessages fMessages;
    TempDir fDir;
    // Built from fDir, so it has to be declared after it.
    fs::path fRoot = fDir.path() / "Spool";
    tSpoolerSession fSession;
    // The application's hooks hold a plain pointer to this, so it must outlive fApplication; being
    // declared earlier, it is destroyed later.
    CSpoolerWindowsOnScreen fWindows;
    std::vector<std::string> fAsked;
    std::unique_ptr<TSpoolerApplication> fApplication;
    std::unique_ptr<CWindowKit> fKit;
};

// Answers the window with that identifier once it is posed.
void whenWindowShows(OSType identifier, const std::function<void(TWindow&)>& answer) {
    // The timer fires once an event loop runs, which happens inside the window's own loop. The
    // call therefore has to come before the command that opens the window. The identifier and the
    // answer are captured by value because this function has returned by then.
    QTimer::singleShot(0, [identifier, answer] {
        if (TWindow* window = findWindowByIdentifier(identifier))
            answer(*window);
    });
}

// Answers the preferences window when it shows: ticks the full rescan and dismisses it.
void whenPreferencesShow(OSType dismisser, bool& shown) {
    whenWindowShows(kPreferencesWindow, [dismisser, &shown](TWindow& window) {
        shown = true;
        const fs::path picture = vorn::test::screenshotFolder() / "spooler-preferences-from-command.png";
        widgetOf(window)->grab().save(QString::fromStdString(picture.string()));
        // The box is ticked whichever button follows, so that Cancel has a change to throw away.
        if (auto* rescan = findSubViewAs<TCheckBox>(window, fourCC("scan")))
            qobject_cast<QAbstractButton*>(widgetOf(*rescan))->click();
        findSubViewAs<TButton>(window, dismisser)->Press();
    });
}

TEST_F(SpoolerControlWindowTest, ThePreferencesCommandOpensTheSpoolerWindowWhereOKSavesAndCancelReverts) {
    struct tCase {
        const char* name;
        OSType dismisser;
        bool fromMenu;
    };
    // Cancel must come first: it leaves the value at 0, so the click in the second round ticks the
    // box. After an OK the value would be 1 and the same click would clear it.
    const tCase cases[] = {
        {"Cancel, from the window's button", fourCC("canc"), false},
        {"OK, from the menu", fourCC("ok  "), true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The selected panel is a global that outlives the window, so it is set again for each
        // round to open on the same panel.
        gSpoolerLastSelectedPreference = kSpoolerGeneralPanel;
        // The number of saves is compared afterwards: Cancel must not write to the store at all,
        // not even the old values.
        const int saves = fStore.saveCount();
        bool shown = false;
        whenPreferencesShow(c.dismisser, shown);
        if (c.fromMenu)
            EXPECT_TRUE(vorn::test::chooseMenuCommand(kCmdSpoolerSettings));
        else
            kit().click(kSettingsButton);
        EXPECT_TRUE(shown) << "window 7002 was posed";
        EXPECT_EQ(findWindowByIdentifier(kPreferencesWindow), nullptr) << "and is gone once dismissed";
        const bool confirmed = c.dismisser == fourCC("ok  ");
        EXPECT_EQ(getMyPrintServerPrefs()->spoolerWord218, confirmed ? 1 : 0);
        // The check above sees the record in memory. Reading again replaces it with what is
        // stored, so the second check shows whether the store agrees.
        myNewReadPreferences();
        EXPECT_EQ(getMyPrintServerPrefs()->spoolerWord218, confirmed ? 1 : 0) << "as stored";
        EXPECT_EQ(fStore.saveCount() > saves, confirmed);
    }
}

TEST_F(SpoolerControlWindowTest, SettingsAndFolderCommandsWaitForAPause) {
    struct tState {
        const char* name;
        bool running;
        const char* startTitle;
    };
    // The order matters, as each state is reached from the one before by a click on the same
    // button. The first and last states enable the same commands and differ only in the button's
    // title, Start or Resume. The escaped bytes are the UTF-8 ellipsis, and the ampersand marks
    // the shortcut letter.
    const tState states[] = {
        {"never started", false, "&Start\xE2\x80\xA6"},
        {"running", true, "&Pause"},
        {"paused", false, "&Resume\xE2\x80\xA6"},
    };
    for (const tState& state : states) {
        SCOPED_TRACE(state.name);
        // Clicks only when the state has to change, so the first round examines the window
        // untouched.
        if (state.running != commands().IsBackgroundPrintingEnabled())
            kit().click(kStart);
        ASSERT_EQ(commands().IsBackgroundPrintingEnabled(), state.running);
        for (long command : kHeldWhileRunning)
            EXPECT_EQ(enabledAtSetup(command), !state.running) << command;
        EXPECT_TRUE(enabledAtSetup(kCmdPrintCounts));
        EXPECT_TRUE(enabledAtSetup(kCmdStartPause));
        EXPECT_EQ(kit().isEnabled(kSettingsButton), !state.running);
        EXPECT_EQ(kit().isEnabled(kExit), !state.running);
        EXPECT_EQ(kit().textOf(kStart), state.startTitle);
        EXPECT_EQ(kit().textOf(fourCC("stat")), commands().Status());
    }
    // Paused, an emptying command asks first (answered no here).
    ASSERT_FALSE(commands().IsBackgroundPrintingEnabled());
    EXPECT_TRUE(vorn::test::chooseMenuCommand(kCmdEmptyImages));
    EXPECT_EQ(fAsked, std::vector<std::string>{"IMAGES FOLDER"});
    fAsked.clear();
    // Chosen anyway while running: nothing is asked, nothing opens.
    kit().click(kStart);
    ASSERT_TRUE(commands().IsBackgroundPrintingEnabled());
    // Choosing a held command returns false and has no effect, so neither the question nor the
    // preferences window appears. No answer is scheduled for that window here.
    EXPECT_FALSE(vorn::test::chooseMenuCommand(kCmdEmptyImages));
    EXPECT_FALSE(vorn::test::chooseMenuCommand(kCmdSpoolerSettings));
    EXPECT_TRUE(fAsked.empty());
}

TEST_F(SpoolerControlWindowTest, PrintCountsOpenTheCountWindowAlsoWhileRunning) {
    kit().click(kStart);
    ASSERT_TRUE(commands().IsBackgroundPrintingEnabled());
    bool shown = false;
    // Scheduled before the command below, which returns only after the count window has been
    // dismissed, so the flag can be checked right after it.
    whenWindowShows(fourCC("pcnt"), [&shown](TWindow& counts) {
        shown = true;
        findSubViewAs<TButton>(counts, fourCC("ok  "))->Press();
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(kCmdPrintCounts));
    EXPECT_TRUE(shown);
    EXPECT_EQ(findWindowByIdentifier(fourCC("pcnt")), nullptr);
}

TEST_F(SpoolerControlWindowTest, TheIdleTimeDrivesTheJobLoopAndQuitWaitsForAPause) {
    // Two jobs: a step started inside the first one's step would take the second.
    const std::vector<unsigned char> job = SpoolTree::jobBytes({});
    for (const char* name : {"Job 1", "Job 2"})
        std::ofstream(fRoot / kSpoolJobsFolderName / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(job.data()), std::streamsize(job.size()));
    kit().click(kStart);
    TPrintJobTaskManager& manager = fApplication->JobLoop()->Manager();
    // Idle time inside a step (an alert's loop) leaves the step alone.
    int nestedIdles = 0;
    int depth = 0;
    // The hook runs inside a step and calls the idle pass from there. If that pass started another
    // step, the hook would be entered again and depth would reach 2, which the expectation
    // catches.
    manager.SetStepHook([&](tJobStep) {
        EXPECT_EQ(++depth, 1) << "a step ran inside the step";
        fApplication->DoIdle(idleContinue);
        ++nestedIdles;
        --depth;
    });
    ASSERT_TRUE(idleUntil([&] { return manager.HasCurrentJob(); })) << "the idle passes took the job";
    // The hook refers to local variables of this test, while the manager lives until TearDown, so
    // it is removed as soon as it has served.
    manager.SetStepHook({});
    EXPECT_GT(nestedIdles, 0) << "taking the job reached a durable step";
    EXPECT_EQ(fApplication->GetIdleFreq(), 0u) << "no rest while the job's steps follow one another";

    // With the loop running, closing the window only shows the busy message; the application stays
    // open and the quit command is held back.
    kit().window().Close();
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kSpoolerBusyMessage});
    EXPECT_FALSE(fApplication->IsClosed());
    EXPECT_FALSE(enabledAtSetup(kCmdSpoolerQuit));

    // The same button now pauses the loop, which frees the exit button. Quitting then works at
    // once, and the message count staying at 1 shows that no second refusal appeared.
    kit().click(kStart);
    EXPECT_TRUE(kit().isEnabled(kExit));
    kit().click(kExit);
    EXPECT_TRUE(fApplication->IsClosed());
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

TEST_F(SpoolerControlWindowTest, Screenshot) {
    kit().screenshot("spooler-control-window");
    kit().click(kStart);
    kit().screenshot("spooler-control-window-running");
}

// vorn-processor without --headless: its window on the offscreen display, ended by SIGTERM.
TEST(VornProcessorProgram, RunsOnTheDisplayAndQuitsOnSigterm) {
    TempDir temp;
    const std::string program = VORN_PROCESSOR_PROGRAM;
    const fs::path spool = temp.path() / "Spool";
    // Home, configuration and program folders all point into the temporary folder, so the child
    // process does not touch the settings of the account running the tests.
    const pid_t child = spawnProgram(program, {"--spool-folder", spool.string(), "--make-spool-folder"},
                                     {"QT_QPA_PLATFORM=offscreen", "HOME=" + temp.path().string(),
                                      "XDG_CONFIG_HOME=" + (temp.path() / "config").string(),
                                      "VORN_HOME=" + (temp.path() / "vorn").string()});
    ASSERT_GT(child, 0);
    // Waits up to 100 × 100 ms, ten seconds, for the jobs folder to appear as a sign that startup
    // has got that far.
    for (int wait = 0; wait < 100 && !fs::exists(spool / kSpoolJobsFolderName); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The folder exists before startup is over, so another half second is given for the event loop
    // to begin; the signal is meant to meet a running program.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    // With WNOHANG, 0 means the child is still running. Its process ID here would mean that it had
    // already ended, and the signal below would prove nothing.
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "vorn-processor ended before it was asked to";
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // SIGTERM's default action would end the process as signalled and make WIFEXITED false. A
    // normal exit with status 0 shows that the program handled the signal and shut down by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not by its event loop";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
