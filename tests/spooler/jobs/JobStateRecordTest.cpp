#include "spooler/jobs/JobStateRecord.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

void writeRaw(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readRaw(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(JobStateRecord, SurvivesARestartAndAnInterruptedRewrite) {
    TempDir dir;
    const fs::path job = dir / "Order 5";
    std::ofstream(job) << "job";
    EXPECT_FALSE(readJobState(job));
    EXPECT_EQ(jobRestartOf(readJobState(job)), tJobRestart::printFromStart);

    ASSERT_EQ(writeJobState(job, {tJobState::outputStarted, 2, 4}), noErr);
    // A crash while the next state was being written leaves a partial temporary file only.
    for (const fs::directory_entry& item : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(item.path() == job || item.path() == jobStatePath(job)) << item.path();
    writeRaw(dir / (jobStatePath(job).filename().string() + ".tmp"), "VJS");

    auto record = readJobState(job);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->state, tJobState::outputStarted);
    EXPECT_EQ(record->copiesDone, 2);
    EXPECT_EQ(record->copiesTotal, 4);
    EXPECT_EQ(jobRestartOf(record), tJobRestart::interrupted);
    EXPECT_TRUE(jobStatePath(job).filename().string().starts_with(".")); // never taken for a job

    ASSERT_EQ(writeJobState(job, {tJobState::finished, 4, 4}), noErr);
    EXPECT_EQ(jobRestartOf(readJobState(job)), tJobRestart::alreadyPrinted);
    EXPECT_EQ(removeJobState(job), noErr);
    EXPECT_EQ(removeJobState(job), noErr);
    EXPECT_FALSE(readJobState(job));
}

TEST(JobStateRecord, RestartFollowsTheState) {
    const std::pair<tJobState, tJobRestart> cases[] = {
        {tJobState::taken, tJobRestart::printFromStart},
        {tJobState::outputStarted, tJobRestart::interrupted},
        {tJobState::outputDone, tJobRestart::alreadyPrinted},
        {tJobState::finished, tJobRestart::alreadyPrinted},
    };
    for (const auto& [state, restart] : cases)
        EXPECT_EQ(jobRestartOf(tJobStateRecord{state, 0, 1}), restart) << int(state);
}

TEST(JobStateRecord, ADamagedRecordIsNotTrusted) {
    TempDir dir;
    const fs::path job = dir / "Order 6";
    ASSERT_EQ(writeJobState(job, {tJobState::finished, 1, 1}), noErr);
    const std::string good = readRaw(jobStatePath(job));
    ASSERT_EQ(good.size(), kJobStateRecordBytes);

    struct tCase {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"truncated", good.substr(0, 10)},
        {"longer", good + "x"},
        {"flipped state",
         [&] {
             auto b = good;
             b[7] ^= 1;
             return b;
         }()},
        {"other magic", "XJST" + good.substr(4)},
        {"empty", ""},
    };
    for (const tCase& c : cases) {
        writeRaw(jobStatePath(job), c.bytes);
        EXPECT_FALSE(readJobState(job)) << c.name;
    }
}

TEST(JobStateRecord, TheByteFormIsBigEndianWithItsChecksum) {
    unsigned char bytes[kJobStateRecordBytes];
    encodeJobState({tJobState::outputDone, 0x0102, 0x0304}, bytes);
    const unsigned char head[] = {'V', 'J', 'S', 'T', 0, 1, 0, 3, 1, 2, 3, 4};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), bytes));
    auto decoded = decodeJobState(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->copiesDone, 0x0102);
    bytes[6] = 0;
    bytes[7] = 9; // no such state
    EXPECT_FALSE(decodeJobState(bytes));
}

} // namespace
