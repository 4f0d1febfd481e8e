// A station killed while it writes a job: the job, its note and the copies it made stay behind;
// the next start sets the job aside, removes the copies and tells the operator.

#include "printing/jobs/InterruptedJobs.h"

#include "JobWriterFixture.h"
#include "support/RecordingAlerts.h"

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Killed (as by kill -9) when the job asks for the copy of the image at `killAt`, or just after
// that copy has taken its name, before the job writer hears of it.
class CKilledAtCopy : public CSittingImages {
public:
    OSErr CopyImage(long position, SInt16 volume, SInt32 folder, FSSpec* copy, const tCopyNaming& naming) override {
        if (position == fKillAt && !fAfterNaming)
            ::raise(SIGKILL);
        const OSErr error = CSittingImages::CopyImage(position, volume, folder, copy, naming);
        if (position == fKillAt)
            ::raise(SIGKILL);
        return error;
    }
    long fKillAt = 0;
    bool fAfterNaming = false;
};

class InterruptedJobsTest : public JobWriterTest {
protected:
    // A job of two images written in a child process that is killed at the second image's copy
    // (before it is made, or once it has its name); true when the kill came inside the job.
    bool writeJobKilledAtSecondCopy(bool afterNaming) {
        const pid_t writer = ::fork();
        if (writer == 0) {
            CKilledAtCopy images;
            images.fFiles = fImages.fFiles;
            images.fKillAt = 2;
            images.fAfterNaming = afterNaming;
            tLayoutObjectList objects;
            objects.push_back(slot());
            objects.push_back(slot());
            tJobPage job = page(objects, {1, 2});
            (void)FillInImageFSSpec4BGPrinting(job, images);
            ::_exit(0);
        }
        int status = 0;
        return ::waitpid(writer, &status, 0) == writer && WIFSIGNALED(status);
    }
};

TEST_F(InterruptedJobsTest, AJobCutOffByAKillIsSetAsideItsCopiesGoAndTheOperatorIsToldWhichPrint) {
    ASSERT_TRUE(writeJobKilledAtSecondCopy(false)) << "the writer must die inside the job";
    // What the kill left: the job under its temporary name, its note, the first image's copy.
    ASSERT_EQ(namesIn(jobsFolder()), (std::vector<std::string>{"TempFile", "TempFile.copies"}));
    ASSERT_EQ(namesIn(imagesFolder()), (std::vector<std::string>{"IMG_0001.jpg"}));

    CRecordingAlerts alerts;
    clearInterruptedJobsAtStart();

    EXPECT_EQ(namesIn(jobsFolder()), std::vector<std::string>{}) << "nothing left for the spooler";
    EXPECT_EQ(namesIn(imagesFolder()), std::vector<std::string>{});
    EXPECT_EQ(namesIn(unknownFolder()), std::vector<std::string>{"TempFile"}) << "set aside, never printed";
    ASSERT_EQ(alerts.fMessages.size(), 1u);
    EXPECT_NE(alerts.fMessages[0].find("cut off"), std::string::npos) << alerts.fMessages[0];
    EXPECT_NE(alerts.fMessages[0].find("5x7"), std::string::npos) << alerts.fMessages[0];
    EXPECT_NE(alerts.fMessages[0].find("IMG_0001.jpg"), std::string::npos) << alerts.fMessages[0];

    // The station writes on as before: the next job takes the temporary name again.
    tLayoutObjectList objects;
    objects.push_back(slot());
    tJobPage next = page(objects, {3});
    ASSERT_TRUE(FillInImageFSSpec4BGPrinting(next, fImages).ok());
    EXPECT_EQ(namesIn(jobsFolder()).size(), 1u);
    EXPECT_FALSE(namesIn(jobsFolder())[0].starts_with("TempFile"));
}

TEST_F(InterruptedJobsTest, ACopyThatTookItsNameJustBeforeTheKillIsClearedToo) {
    ASSERT_TRUE(writeJobKilledAtSecondCopy(true)) << "the writer must die inside the job";
    ASSERT_EQ(namesIn(imagesFolder()), (std::vector<std::string>{"IMG_0001.jpg", "IMG_0002.jpg"}));

    CRecordingAlerts alerts;
    clearInterruptedJobsAtStart();

    EXPECT_EQ(namesIn(imagesFolder()), std::vector<std::string>{}) << "no copy outlives its cut-off job";
    EXPECT_EQ(namesIn(unknownFolder()), std::vector<std::string>{"TempFile"});
    ASSERT_EQ(alerts.fMessages.size(), 1u);
    EXPECT_NE(alerts.fMessages[0].find("IMG_0002.jpg"), std::string::npos) << alerts.fMessages[0];
}

TEST_F(InterruptedJobsTest, OnlyJobsNoWriterHoldsAreClearedAndOnlyCopiesInTheImagesFolderGo) {
    const auto plant = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
    plant(jobsFolder() / "TempFile", "half a job");
    plant(jobsFolder() / "TempFile.copies", "Wallet\n" + (imagesFolder() / "IMG_0007.jpg").string() + "\n" +
                                                (disk() / "Sitting" / "IMG_0001.jpg").string() + "\n");
    plant(imagesFolder() / "IMG_0007.jpg", "copy");
    // A job being written right now: its writer holds it.
    plant(jobsFolder() / "TempFile1", "being written");
    const int held = ::open((jobsFolder() / "TempFile1").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // A note whose job was named just before the kill; a finished job; a name that only looks alike.
    plant(jobsFolder() / "TempFile2.copies", "Wallet\n");
    plant(jobsFolder() / "Job_IMG_0003.jpg_5x7", "finished");
    plant(jobsFolder() / "TempFileNotes", "not a job name");
    // Side files: one whose job was named just before the kill, the held job's, a finished job's.
    plant(jobsFolder() / "._TempFile2", "preview");
    plant(jobsFolder() / "._TempFile1", "preview");
    plant(jobsFolder() / "._Job_IMG_0003.jpg_5x7", "preview");

    const std::vector<tInterruptedJob> cleared = clearInterruptedJobs(jobsFolder(), imagesFolder(), unknownFolder());
    ::close(held);

    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].print, "Wallet");
    EXPECT_EQ(cleared[0].copies, std::vector<std::string>{"IMG_0007.jpg"});
    EXPECT_EQ(cleared[0].setAsideAs, unknownFolder() / "TempFile");
    EXPECT_EQ(namesIn(jobsFolder()), (std::vector<std::string>{"Job_IMG_0003.jpg_5x7", "TempFile1", "TempFileNotes"}));
    EXPECT_FALSE(fs::exists(jobsFolder() / "._TempFile2")) << "a side file without its job";
    EXPECT_TRUE(fs::exists(jobsFolder() / "._TempFile1")) << "the side file of a job being written";
    EXPECT_TRUE(fs::exists(jobsFolder() / "._Job_IMG_0003.jpg_5x7"));
    EXPECT_TRUE(fs::exists(disk() / "Sitting" / "IMG_0001.jpg")) << "an original outside the images folder stays";
    EXPECT_EQ(namesIn(imagesFolder()), std::vector<std::string>{});

    // Without an unknown-jobs folder the job is removed, never left to be printed.
    plant(jobsFolder() / "TempFile3", "half a job");
    const std::vector<tInterruptedJob> removed = clearInterruptedJobs(jobsFolder(), imagesFolder(), {});
    ASSERT_EQ(removed.size(), 2u) << "TempFile1 is no longer held";
    EXPECT_TRUE(removed[1].setAsideAs.empty());
    EXPECT_NE(interruptedJobMessage(removed[1]).find("was not printed"), std::string::npos);
    EXPECT_EQ(namesIn(jobsFolder()), (std::vector<std::string>{"Job_IMG_0003.jpg_5x7", "TempFileNotes"}));
}

} // namespace
