/*
 * Checks the small record kept beside a job, which tells after a crash how much of the job is
 * already out. Tests write a record for a real job file, alter the files around it as a crash or
 * an operator might, and then ask how to restart. The answer depends on three things: the state in
 * the record, whether the record belongs to this very file, and where the output file claimed for
 * the next copy now lies. Damaged bytes must read as no record at all.
 */
#include "spooler/jobs/JobStateRecord.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Puts bytes on disk past the encoder, replacing what was there, so that damaged records can be
// made.
void writeRaw(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The identity is taken from the file as it is at this call, so the job must exist by then; for an
// absent file the record gets an empty identity, which would not mark it as the job's own.
tJobStateRecord recordOf(const fs::path& job, tJobState state, UInt16 copiesDone) {
    tJobStateRecord record;
    record.state = state;
    record.copiesDone = copiesDone;
    record.job = jobIdentityOf(job).value_or(tJobIdentity{});
    return record;
}

class JobStateRecordTest : public testing::Test {
protected:
    void SetUp() override { std::ofstream(fJob) << "job"; }

    TempDir fDir;
    fs::path fJob = fDir / "Order 5";
};

TEST_F(JobStateRecordTest, SurvivesARestartAndAnInterruptedRewrite) {
    EXPECT_FALSE(readOwnJobState(fJob));
    EXPECT_EQ(jobResumeOf(fJob).restart, tJobRestart::printFromStart);

    tJobStateRecord written = recordOf(fJob, tJobState::outputStarted, 2);
    // A claim names the copy being made, one more than those done: 2 copies are out, so copy 3 is
    // claimed.
    written.claim = tOutputClaim{3, fDir / "Print_0003.jpg", {7, 9}};
    ASSERT_EQ(writeJobState(fJob, written), noErr);
    // A crash while the next state was being written leaves a partial temporary file only.
    for (const fs::directory_entry& item : fs::directory_iterator(fDir.path()))
        EXPECT_TRUE(item.path() == fJob || item.path() == jobStatePath(fJob)) << item.path();
    // The unfinished temporary lies beside the good record and must not be read in its place.
    writeRaw(fDir / (jobStatePath(fJob).filename().string() + ".tmp"), "VJS");

    const std::optional<tJobStateRecord> record = readOwnJobState(fJob);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, tJobState::outputStarted);
    EXPECT_EQ(record->copiesDone, 2);
    EXPECT_EQ(record->claim, written.claim);
    EXPECT_EQ(record->job, written.job);
    EXPECT_TRUE(jobStatePath(fJob).filename().string().starts_with(".")); // never taken for a job

    ASSERT_EQ(writeJobState(fJob, recordOf(fJob, tJobState::finished, 4)), noErr);
    EXPECT_EQ(jobResumeOf(fJob).restart, tJobRestart::alreadyPrinted);
    EXPECT_EQ(removeJobState(fJob), noErr);
    // Removing a record that is already gone counts as success, so clean-up can be repeated.
    EXPECT_EQ(removeJobState(fJob), noErr);
    EXPECT_FALSE(readJobState(fJob));
}

TEST_F(JobStateRecordTest, RestartFollowsTheStateAndWhatIsReallyOut) {
    struct Case {
        const char* name;
        tJobState state;
        UInt16 copiesDone;
        bool claimed; // copy `copiesDone + 1` claimed as "Print_0002.jpg"
        bool unknowable;
        const char* fileNowAt; // where the claimed file lies at the restart; empty: nowhere
        tJobRestart restart;
        UInt16 resumeAfter;
    };
    // A claimed copy counts as out once its file has left the temporary name. With 1 copy done and
    // copy 2 claimed, "Print_0002.jpg" or even "Smith.jpg" gives 2, while the temporary name or no
    // file leaves 1. A copy whose outcome cannot be known holds the job instead of risking a
    // second print.
    const Case cases[] = {
        {"read, nothing out", tJobState::taken, 0, false, false, "", tJobRestart::printFromStart, 0},
        {"nothing claimed yet", tJobState::outputStarted, 0, false, false, "", tJobRestart::printFromStart, 0},
        {"copy 1 out", tJobState::outputStarted, 1, false, false, "", tJobRestart::resume, 1},
        {"copy 2 claimed, still the temporary", tJobState::outputStarted, 1, true, false, ".vorn-write-1-1",
         tJobRestart::resume, 1},
        {"copy 2 claimed and renamed", tJobState::outputStarted, 1, true, false, "Print_0002.jpg", tJobRestart::resume,
         2},
        {"copy 2 renamed again since", tJobState::outputStarted, 1, true, false, "Smith.jpg", tJobRestart::resume, 2},
        {"copy 2 claimed, temporary removed", tJobState::outputStarted, 1, true, false, "", tJobRestart::resume, 1},
        {"a system printer's copy under way", tJobState::outputStarted, 0, false, true, "", tJobRestart::held, 0},
        {"every copy out", tJobState::outputDone, 2, false, false, "", tJobRestart::alreadyPrinted, 2},
        {"logged", tJobState::finished, 2, false, false, "", tJobRestart::alreadyPrinted, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path prints = fDir / "Prints";
        // Files of the case before would otherwise still lie here and could be taken for the
        // claimed copy.
        fs::remove_all(prints);
        fs::create_directories(prints);
        const fs::path temporary = prints / ".vorn-write-1-1";
        std::ofstream(temporary) << "page";
        tJobStateRecord record = recordOf(fJob, c.state, c.copiesDone);
        record.outputUnknowable = c.unknowable;
        if (c.claimed) {
            record.claim = tOutputClaim{UInt16(c.copiesDone + 1), prints / "Print_0002.jpg", {}};
            // The identity has to be read before the file is renamed or removed below. It stays
            // with the file through a rename, which is how "Smith.jpg" is recognised.
            ASSERT_TRUE(fileIdentityOf(temporary, &record.claim->identity));
        }
        const std::string at = c.fileNowAt;
        if (at.empty())
            fs::remove(temporary);
        else
            fs::rename(temporary, prints / at);
        ASSERT_EQ(writeJobState(fJob, record), noErr);

        const tJobResume resume = jobResumeOf(fJob);
        EXPECT_EQ(resume.restart, c.restart);
        ASSERT_TRUE(resume.record);
        // The claim has been turned into a plain count by now: 1 done plus a claimed copy found
        // under a final name reads as 2, and the claim itself is gone.
        EXPECT_EQ(resume.record->copiesDone, c.resumeAfter);
        EXPECT_FALSE(resume.record->claim) << "the claim is settled";
    }
}

TEST_F(JobStateRecordTest, ARecordLeftForAnotherJobOfTheSameNameIsDropped) {
    ASSERT_EQ(writeJobState(fJob, recordOf(fJob, tJobState::finished, 1)), noErr);
    // The job was filed, the crash came before its record went; a reprint of the same name comes.
    fs::rename(fJob, fDir / "Filed");
    // The first file still exists as "Filed", so this one is a different file under the old name,
    // and the record's identity no longer fits it.
    std::ofstream(fJob) << "the reprint, another job";

    EXPECT_TRUE(readJobState(fJob)) << "the name alone still finds it";
    EXPECT_FALSE(readOwnJobState(fJob));
    EXPECT_EQ(jobResumeOf(fJob).restart, tJobRestart::printFromStart);
    // It was jobResumeOf that removed the record; the two reads before it left it in place.
    EXPECT_FALSE(fs::exists(jobStatePath(fJob))) << "dropped";
}

TEST_F(JobStateRecordTest, RecordsWhoseJobIsGoneAreRemoved) {
    ASSERT_EQ(writeJobState(fJob, recordOf(fJob, tJobState::finished, 1)), noErr);
    const fs::path other = fDir / "Gone";
    std::ofstream(other) << "job";
    ASSERT_EQ(writeJobState(other, recordOf(other, tJobState::finished, 1)), noErr);
    // Both records say finished, so what decides their removal is the missing job file, not the
    // state.
    fs::remove(other);

    removeOrphanedJobStates(fDir.path());
    EXPECT_TRUE(fs::exists(jobStatePath(fJob)));
    EXPECT_FALSE(fs::exists(jobStatePath(other)));
}

TEST_F(JobStateRecordTest, ADamagedRecordIsNotTrusted) {
    tJobStateRecord claimed = recordOf(fJob, tJobState::outputStarted, 0);
    claimed.claim = tOutputClaim{1, fDir / "Print_0001.jpg", {1, 2}};
    ASSERT_EQ(writeJobState(fJob, claimed), noErr);
    const std::string good = readRaw(jobStatePath(fJob));

    // Each entry spoils one thing. 40 bytes end inside the fixed part; "path cut short" drops the
    // last two bytes of the path but keeps the four checksum bytes; the older form has 1 instead
    // of 2 in bytes 4 and 5. That string is given its length because it begins with a zero byte.
    struct tCase {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, 40)},
        {"path cut short", good.substr(0, good.size() - 6) + good.substr(good.size() - 4)},
        {"longer", good + "x"},
        {"flipped state",
         [&] {
             auto b = good;
             // Byte 7 is the low byte of the state, so this turns 2 into 3 while the checksum
             // stays as it was.
             b[7] ^= 1;
             return b;
         }()},
        {"other magic", "XJST" + good.substr(4)},
        {"the older form", good.substr(0, 4) + std::string("\0\1", 2) + good.substr(6)},
        {"empty", ""},
    };
    for (const tCase& c : cases) {
        writeRaw(jobStatePath(fJob), c.bytes);
        EXPECT_FALSE(readJobState(fJob)) << c.name;
    }
}

TEST(JobStateRecordBytes, TheFixedPartIsBigEndianThenThePathAndTheChecksum) {
    tJobStateRecord record;
    record.state = tJobState::outputStarted;
    record.copiesDone = 0x0102;
    record.job = {0x0A, 0x0B, 0x0C, 0x0D};
    record.claim = tOutputClaim{0x0103, "/p/x", {0x11, 0x12}};
    std::vector<unsigned char> bytes = encodeJobState(record);
    // After the four letters come the version 2, the state 2 and the copies 0x0102, each as two
    // bytes with the high one first. The first identity value ends with 0x0A at byte 19.
    const unsigned char head[] = {'V', 'J', 'S', 'T', 0, 2, 0, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A};
    // 68 fixed bytes, 4 for the path "/p/x" and 4 for the checksum: 76.
    ASSERT_EQ(bytes.size(), 68u + 4 + 4);
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 68, bytes.begin() + 72), "/p/x");
    const std::optional<tJobStateRecord> decoded = decodeJobState(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->claim, record.claim);
    EXPECT_EQ(decoded->job, record.job);
    bytes[6] = 0;
    bytes[7] = 9; // no such state
    EXPECT_FALSE(decodeJobState(bytes));
}

} // namespace
