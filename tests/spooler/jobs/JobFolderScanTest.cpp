/*
 * Checks how finished jobs get from the jobs folder into "All Files" and into the sorted print
 * list. A scanner is pointed at a temporary jobs folder, files are dropped there, and its list and
 * the folders are compared after a scan. Several tests put the folder's modification time back,
 * because new jobs must be found even when that time shows no change. The last one starts a second
 * scanner over the same folder, as after a restart, and relies on the state records beside the
 * jobs.
 */
#include "spooler/jobs/JobFolderScan.h"

#include "SpoolTreeFixture.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Keeps the order of the list, so a comparison checks the sorting as well as the content.
std::vector<std::string> names(const TSortedFileList& list) {
    std::vector<std::string> result;
    for (const tJobFileEntry& entry : list.Entries())
        result.push_back(entry.file.filename().string());
    return result;
}

class JobFolderScan : public SpoolTree {};

TEST_F(JobFolderScan, TakesFinishedJobsIntoAllFilesAndLeavesEverythingElse) {
    // "Order B" is created before "Order A" on purpose: the list below has them the other way
    // round, so plain order of arrival would fail.
    for (const char* name : {"Order B", "Order A", "TempFile", "TempFile3", "Tempfile_0012", ".hidden", "._Order A"})
        touch(jobs() / name);
    fs::create_directory(jobs() / "A folder");
    fs::create_symlink(outside(), jobs() / "link to outside");

    TJobFolderScanner scanner(jobs());
    ASSERT_TRUE(scanner.FindNewJobFiles());

    // Created within the same second, the jobs print in order of their names.
    EXPECT_EQ(names(scanner.JobList()), (std::vector<std::string>{"Order A", "Order B"}));
    for (const char* moved : {"Order A", "Order B"}) {
        EXPECT_TRUE(fs::exists(scanner.AllFilesFolder() / moved)) << moved;
        EXPECT_FALSE(fs::exists(jobs() / moved)) << moved;
    }
    for (const char* left : {"TempFile", "TempFile3", "Tempfile_0012", ".hidden", "A folder", "link to outside"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(jobs() / left))) << left;
}

TEST_F(JobFolderScan, ATempFileKeepsTheFolderBeingReadUntilItHasItsFinalName) {
    touch(jobs() / "TempFile");
    TJobFolderScanner scanner(jobs());
    EXPECT_FALSE(scanner.FindNewJobFiles());

    // The writer renames its file without the folder's time changing visibly.
    const auto stamp = fs::last_write_time(jobs());
    fs::rename(jobs() / "TempFile", jobs() / "Order 7");
    // Putting the time back hides the rename from a check of the folder's time alone. The scanner
    // finds the job because the TempFile seen earlier makes it go on reading the folder.
    fs::last_write_time(jobs(), stamp);

    EXPECT_TRUE(scanner.FindNewJobFiles());
    EXPECT_EQ(names(scanner.JobList()), std::vector<std::string>{"Order 7"});
}

TEST_F(JobFolderScan, AJobArrivingWithinTheSameTimestampIsFoundByThePeriodicRead) {
    TJobFolderScanner scanner(jobs());
    EXPECT_FALSE(scanner.FindNewJobFiles());

    const auto stamp = fs::last_write_time(jobs());
    touch(jobs() / "Order 9");
    // No TempFile was seen here, so with the time put back the regular full read is all that can
    // find the job.
    fs::last_write_time(jobs(), stamp);

    int scans = 0;
    // The scan runs before the counter is tested, so there are at most kScansBetweenFullReads + 1
    // calls, and a job found by the last of them is still listed.
    while (!scanner.FindNewJobFiles() && scans < kScansBetweenFullReads)
        ++scans;
    EXPECT_EQ(names(scanner.JobList()), std::vector<std::string>{"Order 9"});
}

TEST_F(JobFolderScan, ASecondJobOfTheSameNameIsKeptUnderAClashFreeName) {
    TJobFolderScanner scanner(jobs());
    const std::string name = "A rather long job name, thirty-four";
    touch(jobs() / name, "first");
    ASSERT_TRUE(scanner.FindNewJobFiles());
    touch(jobs() / name, "second");
    // The second file may arrive within the timestamp of the last read; without this call the next
    // scan could pass it over.
    scanner.ForceRescan();
    ASSERT_TRUE(scanner.FindNewJobFiles());

    ASSERT_EQ(scanner.JobList().Size(), 2u);
    EXPECT_EQ(readFileText(scanner.AllFilesFolder() / name), "first");
    int clashNames = 0;
    // The trailing space tells the two names apart. With 22 characters kept, the clash name begins
    // "A rather long job name " and a number follows, while the original has a comma at that
    // place.
    for (const std::string& listed : names(scanner.JobList()))
        clashNames += listed.starts_with(name.substr(0, kClashNameKeep) + " ");
    EXPECT_EQ(clashNames, 1);
}

// Characters are counted, not bytes: ƒ takes two bytes in UTF-8, so a cut after 22 bytes would
// keep 11 of them. A name of exactly 22 characters stays whole, and the number is added after a
// space.
TEST(ClashFreeJobName, KeepsTwentyTwoWholeCharacters) {
    struct tCase {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Short", "Short 42"},
        {"Exactly twenty-two ch.", "Exactly twenty-two ch. 42"},
        {"A name longer than twenty-two characters", "A name longer than twe 42"},
        {"ƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒ", "ƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒƒ 42"},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(clashFreeJobName(c.name, 42), c.expected) << c.name;
}

TEST(SortedFileList, OrdersByCreationDateThenNameAndListsAFileOnce) {
    TSortedFileList list;
    list.Insert({"/s/b", 20});
    list.Insert({"/s/c", 10});
    list.Insert({"/s/a", 20});
    // The same file with the same date again: it must not be listed twice, so three entries
    // remain, and two after the first is taken.
    list.Insert({"/s/c", 10});
    EXPECT_EQ(names(list), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(list.TakeFirst()->file, fs::path("/s/c"));
    EXPECT_EQ(list.Size(), 2u);
}

TEST_F(JobFolderScan, ARestartListsLeftJobsAndNeverPrintsAFinishedOneAgain) {
    TJobFolderScanner first(jobs());
    for (const char* name : {"Waiting", "Interrupted", "Printed", "Filed"})
        touch(jobs() / name);
    ASSERT_TRUE(first.FindNewJobFiles());
    const fs::path allFiles = first.AllFilesFolder();
    // The identity is read from the job file itself, so the job must already have been moved into
    // "All Files" when this is called; otherwise there would be nothing to dereference.
    const auto record = [&](const char* name, tJobState state, UInt16 copiesDone) {
        tJobStateRecord r;
        r.state = state;
        r.copiesDone = copiesDone;
        r.job = *jobIdentityOf(allFiles / name);
        return writeJobState(allFiles / name, r);
    };
    ASSERT_EQ(record("Interrupted", tJobState::outputStarted, 1), noErr);
    ASSERT_EQ(record("Printed", tJobState::outputDone, 3), noErr);
    ASSERT_EQ(record("Filed", tJobState::finished, 3), noErr);

    // The new scanner knows nothing of the first one's list and has to rebuild it from "All Files"
    // and the records. "Waiting" has no record and "Interrupted" has copies left, so both are
    // listed; the other two are reported as printed.
    TJobFolderScanner restarted(jobs());
    ASSERT_TRUE(restarted.findAllJobFiles());
    EXPECT_EQ(names(restarted.JobList()), (std::vector<std::string>{"Interrupted", "Waiting"}));
    std::vector<fs::path> printed;
    for (const tPrintedJob& job : restarted.AlreadyPrintedJobs())
        printed.push_back(job.job);
    // Sorted because the order in which printed jobs are reported is not part of the check.
    std::sort(printed.begin(), printed.end());
    EXPECT_EQ(printed, (std::vector<fs::path>{allFiles / "Filed", allFiles / "Printed"}));

    auto next = restarted.GetNextNewJobFile();
    ASSERT_TRUE(next);
    EXPECT_EQ(restarted.JobList().CurrentFile(), "Interrupted");
    // Listing the job again must leave its record alone: the one copy already out is what lets
    // printing go on with copy 2.
    EXPECT_EQ(readJobState(next->file)->copiesDone, 1);
}

} // namespace
