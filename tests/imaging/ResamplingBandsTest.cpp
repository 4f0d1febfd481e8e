// Bands of output rows on the job pool give the bytes of the single run, whatever the filter,
// the sizes and the number of bands.

#include "imaging/ResampleBands.h"
#include "imaging/ResamplingSizes.h"
#include "platform/threads/MPJobs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pool is started once for a whole suite and stopped after its last test, so the tests of a
// suite share the same workers.
class PoolTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(MPJobs_Init(), noErr); }
    static void TearDownTestSuite() { MPJobs_Stop(); }
};

// PoolTest already derives from testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class ResampleBands : public PoolTest, public testing::WithParamInterface<tCaseAndType> {};

TEST_P(ResampleBands, GiveTheSingleRunsBytes) {
    const auto& [c, type] = GetParam();
    const std::vector<UInt8> single = engineResize(c, type, 1);
    // No output of fewer than 336 rows divides evenly by each of these counts, so at least one of
    // them leaves bands of unequal height.
    for (int bands : {2, 3, 4, 7, 16}) {
        // Starts out false, so the check below passes only if engineResize really reports on the
        // guard.
        bool guardIntact = false;
        EXPECT_EQ(engineResize(c, type, bands, &guardIntact), single) << bands << " bands";
        EXPECT_TRUE(guardIntact) << bands << " bands wrote outside the pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResampleBands,
                         testing::Combine(testing::ValuesIn(resizeCases()), testing::ValuesIn(resizeTypes())),
                         caseAndTypeName);

// Larger images, where every band starts deep inside the source with a full ring.
struct tLargeCase {
    const char* name;
    int srcWidth, srcHeight, dstWidth, dstHeight;
};

class ResampleLargeBands : public PoolTest, public testing::WithParamInterface<std::tuple<tLargeCase, scaleType>> {};

TEST_P(ResampleLargeBands, GiveTheSingleRunsBytes) {
    const auto& [large, type] = GetParam();
    const tResizeCase c{large.name, large.srcWidth, large.srcHeight, large.dstWidth, large.dstHeight};
    const std::vector<UInt8> single = engineResize(c, type, 1);
    // The worker count depends on the machine and may even be one, so the fixed count of 5 below
    // makes sure that a real split is compared everywhere.
    EXPECT_EQ(engineResize(c, type, int(MPJobs_WorkerCount())), single);
    EXPECT_EQ(engineResize(c, type, 5), single);
}

// The last case narrows the columns from 13 to 11 while it stretches the rows from 17 to 211, so
// the two directions scale opposite ways in one run.
INSTANTIATE_TEST_SUITE_P(Sizes, ResampleLargeBands,
                         testing::Combine(testing::Values(tLargeCase{"reduce_601x403_to_180x121", 601, 403, 180, 121},
                                                          tLargeCase{"enlarge_181x119_to_360x241", 181, 119, 360, 241},
                                                          tLargeCase{"reduce_tall_97x1009_to_13x100", 97, 1009, 13,
                                                                     100},
                                                          tLargeCase{"enlarge_rows_13x17_to_11x211", 13, 17, 11, 211}),
                                          testing::ValuesIn(resizeTypes())),
                         [](const testing::TestParamInfo<std::tuple<tLargeCase, scaleType>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + typeName(std::get<1>(info.param));
                         });

// Without the pool the bands run one after another on the calling thread, with the same result.
TEST(ResampleBandsWithoutPool, GiveTheSingleRunsBytes) {
    // Stops a pool that may still be running, so the result does not depend on which tests ran
    // before.
    MPJobs_Stop();
    const tResizeCase c{"reduce", 61, 43, 18, 12};
    for (scaleType type : resizeTypes())
        EXPECT_EQ(engineResize(c, type, 4), engineResize(c, type, 1)) << typeName(type);
}

// A band's record moved to its first row holds what the single run's record holds there.
TEST(ResampleSeek, ReachesTheStateOfTheRunFromTheTop) {
    for (scaleType type : resizeTypes()) {
        TestPixels source(23, 41);
        TestPixels destination(9, 13);
        // Two records built from the same arguments, 23 columns to 9 and 41 rows to 13. They share
        // nothing, so the sought one has to reach its state by itself.
        vorn::ScalePtr walked(initScale(type, type, 4, 23, 9, 41, 13));
        vorn::ScalePtr sought(initScale(type, type, 4, 23, 9, 41, 13));
        ASSERT_TRUE(walked && sought);
        vorn::tResizeCursor walkCursor, seekCursor;
        // Walks through the first six output rows the ordinary way, which leaves the record and
        // the cursor ready for row 6.
        ASSERT_TRUE(vorn::resizeRows(walked.get(), source.view(), destination.view(), walkCursor, 6, nullptr));
        // Seeking takes no destination: it brings the record to row 6 without producing the rows
        // above it.
        vorn::seekResize(sought.get(), source.view(), seekCursor, 6);
        EXPECT_EQ(seekCursor.outputRow, walkCursor.outputRow);
        EXPECT_EQ(seekCursor.nextSourceRow, walkCursor.nextSourceRow);
        EXPECT_EQ(seekCursor.currentRow, walkCursor.currentRow);
        EXPECT_EQ(seekCursor.loaded, walkCursor.loaded);
        // Comparing the fields one by one lets a failure name the part of the state that went
        // wrong, where a comparison of output bytes would only show that later rows differ.
        EXPECT_EQ(sought->ringFirst, walked->ringFirst);
        EXPECT_EQ(sought->ringNext, walked->ringNext);
        EXPECT_EQ(sought->ringFilled, walked->ringFilled);
        EXPECT_EQ(sought->rowsTaken, walked->rowsTaken);
        EXPECT_EQ(sought->vAccum, walked->vAccum);
        EXPECT_EQ(sought->vError, walked->vError);
        EXPECT_EQ(sought->vStart, walked->vStart);
        // The whole ring is compared, whatever ringFilled says, so seeking has to leave the same
        // bytes in each slot. The size comes from the walked record and holds for both, as they
        // were built alike.
        const std::size_t ringBytes = std::size_t(walked->ringRows) * std::size_t(walked->ringRowBytes);
        EXPECT_TRUE(std::equal(walked->ringBuffer, walked->ringBuffer + ringBytes, sought->ringBuffer))
            << typeName(type) << ": the rings differ";
    }
}

} // namespace
