// The vector loops of the scaler (the widest this processor has) give the bytes of the plain
// loops, for every way a sum is finished and for divisors up to the largest row length.

#include "imaging/ResampleKernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

struct tFinishCase {
    const char* name;
    vorn::tFinish finish;
    SInt32 weightTotal; // the weights of a sum add up to this
};

// The second argument of divideFinish is added before the division, so half the divisor rounds to
// nearest: for 7 a sum gets 3 added first. The divisors run past 32767, the largest signed 16-bit
// weight, to cover sums whose weights may not fit in 16 bits.
std::vector<tFinishCase> finishCases() {
    std::vector<tFinishCase> cases = {{"shift", vorn::shiftFinish(), vorn::kWeightOne}};
    for (SInt32 divisor : {1, 2, 3, 7, 255, 1799, 4000, 6000, 32767, 65535})
        cases.push_back({"divide", vorn::divideFinish(divisor, divisor / 2), divisor});
    return cases;
}

// Weights adding up to `total`, in `count` parts; for the shift finish some are negative, as
// the Lanczos lobes are.
std::vector<SInt32> splitWeights(SInt32 total, int count, bool signedParts, std::mt19937& random) {
    std::vector<SInt32> weights(std::size_t(count), 0);
    SInt32 left = total;
    for (int i = 0; i + 1 < count; ++i) {
        // Draws from 0 to half of what is left, so the rest never falls below zero. With a total
        // of 7 the first part is 0 to 3. With a total of 1 each draw is 0 and the last weight gets
        // it all.
        const SInt32 part = SInt32(random() % std::uint32_t(std::max(1, left / 2 + 1)));
        // Each third part turns negative at a quarter of its size, and the rest grows to make up
        // for it: a draw of 800 becomes -200 and adds 200 to what is left.
        weights[std::size_t(i)] = signedParts && i % 3 == 2 ? -part / 4 : part;
        left -= weights[std::size_t(i)];
    }
    // The last weight takes the remainder, so the sum is exact whatever was drawn. With a count of
    // 1 it is the whole total.
    weights.back() = left;
    return weights;
}

// With extremes set the bytes are only 0 or 255, which drives the sums towards their limits, where
// an overflow or a missing clamp would show.
std::vector<UInt8> randomBytes(std::size_t count, std::mt19937& random, bool extremes) {
    std::vector<UInt8> bytes(count);
    for (UInt8& b : bytes)
        b = extremes ? (random() % 2 ? 255 : 0) : UInt8(random());
    return bytes;
}

class ResampleRowKernels : public testing::TestWithParam<tFinishCase> {};

TEST_P(ResampleRowKernels, VectorLoopMatchesThePlainOne) {
    const tFinishCase& c = GetParam();
    // Negative weights go only with the shift finish; the divide cases get weights of zero or
    // more.
    const bool signedParts = c.finish.mode == vorn::tFinish::EMode::shift;
    // The seed is fixed and the standard defines the sequence of this generator, so a failing case
    // comes back with the same data.
    std::mt19937 random(1234);
    // The lengths lie just below, at and just above 16 bytes, and the longer ones are no multiples
    // of 16, so the bytes left over after the last full vector are checked too.
    for (std::size_t bytes : {1u, 15u, 16u, 17u, 50u, 100u, 259u}) {
        // Odd and even counts, so that a loop taking two rows at a time is also left with a single
        // one.
        for (int count : {1, 2, 3, 8, 21}) {
            for (bool extremes : {false, true}) {
                std::vector<std::vector<UInt8>> rows;
                std::vector<tScaleContrib> taps;
                const std::vector<SInt32> weights = splitWeights(c.weightTotal, count, signedParts, random);
                for (int t = 0; t < count; ++t)
                    rows.push_back(randomBytes(bytes, random, extremes));
                // The taps hold pointers into the rows, which therefore have to live until both
                // loops have run.
                for (int t = 0; t < count; ++t)
                    taps.push_back({rows[std::size_t(t)].data(), weights[std::size_t(t)]});
                std::vector<UInt8> fast(bytes), plain(bytes);
                vorn::applyRowTaps(taps.data(), count, c.finish, fast.data(), bytes);
                vorn::applyRowTapsPlain(taps.data(), count, c.finish, plain.data(), bytes);
                EXPECT_EQ(fast, plain) << c.name << " " << c.finish.divisor << ", " << bytes << " bytes, " << count
                                       << " taps";
            }
        }
    }
}

TEST_P(ResampleRowKernels, ColumnVectorLoopMatchesThePlainOne) {
    const tFinishCase& c = GetParam();
    const bool signedParts = c.finish.mode == vorn::tFinish::EMode::shift;
    std::mt19937 random(99);
    const int sourceWidth = 50;
    for (bool extremes : {false, true}) {
        vorn::tColumnPlan plan;
        vorn::CColumnBuilder builder(plan, sourceWidth);
        plan.finish = c.finish;
        const int columns = 37;
        for (int x = 0; x < columns; ++x) {
            // Runs of 1 to 22 taps (a reduction by 3.3 takes 20), some reaching past either
            // edge of the source.
            const int count = 1 + x % 22;
            // The first run covers only pixel -4 and the last one 50 to 64, both wholly outside
            // the 50 pixels. Column 21 has the full 22 taps, from 27 to 48, and lies inside.
            const SInt64 first = SInt64(x) * 3 / 2 - 4;
            const std::vector<SInt32> weights = splitWeights(c.weightTotal, count, signedParts, random);
            // The second argument is the last tap itself, not one past it.
            builder.begin(first, first + count - 1);
            for (int t = 0; t < count; ++t)
                builder.add(first + t, weights[std::size_t(t)]);
            builder.end();
        }
        builder.finish();
        // Weights of zero or more that add up to at most 32767 each fit in 16 bits, even after
        // several are merged on an edge pixel. Without the pairs the comparison below would prove
        // nothing about the vector loop. Above that total a weight may be too large, so pairs are
        // not demanded.
        if (c.weightTotal <= 32767) {
            ASSERT_FALSE(plan.weightPairs.empty()) << "the vector loop would not run";
        }
        const std::vector<UInt8> source = randomBytes(std::size_t(sourceWidth) * 4, random, extremes);
        std::vector<UInt8> fast(std::size_t(columns) * 4), plain(std::size_t(columns) * 4);
        vorn::applyColumns(plan, source.data(), fast.data(), columns, 4);
        vorn::applyColumnsPlain(plan, source.data(), plain.data(), columns, 4);
        EXPECT_EQ(fast, plain) << c.name << " " << c.finish.divisor;
    }
}

// The divide cases share one name, so the divisor is appended to keep the test names unique, as
// the framework requires.
INSTANTIATE_TEST_SUITE_P(Finishes, ResampleRowKernels, testing::ValuesIn(finishCases()),
                         [](const testing::TestParamInfo<tFinishCase>& info) {
                             return std::string(info.param.name) + "_" + std::to_string(info.param.finish.divisor);
                         });

TEST(ResampleColumnBuilder, HoldsTapsToTheEdgesAndDropsZeroEnds) {
    vorn::tColumnPlan plan;
    vorn::CColumnBuilder builder(plan, 5);
    plan.finish = vorn::divideFinish(50, 25);
    // Taps -3 to 0 all land on pixel 0 and their weights add up to 40; tap 1 keeps its 10. Five
    // taps become two, and the total of 50 still matches the divisor.
    builder.begin(-3, 1);
    for (SInt64 i = -3; i <= 1; ++i)
        builder.add(i, 10);
    builder.end();
    // The zero weight at 2 is dropped, so the column starts at 3. Tap 8 is held to the last pixel,
    // 4, which leaves the weights 7 and 1.
    builder.begin(2, 8);
    builder.add(2, 0);
    builder.add(3, 7);
    builder.add(8, 1);
    builder.end();
    builder.finish();
    ASSERT_EQ(plan.columns.size(), 2u);
    EXPECT_EQ(plan.columns[0].first, 0);
    EXPECT_EQ(plan.columns[0].count, 2);
    EXPECT_EQ(plan.weights[0], 40);
    EXPECT_EQ(plan.weights[1], 10);
    EXPECT_EQ(plan.columns[1].first, 3);
    EXPECT_EQ(plan.columns[1].count, 2);
    // The weights of the columns share one vector, so those of the second column are found through
    // its offset.
    EXPECT_EQ(plan.weights[std::size_t(plan.columns[1].weightOffset)], 7);
    EXPECT_EQ(plan.weights[std::size_t(plan.columns[1].weightOffset) + 1], 1);
}

TEST(ResampleColumnBuilder, NormalisesTheWeightsOfAFilterColumn) {
    vorn::tColumnPlan plan;
    vorn::CColumnBuilder builder(plan, 5);
    // The weights given as doubles below are scaled to a total of 16384, while the integer weights
    // of the test before are kept as given.
    plan.finish = vorn::shiftFinish();
    builder.begin(-1, 1);
    builder.add(-1, 0.2); // held to pixel 0
    builder.add(0, 0.2);
    builder.add(1, 0.6);
    // Ending the column is enough for the columns and weights checked here, so the builder's
    // finish is not called.
    builder.end();
    ASSERT_EQ(plan.columns.size(), 1u);
    EXPECT_EQ(plan.weights, (std::vector<SInt32>{6554, 9830})); // 0.4 and 0.6 of 16384, rounded
}

struct tNormaliseCase {
    const char* name;
    std::vector<double> weights;
    std::vector<SInt32> expected;
};

class ResampleNormaliseWeights : public testing::TestWithParam<tNormaliseCase> {};

// Each weight is scaled by 16384 over the sum and rounded. What the rounded values lack or exceed
// then goes in one piece to the first of the largest, so a flat area keeps its level.
TEST_P(ResampleNormaliseWeights, SumToOneExactlyWithTheRemainderOnTheLargest) {
    const tNormaliseCase& c = GetParam();
    std::vector<SInt32> normalised(c.weights.size());
    vorn::normaliseWeights(c.weights.data(), normalised.data(), c.weights.size());
    EXPECT_EQ(normalised, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResampleNormaliseWeights,
    testing::Values(
        // Each rounds to 5461, one short: the first of the largest takes it.
        tNormaliseCase{"thirds", {1, 1, 1}, {5462, 5461, 5461}},
        // Each rounds up to 2341, three over.
        tNormaliseCase{"sevenths", {1, 1, 1, 1, 1, 1, 1}, {2338, 2341, 2341, 2341, 2341, 2341, 2341}},
        // Scaled up from a sum of 0.85, negative lobes kept; rounding leaves two short.
        tNormaliseCase{"lobes", {-0.1, 0.35, 0.35, 0.35, -0.1}, {-1928, 6748, 6746, 6746, -1928}},
        tNormaliseCase{"one", {0.25}, {16384}}),
    [](const testing::TestParamInfo<tNormaliseCase>& info) { return std::string(info.param.name); });

TEST(ResampleColumnBuilder, LeavesNoPairsWhenAWeightExceedsSixteenBits) {
    vorn::tColumnPlan plan;
    vorn::CColumnBuilder builder(plan, 4);
    // The weight of 40000 is beyond 32767, and the rounding term is zero, so the division cuts off
    // the fraction.
    plan.finish = vorn::divideFinish(40001, 0);
    builder.begin(0, 1);
    builder.add(0, 40000);
    builder.add(1, 1);
    builder.end();
    builder.finish();
    EXPECT_TRUE(plan.weightPairs.empty());
    const std::vector<UInt8> source = {255, 255, 255, 255, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<UInt8> out(4);
    vorn::applyColumns(plan, source.data(), out.data(), 1, 4);
    // The first byte sums to 40000 * 255 + 1 * 1 = 10200001, which is 254.99 times the divisor and
    // is cut to 254. Rounding to nearest would give 255, so this also shows that the rounding term
    // is respected.
    EXPECT_EQ(out, (std::vector<UInt8>{254, 254, 254, 254}));
}

} // namespace
