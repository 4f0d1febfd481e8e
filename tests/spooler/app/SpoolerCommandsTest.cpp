#include "spooler/app/SpoolerCommands.h"

#include "../jobs/SpoolTreeFixture.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "spooler/app/SpoolerStartup.h"
#include "spooler/jobs/JobStateRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace {

// Draws a page of three objects; `duringStep` runs inside each drawing step.
class StepDrawer : public MSpoolerPageDrawer {
public:
    std::function<void()> duringStep;
    short CreatePage(const tSpoolerJob&) override {
        // The count starts again with each page, so a second job would also get its three objects.
        fDrawn = 0;
        return kJobStepOK;
    }
    short DrawSubJob(const tSpoolerJob&) override { return kJobStepOK; }
    short DrawNextObject() override {
        // Calling an empty std::function throws, and tests that do not watch the steps leave it
        // unset.
        if (duringStep)
            duringStep();
        // The count goes up before the comparison: the calls see 1, 2 and 3, so two return
        // kJobStepOK and the third returns kAllObjectsDrawn.
        return ++fDrawn < 3 ? kJobStepOK : kAllObjectsDrawn;
    }
    GWorldPtr Page() override { return nullptr; }
    void ResetJob() override {}

private:
    int fDrawn = 0;
};

// Counts the pages that reach output, so a test can tell a page that was only drawn from one that
// was printed. The page pointer is ignored, which is why StepDrawer may return null for it.
class CountingOutput : public MSpoolerOutput {
public:
    int pages = 0;
    short OutputPage(GWorldPtr, const tSpoolerJob&, MOutputJournal&) override {
        ++pages;
        return kJobStepOK;
    }
};

class RecordingLog : public MJobOutcomeLog {
public:
    std::vector<tJobOutcome> outcomes;
    void JobEnded(const tJobOutcome& outcome) override { outcomes.push_back(outcome); }
};

class RecordingWindows : public MSpoolerWindows {
public:
    std::vector<std::string> shown;
    void ShowAboutBox() override { shown.push_back("about"); }
    void ShowSettingsWindow() override { shown.push_back("settings"); }
    void ShowPrintCountWindow() override { shown.push_back("counts"); }
};

} // namespace

class SpoolerCommandsTest : public SpoolTree {
protected:
    void SetUp() override {
        SpoolTree::SetUp();
        // The preferences are reached through a shared pointer and outlive the test, so a copy is
        // kept here and TearDown puts it back before the base class cleans up.
        fServer = *getMyPrintServerPrefs();
        // With auto-start off, the loop that commands() makes begins paused, and a test starts it
        // when it is ready.
        getMyPrintServerPrefs()->spoolerQueueAutoStart = 0;
        ASSERT_TRUE(makeSpoolTree(fRoot));
    }
    void TearDown() override {
        *getMyPrintServerPrefs() = fServer;
        SpoolTree::TearDown();
    }

    fs::path spool(std::string_view name) const { return fRoot / fs::path(std::u8string(name.begin(), name.end())); }

    TSpoolerCommands::tHooks hooks() {
        TSpoolerCommands::tHooks h;
        h.windows = &fWindows;
        // The loop belongs to the fixture; the hook only lends its address.
        h.createJobLoop = [this] { return &fManager; };
        // The answer is read at the time of the question, so a test can change fAnswerYes between
        // two commands on the same object.
        h.askToEmpty = [this](std::string_view text) {
            fAsked.emplace_back(text);
            return fAnswerYes;
        };
        // Counting instead of ending lets a test go on after a quit and quit again.
        h.endProgram = [this] { ++fEnded; };
        return h;
    }
    // Steps until the loop has taken the first waiting job.
    void takeAJob() {
        // The bound of five steps keeps a loop that never takes a job from hanging the test. A
        // failing ASSERT leaves only this helper, so the calling test would still go on.
        for (int step = 0; step < 5 && !fManager.HasCurrentJob(); ++step)
            fManager.DoNextTask();
        ASSERT_TRUE(fManager.HasCurrentJob());
    }
    // The commands with the job loop made, paused.
    TSpoolerCommands& commands() {
        // A second call makes no second loop, because the command returns false once the loop
        // exists.
        fCommands.DoMenuCommand(kCmdCreateJobLoop);
        return fCommands;
    }

    StepDrawer fDrawer;
    CountingOutput fOutput;
    RecordingLog fLog;
    TPrintJobTaskManager fManager{
        {jobs(), images(), spool(kSpoolFinishedJobsFolderName), unknownJobs(), true, false}, fDrawer, fOutput, fLog};
    RecordingWindows fWindows;
    std::vector<std::string> fAsked;
    bool fAnswerYes = true;
    int fEnded = 0;
    // Members are built in the order they are declared. fCommands comes after fManager and
    // fWindows because hooks() takes the address of the windows and its callbacks use the
    // fixture's members.
    TSpoolerCommands fCommands{fRoot, hooks()};
    tPrintServerPrefs fServer;
};

TEST_F(SpoolerCommandsTest, TheJobLoopStartsByTheAutoStartFlagUnlessStartedSpecially) {
    struct Case {
        const char* name;
        SInt16 autoStart;
        bool shiftHeld;
        bool running;
    };
    const Case cases[] = {
        {"auto-start off", 0, false, false},
        {"auto-start on", 1, false, true},
        {"auto-start on, Shift held", 1, true, false},
    };
    for (const Case& c : cases) {
        // The flag is set before the commands object is built, and the Shift check comes before
        // the loop is made, since both decide whether the new loop runs.
        getMyPrintServerPrefs()->spoolerQueueAutoStart = c.autoStart;
        TSpoolerCommands commands(fRoot, hooks());
        EXPECT_FALSE(commands.IsCommandEnabled(kCmdStartPause)) << c.name;
        commands.CheckForSpecialStartup(c.shiftHeld);
        ASSERT_TRUE(commands.DoMenuCommand(kCmdCreateJobLoop)) << c.name;
        EXPECT_EQ(commands.IsBackgroundPrintingEnabled(), c.running) << c.name;
        // The cases share one fManager, so its state has to follow the present case and not what
        // the case before left. The third must end inactive although the second ended active.
        EXPECT_EQ(fManager.IsActive(), c.running) << c.name;
        EXPECT_EQ(commands.Status(), c.running ? kIdlingStatus : kNeverStartedStatus) << c.name;
        EXPECT_FALSE(commands.DoMenuCommand(kCmdCreateJobLoop)) << "made once only: " << c.name;
    }
    // Three starts give one message: only the start with Shift held is announced.
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kSpecialStartupMessage});
}

TEST_F(SpoolerCommandsTest, StartAndPauseToggleTheLoopAndAMissingSpoolFolderKeepsItPaused) {
    TSpoolerCommands& c = commands();
    ASSERT_TRUE(c.DoMenuCommand(kCmdStartPause));
    EXPECT_TRUE(fManager.IsActive());
    ASSERT_TRUE(c.DoMenuCommand(kCmdStartPause));
    EXPECT_FALSE(fManager.IsActive());
    // A loop that has run and stopped reports paused, unlike the never-started status of one that
    // was made but not yet run.
    EXPECT_EQ(c.Status(), kPausedStatus);

    fs::remove_all(fRoot);
    c.DoMenuCommand(kCmdStartPause);
    EXPECT_FALSE(c.IsBackgroundPrintingEnabled());
    EXPECT_FALSE(fManager.IsActive());
    EXPECT_FALSE(fs::exists(fRoot)) << "no spool folder is made where the chosen one has gone";
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kNoSpoolFolderToStartMessage});
}

TEST_F(SpoolerCommandsTest, FoldersAreEmptiedOnlyWhileTheLoopIsPausedWithNoStepUnderWay) {
    TSpoolerCommands& c = commands();
    const long guarded[] = {kCmdSpoolerSettings, kCmdEmptyJobs,         kCmdEmptyUnknownJobs,
                            kCmdEmptyImages,     kCmdEmptyAll,          kCmdExportSettings,
                            kCmdImportSettings,  kCmdEmptyFinishedJobs, kCmdEmptyGroupPhotos};
    for (long command : guarded)
        EXPECT_TRUE(c.IsCommandEnabled(command)) << command;
    EXPECT_TRUE(c.IsCommandEnabled(kCmdPrintCounts));

    c.EnableBackgroundPrinting(true);
    for (long command : guarded)
        EXPECT_FALSE(c.IsCommandEnabled(command)) << command;
    EXPECT_TRUE(c.IsCommandEnabled(kCmdPrintCounts));
    touch(images() / "a.jpg");
    // Disabling is more than a greyed menu item: the command itself refuses and the file stays.
    EXPECT_FALSE(c.DoMenuCommand(kCmdEmptyImages));
    EXPECT_TRUE(fs::exists(images() / "a.jpg"));

    // Paused, but a step is being worked: the step's job must keep its files.
    writeBytes(jobs() / "Job", jobBytes({"a.jpg"}));
    std::vector<bool> enabledDuringStep;
    // Pausing inside the step gives the case where background printing is off but the loop is
    // still at work. The lambda refers to locals of this test, so no drawing step may run after
    // the body ends.
    fDrawer.duringStep = [&] {
        c.EnableBackgroundPrinting(false);
        enabledDuringStep.push_back(c.IsCommandEnabled(kCmdEmptyImages));
        EXPECT_FALSE(c.DoMenuCommand(kCmdEmptyJobs));
    };
    for (int step = 0; step < 10 && enabledDuringStep.empty(); ++step)
        fManager.DoNextTask();
    // Exactly one entry is expected, because stepping stops as soon as the first drawing step has
    // recorded its answer.
    EXPECT_EQ(enabledDuringStep, std::vector<bool>{false});
    EXPECT_TRUE(c.IsCommandEnabled(kCmdEmptyImages));
    // The refusals came before any question was put to the operator.
    EXPECT_TRUE(fAsked.empty());
}

TEST_F(SpoolerCommandsTest, EachEmptyingCommandAsksAndEmptiesOnlyItsFolder) {
    struct Case {
        long command;
        const char* alertText;
        std::string_view folder;
    };
    const Case cases[] = {
        {kCmdEmptyUnknownJobs, "UNKNOWN JOBS FOLDER", kSpoolUnknownJobsFolderName},
        {kCmdEmptyImages, "IMAGES FOLDER", kSpoolImagesFolderName},
        {kCmdEmptyFinishedJobs, "FINISHED JOBS FOLDER", kSpoolFinishedJobsFolderName},
    };
    TSpoolerCommands& c = commands();
    const std::string_view everyFolder[] = {kSpoolUnknownJobsFolderName, kSpoolImagesFolderName,
                                            kSpoolFinishedJobsFolderName};
    for (const Case& k : cases) {
        // The files are made anew for each case, since the case before emptied one of the folders.
        for (std::string_view folder : everyFolder) {
            touch(spool(folder) / "file");
            touch(spool(folder) / ".hidden");
        }
        touch(outside() / "file");
        fAsked.clear();

        fAnswerYes = false;
        c.DoMenuCommand(k.command);
        EXPECT_EQ(fAsked, std::vector<std::string>{k.alertText});
        EXPECT_TRUE(fs::exists(spool(k.folder) / "file")) << "answered no: " << k.alertText;

        fAnswerYes = true;
        c.DoMenuCommand(k.command);
        // In the images case, for example, the file in the images folder must be gone while those
        // in the unknown and finished folders remain.
        for (std::string_view folder : everyFolder)
            EXPECT_EQ(fs::exists(spool(folder) / "file"), folder != k.folder) << k.alertText << " / " << folder;
        // Names that begin with a dot survive the emptying.
        EXPECT_TRUE(fs::exists(spool(k.folder) / ".hidden"));
        EXPECT_TRUE(fs::exists(outside() / "file"));
    }
}

TEST_F(SpoolerCommandsTest, EmptyingTheJobsCancelsTheJobInProgressAndForgetsItsState) {
    TSpoolerCommands& c = commands();
    touch(images() / "a.jpg");
    writeBytes(jobs() / "Job 1", jobBytes({"a.jpg"}));
    writeBytes(jobs() / "Job 2", jobBytes({"a.jpg"}));
    c.EnableBackgroundPrinting(true);
    takeAJob();
    fManager.DoNextTask(); // the page is made
    ASSERT_TRUE(fManager.HasCurrentJob());
    // One job is current and the other still waits in the list, so the emptying has to deal with
    // both.
    ASSERT_EQ(fManager.Scanner().JobList().Size(), 1u);
    c.EnableBackgroundPrinting(false);

    // A state record whose job is gone would make a later job of that name count as printed.
    const fs::path allFiles = jobs() / "All Files";
    // The record has no job file beside it, so emptying must look for state records themselves and
    // not just follow the jobs it finds.
    tJobStateRecord printed;
    printed.state = tJobState::outputDone;
    ASSERT_EQ(writeJobState(allFiles / "Old Job", printed), noErr);

    ASSERT_TRUE(c.DoMenuCommand(kCmdEmptyJobs));
    EXPECT_EQ(fAsked, std::vector<std::string>{"PRINT JOBS FOLDER"});
    EXPECT_FALSE(fs::exists(allFiles / "Job 1"));
    EXPECT_FALSE(fs::exists(allFiles / "Job 2"));
    EXPECT_FALSE(readJobState(allFiles / "Old Job"));
    EXPECT_TRUE(fManager.Scanner().JobList().Empty());

    // The loop is started again so that it can finish with the cancelled job. The waiting job left
    // the list without an outcome, so one entry is expected for two jobs, and the page already
    // made never reaches output.
    c.EnableBackgroundPrinting(true);
    for (int step = 0; step < 5 && fLog.outcomes.empty(); ++step)
        fManager.DoNextTask();
    ASSERT_EQ(fLog.outcomes.size(), 1u);
    EXPECT_EQ(fLog.outcomes[0].kind, tJobOutcomeKind::cancelled);
    EXPECT_EQ(fOutput.pages, 0);
    EXPECT_FALSE(fManager.HasCurrentJob());
}

TEST_F(SpoolerCommandsTest, EmptyingAllKeepsTheGraphicsFoldersOwnFilesAndNeedsASpoolFolder) {
    TSpoolerCommands& c = commands();
    const fs::path graphics = spool(kSpoolGraphicsFolderName);
    fs::create_directories(graphics / "Borders");
    touch(graphics / "Borders" / "gold.pct");
    touch(graphics / "read me");
    touch(images() / "a.jpg");
    touch(unknownJobs() / "bad job");
    touch(jobs() / "new job");

    // One question covers the whole tree, including the job file that the loop has not taken yet.
    ASSERT_TRUE(c.DoMenuCommand(kCmdEmptyAll));
    EXPECT_EQ(fAsked, std::vector<std::string>{"VORN-PROCESSOR FOLDER"});
    for (const fs::path& gone :
         {graphics / "Borders" / "gold.pct", images() / "a.jpg", unknownJobs() / "bad job", jobs() / "new job"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    // Files lying directly in the graphics folder stay. Its subfolders lose their files but remain
    // as folders.
    EXPECT_TRUE(fs::exists(graphics / "read me"));
    EXPECT_TRUE(fs::is_directory(graphics / "Borders"));

    fAsked.clear();
    fs::remove_all(fRoot);
    c.DoMenuCommand(kCmdEmptyImages);
    // The missing spool folder is noticed before the question, so the operator gets a message and
    // is not asked.
    EXPECT_TRUE(fAsked.empty());
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kNoSpoolRootMessage});
}

TEST_F(SpoolerCommandsTest, GroupPhotoFilesAreEmptiedInTheGraphicsFolder) {
    TSpoolerCommands& c = commands();
    const fs::path groups = spool(kSpoolGraphicsFolderName) / "GROUP PHOTO FILES";
    fs::create_directories(groups);
    touch(groups / "class.jpg");
    fAnswerYes = false;
    c.DoMenuCommand(kCmdEmptyGroupPhotos);
    EXPECT_TRUE(fs::exists(groups / "class.jpg"));
    fAnswerYes = true;
    c.DoMenuCommand(kCmdEmptyGroupPhotos);
    EXPECT_FALSE(fs::exists(groups / "class.jpg"));
    // fAsked was not cleared between the two commands, so it holds the refused question and the
    // accepted one.
    EXPECT_EQ(fAsked, (std::vector<std::string>{"GROUP PHOTO FILES FOLDER", "GROUP PHOTO FILES FOLDER"}));
}

TEST_F(SpoolerCommandsTest, WindowCommandsGoToTheWindowLayer) {
    TSpoolerCommands& c = commands();
    for (long command : {kCmdSpoolerSettings, kCmdPrintCounts, kCmdSpoolerAbout})
        EXPECT_TRUE(c.DoMenuCommand(command)) << command;
    EXPECT_EQ(fWindows.shown, (std::vector<std::string>{"settings", "counts", "about"}));
    // A number that is no known command returns false, so the caller can tell it was not handled.
    EXPECT_FALSE(c.DoMenuCommand(4242));
}

TEST_F(SpoolerCommandsTest, QuitFromAnotherProgramIsRefusedWhileThereIsWork) {
    // fCommands is used directly here because commands() would make the loop.
    EXPECT_EQ(fCommands.DoScriptCommand(kScriptCommandQuit), tScriptAnswer::ignored) << "before the job loop";
    TSpoolerCommands& c = commands();
    writeBytes(jobs() / "Job", jobBytes({}));
    c.EnableBackgroundPrinting(true);
    takeAJob();
    // Running with a current job is what refuses the quit. The operator is told why, and the
    // program end hook is not called.
    EXPECT_EQ(c.DoScriptCommand(kScriptCommandQuit), tScriptAnswer::refused);
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kSpoolerBusyMessage});
    // An unknown script command is ignored, not refused, and adds no message.
    EXPECT_EQ(c.DoScriptCommand(1800), tScriptAnswer::ignored);
    EXPECT_FALSE(c.DoMenuCommand(kCmdSpoolerQuit)) << "the menu's quit waits for a pause";
    EXPECT_EQ(fEnded, 0);

    // Paused with the job half-way: nothing runs, so the quit goes ahead.
    c.EnableBackgroundPrinting(false);
    EXPECT_EQ(c.DoScriptCommand(kScriptCommandQuit), tScriptAnswer::quit);
    EXPECT_EQ(fEnded, 1);
    // The same objects go on after the first quit, because endProgram only counted it. The loop
    // now finishes the half-done job, within ten steps, so the next quit finds it running but
    // idle.
    c.EnableBackgroundPrinting(true);
    for (int step = 0; step < 10 && fManager.HasCurrentJob(); ++step)
        fManager.DoNextTask();
    EXPECT_EQ(c.DoScriptCommand(kScriptCommandQuit), tScriptAnswer::quit) << "running, nothing left to do";
    EXPECT_FALSE(c.IsBackgroundPrintingEnabled()) << "quitting pauses the loop";
    EXPECT_EQ(fEnded, 2);
}
