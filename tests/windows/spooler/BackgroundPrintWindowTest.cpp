// Vorn-Processor on a display: its application over a spool tree of its own, its window with the
// job list, the thumbnail and the error list, the spooler's menus, the preferences command, the rule that keeps
// settings and folders untouched while the loop runs, and the quit that waits for a pause.
#include "windows/spooler/BackgroundPrintWindow.h"

#include "spooler/jobs/SpoolTreeFixture.h"
#include "spooler/settings/SpoolerSettingsFixture.h"

#include "imaging/Offscreen.h"
#include "layout/files/TemplatePictures.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/MenuBar.h"
#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/graphics/Pictures.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/Version.h"
#include "platform/files/FileSpecs.h"
#include "spooler/settings/ProcessedJobsPrefs.h"
#include "spooler/app/SpoolerApplication.h"
#include "spooler/app/SpoolerFolderOpening.h"
#include "spooler/dispatch/PrintCenterLaunch.h"
#include "spooler/jobs/JobFolderScan.h"
#include "spooler/loop/JobLoopFolders.h"
#include "platform/ipc/MessageChannel.h"
#include "platform/ipc/RuntimeFolder.h"
#include "sittings/CompanionPrograms.h"
#include "support/Environment.h"
#include "support/Eventually.h"
#include "windows/spooler/SpoolerPreferencesWindow.h"
#include "windows/spooler/SpoolerWindowsOnScreen.h"
#include "windows/spooler/SpoolerOnDisplay.h"
#include "support/SpawnedProgram.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ShownMessages.h"

#include <QAbstractButton>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <chrono>
#include <optional>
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

bool enabledAtSetup(long command) {
    gApplication->SetupTheMenus();
    return IsCommandEnabled(command);
}

class BackgroundPrintWindowTest : public SpoolerSettingsTest {
protected:
    void SetUp() override {
        SpoolerSettingsTest::SetUp();
        BeforeTheSpoolerStarts();
        fSpooler = std::make_unique<CSpoolerOnDisplay>(fRoot, [this](std::string_view folder) {
            fAsked.emplace_back(folder);
            return false;
        });
        fApplication = &fSpooler->application();
    }
    void TearDown() override {
        fApplication = nullptr;
        fSpooler.reset();
        vorn::closeLogFiles();
        SpoolerSettingsTest::TearDown();
    }

    // The settings the spooler starts with, beyond the factory ones.
    virtual void BeforeTheSpoolerStarts() {}
    CWindowKit& kit() { return fSpooler->kit(); }
    TBackgroundPrintWindow& window() { return fSpooler->window(); }
    // The window's idle refresh, now.
    void refresh() { window().Refresh(); }
    TSpoolerCommands& commands() { return fApplication->Commands(); }
    // Idle passes of the started loop until that many jobs have left it, or a limit; how many did.
    int runJobs(int jobs) {
        TPrintJobTaskManager& manager = fApplication->JobLoop()->Manager();
        int ended = 0;
        for (int pass = 0; pass < 400 && ended < jobs; ++pass) {
            const bool before = manager.HasCurrentJob();
            fApplication->DoIdle(idleContinue);
            ended += before && !manager.HasCurrentJob();
        }
        return ended;
    }
    // Idle passes of the application until `done` or a limit.
    template <typename Done> bool idleUntil(Done done) {
        for (int pass = 0; pass < 20 && !done(); ++pass)
            fApplication->DoIdle(idleContinue);
        return done();
    }

    ShownMessages fMessages;
    TempDir fDir;
    fs::path fRoot = fDir.path() / "Spool";
    std::vector<std::string> fAsked;
    std::unique_ptr<CSpoolerOnDisplay> fSpooler;
    TSpoolerApplication* fApplication = nullptr;
};

// Answers the window with that identifier once it is posed.
void whenWindowShows(OSType identifier, const std::function<void(TWindow&)>& answer) {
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
        if (auto* rescan = findSubViewAs<TCheckBox>(window, fourCC("scan")))
            qobject_cast<QAbstractButton*>(widgetOf(*rescan))->click();
        findSubViewAs<TButton>(window, dismisser)->Press();
    });
}

TEST_F(BackgroundPrintWindowTest, ThePreferencesCommandOpensTheSpoolerWindowWhereOKSavesAndCancelReverts) {
    struct tCase {
        const char* name;
        OSType dismisser;
        bool fromMenu;
    };
    const tCase cases[] = {
        {"Cancel, from the window's button", fourCC("canc"), false},
        {"OK, from the menu", fourCC("ok  "), true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        gSpoolerLastSelectedPreference = kSpoolerGeneralPanel;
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
        myNewReadPreferences();
        EXPECT_EQ(getMyPrintServerPrefs()->spoolerWord218, confirmed ? 1 : 0) << "as stored";
        EXPECT_EQ(fStore.saveCount() > saves, confirmed);
    }
}

TEST_F(BackgroundPrintWindowTest, SettingsAndFolderCommandsWaitForAPause) {
    struct tState {
        const char* name;
        bool running;
        const char* startTitle;
    };
    const tState states[] = {
        {"never started", false, "&Start\xE2\x80\xA6"},
        {"running", true, "&Pause"},
        {"paused", false, "&Resume\xE2\x80\xA6"},
    };
    for (const tState& state : states) {
        SCOPED_TRACE(state.name);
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
    EXPECT_FALSE(vorn::test::chooseMenuCommand(kCmdEmptyImages));
    EXPECT_FALSE(vorn::test::chooseMenuCommand(kCmdSpoolerSettings));
    EXPECT_TRUE(fAsked.empty());
}

TEST_F(BackgroundPrintWindowTest, PrintCountsOpenTheCountWindowAlsoWhileRunning) {
    kit().click(kStart);
    ASSERT_TRUE(commands().IsBackgroundPrintingEnabled());
    bool shown = false;
    whenWindowShows(fourCC("pcnt"), [&shown](TWindow& counts) {
        shown = true;
        findSubViewAs<TButton>(counts, fourCC("ok  "))->Press();
    });
    EXPECT_TRUE(vorn::test::chooseMenuCommand(kCmdPrintCounts));
    EXPECT_TRUE(shown);
    EXPECT_EQ(findWindowByIdentifier(fourCC("pcnt")), nullptr);
}

TEST_F(BackgroundPrintWindowTest, TheIdleTimeDrivesTheJobLoopAndQuitWaitsForAPause) {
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
    manager.SetStepHook([&](tJobStep) {
        EXPECT_EQ(++depth, 1) << "a step ran inside the step";
        fApplication->DoIdle(idleContinue);
        ++nestedIdles;
        --depth;
    });
    ASSERT_TRUE(idleUntil([&] { return manager.HasCurrentJob(); })) << "the idle passes took the job";
    manager.SetStepHook({});
    EXPECT_GT(nestedIdles, 0) << "taking the job reached a durable step";
    EXPECT_EQ(fApplication->GetIdleFreq(), 0u) << "no rest while the job's steps follow one another";

    kit().window().Close();
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kSpoolerBusyMessage});
    EXPECT_FALSE(fApplication->IsClosed());
    EXPECT_FALSE(enabledAtSetup(kCmdSpoolerQuit));

    kit().click(kStart);
    EXPECT_TRUE(kit().isEnabled(kExit));
    kit().click(kExit);
    EXPECT_TRUE(fApplication->IsClosed());
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

// The header of a 4 x 6 inch page at 100 dpi for that printer type.
tJobFileHeader fourBySixHeader(short printerType) {
    tJobFileHeader header;
    header.printerType = printerType;
    header.resolution = 100;
    header.inchWidth = 4;
    header.inchHeight = 6;
    header.resizeWord1 = header.resizeWord2 = 2;
    return header;
}

void writeFile(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void clickRow(TJobsListView& jobs, short row) {
    QTest::mouseClick(jobs.GetTable()->viewport(), Qt::LeftButton, {}, jobs.GetCellRect({row, 1}).center());
    vorn::test::processEvents();
}

// Writes a job file into "All Files" and lists it, as the scan would.
fs::path listJob(const fs::path& root, TSortedFileList& list, const std::string& name, UInt32 created) {
    const fs::path job = root / kSpoolJobsFolderName / kJobFolderName / name;
    fs::create_directories(job.parent_path());
    writeFile(job, SpoolTree::jobBytes({}));
    list.Insert({job, created});
    return job;
}

TEST_F(BackgroundPrintWindowTest, TheListFollowsTheJobsAndRemoveDeletesOnlyTheSelectedJob) {
    TSortedFileList& list = fApplication->JobLoop()->Manager().Scanner().JobList();
    const fs::path first = listJob(fRoot, list, "Job A", 1);
    const fs::path second = listJob(fRoot, list, "Job B", 2);
    const fs::path third = listJob(fRoot, list, "Job C", 3);
    auto& jobs = kit().viewAs<TJobsListView>(fourCC("jobs"));
    refresh();
    ASSERT_EQ(jobs.GetNumberOfRows(), 3);
    EXPECT_EQ(jobs.GetItemText(2), "Job B");
    EXPECT_EQ(jobs.GetItemText(4), "") << "a row past the list";

    // No selection: Remove is disabled and does nothing when reached anyway.
    EXPECT_FALSE(kit().isEnabled(fourCC("rmve")));
    window().RemoveSelectedJob();
    EXPECT_EQ(list.Size(), 3u);

    // The selection follows its job when the loop takes the first one.
    clickRow(jobs, 3);
    ASSERT_EQ(jobs.GetSelectedItem(), 3);
    ASSERT_TRUE(list.TakeFirst());
    refresh();
    EXPECT_EQ(jobs.GetNumberOfRows(), 2);
    EXPECT_EQ(jobs.GetSelectedItem(), 2) << "still Job C";
    EXPECT_TRUE(kit().isEnabled(fourCC("rmve")));
    kit().click(fourCC("rmve"));
    EXPECT_FALSE(fs::exists(third));
    EXPECT_TRUE(fs::exists(second));
    EXPECT_TRUE(fs::exists(first));
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(jobs.GetNumberOfRows(), 1);
    EXPECT_EQ(jobs.GetSelectedItem(), 0);
    EXPECT_FALSE(kit().isEnabled(fourCC("rmve")));
}

// A job of the station as it reaches the spool folder: the job with its side file (its type and
// creator), and the copies of its images in the images folder. Remove Job leaves nothing of it and
// touches nothing of another job.
TEST_F(BackgroundPrintWindowTest, RemoveJobTakesTheJobsSideFileAndImageCopiesWithIt) {
    TPrintJobTaskManager& manager = fApplication->JobLoop()->Manager();
    const fs::path images = manager.Folders().images;
    for (const char* name : {"IMG_0001.jpg", "IMG_0002.jpg", "OTHER_0001.jpg"})
        writeFile(images / name, std::vector<unsigned char>{0xFF, 0xD8, 0xFF});
    const fs::path job = fRoot / kSpoolJobsFolderName / kJobFolderName / "Job A";
    fs::create_directories(job.parent_path());
    writeFile(job, SpoolTree::jobBytes({"IMG_0001.jpg", "IMG_0002.jpg"}));
    writeFile(sideFilePath(job), std::vector<unsigned char>(82, 0));
    manager.Scanner().JobList().Insert({job, 1});
    auto& jobs = kit().viewAs<TJobsListView>(fourCC("jobs"));
    refresh();
    ASSERT_EQ(jobs.GetNumberOfRows(), 1);

    clickRow(jobs, 1);
    kit().click(fourCC("rmve"));
    EXPECT_FALSE(fs::exists(job));
    EXPECT_FALSE(fs::exists(sideFilePath(job))) << "no side file without its job";
    EXPECT_FALSE(fs::exists(images / "IMG_0001.jpg"));
    EXPECT_FALSE(fs::exists(images / "IMG_0002.jpg"));
    EXPECT_TRUE(fs::exists(images / "OTHER_0001.jpg")) << "another job's image stays";
    EXPECT_EQ(jobs.GetNumberOfRows(), 0);
    EXPECT_TRUE(fMessages.texts().empty());
}

// A job the system will not delete (a folder with something in it stands in its place here, since
// the tests may run with the rights to delete any file) is said, and its row stays to try again.
TEST_F(BackgroundPrintWindowTest, ARemoveThatFailsIsSaidAndTheRowStays) {
    TSortedFileList& list = fApplication->JobLoop()->Manager().Scanner().JobList();
    const fs::path job = fRoot / kSpoolJobsFolderName / kJobFolderName / "Job Stuck";
    fs::create_directories(job);
    writeFile(job / "inside", std::vector<unsigned char>{1});
    list.Insert({job, 1});
    auto& jobs = kit().viewAs<TJobsListView>(fourCC("jobs"));
    refresh();
    ASSERT_EQ(jobs.GetNumberOfRows(), 1);
    clickRow(jobs, 1);
    kit().click(fourCC("rmve"));
    ASSERT_EQ(fMessages.texts().size(), 1u);
    EXPECT_TRUE(fMessages.texts()[0].starts_with("The job \"Job Stuck\" could not be removed: ")) << fMessages.texts()[0];
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(jobs.GetNumberOfRows(), 1);
    EXPECT_TRUE(fs::exists(job));
}

// The Vorn-X button asks the photo station at its socket to come to the front; a station that
// does not run is said instead of a button that does nothing.
TEST_F(BackgroundPrintWindowTest, TheVornXButtonAsksTheRunningStationToComeForward) {
    const fs::path programs = fDir.path() / "programs";
    const fs::path runtime = fDir.path() / "runtime";
    fs::create_directories(programs);
    fs::create_directories(runtime);
    Environment environment;
    environment.set("VORN_PROGRAM_DIR", programs.c_str());
    environment.set("VORN_RUNTIME_DIR", runtime.c_str());
    EXPECT_TRUE(kit().isEnabled(fourCC("vorn")));
    kit().click(fourCC("vorn"));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"Vorn-X is not running."});

    // This test program stands for the installed station, listening at the station's socket.
    fs::create_symlink(fs::read_symlink("/proc/self/exe"), programs / kStationSocketName);
    std::vector<vorn::tMessage> received;
    vorn::CMessageServer station(
        [&received](const vorn::tMessage& message, const vorn::tPeerCredentials&) {
            received.push_back(message);
            return std::optional<vorn::tMessage>();
        },
        [](const std::string&) {});
    ASSERT_TRUE(station.Listen(*vorn::programSocketPath(kStationSocketName)));
    // The message waits at the socket until the station's event loop takes it.
    kit().click(fourCC("vorn"));
    (void)vorn::test::eventually([&] { return !received.empty(); }, vorn::test::kPatience,
                                 [] { vorn::test::processEvents(); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].eventClass, fourCC("KUVz"));
    EXPECT_EQ(received[0].eventID, fourCC("actv"));
    EXPECT_EQ(fMessages.texts().size(), 1u) << "nothing more said";
}

TEST_F(BackgroundPrintWindowTest, ActivatingTheWindowListsNewJobsWhileTheLoopIsPaused) {
    ASSERT_FALSE(commands().IsBackgroundPrintingEnabled());
    writeFile(fRoot / kSpoolJobsFolderName / "Job 1", SpoolTree::jobBytes({}));
    auto& jobs = kit().viewAs<TJobsListView>(fourCC("jobs"));
    refresh();
    ASSERT_EQ(jobs.GetNumberOfRows(), 0) << "the paused loop does not scan";
    // Another window takes the activation; coming back to the spooler's looks for jobs.
    QWidget other;
    other.show();
    other.activateWindow();
    vorn::test::processEvents();
    widgetOf(kit().window())->activateWindow();
    vorn::test::processEvents();
    EXPECT_EQ(jobs.GetNumberOfRows(), 1);
    EXPECT_EQ(jobs.GetItemText(1), "Job 1");
    EXPECT_TRUE(fs::exists(fRoot / kSpoolJobsFolderName / kJobFolderName / "Job 1")) << "taken into All Files";
}

TEST_F(BackgroundPrintWindowTest, TheJobBeingWorkedShowsItsNamePrinterTemplateAndPackageUntilItEnds) {
    const std::vector<unsigned char> job = SpoolTree::jobBytes({});
    writeFile(fRoot / kSpoolJobsFolderName / "Job 1", job);
    kit().click(kStart);
    TPrintJobTaskManager& manager = fApplication->JobLoop()->Manager();
    ASSERT_TRUE(idleUntil([&] { return manager.CurrentJobHeader() != nullptr; }));
    refresh();
    Str255 printer;
    GetIndString(printer, 4002, 8);
    EXPECT_EQ(kit().textOf(fourCC("crjb")), "Job 1");
    EXPECT_EQ(kit().textOf(fourCC("prnt")), printer.toUtf8());
    EXPECT_FALSE(printer.toUtf8().empty());
    EXPECT_EQ(kit().textOf(fourCC("tmpn")), "4x6");
    ASSERT_TRUE(idleUntil([&] { return !manager.HasCurrentJob(); }));
    refresh();

    for (OSType text : {fourCC("crjb"), fourCC("prnt"), fourCC("tmpn"), fourCC("pkgn")})
        EXPECT_EQ(kit().textOf(text), "") << "blank between jobs";
}

// What the window shows of a job, pass by pass: the image being drawn and the page as drawn,
// then "Idle…" with nothing once the job has left the loop.
TEST_F(BackgroundPrintWindowTest, TheImageBeingDrawnAndThePageShowUntilTheJobEndsAndIdleFollows) {
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString((fRoot / kSpoolImagesFolderName / "IMG_0042.jpg").string())));
    tJobFileHeader header = fourBySixHeader(8);
    writeFile(fRoot / kSpoolJobsFolderName / "Job 1", SpoolTree::jobBytes(header, {"IMG_0042.jpg"}));
    auto& page = kit().viewAs<TPrintPreview>(fourCC("imag"));
    EXPECT_EQ(kit().textOf(fourCC("prog")), kIdleProgressText);
    kit().click(kStart);
    TPrintJobTaskManager& manager = fApplication->JobLoop()->Manager();
    bool sawImage = false;
    bool sawPage = false;
    bool tookJob = false;
    for (int pass = 0; pass < 40 && !(tookJob && !manager.HasCurrentJob()); ++pass) {
        fApplication->DoIdle(idleContinue);
        tookJob = tookJob || manager.HasCurrentJob();
        if (kit().textOf(fourCC("imgn")) == "IMG_0042.jpg") {
            sawImage = true;
            if (page.GetOffscreen() && !sawPage) {
                sawPage = true;
                EXPECT_EQ(kit().textOf(fourCC("prog")), "") << "no phase text while the page is drawn";
                kit().screenshot("spooler-window-drawing");
            }
        }
    }
    ASSERT_TRUE(tookJob);
    EXPECT_TRUE(sawImage);
    EXPECT_TRUE(sawPage);
    EXPECT_FALSE(manager.HasCurrentJob());
    EXPECT_EQ(kit().textOf(fourCC("prog")), kIdleProgressText);
    EXPECT_EQ(kit().textOf(fourCC("imgn")), "");
    EXPECT_EQ(page.GetOffscreen(), nullptr);
    refresh();
    kit().screenshot("spooler-window-idle");
}

// Printer data files go into a folder of the test's own; no print centre is installed.
class BackgroundPrintWindowPrintCentreTest : public BackgroundPrintWindowTest {
protected:
    void BeforeTheSpoolerStarts() override {
        fs::create_directories(processedJobs());
        FSSpec folder{};
        ASSERT_EQ(myMakeFSSpecFromPath(processedJobs(), &folder), noErr);
        tFolderFSSpec& record = getMyProcessedJobsPrefs()->folder;
        record.volume = folder.vRefNum;
        record.parent = folder.parID;
        record.name = Str63::fromPascal(folder.name);
        myNewSavePreferences();
    }
    // Where a studio keeps it, a character beyond ASCII among it as in the demo's folders: the
    // notice that names it is longer than one record of the error list.
    fs::path processedJobs() const {
        return fDir.path() / "Studio Vorn-Processor Folder ƒ" / "Spooled Prints Waiting" / "Vorn-PrintCenter Folder ƒ";
    }
};

TEST_F(BackgroundPrintWindowPrintCentreTest, APrintCentreThatCannotBeStartedIsSaidOnScreenAndInTheErrorsList) {
    // A Sony UP-DR100 job: its printer data file is written for the print centre, which this
    // test's program folder does not hold. Two such jobs say it once.
    std::filesystem::remove(spoolerErrorLogPath());
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 200));
    tJobFileHeader header = fourBySixHeader(21);
    for (const std::string job : {"1", "2"}) {
        const std::string image = "IMG_004" + job + ".jpg";
        ASSERT_TRUE(picture.save(QString::fromStdString((fRoot / kSpoolImagesFolderName / image).string())));
        writeFile(fRoot / kSpoolJobsFolderName / ("Job " + job), SpoolTree::jobBytes(header, {image}));
    }
    kit().click(kStart);
    ASSERT_EQ(runJobs(2), 2);
    std::vector<std::string> said;
    for (const std::string& text : fMessages.texts())
        if (text.starts_with("The print centre could not be started"))
            said.push_back(text);
    ASSERT_EQ(said.size(), 1u) << "said on screen once; processor log:\n"
                               << (vorn::closeLogFiles(), readFileText(vorn::logFilePath(vorn::LogKind::processor)));
    EXPECT_NE(said[0].find(std::string(kPrintCenterProgramName) + "\" is missing"), std::string::npos) << said[0];
    EXPECT_EQ(fApplication->JobLoop()->Manager().Scanner().JobList().Size(), 0u);
    EXPECT_TRUE(fs::is_empty(fRoot / kSpoolUnknownJobsFolderName)) << "both jobs were printed";
    EXPECT_FALSE(fs::is_empty(processedJobs()));
    refresh();
    auto& errors = kit().viewAs<TErrorListView>(fourCC("errs"));
    ASSERT_EQ(errors.GetNumberOfRows(), 1);
    // The whole line, where the printer files wait among it; the message on screen begins it.
    const std::string line = errors.GetItemText(1);
    ASSERT_GT(line.size(), kErrorLogTextSize) << "a line longer than one record";
    EXPECT_TRUE(line.starts_with(said[0].substr(0, 100))) << line;
    EXPECT_TRUE(line.ends_with(" The printer files wait in \"" + processedJobs().string() +
                               "\" and print once the print centre runs."))
        << line;
    // Shown whole: the row is as high as the line wrapped at the list's width.
    QTableView* table = errors.GetTable();
    ASSERT_NE(table, nullptr);
    const QRect wrapped = table->fontMetrics().boundingRect(QRect(0, 0, table->columnWidth(0) - 8, 10000),
                                                            Qt::TextWordWrap, QString::fromStdString(line));
    EXPECT_GT(wrapped.height(), 2 * table->fontMetrics().height()) << "the line takes several text lines";
    EXPECT_GE(table->rowHeight(0), wrapped.height());
    kit().screenshot("spooler-window-print-centre-not-started");
}

// The user's settings name a desktop the spooler cannot make (a plain file stands in its path):
// the yearbook job is filed as bad, and the Errors list keeps why after the window's status
// has moved on.
class BackgroundPrintWindowYearbookTest : public BackgroundPrintWindowTest {
protected:
    void BeforeTheSpoolerStarts() override {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        ASSERT_NE(config, nullptr) << "the test program's own home names its configuration folder";
        fUserDirs = fs::path(config) / "user-dirs.dirs";
        fs::create_directories(fUserDirs.parent_path());
        std::ofstream(fDir.path() / "blocked") << "a file, not a folder";
        std::ofstream(fUserDirs) << "XDG_DESKTOP_DIR=\"" << (fDir.path() / "blocked" / "Desktop").string() << "\"\n";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove(fUserDirs, ignored);
        BackgroundPrintWindowTest::TearDown();
    }
    fs::path fUserDirs;
};

TEST_F(BackgroundPrintWindowYearbookTest, AYearbookJobThatCannotBeWrittenShowsInTheErrorsList) {
    std::filesystem::remove(spoolerErrorLogPath());
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(200, 90, 40));
    ASSERT_TRUE(picture.save(QString::fromStdString((fRoot / kSpoolImagesFolderName / "SMITH_0001.jpg").string())));
    tJobFileHeader header = fourBySixHeader(17);
    header.printToFile.method = 2;
    header.printToFile.fileType = 3;
    header.printToFile.baseName.assign("Yearbook");
    header.printToFile.extension.assign(".jpg");
    header.printToFile.yearbookFolderName.assign("Class 4B");
    writeFile(fRoot / kSpoolJobsFolderName / "Yearbook Job", SpoolTree::jobBytes(header, {"SMITH_0001.jpg"}));
    kit().click(kStart);
    ASSERT_EQ(runJobs(1), 1);
    EXPECT_FALSE(fs::is_empty(fRoot / kSpoolUnknownJobsFolderName)) << "the job was filed as bad";
    refresh();
    auto& errors = kit().viewAs<TErrorListView>(fourCC("errs"));
    ASSERT_EQ(errors.GetNumberOfRows(), 1);
    const std::string line = errors.GetItemText(1);
    EXPECT_TRUE(line.starts_with("The job \"Yearbook Job\" was not printed: ")) << line;
    EXPECT_NE(line.find((fDir.path() / "blocked" / "Desktop").string()), std::string::npos) << line;
    kit().screenshot("spooler-window-yearbook-not-written");
}

TEST_F(BackgroundPrintWindowTest, TheFolderPopupAndTheButtonsChooseTheirCommands) {
    struct tCase {
        const char* name;
        short item;
        const char* asked; // null: nothing is asked
    };
    const tCase cases[] = {
        {"the title", 1, nullptr},      {"the separator", 2, nullptr},  {"all folders", 3, "VORN-PROCESSOR FOLDER"},
        {"images", 7, "IMAGES FOLDER"}, {"past the items", 9, nullptr},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        fAsked.clear();
        EXPECT_EQ(folderPopupCommand(c.item) != 0, c.asked != nullptr);
        if (c.item <= 8)
            kit().choose(fourCC("pop1"), c.item);
        EXPECT_EQ(fAsked.empty(), c.asked == nullptr);
        if (c.asked && !fAsked.empty()) {
            EXPECT_EQ(fAsked.front(), c.asked);
        }
    }
    const std::pair<short, long> items[] = {{3, kCmdEmptyAll},         {4, kCmdEmptyJobs},
                                            {5, kCmdEmptyUnknownJobs}, {6, kCmdEmptyFinishedJobs},
                                            {7, kCmdEmptyImages},      {8, kCmdEmptyGroupPhotos}};
    for (const auto& [item, command] : items)
        EXPECT_EQ(folderPopupCommand(item), command) << item;
    fAsked.clear();
    kit().click(fourCC("file"));
    EXPECT_EQ(fAsked, std::vector<std::string>{"VORN-PROCESSOR FOLDER"});
    EXPECT_EQ(kit().textOf(fourCC("vers")), std::string("Ver: ") + vornVersionString());
    EXPECT_TRUE(kit().viewAs<TPictureView>(fourCC("logo")).HasPicture()) << "the logo is drawn";
}

std::vector<fs::path> gOpenedFolders;
bool recordOpenedFolder(const fs::path& folder) {
    gOpenedFolders.push_back(folder);
    return true;
}

// The proxy icon (Tab reaches it) opens the jobs folder's path; each
// folder chosen there opens in the file manager, the jobs folder itself included.
TEST_F(BackgroundPrintWindowTest, TheProxyIconsPathMenuOpensTheChosenFolder) {
    vorn::CInstallations installations;
    installations.Install(gSpoolerFolderOpener, &recordOpenedFolder);
    gOpenedFolders.clear();
    const fs::path jobs = fSpooler->session().folders.jobs;
    ASSERT_FALSE(jobs.empty());
    EXPECT_EQ(window().ProxyFolder(), jobs);
    EXPECT_FALSE(kit().isShown(kPathPopupID)) << "the path menu's popup itself never shows";
    EXPECT_EQ(kit().widget(fourCC("prxy")).focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    kit().click(fourCC("prxy"));
    const std::vector<std::string> items = vorn::test::openMenuTexts();
    ASSERT_EQ(items, pathMenuItems(jobs));
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[1], fRoot.filename().string());
    ASSERT_TRUE(vorn::test::chooseInOpenMenu(2));
    vorn::test::runPostedCommands();
    EXPECT_EQ(gOpenedFolders, std::vector<fs::path>{fRoot});

    kit().click(fourCC("prxy"));
    ASSERT_TRUE(vorn::test::chooseInOpenMenu(1));
    vorn::test::runPostedCommands();
    EXPECT_EQ(gOpenedFolders, (std::vector<fs::path>{fRoot, jobs}));

    kit().click(fourCC("prxy"));
    vorn::test::closeOpenMenu();
    vorn::test::runPostedCommands();
    EXPECT_EQ(gOpenedFolders.size(), 2u) << "a menu closed without a choice opens nothing";
}

TEST(SpoolerFolderOpening, EachPathMenuItemNamesTheFolderAboveThePreviousOne) {
    const struct {
        const char* name;
        const char* folder;
        short item;
        const char* chosen;
    } cases[] = {
        {"the folder itself", "/srv/Spool/Jobs", 1, "/srv/Spool/Jobs"},
        {"its parent", "/srv/Spool/Jobs", 2, "/srv/Spool"},
        {"the top folder", "/srv/Spool/Jobs", 3, "/srv"},
        {"past the top", "/srv/Spool/Jobs", 4, ""},
        {"a trailing separator", "/srv/Spool/Jobs/", 2, "/srv/Spool"},
        {"no item", "/srv/Spool/Jobs", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathMenuFolder(c.folder, c.item), fs::path(c.chosen)) << c.name;
    // Item n of the menu and folder n agree.
    const fs::path folder = "/srv/Spool/Jobs";
    const std::vector<std::string> items = pathMenuItems(folder);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(pathMenuFolder(folder, short(i + 1)).filename().string(), items[i]);
    EXPECT_FALSE(openSpoolFolder("/no/such/spool/folder")) << "only a folder that is there is asked for";
}

// With the print-server settings' switch on, the window leaves the screen for the task bar when
// the program goes to the background, and comes back with it; the switch is read at activation.
TEST_F(BackgroundPrintWindowTest, TheWindowGoesToTheTaskBarInTheBackgroundWhenTheSettingsSaySo) {
    QWidget* widget = widgetOf(window());
    ASSERT_NE(widget, nullptr);
    const auto toBackgroundAndBack = [&] {
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        vorn::test::processEvents();
        const bool minimised = widget->isMinimized();
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        vorn::test::processEvents();
        EXPECT_FALSE(widget->isMinimized()) << "back in the front, the window shows again";
        return minimised;
    };
    getMyPrintServerPrefs()->hideInBackground = 0;
    window().LookForNewJobs();
    EXPECT_FALSE(toBackgroundAndBack());
    getMyPrintServerPrefs()->hideInBackground = 1;
    EXPECT_FALSE(toBackgroundAndBack()) << "the switch counts from the next activation";
    window().LookForNewJobs();
    EXPECT_TRUE(window().HidesInBackground());
    EXPECT_TRUE(toBackgroundAndBack());
    getMyPrintServerPrefs()->hideInBackground = 0;
}

TEST_F(BackgroundPrintWindowTest, TheSecondClickOfADoubleClickOnStartIsIgnored) {
    // A double click's first click is a single click: it starts the loop.
    kit().click(kStart);
    ASSERT_TRUE(commands().IsBackgroundPrintingEnabled());
    // Its second one (press, double click, release) neither pauses it nor starts it again.
    const QPoint middle = kit().widget(kStart).rect().center();
    kit().doubleClick(kStart, middle);
    kit().release(kStart, middle);
    EXPECT_TRUE(commands().IsBackgroundPrintingEnabled());
    kit().click(kStart);
    EXPECT_FALSE(commands().IsBackgroundPrintingEnabled()) << "the next single click pauses";
}

TEST_F(BackgroundPrintWindowTest, ThumbnailsShowTheSelectedJobsPreviewAndNothingWithout) {
    TSortedFileList& list = fApplication->JobLoop()->Manager().Scanner().JobList();
    const fs::path plain = listJob(fRoot, list, "No preview", 1);
    const fs::path shown = listJob(fRoot, list, "With preview", 2);
    const Rect bounds{0, 0, 300, 400};
    vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0x3333, 0x6666, 0xCCCC}));
    PicHandle picture = NewPictureFromGWorld(page.get(), &bounds);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(addFilePreview(shown, picture), noErr);
    KillPicture(picture);
    EXPECT_FALSE(getThumbnailResourceFromFile(plain));
    EXPECT_FALSE(getThumbnailResourceFromFile(fRoot / "missing"));
    refresh();
    auto& jobs = kit().viewAs<TJobsListView>(fourCC("jobs"));
    auto& thumbnail = kit().viewAs<TPrintPreview>(fourCC("pict"));
    clickRow(jobs, 2);
    ASSERT_NE(thumbnail.GetOffscreen(), nullptr);
    kit().screenshot("spooler-window-thumbnail");
    // A 1600 by 1200 page in a square fills its width and is centred vertically.
    EXPECT_EQ(fitOffscreenRect({1600, 1200}, {200, 200}), QRect(0, 25, 200, 150));
    clickRow(jobs, 1);
    EXPECT_EQ(thumbnail.GetOffscreen(), nullptr);
}

TEST_F(BackgroundPrintWindowTest, ThePagePreviewKeepsAReducedCopyOfThePage) {
    const Rect bounds{0, 0, 1200, 1600};
    vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0xCCCC, 0x6666, 0x3333}));
    ASSERT_TRUE(page);
    window().ShowPage(page.get());
    page.reset();
    auto& preview = kit().viewAs<TPrintPreview>(fourCC("imag"));
    ASSERT_NE(preview.GetOffscreen(), nullptr) << "the preview keeps its own copy";
    const Rect shown = portBounds(preview.GetOffscreen());
    EXPECT_EQ(shown.right - shown.left, 800);
    EXPECT_EQ(shown.bottom - shown.top, 600);
    kit().screenshot("spooler-window-page");
    window().ShowPage(nullptr);
    EXPECT_EQ(preview.GetOffscreen(), nullptr);
}

TEST(ErrorListView, ShowsOneRowPerWholeRecord) {
    struct tCase {
        const char* name;
        size_t bytes; // 0: no file
        short rows;
    };
    const tCase cases[] = {{"no file", 0, 0}, {"a record and a part", 300, 1}, {"600 bytes", 600, 2}};
    vorn::test::ensureWidgetApplication();
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / kErrorLogFileName;
        if (c.bytes) {
            std::vector<unsigned char> bytes(c.bytes, 0);
            for (size_t record = 0; record * kErrorLogRecordSize < c.bytes; ++record) {
                const std::string text = "Error " + std::to_string(record + 1);
                bytes[record * kErrorLogRecordSize] = static_cast<unsigned char>(text.size());
                std::copy(text.begin(), text.end(), bytes.begin() + std::ptrdiff_t(record * kErrorLogRecordSize + 1));
            }
            writeFile(file, bytes);
        }
        TErrorListView list;
        list.SetFile(file);
        list.UpdateList();
        EXPECT_EQ(list.GetNumberOfRows(), c.rows);
        if (c.rows >= 2) {
            EXPECT_EQ(list.GetItemText(2), "Error 2");
        }
    }
}

// A line is stored in as many records as it takes and read back whole, a line after it on a
// row of its own; its characters come back as written.
TEST(ErrorListView, ALineLongerThanARecordIsStoredAndShownWhole) {
    struct tCase {
        const char* name;
        std::string line;
        size_t records;
    };
    const std::string path = "/home/studio/Vorn-Processor Folder ƒ/Vorn-PrintCenter Folder";
    const tCase cases[] = {
        {"one record", "Short trouble", 1},
        {"a record's full length", std::string(kErrorLogTextSize, 'a'), 1},
        {"one byte over", std::string(kErrorLogTextSize + 1, 'b'), 2},
        {"three records, a path beyond ASCII at the end",
         std::string(500, 'c') + " The printer files wait in \"" + path + " Печать\".", 3},
        {"an empty line", "", 1},
    };
    vorn::test::ensureWidgetApplication();
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / kErrorLogFileName;
        ASSERT_TRUE(appendSpoolerError(c.line, file));
        ASSERT_TRUE(appendSpoolerError("After it", file));
        EXPECT_EQ(fs::file_size(file), (c.records + 1) * kErrorLogRecordSize);
        TErrorListView list;
        list.SetFile(file);
        list.UpdateList();
        ASSERT_EQ(list.GetNumberOfRows(), 2);
        EXPECT_EQ(list.GetItemText(1), c.line);
        EXPECT_EQ(list.GetItemText(2), "After it");
    }
}

TEST_F(BackgroundPrintWindowTest, Screenshot) {
    TSortedFileList& list = fApplication->JobLoop()->Manager().Scanner().JobList();
    listJob(fRoot, list, "Smith Family 8x10", 1);
    listJob(fRoot, list, "Class 4B Group", 2);
    refresh();
    kit().screenshot("spooler-window");
    kit().click(kStart);
    kit().screenshot("spooler-window-running");
}

// vorn-processor without --headless: its window on the offscreen display, ended by SIGTERM.
TEST(VornProcessorProgram, RunsOnTheDisplayAndQuitsOnSigterm) {
    TempDir temp;
    const std::string program = VORN_PROCESSOR_PROGRAM;
    const fs::path spool = temp.path() / "Spool";
    const pid_t child = spawnProgram(program, {"--spool-folder", spool.string(), "--make-spool-folder"},
                                     {"QT_QPA_PLATFORM=offscreen", "HOME=" + temp.path().string(),
                                      "XDG_CONFIG_HOME=" + (temp.path() / "config").string(),
                                      "VORN_HOME=" + (temp.path() / "vorn").string()});
    ASSERT_GT(child, 0);
    // The start makes the spool folder; its windows are then up or coming.
    int status = 0;
    ASSERT_TRUE(vorn::test::eventually(
        [&] { return fs::exists(spool / kSpoolJobsFolderName) || waitpid(child, &status, WNOHANG) != 0; }))
        << "vorn-processor never made its spool folder";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "vorn-processor ended before it was asked to";
    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal, not by its event loop";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
