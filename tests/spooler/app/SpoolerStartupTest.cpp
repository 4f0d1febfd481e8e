/*
 * Checks how the spooler starts and serves a spool folder, first through plain functions, then
 * through a session that openSpoolFolder fills and runJobsOnce works on, in that order. Disks that
 * refuse are imitated inside the process by a CFolderFault that lasts for one scope, and for the
 * built program by a mount made in the child before it starts. Tests of the built program judge it
 * from outside, by exit status, files and log, and are skipped when it is not built. The fixture
 * switches two settings to the spooler's values and puts the old ones back after each test.
 */
#include "spooler/app/SpoolerStartup.h"

#include "../jobs/SpoolTreeFixture.h"
#include "../loop/PrintToFileFolderSetting.h"
#include "BuiltProcessor.h"
#include "support/PrivateMount.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FileTrouble.h"
#include "printing/counts/PrintCounts.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/loop/DispatchingOutput.h"
#include "utilities/program/ApplicationFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder that does not exist gives an empty list, so a test may ask about an output folder
// nobody made. Only the file's own name is tested for the leading dot, at whatever depth it lies.
// The order is the directory's, which is unspecified, so callers use the count, or an index when
// there is exactly one file.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                files.push_back(entry.path());
    return files;
}

} // namespace

TEST(SpoolerArguments, ParsesTheKnownOptionsAndRefusesTheRest) {
    struct Case {
        std::vector<std::string> arguments;
        bool headless, once;
        std::optional<fs::path> folder;
        bool error;
        // The defaults let rows that have nothing to do with the window stop after the error flag.
        std::vector<tGlobalRect> keepClearOf = {};
        bool behindWithoutRoom = false;
    };
    // A rectangle is given as left, top, width, height and kept as top, left, bottom, right:
    // "-10,40,200,100" becomes top 40, left -10, bottom 40 + 100 = 140, right -10 + 200 = 190. A
    // missing number, a zero height or a trailing semicolon refuses the option and leaves the list
    // empty. Options read before a refused one keep their effect, as --headless does before
    // --fast.
    const Case cases[] = {
        {{}, false, false, std::nullopt, false},
        {{"--headless", "--once"}, true, true, std::nullopt, false},
        {{"--spool-folder", "/tmp/Spool", "--headless"}, true, false, fs::path("/tmp/Spool"), false},
        {{"--spool-folder", "/tmp/New", "--make-spool-folder"}, false, false, fs::path("/tmp/New"), false},
        {{"--spool-folder"}, false, false, std::nullopt, true},
        {{"--spool-folder", ""}, false, false, std::nullopt, true},
        {{"--headless", "--fast"}, true, false, std::nullopt, true},
        // The station's controls and questions, which the window keeps clear of.
        {{"--keep-clear-of", "0,0,1366,30;-10,40,200,100"},
         false,
         false,
         std::nullopt,
         false,
         {{0, 0, 30, 1366}, {40, -10, 140, 190}}},
        {{"--keep-clear-of", "0,0,1366"}, false, false, std::nullopt, true},
        {{"--keep-clear-of", "0,0,1366,0"}, false, false, std::nullopt, true},
        {{"--keep-clear-of", "0,0,1366,30;"}, false, false, std::nullopt, true},
        {{"--keep-clear-of"}, false, false, std::nullopt, true},
        {{"--keep-clear-of", "0,0,1366,30", "--behind-without-room"},
         false,
         false,
         std::nullopt,
         false,
         {{0, 0, 30, 1366}},
         true},
    };
    for (const Case& c : cases) {
        const tSpoolerOptions options = parseSpoolerArguments(c.arguments);
        // back() on an empty list is undefined, so the row without arguments needs a label of its
        // own.
        const std::string label = c.arguments.empty() ? "(none)" : c.arguments.back();
        EXPECT_EQ(options.headless, c.headless) << label;
        EXPECT_EQ(options.once, c.once) << label;
        EXPECT_EQ(options.spoolFolder, c.folder) << label;
        // Only the presence of an error text is compared, so its wording may change without
        // touching this table.
        EXPECT_EQ(!options.error.empty(), c.error) << label;
        EXPECT_EQ(options.keepClearOf, c.keepClearOf) << label;
        EXPECT_EQ(options.behindWithoutRoom, c.behindWithoutRoom) << label;
    }
}

TEST(SpoolerOutcomeLog, NamesTheJobAndTheReasonOfABadOne) {
    // The job is named by the last part of its path, so "/s/All Files/A" is logged as "A".
    EXPECT_EQ(outcomeLogLine({"/s/All Files/A", tJobOutcomeKind::printed, 0, "", 0, {}}), "Printed job \"A\"");
    EXPECT_EQ(outcomeLogLine({"/s/All Files/B", tJobOutcomeKind::bad, 101, "short file", 0, {}}),
              "Bad job \"B\" (101): short file");
    // A cancelled job counts as neither printed nor bad: three ended jobs leave one of each here.
    TProcessorOutcomeLog log;
    log.JobEnded({"A", tJobOutcomeKind::printed, 0, "", 0, {}});
    log.JobEnded({"B", tJobOutcomeKind::bad, 101, "", 0, {}});
    log.JobEnded({"C", tJobOutcomeKind::cancelled, 0, "", 0, {}});
    EXPECT_EQ(log.PrintedJobs(), 1);
    EXPECT_EQ(log.BadJobs(), 1);
}

// Gives each test a spool tree with the counting program and the per-image record policy set as in
// the spooler. Both setters return the value they replace, which is what makes the restoring
// possible.
class SpoolerStartupTest : public SpoolTree {
protected:
    void SetUp() override {
        SpoolTree::SetUp();
        fOldCounting = setCountingProgram(tCountingProgram::spooler);
        fOldRecords = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    }
    // Undoes SetUp before the base class takes its tree down; without this the spooler's settings
    // would carry over into other tests of the same process.
    void TearDown() override {
        setCountingProgram(fOldCounting);
        setPerImageRecordPolicy(fOldRecords);
        SpoolTree::TearDown();
    }

    // A one-page job of plain print to file, 1 × 1 inch at 72 dpi; as the station writes it, its
    // own folder record is unset: the pages go to the spooler's print-to-file folder.
    static std::vector<unsigned char> printToFileJob(short quantity) {
        // Only the quantity varies, so jobs of equal quantity have the same bytes and are told
        // apart by the name of the file they are written to.
        tJobFileHeader header;
        header.printerType = 17;
        header.canvasName = Str31::fromUtf8("Wallet");
        header.quantity = quantity;
        header.resolution = 72;
        header.inchWidth = 1;
        header.inchHeight = 1;
        header.inColor = 1;
        header.printToFile.method = 1;
        header.printToFile.fileType = 3;
        header.printToFile.baseName.assign("Order");
        header.printToFile.extension.assign(".jpg");
        CBufferStream_AC stream;
        writeJobHeader(stream, header);
        // After the header comes one byte for the sub-job, zero for none, then the number of
        // objects, then the objects themselves. The number has to match what is written after it:
        // one here, for the single text object.
        const UInt8 noSubJob = 0;
        stream.WriteBytes(&noSubJob, 1);
        stream.WriteLong(1);
        TTextObject::New(CLongRect_AC{0, 0, IntToFixed(20), IntToFixed(20)})->WriteToNew(&stream);
        // The bytes are copied out because the stream ends with this function.
        return {stream.Bytes().begin(), stream.Bytes().end()};
    }

    // Values in force before the test; they mean something only between SetUp and TearDown.
    tCountingProgram fOldCounting{};
    PerImageRecordPolicy fOldRecords{};
};

TEST_F(SpoolerStartupTest, MakesTheMissingTreeAndKeepsWhatTheFolderHeld) {
    // Put there before the spool folder is opened, to show that completing the tree leaves the
    // jobs folder's contents alone.
    touch(jobs() / "waiting");
    tSpoolerSession session;
    ASSERT_EQ(openSpoolFolder(fRoot, session), tStartupResult::ready);
    // The folder names are held as UTF-8 text. Going through u8string makes the path read them as
    // UTF-8 rather than in the platform's narrow encoding.
    for (std::string_view name : {kSpoolFinishedJobsFolderName, kSpoolDatabaseFolderName, kSpoolGraphicsFolderName})
        EXPECT_TRUE(fs::is_directory(fRoot / fs::path(std::u8string(name.begin(), name.end())))) << name;
    EXPECT_TRUE(fs::exists(jobs() / "waiting"));
    EXPECT_EQ(session.folders.jobs, fRoot / kSpoolJobsFolderName);

    // One spooler per spool folder.
    tSpoolerSession second;
    // The first session is still alive and still serves the folder, so the second opening is
    // refused even within one process.
    EXPECT_EQ(openSpoolFolder(fRoot, second), tStartupResult::alreadyServed);
}

TEST_F(SpoolerStartupTest, AFileInThePlaceOfASubfolderIsReportedAndLeftAlone) {
    // A plain file takes the name one of the subfolders needs, so that folder can be neither found
    // nor made.
    touch(fRoot / kSpoolGraphicsFolderName, "operator's file");
    fs::path failed;
    // On failure the second argument receives the path that could not be made, which is what a
    // message to the operator has to name.
    EXPECT_FALSE(makeSpoolTree(fRoot, &failed));
    EXPECT_EQ(failed, fRoot / kSpoolGraphicsFolderName);
    EXPECT_EQ(readFileText(fRoot / kSpoolGraphicsFolderName), "operator's file");
    tSpoolerSession session;
    // The spool folder itself is usable and only its tree is not, hence treeNotMade and not
    // folderRefused.
    EXPECT_EQ(openSpoolFolder(fRoot, session), tStartupResult::treeNotMade);
}

// Each spool folder that cannot serve stops the start with one line naming it and the reason;
// nothing is made where nobody asked for it.
TEST_F(SpoolerStartupTest, ASpoolFolderThatCannotServeIsNamedWithTheReason) {
    // Never created by the test: the first row expects it to be refused, and the end of the test
    // has it made on request.
    const fs::path missing = fDir / "Spoool";
    const fs::path file = fDir / "a file";
    touch(file);
    const fs::path bare = fDir / "Bare"; // exists, its tree not yet made
    fs::create_directories(bare);
    struct Case {
        const char* name;
        fs::path folder;
        // Zero leaves the row without a fault; its folder is then unfit by itself, missing or not
        // a folder.
        int injected;                                 // errno of every step in the folder
        std::initializer_list<vorn::tFileStep> steps; // those steps only
        tStartupResult result;
        std::string message;
    };
    // The first four rows fail on the spool folder itself and give folderRefused. The "full" row
    // uses the bare folder, whose whole tree is still to be made, so the refused step is the
    // making of a subfolder: the result is treeNotMade and the message names the images folder.
    const Case cases[] = {
        {"missing",
         missing,
         0,
         {},
         tStartupResult::folderRefused,
         "The spool folder \"" + missing.string() +
             "\" does not exist: give an existing folder, or add --make-spool-folder to have it made."},
        {"not a folder",
         file,
         0,
         {},
         tStartupResult::folderRefused,
         "The spool folder \"" + file.string() + "\" is not a folder."},
        {"unreadable",
         fRoot,
         EACCES,
         {vorn::tFileStep::list},
         tStartupResult::folderRefused,
         "The spool folder \"" + fRoot.string() + "\" cannot be read: permission denied."},
        {"read-only",
         fRoot,
         EROFS,
         {vorn::tFileStep::writeCheck},
         tStartupResult::folderRefused,
         "The spool folder \"" + fRoot.string() + "\" cannot be written: read-only file system."},
        {"full",
         bare,
         ENOSPC,
         {vorn::tFileStep::create},
         tStartupResult::treeNotMade,
         "The spool folder's subfolder \"" + (bare / kSpoolImagesFolderName).string() +
             "\" could not be made: no space left on device."},
    };
    for (const Case& c : cases) {
        // An optional lets a row go without a fault, yet keeps an existing one in force until the
        // end of the loop body. It is gone before the next row builds its own.
        std::optional<vorn::CFolderFault> fault;
        if (c.injected)
            fault.emplace(c.folder, c.injected, c.steps);
        // The comparison below expects exactly one message, so those of earlier rows must be
        // cleared first.
        THeadlessAlerts::shared().reset();
        tSpoolerSession session;
        EXPECT_EQ(openSpoolFolder(c.folder, session), c.result) << c.name;
        EXPECT_EQ(session.problem, c.message) << c.name;
        EXPECT_EQ(fMessages.texts(), std::vector<std::string>{c.message}) << c.name;
        // A start that failed must not keep the lock, or it would block a later start on the same
        // folder.
        EXPECT_FALSE(session.lock.held()) << c.name;
    }
    // Checked after all the rows, so it holds for each refusal: the missing folder was not made,
    // and the bare one gained no subfolder.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_TRUE(fs::is_empty(bare));

    // The operator asks for a missing folder: it is made with its tree.
    tSpoolerSession made;
    // The third argument carries --make-spool-folder. The same path was refused in the first row
    // without it.
    ASSERT_EQ(openSpoolFolder(missing, made, true), tStartupResult::ready);
    EXPECT_TRUE(fs::is_directory(missing / kSpoolJobsFolderName));
}

TEST_F(SpoolerStartupTest, AFolderThisUserMayNotReadIsRefusedWithTheSystemsReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root; the injected row above covers it";
    // Takes away every permission for real, where the table above only injects the error.
    fs::permissions(fRoot, fs::perms::none);
    tSpoolerSession session;
    // An EXPECT and not an ASSERT: the test must go on to the next line, which gives the
    // permissions back so that the folder can be cleared away afterwards.
    EXPECT_EQ(openSpoolFolder(fRoot, session), tStartupResult::folderRefused);
    fs::permissions(fRoot, fs::perms::owner_all);
    EXPECT_EQ(session.problem, "The spool folder \"" + fRoot.string() + "\" cannot be read: permission denied.");
}

TEST_F(SpoolerStartupTest, PrintsEveryJobPresentAndFilesTheBadOnesAsUnknown) {
    const fs::path output = fDir / "Prints";
    fs::create_directories(output);
    // Directs the spooler's print-to-file pages to this folder for as long as the object lives,
    // here to the end of the test.
    const CPrintToFileFolderSetting setting(output);
    writeBytes(jobs() / "Job 1", printToFileJob(2));
    writeBytes(jobs() / "Job 2", printToFileJob(1));
    // Three bytes cannot hold a job header, so reading this job fails and it must be counted as
    // bad.
    writeBytes(jobs() / "Broken", {0x00, 0x01, 0x02});

    tSpoolerSession session;
    // An ASSERT, since running jobs on a session that was not opened would tell nothing.
    ASSERT_EQ(openSpoolFolder(fRoot, session), tStartupResult::ready);
    const tOnceRunResult run = runJobsOnce(session, 10000);

    EXPECT_EQ(run.printed, 2);
    EXPECT_EQ(run.bad, 1);
    EXPECT_EQ(filesIn(output).size(), 3u); // two copies of job 1, one of job 2
    for (const fs::path& file : filesIn(output))
        EXPECT_GT(fs::file_size(file), 0u) << file;
    // Stops the test unless there is exactly one file, because the next line takes the first
    // element.
    ASSERT_EQ(filesIn(unknownJobs()).size(), 1u);
    EXPECT_EQ(filesIn(unknownJobs())[0].filename(), "Broken");
    // The search goes down into subfolders, so this also shows that no job is left in "All Files".
    EXPECT_TRUE(filesIn(jobs()).empty());

    // Nothing is output twice: a second run finds no job.
    const tOnceRunResult again = runJobsOnce(session, 10000);
    // Neither count can be negative, so a sum of zero means both are zero.
    EXPECT_EQ(again.printed + again.bad, 0);
    EXPECT_EQ(filesIn(output).size(), 3u);
}

// A folder that refuses the spooler is trouble in the machine, not in the job: the job stays
// queued, the run says once which folder and why, and the next run prints it.
TEST_F(SpoolerStartupTest, AFolderThatRefusesTheSpoolerKeepsTheJobQueued) {
    const fs::path output = fDir / "Prints";
    fs::create_directories(output);
    tSpoolerSession session;
    // One session serves all the rows below: trouble in one run must not spoil the session for the
    // next.
    ASSERT_EQ(openSpoolFolder(fRoot, session), tStartupResult::ready);
    // A job the spooler has taken waits here, while one not yet taken lies in the jobs folder
    // itself.
    const fs::path allFiles = jobs() / "All Files";
    // Where the settings' default print-to-file folder is made when they name none.
    const fs::path application = fDir / "Application";
    const fs::path madeOutput = application / "PRINT TO FILE FOLDER ƒ";
    setApplicationFolder(application);

    struct Case {
        const char* name;
        fs::path folder; // where the fault is
        int error;
        std::initializer_list<vorn::tFileStep> steps;
        std::string line;         // said once, whatever the number of retries
        fs::path queuedIn;        // where the job waits meanwhile
        bool noFolderSet = false; // the settings name no folder: their default is made for the job
    };
    // An empty list of steps puts the error on every step in the folder. Where the job waits shows
    // how far it came: with the jobs folder refusing it was never taken and stays there, in the
    // other rows it had already moved to "All Files". In the last row the default output folder
    // does not exist yet, so the line names its parent, the folder that refused.
    const Case cases[] = {
        {"jobs folder forbidden",
         jobs(),
         EACCES,
         {vorn::tFileStep::rename, vorn::tFileStep::create},
         "The jobs folder \"" + jobs().string() +
             "\" cannot be written: permission denied; no new job is taken until it can be.",
         jobs()},
        {"jobs folder read-only",
         jobs(),
         EROFS,
         {},
         "The jobs folder \"" + jobs().string() +
             "\" cannot be written: read-only file system; no new job is taken until it can be.",
         jobs()},
        {"output folder full",
         output,
         ENOSPC,
         {},
         "The folder \"" + output.string() +
             "\" cannot be written: no space left on device; the job \"Order\" stays queued and is tried again "
             "in 30 seconds.",
         allFiles},
        {"output folder full while writing",
         output,
         ENOSPC,
         {vorn::tFileStep::write},
         "The folder \"" + output.string() +
             "\" cannot be written: no space left on device; the job \"Order\" stays queued and is tried again "
             "in 30 seconds.",
         allFiles},
        {"output folder read-only",
         output,
         EROFS,
         {},
         "The folder \"" + output.string() +
             "\" cannot be written: read-only file system; the job \"Order\" stays queued and is tried again in "
             "30 seconds.",
         allFiles},
        {"job records full",
         allFiles,
         ENOSPC,
         {vorn::tFileStep::create},
         "The folder \"" + allFiles.string() +
             "\" cannot be written: no space left on device; the job \"Order\" stays queued and is tried again "
             "in 30 seconds.",
         allFiles},
        {"output folder missing, its parent forbidden",
         application,
         EACCES,
         {vorn::tFileStep::create},
         "The folder \"" + application.string() +
             "\" cannot be written: permission denied; the job \"Order\" stays queued and is tried again in 30 "
             "seconds.",
         allFiles,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        THeadlessAlerts::shared().reset();
        // The default output folder must be missing at the start of each row, or the last one
        // would have nothing to make.
        fs::remove_all(madeOutput);
        // An empty path stands for settings that name no folder. The object covers both runs of
        // the row, so the retry prints to the same place the first run tried.
        const CPrintToFileFolderSetting setting(c.noFolderSet ? fs::path() : output);
        const fs::path printed = c.noFolderSet ? madeOutput : output;
        // Written before the fault is set, so that only the spooler's own steps meet it.
        writeBytes(jobs() / "Order", printToFileJob(1));
        // Declared outside the block so that the result outlives the fault.
        tOnceRunResult run;
        {
            // Ends with the block, which is how the folder comes to take writes again before the
            // second run.
            const vorn::CFolderFault fault(c.folder, c.error, c.steps);
            run = runJobsOnce(session, 10000);
        }
        EXPECT_EQ(run.printed + run.bad, 0);
        EXPECT_EQ(run.trouble, c.line);
        // Trouble has its own exit status, 3, apart from 0 for a run without trouble or bad jobs
        // and 1 for a run with a bad job.
        EXPECT_EQ(onceRunExitStatus(run), 3);
        EXPECT_EQ(fMessages.texts(), std::vector<std::string>{c.line});
        EXPECT_TRUE(fs::exists(c.queuedIn / "Order"));
        EXPECT_TRUE(filesIn(unknownJobs()).empty());
        // Holds for the row that fails during the write as well: no partly written page may stay
        // behind, or the retry would leave two files where one is expected.
        EXPECT_TRUE(filesIn(printed).empty());

        // The folder takes writes again: the job prints, nothing else is needed.
        const tOnceRunResult again = runJobsOnce(session, 10000);
        EXPECT_EQ(again.printed, 1);
        EXPECT_EQ(again.trouble, "");
        EXPECT_EQ(onceRunExitStatus(again), 0);
        EXPECT_EQ(filesIn(printed).size(), 1u);
        // Empties the output folder for the next row, which counts its files from zero, and makes
        // it again because most rows expect it to exist.
        fs::remove_all(output);
        fs::create_directories(output);
    }
    // Clears the folder set above, which belongs to this test alone, so that later tests do not
    // look for their default there.
    setApplicationFolder({});
}

TEST_F(SpoolerStartupTest, TheProgramRunsOnceHeadlessAndFailsWhenAJobWasBad) {
    const fs::path program = builtProcessor();
    if (program.empty())
        GTEST_SKIP() << "vorn-processor is not built";
    // A home of its own keeps the program's settings and log apart from those of the user who runs
    // the tests.
    const fs::path home = fDir / "home";
    fs::create_directories(home);
    const std::vector<std::string> arguments{"--headless", "--once", "--spool-folder", fRoot.string()};

    // An empty queue is a success, and the start still completes the tree, as the next line
    // checks.
    EXPECT_EQ(runProcessor(program, home, arguments), 0); // nothing to do
    EXPECT_TRUE(fs::is_directory(fRoot / kSpoolFinishedJobsFolderName));

    writeBytes(jobs() / "Broken", {0x00, 0x01, 0x02});
    // The run itself went well; the status 1 comes from the bad job, which is filed away and not
    // left queued.
    EXPECT_EQ(runProcessor(program, home, arguments), 1);
    EXPECT_TRUE(fs::exists(unknownJobs() / "Broken"));
    EXPECT_TRUE(filesIn(jobs()).empty());

    // The option lacks its value, so the arguments are refused with status 2 before any folder is
    // served.
    EXPECT_EQ(runProcessor(program, home, {"--headless", "--spool-folder"}), 2);

    // A mistyped folder serves nothing: the start fails and nothing is made there.
    const fs::path typo = fDir / "Spoool";
    EXPECT_EQ(runProcessor(program, home, {"--headless", "--once", "--spool-folder", typo.string()}), 1);
    EXPECT_FALSE(fs::exists(typo));
    // The same command with the extra option now makes the folder and ends with 0, so the option
    // alone decides.
    EXPECT_EQ(
        runProcessor(program, home, {"--headless", "--once", "--spool-folder", typo.string(), "--make-spool-folder"}),
        0);
    EXPECT_TRUE(fs::is_directory(typo / kSpoolJobsFolderName));
}

// A new user's first headless start, with no spool folder given or stored: the spooler makes its
// default one in its run-data folder, serves it, and says each start-up line once.
TEST_F(SpoolerStartupTest, AFirstStartWithNoSpoolFolderMakesTheDefaultOne) {
    const fs::path program = builtProcessor();
    if (program.empty())
        GTEST_SKIP() << "vorn-processor is not built";
    // New and empty, so no stored setting can name a spool folder.
    const fs::path home = fDir / "fresh";
    fs::create_directories(home);

    EXPECT_EQ(runProcessor(program, home, {"--headless", "--once"}), 0);
    const fs::path spool =
        home / "vorn" / fs::path(std::u8string(kDefaultSpoolFolderName.begin(), kDefaultSpoolFolderName.end()));
    EXPECT_TRUE(fs::is_directory(spool / kSpoolJobsFolderName));
    const std::string log = readFileText(home / "vorn" / "VornFenlarkLog.txt");
    // A first start finds nothing prepared; a line saying that something could not be done would
    // mean it did not cope with that.
    EXPECT_EQ(log.find("could not"), std::string::npos) << log;
    std::istringstream lines(log);
    std::set<std::string> said;
    for (std::string line; std::getline(lines, line);) {
        // Only the text after the mark is compared, since what stands before it may differ between
        // two lines that say the same. The mark is six characters long: in "[x] ==> Ready" it is
        // found at 2, and the text starts at 8. Lines without the mark are passed over.
        const std::size_t arrow = line.find("] ==> ");
        if (arrow == std::string::npos)
            continue;
        const std::string text = line.substr(arrow + 6);
        // insert returns false in second when the set already holds the text, which means the log
        // said it twice.
        EXPECT_TRUE(said.insert(text).second) << "said twice: " << text;
    }
}

// In the child, before the spooler starts: its settings folder <home>/.config/vorn on a disk of
// its own that `mount` makes, seen by the spooler alone. Nothing is allocated after the fork.
template <bool (*mount)(const char* folder)> bool settingsOnRefusingDisk(const char* home) {
    // A buffer on the stack, because a child of fork should not allocate. The kind of disk is a
    // template parameter so that each instance is a plain function taking only the home folder, as
    // the caller's pointer type requires.
    char folder[4096];
    const size_t length = std::strlen(home);
    // The sizeof includes the closing zero, so the longest home that fits has 4096 - 14 = 4082
    // characters. A longer one is refused, not cut short.
    if (length + sizeof "/.config/vorn" > sizeof folder)
        return false;
    std::memcpy(folder, home, length);
    // Copies the closing zero as well, which the copy of the home folder left out.
    std::memcpy(folder + length, "/.config/vorn", sizeof "/.config/vorn");
    // The order matters: if the namespace cannot be made, the mount is not tried, as it would then
    // be seen outside this process.
    return enterOwnMountNamespace() && mount(folder);
}

// The settings folder refuses the spooler's saves (its disk full, or mounted read-only): the
// start says so naming the folder and the reason, each line of the log once, and serves the
// spool folder all the same.
TEST_F(SpoolerStartupTest, ASettingsFolderThatCannotBeWrittenIsToldOnce) {
    const fs::path program = builtProcessor();
    if (program.empty())
        GTEST_SKIP() << "vorn-processor is not built";
    struct tCase {
        const char* name;
        bool (*disk)(const char* home);
        const char* reason;
    };
    const tCase cases[] = {
        {"full", &settingsOnRefusingDisk<mountFullDiskOn>, "the disk is full"},
        {"read-only", &settingsOnRefusingDisk<mountReadOnlyDiskOn>, "the disk is write-protected"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind of disk gets its own home, so the log read below holds the lines of one start
        // only.
        const fs::path home = fDir / c.name;
        // The settings folder must exist beforehand, since a disk can be mounted only on an
        // existing folder.
        fs::create_directories(home / ".config" / "vorn");
        const int status =
            runProcessor(program, home, {"--headless", "--once", "--spool-folder", fRoot.string()}, c.disk);
        // Status 126 is taken to mean that the child could not set up its disk. That depends on
        // what the machine allows, so the test is skipped and not failed.
        if (status == 126)
            GTEST_SKIP() << "no mount namespace of its own can be made here";
        EXPECT_EQ(status, 0) << "the spool folder is served all the same";
        const std::string log = readFileText(home / "vorn" / "VornFenlarkLog.txt");
        const std::string told = "The settings could not be saved in \"" + (home / ".config" / "vorn").string() +
                                 "\": " + c.reason;
        EXPECT_NE(log.find(told), std::string::npos) << log;
        std::istringstream lines(log);
        std::set<std::string> said;
        for (std::string line; std::getline(lines, line);) {
            const std::size_t arrow = line.find("] ==> ");
            if (arrow != std::string::npos)
                EXPECT_TRUE(said.insert(line.substr(arrow + 6)).second) << "said twice: " << line;
        }
    }
}

TEST(SpoolerDispatchJob, TakesThePageTreatmentsAndQuantityFromTheJob) {
    tSpoolerJob job;
    job.file.header.printerType = 17;
    job.file.header.quantity = 0;
    job.file.header.inColor = 1;
    job.file.header.mirror = 1;
    job.file.header.layoutCode = 99;
    tDispatchFolders folders;
    folders.printToFile = "/prints";
    const tDispatchJob dispatch = dispatchJobFor(job, folders);
    EXPECT_EQ(dispatch.quantity, 1); // a job never prints no copy
    EXPECT_EQ(dispatch.canvas.color, 1);
    EXPECT_EQ(dispatch.canvas.mirror, 1);
    EXPECT_EQ(dispatch.canvas.layoutCode, 99);
    EXPECT_EQ(dispatch.printToFileFolder, fs::path("/prints"));
    // Compares addresses, not contents: the dispatch job points into the spooler job's own header,
    // so the spooler job must outlive it.
    EXPECT_EQ(dispatch.plainJob.record, &job.file.header.printToFile);
}

TEST_F(SpoolerStartupTest, APrinterDataFileWithoutAProcessedJobsFolderKeepsTheJobBad) {
    // Built with empty folder settings, so there is no processed jobs folder to write the printer
    // data file to.
    TDispatchingOutput output(tDispatchFolders{});
    tSpoolerJob job;
    job.file.header.printerType = 43;
    const Rect bounds{0, 0, 10, 10};
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    // The page is handed on by its raw pointer below, so the test cannot go on without one.
    ASSERT_TRUE(page);
    CUnrecordedOutput journal;
    // The caller learns of the failure by the returned code, and the last result marks the job as
    // bad.
    EXPECT_EQ(output.OutputPage(page.get(), job, journal), kPrinterFileNotWritten);
    EXPECT_EQ(output.LastResult().outcome, tDispatchOutcome::badJob);
}
