/*
 * Steps TPrintJobTaskManager over real spool folders on disk, with drawing and output replaced by
 * scripted fakes. A job file moves from the jobs folder to All Files, is drawn, output, and then
 * filed as finished or unknown, or deleted; the tests judge this by the folders, the logged
 * outcomes and the copies printed. Restart tests either lay out All Files and a state record by
 * hand or end a forked child at a chosen step, then let a new manager take over. What passes from
 * one manager to the next is on disk, so the job file has to exist before its record is made.
 */
#include "spooler/loop/JobTaskManager.h"

#include "../jobs/SpoolTreeFixture.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "spooler/jobs/JobStateRecord.h"
#include "spooler/loop/JobWorker.h"
#include "spooler/output/OutputFileClaims.h"
#include "spooler/output/OutputTemporaries.h"

#include "utilities/operator/ProgressIndicator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Draws nothing; answers each call with the next scripted result.
class FakeDrawer : public MSpoolerPageDrawer {
public:
    short createResult = kJobStepOK;
    // Used when the progress indicator lets the drawing go on; a stop takes precedence over it.
    short subJobResult = kJobStepOK;
    int objectsPerPage = 2;
    short failingObjectResult = kJobStepOK; // nonzero: the first object answers it
    std::string failureReason;              // what the drawing says of its failure
    int pagesCreated = 0;
    int resets = 0;

    short CreatePage(const tSpoolerJob&) override {
        ++pagesCreated;
        // Starts the count of drawn objects afresh, so that one drawer can serve several jobs in a
        // row.
        fDrawn = 0;
        return createResult;
    }
    // Called in the middle of the sub-job's drawing, as the event polling would be.
    std::function<void()> duringSubJob;

    // Like long drawing work: runs the progress indicator and stops when it answers so.
    short DrawSubJob(const tSpoolerJob&) override {
        // The indicator is shared, not owned by the drawer, so Stop() has to be called whether the
        // drawing went through or was stopped; otherwise the next sub-job would find it still
        // running.
        TMyProgressIndicator* progress = getTMyProgressIndicator();
        progress->Start(2, 0);
        if (duringSubJob)
            duringSubJob();
        // Asked after the hook has run, so that a pause made inside the hook already counts for
        // this answer.
        const bool stop = progress->Continue(1);
        progress->Stop();
        return stop ? kSubJobPaused : subJobResult;
    }
    short DrawNextObject() override {
        if (failingObjectResult != kJobStepOK)
            return failingObjectResult;
        // The call that draws the last object reports the end itself. With objectsPerPage at 2,
        // the first call compares 1 < 2 and answers kJobStepOK, the second compares 2 < 2 and
        // answers kAllObjectsDrawn.
        return ++fDrawn < objectsPerPage ? kJobStepOK : kAllObjectsDrawn;
    }
    // FakeOutput never looks at the page it is given, so none has to be made.
    GWorldPtr Page() override { return nullptr; }
    std::string FailureReason() const override { return failureReason; }
    void ResetJob() override { ++resets; }

private:
    int fDrawn = 0;
};

// Outputs as the real file outputs do, one small file per copy into its folder: complete under
// a temporary name, then claimed and committed through the journal. Each file holds its job's
// name and copy number.
class FakeOutput : public MSpoolerOutput {
public:
    short result = kJobStepOK;
    // Set to false to play an output, such as a system printer, that cannot tell afterwards what
    // it has delivered.
    bool knowsWhatWentOut = true;
    // Left empty, the output just notes the page and writes nothing. Tests that count copies set
    // it to prints().
    fs::path folder;
    std::vector<std::string> output; // one canvas name per page output

    short OutputPage(GWorldPtr, const tSpoolerJob& job, MOutputJournal& journal) override {
        // Noted before the result is considered, so a page that is then refused or fails still
        // counts as tried.
        output.push_back(job.file.header.canvasName.toUtf8());
        if (result != kJobStepOK || folder.empty())
            return result;
        fs::create_directories(folder);
        // A quantity of 0 is treated as one copy.
        const int quantity = std::max<int>(1, job.file.header.quantity);
        // Starting at the journal's first copy is what keeps a restarted job from repeating
        // itself: for a quantity of 2 and a first copy of 2, copy 2 alone is written; a first copy
        // of 3 would write nothing.
        for (UInt16 copy = journal.FirstCopy(); copy <= quantity; ++copy) {
            const fs::path temporary = newOutputTemporaryPath(folder);
            // The stream is a temporary that is closed at the end of this statement, so the file
            // is complete before it is committed under its final name.
            std::ofstream(temporary) << job.file.header.jobInfo.jobName.toUtf8() << " #" << copy;
            fs::path file;
            // A failed commit ends the loop at once; copies committed before it stay in the
            // folder.
            if (commitUnderFreeName(temporary, folder, countedNames("Print", ".jpg"), copy, &journal, &file) != noErr)
                return kPrinterFileNotWritten;
        }
        return kJobStepOK;
    }
    bool KnowsWhatWentOut(const tSpoolerJob&) const override { return knowsWhatWentOut; }
    void RemoveStrayTemporaries() override {
        if (!folder.empty())
            removeStrayTemporaries(folder);
    }
};

// Keeps the outcomes in the order in which jobs ended, so tests can check their number as well as
// their sequence.
class RecordingLog : public MJobOutcomeLog {
public:
    std::vector<tJobOutcome> outcomes;
    void JobEnded(const tJobOutcome& outcome) override { outcomes.push_back(outcome); }
};

class JobTaskManagerTest : public SpoolTree {
protected:
    fs::path finishedJobs() const { return fRoot / kSpoolFinishedJobsFolderName; }
    fs::path allFiles() const { return jobs() / "All Files"; }
    fs::path prints() const { return fDir / "Prints"; }

    // An empty spool tree with its "All Files" folder, and no prints, for the next case.
    void freshTree() {
        fs::remove_all(fRoot);
        fs::remove_all(prints());
        // GoogleTest runs SetUp() once per test; calling it again rebuilds the folders removed
        // above, so each case of a table starts from the same state. Other tests below do the same
        // by hand.
        SetUp();
        fs::create_directories(allFiles());
        fs::create_directories(prints());
    }

    // The contents of the printed files, sorted: one "<job> #<copy>" per copy output.
    std::vector<std::string> printed() const {
        std::vector<std::string> contents;
        std::error_code ec;
        // With the error code, a prints folder that does not exist reads as no prints instead of
        // throwing.
        for (const fs::directory_entry& item : fs::directory_iterator(prints(), ec)) {
            std::ifstream in(item.path());
            contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // A directory is listed in no particular order, so the contents are sorted to be
        // comparable with a fixed list.
        std::sort(contents.begin(), contents.end());
        return contents;
    }

    static tJobStateRecord recordFor(const fs::path& job, tJobState state, UInt16 copiesDone) {
        tJobStateRecord record;
        record.state = state;
        record.copiesDone = copiesDone;
        // Ties the record to the very file it was written for, so the job has to be on disk
        // already. If no identity can be had, an empty one is stored and the helper does not fail.
        record.job = jobIdentityOf(job).value_or(tJobIdentity{});
        return record;
    }

    // keepJobFiles decides what becomes of a job that has ended: moved to the finished folder with
    // its images left alone, or deleted together with them.
    tJobLoopFolders folders(bool keepJobFiles = true) const {
        return {jobs(), images(), finishedJobs(), unknownJobs(), keepJobFiles, false};
    }

    // A job naming its images, written into the jobs folder as the photo station leaves it.
    // A job with a sub-job of one text object and a page of one text object.
    void submitSubJobJob(const std::string& name) {
        tJobFileHeader header;
        header.printerType = 8;
        // The order of the writes is the file format: header, a one-byte flag for the sub-job, the
        // sub-job itself, then two object lists.
        CBufferStream_AC stream;
        writeJobHeader(stream, header);
        const UInt8 hasSubJob = 1;
        stream.WriteBytes(&hasSubJob, 1);
        writeJobSubJob(stream, tJobSubJob{2.0f, 3.0f, 0, 0, 0});
        const CLongRect_AC box{0, 0, IntToFixed(50), IntToFixed(50)};
        for (int list = 0; list < 2; ++list) {
            // Each list begins with its number of objects, here 1, and the object follows
            // directly.
            stream.WriteLong(1);
            TTextObject::New(box)->WriteToNew(&stream);
        }
        writeBytes(jobs() / name, {stream.Bytes().begin(), stream.Bytes().end()});
    }

    void submitJob(const std::string& name, const std::vector<std::string>& imageNames) {
        // The images are put in place before the job file, so the job never names an image that is
        // not there yet.
        for (const std::string& image : imageNames)
            touch(images() / image);
        writeBytes(jobs() / name, jobBytes(imageNames));
    }

    // Steps until the loop has nothing left (state 0, nothing waiting, no new outcome).
    void runUntilIdle(TPrintJobTaskManager& manager, int maxSteps = 100) {
        manager.SetActive(true);
        // Three idle steps in a row are asked for, because a single one may fall between two
        // pieces of work; a step that leaves something to do sets the count back to 0. A job that
        // is queued again and again would never let it reach 3, so maxSteps ends the run.
        int idleSteps = 0;
        for (int step = 0; step < maxSteps && idleSteps < 3; ++step) {
            manager.Step();
            const bool idle = manager.TaskState() == tTaskState::nextJob && manager.Scanner().JobList().Empty();
            idleSteps = idle ? idleSteps + 1 : 0;
        }
    }

    FakeDrawer fDrawer;
    FakeOutput fOutput;
    RecordingLog fLog;
};

TEST_F(JobTaskManagerTest, GoodJobPassesEveryStateOnceAndIsFiledAsPrinted) {
    submitJob("Order 1", {"a.jpg"});
    TPrintJobTaskManager manager(folders(), fDrawer, fOutput, fLog);
    manager.SetActive(true);
    // The finished page is shown before it goes out, and cleared with "Idle…" once the job ended.
    struct tShown : MJobProgress {
        const FakeOutput& output;
        // The number of pages already output when each picture was shown. The expected 0 and 1
        // prove the order: one picture before the page went out, one after.
        std::vector<size_t> picturesWithOutputs;
        std::vector<std::string> texts;
        explicit tShown(const FakeOutput& out) : output(out) {}
        void ProgressPicture(GWorldPtr) override { picturesWithOutputs.push_back(output.output.size()); }
        void ProgressText(std::string_view text) override { texts.emplace_back(text); }
    } shown(fOutput);
    manager.SetProgress(&shown);

    std::vector<tTaskState> states;
    // The state noted is the one a step leads to, not the one it ran in. So the scan still shows
    // nextJob, and draw appears twice: once when the page has been made and once after the first
    // of its two objects.
    for (int step = 0; step < 7; ++step) {
        manager.Step();
        states.push_back(manager.TaskState());
    }
    // Scan, read, page made, first object, last object, output, end.
    const std::vector<tTaskState> expected{tTaskState::nextJob, tTaskState::prepare, tTaskState::draw,
                                           tTaskState::draw,    tTaskState::finish,  tTaskState::endJob,
                                           tTaskState::nextJob};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(fOutput.output.size(), 1u);
    EXPECT_EQ(shown.picturesWithOutputs, (std::vector<size_t>{0, 1}));
    EXPECT_EQ(shown.texts, std::vector<std::string>{std::string(kIdleProgressText)});
    ASSERT_EQ(fLog.outcomes.size(), 1u);
    EXPECT_EQ(fLog.outcomes[0].kind, tJobOutcomeKind::printed);
    // What the print log needs comes from the job's header.
    const tJobOutcomeDetails& details = fLog.outcomes[0].details;
    EXPECT_TRUE(details.read);
    EXPECT_EQ(details.printerType, 8);
    EXPECT_EQ(details.canvasName.toUtf8(), "4x6");
    EXPECT_TRUE(fs::exists(finishedJobs() / "Order 1"));
    EXPECT_FALSE(fs::exists(allFiles() / "Order 1"));
    // The state record has to go with the job, because a later job may arrive under the same name.
    EXPECT_FALSE(fs::exists(jobStatePath(allFiles() / "Order 1")));
    EXPECT_TRUE(fs::exists(images() / "a.jpg")) << "job files are kept, and so are their images";
    EXPECT_EQ(fDrawer.resets, 1);
}

TEST_F(JobTaskManagerTest, JobThatFailsIsFiledAsBadWithItsImagesKept) {
    struct Case {
        const char* what;
        short createResult;
        short objectResult;
        short outputResult;
        // 0 where the drawing already failed, 1 where the page got as far as the output.
        size_t outputsTried;
        // Handed out by the fake drawer as its failure reason. When it is empty, the expected
        // reason is the manager's own sentence for the failed step; otherwise it is this text with
        // a full stop added.
        std::string drawingSays;
        std::string reason; // in the job's log and, after the job's name, under the page
    };
    const std::string refused = "Object 1 of the page could not be drawn: the picture \"b.jpg\" was refused: the file "
                                "is empty (/spool/b.jpg)";
    const Case cases[] = {
        {"page offscreen not made", kPageNotCreated, kJobStepOK, kJobStepOK, 0, "", "Out of Memory Error!"},
        {"page too large for an offscreen", kPageNotCreated, kJobStepOK, kJobStepOK, 0,
         "The page of 27000000 x 300 pixels is too large for an offscreen",
         "The page of 27000000 x 300 pixels is too large for an offscreen."},
        {"an object fails to draw", kJobStepOK, kObjectFailed, kJobStepOK, 0, "",
         "An object of the page could not be drawn."},
        {"a picture is refused", kJobStepOK, kObjectFailed, kJobStepOK, 0, refused, refused + "."},
        {"printer file not written", kJobStepOK, kJobStepOK, kPrinterFileNotWritten, 1, "",
         "Could not write printer file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fRoot);
        SetUp();
        FakeDrawer drawer;
        drawer.createResult = c.createResult;
        drawer.failingObjectResult = c.objectResult;
        drawer.failureReason = c.drawingSays;
        FakeOutput output;
        output.result = c.outputResult;
        RecordingLog log;
        submitJob("Order 7", {"b.jpg", "c.jpg"});
        // Job files are not kept here, so a printed job would lose its images. That both images
        // are still there at the end shows that a bad job does not take them along.
        TPrintJobTaskManager manager(folders(/*keepJobFiles*/ false), drawer, output, log);
        // Holds the latest text alone. runUntilIdle() goes on stepping after the job has failed,
        // so an idle text shown in that time would replace the reason and fail the check.
        struct tLastText : MJobProgress {
            std::string text;
            void ProgressText(std::string_view shown) override { text = shown; }
        } window;
        manager.SetProgress(&window);
        runUntilIdle(manager);

        EXPECT_EQ(output.output.size(), c.outputsTried);
        ASSERT_EQ(log.outcomes.size(), 1u);
        EXPECT_EQ(log.outcomes[0].kind, tJobOutcomeKind::bad);
        EXPECT_EQ(log.outcomes[0].reason, c.reason);
        EXPECT_EQ(window.text, "The job \"Order 7\" was not printed: " + c.reason)
            << "the window says why until the next job";
        EXPECT_TRUE(fs::exists(unknownJobs() / "Order 7"));
        EXPECT_FALSE(fs::exists(finishedJobs() / "Order 7"));
        EXPECT_TRUE(fs::exists(images() / "b.jpg"));
        EXPECT_TRUE(fs::exists(images() / "c.jpg"));
        EXPECT_EQ(manager.TaskState(), tTaskState::nextJob);
    }
}

TEST_F(JobTaskManagerTest, UnreadableJobIsFiledAsBadAndTheNextJobStillPrints) {
    // The name sorts before "B good", so the broken job runs first and the good one shows whether
    // anything of it was carried over.
    writeBytes(jobs() / "A broken", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'o', 'b'});
    submitJob("B good", {"d.jpg"});
    TPrintJobTaskManager manager(folders(), fDrawer, fOutput, fLog);
    runUntilIdle(manager);

    ASSERT_EQ(fLog.outcomes.size(), 2u);
    EXPECT_EQ(fLog.outcomes[0].kind, tJobOutcomeKind::bad);
    EXPECT_EQ(fLog.outcomes[0].code, kNotAJobFile);
    EXPECT_FALSE(fLog.outcomes[0].details.read) << "nothing of the broken job is taken for the next";
    EXPECT_EQ(fLog.outcomes[1].kind, tJobOutcomeKind::printed);
    EXPECT_TRUE(fLog.outcomes[1].details.read);
    EXPECT_TRUE(fs::exists(unknownJobs() / "A broken"));
    EXPECT_TRUE(fs::exists(finishedJobs() / "B good"));
}

TEST_F(JobTaskManagerTest, JobNamingAnImageOutsideTheImagesFolderIsBadAndNothingIsDeleted) {
    touch(outside() / "precious.jpg");
    // The path climbs out of the images folder to a file that really exists, and job files are not
    // kept, so a loop that accepted the name would delete that file along with the job.
    writeBytes(jobs() / "Sneaky", jobBytes({"../../outside/precious.jpg"}));
    TPrintJobTaskManager manager(folders(/*keepJobFiles*/ false), fDrawer, fOutput, fLog);
    runUntilIdle(manager);

    EXPECT_TRUE(fOutput.output.empty());
    EXPECT_TRUE(fs::exists(unknownJobs() / "Sneaky"));
    EXPECT_TRUE(fs::exists(outside() / "precious.jpg"));
}

TEST_F(JobTaskManagerTest, FinishedJobAndItsOwnImagesAreDeletedWhenJobFilesAreNotKept) {
    submitJob("Order 2", {"mine.jpg"});
    // The station gives its jobs a type and creator, kept in a side file beside the job.
    tFinderInfo jobType;
    jobType.type = fourCC("TEXT");
    jobType.creator = fourCC("VRNX");
    ASSERT_EQ(writeFinderInfo(jobs() / "Order 2", jobType), noErr);
    // Named by no job. It shows that the job's own images are deleted and not whatever lies in the
    // folder.
    touch(images() / "someone-else.jpg");
    TPrintJobTaskManager manager(folders(/*keepJobFiles*/ false), fDrawer, fOutput, fLog);
    runUntilIdle(manager);

    ASSERT_EQ(fLog.outcomes.size(), 1u);
    EXPECT_EQ(fLog.outcomes[0].kind, tJobOutcomeKind::printed);
    EXPECT_FALSE(fs::exists(allFiles() / "Order 2"));
    EXPECT_FALSE(fs::exists(sideFilePath(allFiles() / "Order 2"))) << "the job's side file goes with it";
    EXPECT_FALSE(fs::exists(finishedJobs() / "Order 2"));
    EXPECT_FALSE(fs::exists(images() / "mine.jpg"));
    EXPECT_TRUE(fs::exists(images() / "someone-else.jpg"));
}

TEST_F(JobTaskManagerTest, CancelledJobIsLoggedAsCancelledAndNeverOutput) {
    // Cancelled at each state that tests for it: after reading, during drawing, before output.
    for (int stepsBeforeCancel : {2, 3, 4}) {
        SCOPED_TRACE(stepsBeforeCancel);
        fs::remove_all(fRoot);
        SetUp();
        FakeDrawer drawer;
        drawer.objectsPerPage = 2;
        FakeOutput output;
        RecordingLog log;
        submitJob("Order 3", {"e.jpg"});
        TPrintJobTaskManager manager(folders(), drawer, output, log);
        manager.SetActive(true);
        for (int step = 0; step < stepsBeforeCancel; ++step)
            manager.Step();
        manager.CancelCurrentJob();
        runUntilIdle(manager);

        EXPECT_TRUE(output.output.empty());
        ASSERT_EQ(log.outcomes.size(), 1u);
        EXPECT_EQ(log.outcomes[0].kind, tJobOutcomeKind::cancelled);
        // A cancelled job is filed with the finished ones; the unknown folder is for jobs that are
        // bad.
        EXPECT_TRUE(fs::exists(finishedJobs() / "Order 3"));
    }
}

TEST_F(JobTaskManagerTest, RestartFilesAJobByItsRecordAndNeverOutputsItTwice) {
    struct Case {
        tJobState recorded;
        bool keepJobFiles;
        tJobOutcomeKind outcome;
        const char* filedIn;      // empty: deleted
        bool printLogLinePending; // output made, but the run ended before the log line
    };
    const Case cases[] = {
        {tJobState::outputDone, true, tJobOutcomeKind::refiled, "finished", true},
        {tJobState::finished, true, tJobOutcomeKind::refiled, "finished", false},
        // Not kept: deleted with its images, as a job that ends in this run.
        {tJobState::outputDone, false, tJobOutcomeKind::refiled, "", true},
        {tJobState::finished, false, tJobOutcomeKind::refiled, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.recorded) << (c.keepJobFiles ? " kept" : " not kept"));
        fs::remove_all(fRoot);
        SetUp();
        FakeOutput output;
        RecordingLog log;
        fs::create_directories(allFiles());
        touch(images() / "f.jpg");
        writeBytes(allFiles() / "Order 4", jobBytes({"f.jpg"}));
        // Lays out what a stopped run leaves: the job already in All Files with its record beside
        // it. The job is written first because recordFor() takes its identity from the file.
        ASSERT_EQ(writeJobState(allFiles() / "Order 4", recordFor(allFiles() / "Order 4", c.recorded, 1)), noErr);

        TPrintJobTaskManager manager(folders(c.keepJobFiles), fDrawer, output, log);
        runUntilIdle(manager);

        EXPECT_TRUE(output.output.empty());
        ASSERT_EQ(log.outcomes.size(), 1u);
        EXPECT_EQ(log.outcomes[0].kind, c.outcome);
        // A job recorded as outputDone still owes the print log its line, while one recorded as
        // finished has been logged, so its header is not needed again.
        EXPECT_EQ(log.outcomes[0].outputNotYetLogged, c.printLogLinePending);
        EXPECT_EQ(log.outcomes[0].details.read, c.printLogLinePending) << "the pending line needs the header";
        EXPECT_FALSE(fs::exists(allFiles() / "Order 4"));
        EXPECT_FALSE(fs::exists(jobStatePath(allFiles() / "Order 4")));
        const std::string filedIn = c.filedIn;
        // No case expects "unknown", so this checks that a job refiled after a restart is never
        // treated as a bad one.
        EXPECT_EQ(fs::exists(unknownJobs() / "Order 4"), filedIn == "unknown");
        EXPECT_EQ(fs::exists(finishedJobs() / "Order 4"), filedIn == "finished");
        EXPECT_EQ(fs::exists(images() / "f.jpg"), !filedIn.empty()) << "images go with a job that is not kept";
    }
}

TEST_F(JobTaskManagerTest, JobLeftUnfinishedByAnEarlierRunOutputsOnlyWhatIsNotOut) {
    struct Case {
        const char* name;
        tJobState recorded;
        UInt16 copiesDone;
        // Goes into the record as outputUnknowable. Whether the copy under way came out cannot be
        // found out, so the job is held for the operator, as printing it again might give the copy
        // twice.
        bool unknowable;
        std::vector<std::string> expected; // the prints folder's contents afterwards
        tJobOutcomeKind outcome;
    };
    const Case cases[] = {
        {"read, nothing output", tJobState::taken, 0, false, {"Order 5 #1", "Order 5 #2"}, tJobOutcomeKind::printed},
        // Stopped while the first copy was being written: nothing of it went out.
        {"output begun, nothing claimed",
         tJobState::outputStarted,
         0,
         false,
         {"Order 5 #1", "Order 5 #2"},
         tJobOutcomeKind::printed},
        {"copy 1 of 2 out", tJobState::outputStarted, 1, false, {"Order 5 #1", "Order 5 #2"}, tJobOutcomeKind::printed},
        {"a copy under way on an output that leaves nothing to look at",
         tJobState::outputStarted,
         0,
         true,
         {},
         tJobOutcomeKind::held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshTree();
        FakeOutput output;
        output.folder = prints();
        RecordingLog log;
        const fs::path job = allFiles() / "Order 5";
        writeBytes(job, jobBytes({}, 2, "Order 5"));
        // Stands in for the copies the earlier run got out, with the contents FakeOutput gives
        // them: copy 1 becomes Print_0001.jpg holding "Order 5 #1". The name is right for up to
        // nine copies.
        for (UInt16 copy = 1; copy <= c.copiesDone; ++copy)
            touch(prints() / ("Print_000" + std::to_string(copy) + ".jpg"), "Order 5 #" + std::to_string(copy));
        tJobStateRecord record = recordFor(job, c.recorded, c.copiesDone);
        record.outputUnknowable = c.unknowable;
        ASSERT_EQ(writeJobState(job, record), noErr);

        TPrintJobTaskManager manager(folders(), fDrawer, output, log);
        runUntilIdle(manager);

        // In the case with copy 1 already out, the run has to add copy 2 alone. Printing copy 1
        // again would take another free name and show up here as a second "Order 5 #1".
        EXPECT_EQ(printed(), c.expected);
        ASSERT_EQ(log.outcomes.size(), 1u);
        EXPECT_EQ(log.outcomes[0].kind, c.outcome) << log.outcomes[0].reason;
        EXPECT_TRUE(fs::is_empty(unknownJobs())) << "a job whose output was interrupted is not a bad job";
        const bool held = c.outcome == tJobOutcomeKind::held;
        EXPECT_EQ(fs::exists(job), held) << "held for the operator, else filed";
        EXPECT_EQ(fs::exists(finishedJobs() / "Order 5"), !held);
    }
}

TEST_F(JobTaskManagerTest, ARecordLeftByACrashNeverSpeaksForTheNextJobOfTheSameName) {
    // The first "Reprint" was filed; the run ended before its record went. Then the reprint came.
    struct Case {
        const char* name;
        tJobState recorded;
        UInt16 copiesDone;
        bool reprintWaitsInAllFiles; // else it arrives in the jobs folder while the loop runs
    };
    const Case cases[] = {
        {"finished, reprint left by the same run", tJobState::finished, 1, true},
        {"finished, reprint arriving", tJobState::finished, 1, false},
        {"a copy out, reprint left by the same run", tJobState::outputStarted, 1, true},
        {"a copy out, reprint arriving", tJobState::outputStarted, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshTree();
        FakeOutput output;
        output.folder = prints();
        RecordingLog log;
        fs::create_directories(finishedJobs());
        const fs::path job = allFiles() / "Reprint";
        writeBytes(job, jobBytes({}, 2, "First"));
        // The record is made while the first job is still in place, so it holds that file's
        // identity. The rename below then leaves it without its job, and the reprint comes under
        // the same name as a different file, which the identity can tell apart.
        ASSERT_EQ(writeJobState(job, recordFor(job, c.recorded, c.copiesDone)), noErr);
        fs::rename(job, finishedJobs() / "Reprint");
        // Makes sure the record really stayed behind; without it the test would pass without
        // having tried anything.
        ASSERT_TRUE(fs::exists(jobStatePath(job)));
        writeBytes(c.reprintWaitsInAllFiles ? job : jobs() / "Reprint", jobBytes({}, 2, "Reprint"));

        TPrintJobTaskManager manager(folders(), fDrawer, output, log);
        runUntilIdle(manager);

        // Both copies, counted from 1. Had the old record been believed, a finished one would have
        // kept the reprint from printing, and one with a copy out would have skipped copy 1.
        EXPECT_EQ(printed(), (std::vector<std::string>{"Reprint #1", "Reprint #2"}));
        ASSERT_EQ(log.outcomes.size(), 1u);
        EXPECT_EQ(log.outcomes[0].kind, tJobOutcomeKind::printed);
        EXPECT_FALSE(fs::exists(jobStatePath(job)));
    }
}

TEST_F(JobTaskManagerTest, JobsRunInScanOrder) {
    for (const char* name : {"Job A", "Job B", "Job C"})
        submitJob(name, {});
    TPrintJobTaskManager manager(folders(), fDrawer, fOutput, fLog);
    runUntilIdle(manager);

    std::vector<std::string> ended;
    for (const tJobOutcome& outcome : fLog.outcomes)
        ended.push_back(outcome.job.filename().string());
    EXPECT_EQ(ended, (std::vector<std::string>{"Job A", "Job B", "Job C"}));
    EXPECT_EQ(fOutput.output.size(), 3u);
}

TEST_F(JobTaskManagerTest, PausedLoopDoesNotStepAndReenablesTheButtons) {
    submitJob("Order 6", {});
    TPrintJobTaskManager manager(folders(), fDrawer, fOutput, fLog);
    int enabled = 0;
    // Counts the calls, so that the test can tell one release of the buttons from none or several.
    manager.SetButtonsWhenDone([&] { ++enabled; });
    manager.SetActive(true);
    manager.Step();
    manager.Step();
    // Two steps bring the loop into the middle of a job, since a pause between jobs would not show
    // that the buttons have to wait.
    ASSERT_EQ(manager.TaskState(), tTaskState::prepare);

    manager.SetActive(false);
    for (int step = 0; step < 5; ++step)
        manager.Step();
    EXPECT_EQ(manager.TaskState(), tTaskState::prepare) << "a paused job resumes where it stopped";
    EXPECT_EQ(enabled, 0) << "not between jobs: the buttons wait for the step to end";

    // Called directly, past the check for an active loop that keeps Step() still. The task runs to
    // its end although the loop is paused, and that end releases the buttons once.
    manager.DoNextTask(); // a step already under way when the pause came
    EXPECT_EQ(enabled, 1);

    runUntilIdle(manager);
    EXPECT_EQ(fOutput.output.size(), 1u);
}

TEST_F(JobTaskManagerTest, WorkerStepsOnlyWhileActiveAndStopsOnShutdown) {
    submitJob("Order 8", {});
    TPrintJobTaskManager manager(folders(), fDrawer, fOutput, fLog);
    int passes = 0;
    // Paused for the first ten passes, then running until shutdown.
    runJobWorker(
        manager, [&] { return passes == 30; },
        [&] {
            // This callback runs once per pass and so serves as the test's clock. At pass 10 it
            // checks that nothing has happened and activates the loop, which leaves 20 passes for
            // the job before the stop condition holds at 30.
            ++passes;
            if (passes == 10) {
                EXPECT_EQ(manager.TaskState(), tTaskState::nextJob);
                EXPECT_TRUE(fLog.outcomes.empty());
                manager.SetActive(true);
            }
        });
    EXPECT_EQ(passes, 30);
    EXPECT_EQ(fOutput.output.size(), 1u);
}

TEST_F(JobTaskManagerTest, SubJobResultDecidesBetweenPrintedCancelledAndBad) {
    struct Case {
        const char* what;
        short subJobResult;
        bool pauseDuringSubJob;
        tJobOutcomeKind outcome;
        size_t outputs;
    };
    const Case cases[] = {
        {"drawn", kJobStepOK, false, tJobOutcomeKind::printed, 1},
        {"an object of the sub-job fails", kObjectFailed, false, tJobOutcomeKind::bad, 0},
        {"paused while the sub-job draws", kJobStepOK, true, tJobOutcomeKind::cancelled, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fRoot);
        SetUp();
        FakeDrawer drawer;
        drawer.subJobResult = c.subJobResult;
        FakeOutput output;
        RecordingLog log;
        submitSubJobJob("Sub job");
        TPrintJobTaskManager manager(folders(), drawer, output, log);
        // Pauses the loop from inside the drawing. The indicator then answers that the work should
        // stop, DrawSubJob() returns kSubJobPaused, and the job ends as cancelled without being
        // output.
        if (c.pauseDuringSubJob)
            drawer.duringSubJob = [&] { manager.SetActive(false); };
        manager.SetActive(true);
        for (int step = 0; step < 3; ++step) // scan, read, prepare (draws the sub-job)
            manager.DoNextTask();
        // Cleared before runUntilIdle() activates the loop again, so that a sub-job drawn from
        // here on is not paused by the same hook.
        drawer.duringSubJob = nullptr;
        runUntilIdle(manager);

        EXPECT_EQ(output.output.size(), c.outputs);
        ASSERT_EQ(log.outcomes.size(), 1u);
        EXPECT_EQ(log.outcomes[0].kind, c.outcome);
        EXPECT_FALSE(getTMyProgressIndicator()->IsRunning());
    }
}

// The loop stopped as a crash stops it (the process ends at once, nothing cleaned up) at each
// durable step of each job, then a new loop over what is left: every copy out exactly once, the
// images of jobs not kept gone, and no record, temporary or empty file left anywhere.
TEST_F(JobTaskManagerTest, ACrashAtAnyStepOutputsEveryCopyOnceAndLeavesNothingBehind) {
    const std::pair<tJobStep, const char*> steps[] = {
        {tJobStep::taken, "taken"},
        {tJobStep::pageWritten, "page written"},
        {tJobStep::nameClaimed, "name claimed"},
        {tJobStep::renamed, "renamed"},
        {tJobStep::copyRecorded, "copy recorded"},
        {tJobStep::outputRecorded, "output recorded"},
        {tJobStep::logged, "logged"},
        {tJobStep::imagesDeleted, "images deleted"},
        {tJobStep::filed, "filed"},
    };
    // Two exit codes of the child's own, both different from 0, tell the planned crash from a run
    // that ended before the step came up often enough.
    constexpr int kCrashed = 3;
    constexpr int kRanToTheEnd = 4;
    const std::vector<std::string> everyCopyOnce{"Order A #1", "Order A #2", "Order B #1"};
    for (const bool keepJobFiles : {true, false}) {
        for (const auto& [step, stepName] : steps) {
            // Has no upper limit: the number grows until a child gets to the end without reaching
            // the step that many times, and the break below leaves the loop. A step passed once
            // for each of the three copies, for instance, would crash the child at 1, 2 and 3 and
            // let it finish at 4.
            for (int occurrence = 1;; ++occurrence) {
                SCOPED_TRACE(testing::Message()
                             << stepName << " #" << occurrence << (keepJobFiles ? ", jobs kept" : ", jobs not kept"));
                freshTree();
                for (const char* image : {"a1.jpg", "a2.jpg", "b1.jpg"})
                    touch(images() / image);
                writeBytes(jobs() / "Order A", jobBytes({"a1.jpg", "a2.jpg"}, 2, "Order A"));
                writeBytes(jobs() / "Order B", jobBytes({"b1.jpg"}, 1, "Order B"));

                // The child has its own copy of memory but works on the same folders, so its
                // progress reaches the parent through the disk alone, as with a program that was
                // started anew.
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    FakeOutput output;
                    output.folder = prints();
                    RecordingLog log;
                    TPrintJobTaskManager manager(folders(keepJobFiles), fDrawer, output, log);
                    int reached = 0;
                    // The hook ends the child with _exit(), which runs no destructors or exit
                    // handlers and flushes no streams, so nothing is tidied up. Because of the &&,
                    // reached goes up at the chosen step alone: for occurrence 2 the first pass
                    // goes by and the second ends the process.
                    manager.SetStepHook([&, step = step](tJobStep at) {
                        if (at == step && ++reached == occurrence)
                            _exit(kCrashed);
                    });
                    runUntilIdle(manager);
                    // The child must not return from here, or it would go on with the rest of this
                    // test and the tests after it as a second test program.
                    _exit(kRanToTheEnd);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                // A child killed by a signal has not exited in this sense, so a genuine fault
                // fails here and is not taken for the planned crash.
                ASSERT_TRUE(WIFEXITED(status));
                if (WEXITSTATUS(status) == kRanToTheEnd) {
                    // Every occurrence of the step has been tried; a step a run never reaches
                    // is one that does not apply (images kept).
                    EXPECT_TRUE(occurrence > 1 || (step == tJobStep::imagesDeleted && keepJobFiles));
                    break;
                }
                ASSERT_EQ(WEXITSTATUS(status), kCrashed);

                FakeOutput output;
                output.folder = prints();
                RecordingLog log;
                // Gets a fresh output and log and no step hook, so it knows about the first run
                // just what the folders and records say.
                TPrintJobTaskManager restarted(folders(keepJobFiles), fDrawer, output, log);
                runUntilIdle(restarted);

                EXPECT_EQ(printed(), everyCopyOnce);
                for (const fs::directory_entry& item : fs::directory_iterator(prints())) {
                    EXPECT_FALSE(item.path().filename().string().starts_with('.')) << item.path();
                    // A name that was claimed but never received its contents would show up as an
                    // empty file.
                    EXPECT_GT(item.file_size(), 0u) << item.path();
                }
                EXPECT_TRUE(fs::is_empty(allFiles())) << "no job, record or temporary left";
                EXPECT_TRUE(fs::is_empty(unknownJobs()));
                // The number of outcomes is not checked, since jobs that the child brought to an
                // end before the crash need not appear in this log. What counts is that an
                // interrupted job is not called bad.
                for (const tJobOutcome& outcome : log.outcomes)
                    EXPECT_NE(outcome.kind, tJobOutcomeKind::bad) << outcome.reason;
                EXPECT_EQ(fs::exists(finishedJobs() / "Order A") && fs::exists(finishedJobs() / "Order B"),
                          keepJobFiles);
                EXPECT_EQ(fs::is_empty(images()), !keepJobFiles) << "images go with jobs not kept, only";
            }
        }
    }
}

// A system printer that did not take the job: nothing went out, so the job stays queued for
// another try (not bad, not held as under way), and a later run prints it.
TEST_F(JobTaskManagerTest, JobThePrinterRefusedStaysQueuedAndALaterRunPrintsIt) {
    submitJob("Order 9", {"d.jpg"});
    // This output cannot look up what it delivered, which would get an interrupted job held. The
    // refusal itself says that nothing went out, so the job may be tried again.
    fOutput.knowsWhatWentOut = false;
    fOutput.result = kOutputDeviceRefused;
    {
        // The block ends this manager before the next one is made, so the later run has to find
        // the job through the files on disk.
        TPrintJobTaskManager manager(folders(), fDrawer, fOutput, fLog);
        runUntilIdle(manager);
        // How many tries fit into the step limit is not fixed, so at least one is asked for.
        EXPECT_GE(fOutput.output.size(), 1u) << "tried, and again after each rest";
        EXPECT_TRUE(fLog.outcomes.empty()) << "neither printed nor bad";
        EXPECT_FALSE(manager.Scanner().JobList().Empty()) << "queued again";
    }
    EXPECT_FALSE(fs::exists(unknownJobs() / "Order 9"));
    EXPECT_TRUE(fs::exists(images() / "d.jpg"));

    fOutput.result = kJobStepOK;
    TPrintJobTaskManager later(folders(), fDrawer, fOutput, fLog);
    runUntilIdle(later);
    ASSERT_EQ(fLog.outcomes.size(), 1u);
    EXPECT_EQ(fLog.outcomes[0].kind, tJobOutcomeKind::printed) << fLog.outcomes[0].reason;
    EXPECT_TRUE(fs::exists(finishedJobs() / "Order 9"));
}

} // namespace
