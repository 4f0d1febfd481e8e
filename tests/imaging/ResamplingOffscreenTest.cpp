// Resampling between offscreens: rectangles clipped or refused, the messages, the split over
// the processors against the single run, and the cancel key of the single run.

#include "imaging/Resampling.h"

#include "imaging/ResamplingSizes.h"
#include "imaging/TestWorlds.h"
#include "platform/framework/KeyEvents.h"
#include "platform/threads/MPJobs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Each test may post keys or start the pool, so the teardown clears both before the base class
// takes down the rest. It also runs after a skipped test, and the next one starts with no key
// waiting.
class ResamplingOffscreenTest : public ImagingTest {
protected:
    void TearDown() override {
        flushKeyEvents();
        MPJobs_Stop();
        ImagingTest::TearDown();
    }

    // Reads the whole log anew on each call. A log that cannot be opened gives an empty string, so
    // its size can be taken before the first line is written.
    static std::string processorLog() {
        std::ifstream in(vorn::logFilePath(vorn::LogKind::processor));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The order is top, left, bottom, right, with bottom and right just outside the rectangle. The
    // casts are needed because braces do not allow an int to be narrowed to 16 bits.
    static Rect rect(int top, int left, int bottom, int right) {
        return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
    }
};

// The bytes of a rectangle of a world, rows packed.
std::vector<UInt32> rectWords(GWorldPtr world, const Rect& r) {
    std::vector<UInt32> words;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            words.push_back(argbAt(world, y, x));
    return words;
}

// The same rectangle resampled by the engine from a copy of its pixels.
std::vector<UInt32> engineWords(GWorldPtr source, const Rect& srcRect, int width, int height, scaleType type) {
    // The copy holds nothing but the rectangle, so the filter has no neighbours beyond its edges.
    // A comparison with this result therefore also fails if the resampler lets pixels from outside
    // the source rectangle bleed in.
    TestPixels from(srcRect.width(), srcRect.height());
    for (int y = 0; y < srcRect.height(); ++y)
        for (int x = 0; x < srcRect.width(); ++x)
            from.set(y, x, argbAt(source, srcRect.top + y, srcRect.left + x));
    TestPixels to(width, height);
    // A function that returns a value cannot use the ASSERT macros, so a failure is noted here and
    // the caller goes on to compare whatever was written.
    EXPECT_EQ(vorn::resizePixels(from.view(), to.view(), type, 1, nullptr), vorn::EResizeOutcome::done);
    std::vector<UInt32> words;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            words.push_back(to.at(y, x));
    return words;
}

TEST_F(ResamplingOffscreenTest, NullOffscreensAreRefused) {
    tOwnedOffscreen world = makeTestWorld(4, 4);
    const Rect r = rect(0, 0, 4, 4);
    EXPECT_FALSE(betterResizeGworldToGworld(nullptr, r, world.get(), r, 2, false));
    EXPECT_FALSE(betterResizeGworldToGworld(world.get(), r, nullptr, r, 2, false));
    // Each refused call adds its own entry, so a missing source and a missing destination together
    // leave the same number twice.
    EXPECT_EQ(shown(), entries(4106, {30, 30}));
}

// The rectangles are given as top, left, bottom, right. Several miss by the smallest step:
// source_right starts at column 20, one past the last column of the source, and source_above ends
// at row 0, which it does not include.
struct tOutsideCase {
    const char* name;
    Rect srcRect;
    Rect dstRect;
};

class ResamplingOutside : public ResamplingOffscreenTest, public testing::WithParamInterface<tOutsideCase> {};

TEST_P(ResamplingOutside, IsRefusedAndLeavesTheDestination) {
    tOwnedOffscreen source = makeTestWorld(20, 10);
    tOwnedOffscreen destination = makeTestWorld(8, 6);
    // Taken before the call, so that a refusal which had already written some pixels would be
    // noticed.
    const std::vector<UInt32> before = worldPixels(destination.get());
    EXPECT_FALSE(
        betterResizeGworldToGworld(source.get(), GetParam().srcRect, destination.get(), GetParam().dstRect, 4, false));
    // The same single message serves for a source or a destination that lies outside, is empty or
    // is inverted.
    EXPECT_EQ(shown(), entries(4105, {33}));
    EXPECT_EQ(worldPixels(destination.get()), before);
}

// The source is 20 x 10, the destination 8 x 6.
INSTANTIATE_TEST_SUITE_P(Rectangles, ResamplingOutside,
                         testing::Values(tOutsideCase{"source_left", {0, -30, 10, -1}, {0, 0, 6, 8}},
                                         tOutsideCase{"source_right", {0, 20, 10, 40}, {0, 0, 6, 8}},
                                         tOutsideCase{"source_above", {-9, 0, 0, 20}, {0, 0, 6, 8}},
                                         tOutsideCase{"source_below", {10, 0, 30, 20}, {0, 0, 6, 8}},
                                         tOutsideCase{"source_empty", {3, 3, 3, 9}, {0, 0, 6, 8}},
                                         tOutsideCase{"source_inverted", {8, 9, 2, 1}, {0, 0, 6, 8}},
                                         tOutsideCase{"destination_right", {0, 0, 10, 20}, {0, 8, 6, 12}},
                                         tOutsideCase{"destination_below", {0, 0, 10, 20}, {6, 0, 9, 8}},
                                         tOutsideCase{
                                             "destination_far_away", {0, 0, 10, 20}, {-32768, -32768, -100, -100}},
                                         tOutsideCase{"destination_empty", {0, 0, 10, 20}, {2, 2, 5, 2}}),
                         [](const testing::TestParamInfo<tOutsideCase>& info) { return std::string(info.param.name); });

// Each rectangle is clipped to its own world, and what is left of the source is then stretched
// over what is left of the destination. In source_past_top_left the source shrinks from 11 rows by
// 16 columns to 6 by 9, yet still fills the full 12 by 16. The part cut from one side is not taken
// from the other, so the scale changes with the clipping.
struct tClipCase {
    const char* name;
    Rect srcRect;
    Rect dstRect;
    Rect clippedSrc; // what remains inside the 20 x 10 source
    Rect clippedDst; // what remains inside the 16 x 12 destination
};

class ResamplingClipped : public ResamplingOffscreenTest, public testing::WithParamInterface<tClipCase> {};

TEST_P(ResamplingClipped, ResamplesWhatLiesInsideAndWritesNothingElse) {
    const tClipCase& c = GetParam();
    for (scaleType type : resizeTypes()) {
        tOwnedOffscreen source = makeTestWorld(20, 10);
        tOwnedOffscreen destination = makeTestWorld(16, 12, false);
        // A known value in each pixel shows later which ones the call has touched.
        fillWorld(destination.get(), 0x12345678);
        EXPECT_TRUE(
            betterResizeGworldToGworld(source.get(), c.srcRect, destination.get(), c.dstRect, short(type), false))
            << typeName(type);
        // The clipped source is resampled separately at the clipped size, so this checks both the
        // clipping and the scale that follows from it.
        EXPECT_EQ(rectWords(destination.get(), c.clippedDst),
                  engineWords(source.get(), c.clippedSrc, c.clippedDst.width(), c.clippedDst.height(), type))
            << typeName(type);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                // PtInRect leaves out the bottom and right edges, just as the loops of rectWords
                // do, so the two checks meet without a gap or an overlap.
                if (!PtInRect(Point{SInt16(y), SInt16(x)}, c.clippedDst)) {
                    EXPECT_EQ(argbAt(destination.get(), y, x), 0x12345678u)
                        << "outside the rectangle at " << y << "," << x;
                }
            }
        // The loops above see only pixels, so a write past the end of a row has to be looked for
        // in the padding.
        EXPECT_TRUE(rowPaddingUntouched(destination.get()));
    }
    // Clipping is silent, in contrast to a rectangle that lies wholly outside.
    EXPECT_TRUE(shown().empty());
}

// The cases include scales that run opposite ways: last_row_to_first_column turns one row of 20
// pixels into a column of 12.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ResamplingClipped,
    testing::Values(
        tClipCase{"source_past_top_left", {-5, -7, 6, 9}, {0, 0, 12, 16}, {0, 0, 6, 9}, {0, 0, 12, 16}},
        tClipCase{"source_past_bottom_right", {4, 11, 25, 40}, {0, 0, 12, 16}, {4, 11, 10, 20}, {0, 0, 12, 16}},
        tClipCase{"source_past_every_edge", {-3, -3, 13, 23}, {1, 2, 11, 15}, {0, 0, 10, 20}, {1, 2, 11, 15}},
        tClipCase{"destination_past_every_edge", {2, 3, 9, 17}, {-4, -4, 20, 30}, {2, 3, 9, 17}, {0, 0, 12, 16}},
        tClipCase{"destination_corner", {0, 0, 10, 20}, {9, 13, 40, 40}, {0, 0, 10, 20}, {9, 13, 12, 16}},
        tClipCase{"single_pixels_at_edges", {9, 19, 10, 20}, {11, 15, 12, 16}, {9, 19, 10, 20}, {11, 15, 12, 16}},
        tClipCase{"last_row_to_first_column", {9, 0, 10, 20}, {0, 0, 12, 1}, {9, 0, 10, 20}, {0, 0, 12, 1}}),
    [](const testing::TestParamInfo<tClipCase>& info) { return std::string(info.param.name); });

// Both rectangles are 5 x 5 but start at different places. At a scale of one no filter may blur or
// shift the picture, so the words have to match exactly for each type.
TEST_F(ResamplingOffscreenTest, EqualSizesCopyTheRectangleExactly) {
    for (scaleType type : resizeTypes()) {
        tOwnedOffscreen source = makeTestWorld(9, 8);
        tOwnedOffscreen destination = makeTestWorld(7, 7, false);
        fillWorld(destination.get(), 0xCAFEF00D);
        EXPECT_TRUE(betterResizeGworldToGworld(source.get(), rect(2, 3, 7, 8), destination.get(), rect(1, 1, 6, 6),
                                               short(type), false));
        EXPECT_EQ(rectWords(destination.get(), rect(1, 1, 6, 6)), rectWords(source.get(), rect(2, 3, 7, 8)));
        // The pixels diagonally next to the two corners of the rectangle, the nearest ones that
        // must keep the fill.
        EXPECT_EQ(argbAt(destination.get(), 0, 0), 0xCAFEF00Du);
        EXPECT_EQ(argbAt(destination.get(), 6, 6), 0xCAFEF00Du);
    }
}

// The type arrives as a plain number. 9 is not one of the known ones and has to give the same
// pixels as 2, without being refused.
TEST_F(ResamplingOffscreenTest, TypesOutsideOneToFourResampleAsTheScreenDoes) {
    tOwnedOffscreen source = makeTestWorld(13, 9);
    tOwnedOffscreen odd = makeTestWorld(5, 4, false);
    tOwnedOffscreen screen = makeTestWorld(5, 4, false);
    EXPECT_TRUE(betterResizeGworldToGworld(source.get(), rect(0, 0, 9, 13), odd.get(), rect(0, 0, 4, 5), 9, false));
    EXPECT_TRUE(betterResizeGworldToGworld(source.get(), rect(0, 0, 9, 13), screen.get(), rect(0, 0, 4, 5), 2, false));
    EXPECT_EQ(worldPixels(odd.get()), worldPixels(screen.get()));
}

// Only the source has the other depth, here 8, so a check of the destination alone would not be
// enough.
TEST_F(ResamplingOffscreenTest, OffscreensOfOtherDepthsAreRefused) {
    tOwnedOffscreen source = makeTestWorld(8, 8, false, 8);
    tOwnedOffscreen destination = makeTestWorld(4, 4);
    EXPECT_FALSE(
        betterResizeGworldToGworld(source.get(), rect(0, 0, 8, 8), destination.get(), rect(0, 0, 4, 4), 2, false));
    EXPECT_EQ(shown(), entries(4101, {9}));
}

// Overlapping rectangles of one offscreen: the source is read as it was before the call.
TEST_F(ResamplingOffscreenTest, OverlappingRectanglesOfOneOffscreenReadTheOriginal) {
    // The destination lies inside the source, from row 4 and column 6, so writing it directly
    // would change source pixels that later rows still need.
    const Rect srcRect = rect(0, 0, 20, 30);
    const Rect dstRect = rect(4, 6, 19, 29);
    // Runs without the pool and then with it, because bands working at the same time could
    // overwrite each other's source as well as their own.
    for (bool threaded : {false, true}) {
        if (threaded)
            ASSERT_EQ(MPJobs_Init(), noErr);
        else
            MPJobs_Stop();
        for (scaleType type : resizeTypes()) {
            tOwnedOffscreen world = makeTestWorld(30, 20);
            // Made with the same arguments as the world above, so it stands for that world's
            // pixels before the call. The reference run reads it and writes to a third offscreen,
            // where nothing overlaps.
            tOwnedOffscreen original = makeTestWorld(30, 20);
            tOwnedOffscreen separate = makeTestWorld(30, 20);
            EXPECT_TRUE(betterResizeGworldToGworld(world.get(), srcRect, world.get(), dstRect, short(type), false));
            EXPECT_TRUE(
                betterResizeGworldToGworld(original.get(), srcRect, separate.get(), dstRect, short(type), false));
            EXPECT_EQ(rectWords(world.get(), dstRect), rectWords(separate.get(), dstRect)) << typeName(type);
        }
    }
}

// With more than one processor every type gives, band by band, the single run's bytes.
TEST_F(ResamplingOffscreenTest, ProcessorsTogetherGiveTheSingleRunsBytes) {
    // Neither rectangle starts at the corner of its world, so the bands also have to add the right
    // offsets: 137 rows by 196 columns become 59 by 87.
    const Rect srcRect = rect(3, 5, 140, 201);
    const Rect dstRect = rect(2, 1, 61, 88);
    for (scaleType type : resizeTypes()) {
        tOwnedOffscreen source = makeTestWorld(210, 150);
        tOwnedOffscreen single = makeTestWorld(90, 64, false);
        tOwnedOffscreen split = makeTestWorld(90, 64, false);

        // Stopping the pool has to clear gThreaded, which the check below confirms. Otherwise the
        // reference itself could come from several bands.
        MPJobs_Stop();
        ASSERT_FALSE(gThreaded);
        // The log may already hold lines, so its length is compared before and after the single
        // run, not its content.
        const std::size_t logBefore = processorLog().size();
        EXPECT_TRUE(betterResizeGworldToGworld(source.get(), srcRect, single.get(), dstRect, short(type), true));
        EXPECT_EQ(processorLog().size(), logBefore) << "the single run writes no log lines";

        ASSERT_EQ(MPJobs_Init(), noErr);
        // The pool can start without error and still leave gThreaded unset on a machine with one
        // processor. There is then no split to compare, so the test is skipped.
        if (!gThreaded)
            GTEST_SKIP() << "this machine has one processor";
        EXPECT_TRUE(betterResizeGworldToGworld(source.get(), srcRect, split.get(), dstRect, short(type), true));
        // Whole worlds are compared, so a band writing outside the destination rectangle is caught
        // as well.
        EXPECT_EQ(worldPixels(split.get()), worldPixels(single.get())) << typeName(type);
        EXPECT_TRUE(rowPaddingUntouched(split.get()));
    }
    // Read after the loop, once the split runs have written to it. The single runs add nothing, so
    // they cannot supply these lines.
    const std::string log = processorLog();
    EXPECT_NE(log.find("] ==> Begin Better Resizing\n"), std::string::npos) << log;
    EXPECT_NE(log.find("] ==> Finished Better Resize\n"), std::string::npos) << log;
    EXPECT_TRUE(shown().empty());
}

TEST_F(ResamplingOffscreenTest, CancelKeyIsLeftAloneWithoutTheCancelFlag) {
    MPJobs_Stop();
    tOwnedOffscreen source = makeTestWorld(30, 20);
    tOwnedOffscreen destination = makeTestWorld(11, 7);
    // 27 is the character code of Escape.
    postKeyEvent(27);
    EXPECT_TRUE(
        betterResizeGworldToGworld(source.get(), rect(0, 0, 20, 30), destination.get(), rect(0, 0, 7, 11), 4, false));
    // The event must still be waiting, since a call that may not be cancelled has no business
    // taking keys from the queue.
    EXPECT_EQ(pendingKeyEventCount(), 1u);
    EXPECT_FALSE(THeadlessAlerts::shared().lastShown());
}

// ---- the cancel key (single processor only) ---------------------------------------------

class ResamplingCancel : public ResamplingOffscreenTest {
protected:
    // The base class comes first because the offscreens depend on its setup. If the alert is
    // missing, the skip returns before they are made, and the test body does not run.
    void SetUp() override {
        ResamplingOffscreenTest::SetUp();
        if (!findAlertTemplate(kResampleCancelAlert))
            GTEST_SKIP() << "alert " << kResampleCancelAlert << " is not among the application's resources";
        MPJobs_Stop();
        source = makeTestWorld(60, 40);
        destination = makeTestWorld(25, 17, false);
        // Starts from a known content, so pixels left over from creation cannot pass for a result.
        fillWorld(destination.get(), 0);
    }
    // The size and the type 4 are fixed here, so the tests differ only in the key, the answer and
    // the flag.
    bool resize(bool allowCancel) {
        return betterResizeGworldToGworld(source.get(), rect(0, 0, 40, 60), destination.get(), rect(0, 0, 17, 25), 4,
                                          allowCancel);
    }
    tOwnedOffscreen source;
    tOwnedOffscreen destination;
};

TEST_F(ResamplingCancel, FirstButtonEndsTheRun) {
    postKeyEvent(27);
    // The alert comes up inside the call below, so its answer has to be queued beforehand.
    THeadlessAlerts::shared().queueAnswer(kResampleCancelAlert, 1);
    EXPECT_FALSE(resize(true));
    ASSERT_TRUE(THeadlessAlerts::shared().lastShown());
    EXPECT_EQ(THeadlessAlerts::shared().lastShown()->alertID, kResampleCancelAlert);
    // The key that raised the alert is used up, so it cannot cancel a later run.
    EXPECT_EQ(pendingKeyEventCount(), 0u);
}

TEST_F(ResamplingCancel, OtherButtonGoesOnToTheFullResult) {
    tOwnedOffscreen uncancelled = makeTestWorld(25, 17, false);
    // The reference is made before the key is posted and without the cancel flag, so no alert can
    // interrupt it.
    EXPECT_TRUE(
        betterResizeGworldToGworld(source.get(), rect(0, 0, 40, 60), uncancelled.get(), rect(0, 0, 17, 25), 4, false));
    // The other way to cancel: a period with the command key, where the test before used Escape.
    postKeyEvent('.', cmdKey);
    THeadlessAlerts::shared().queueAnswer(kResampleCancelAlert, 2);
    EXPECT_TRUE(resize(true));
    // Going on must neither skip nor repeat rows around the alert, so the result has to equal that
    // of the uninterrupted run.
    EXPECT_EQ(worldPixels(destination.get()), worldPixels(uncancelled.get()));
}

} // namespace
