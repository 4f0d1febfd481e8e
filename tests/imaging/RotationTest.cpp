/*
 * Checks the quarter turns, the half turn and the mirror against pixel rules written out here, on
 * worlds of many shapes. The tests build their worlds with makeTestWorld, run the operation and
 * compare pixels through argbAt(world, row, column) or worldPixels. Refused calls are also checked
 * for the messages they leave in shown(). Three kinds of quarter turn are covered: into a given
 * destination, into a new world with the source kept, and into a new world that replaces the
 * source.
 */
#include "imaging/Rotation.h"

#include "TestWorlds.h"
#include "platform/framework/KeyEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using RotationTest = ImagingTest;

// Where the four corners of a W x H source land for a rotation code, in the H x W result.
struct tCodeCase {
    const char* name;
    short code;
    bool counterClockwise;
};

struct tCornerCase {
    tCodeCase code;
    int width, height;
};

class QuarterTurns : public ImagingTest, public testing::WithParamInterface<tCornerCase> {};

// A counter-clockwise turn sends source (row y, column x) to (W - 1 - x, y), a clockwise one to
// (x, H - 1 - y). With W = 2 and H = 3, clockwise takes the bottom left (2, 0) to (0, 0).
TEST_P(QuarterTurns, PutTheCornersWhereTheyBelong) {
    const tCornerCase& c = GetParam();
    const int W = c.width, H = c.height;
    tOwnedOffscreen source = makeTestWorld(W, H);
    tOwnedOffscreen destination = makeTestWorld(H, W, false);
    ASSERT_TRUE(rotateImage90Degrees(c.code.code, source.get(), destination.get()));
    const UInt32 topLeft = argbAt(source.get(), 0, 0), topRight = argbAt(source.get(), 0, W - 1);
    const UInt32 bottomLeft = argbAt(source.get(), H - 1, 0), bottomRight = argbAt(source.get(), H - 1, W - 1);
    GWorldPtr d = destination.get();
    if (c.code.counterClockwise) {
        EXPECT_EQ(argbAt(d, 0, 0), topRight);
        EXPECT_EQ(argbAt(d, 0, H - 1), bottomRight);
        EXPECT_EQ(argbAt(d, W - 1, 0), topLeft);
        EXPECT_EQ(argbAt(d, W - 1, H - 1), bottomLeft);
    } else {
        EXPECT_EQ(argbAt(d, 0, 0), bottomLeft);
        EXPECT_EQ(argbAt(d, 0, H - 1), topLeft);
        EXPECT_EQ(argbAt(d, W - 1, 0), bottomRight);
        EXPECT_EQ(argbAt(d, W - 1, H - 1), topRight);
    }
    // Every pixel, by the rule.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const UInt32 expected = argbAt(source.get(), y, x);
            if (c.code.counterClockwise)
                ASSERT_EQ(argbAt(d, W - 1 - x, y), expected) << y << "," << x;
            else
                ASSERT_EQ(argbAt(d, x, H - 1 - y), expected) << y << "," << x;
        }
    EXPECT_TRUE(rowPaddingUntouched(d));
    EXPECT_TRUE(shown().empty());
}

// Of these codes only 1 turns counter-clockwise. Code 3 is left out because it copies without
// turning, into a destination of the source's own shape; it has its own tests below.
const tCodeCase kCodes[] = {
    {"code_1_counter_clockwise", 1, true},
    {"code_2_clockwise", 2, false},
    {"code_4_clockwise_too", 4, false},
    {"code_0_clockwise", 0, false},
};
// Unequal sides in both orders make a swap of width and height show; a square alone would hide it.
const std::pair<int, int> kShapes[] = {{1, 1}, {2, 3}, {3, 2}, {1, 7}, {7, 1}, {5, 9}, {67, 131}, {130, 65}};

std::vector<tCornerCase> cornerCases() {
    std::vector<tCornerCase> cases;
    for (const tCodeCase& code : kCodes)
        for (auto [w, h] : kShapes)
            cases.push_back({code, w, h});
    return cases;
}

// Code name and size together keep the names unique, as GoogleTest requires, for example
// code_2_clockwise_2x3.
INSTANTIATE_TEST_SUITE_P(Codes, QuarterTurns, testing::ValuesIn(cornerCases()), [](const auto& info) {
    return std::string(info.param.code.name) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
});

TEST_F(RotationTest, CodeThreeCopiesTheWholeBounds) {
    tOwnedOffscreen source = makeTestWorld(5, 3);
    tOwnedOffscreen destination = makeTestWorld(5, 3, false);
    ASSERT_TRUE(rotateImage90Degrees(3, source.get(), destination.get()));
    EXPECT_EQ(worldPixels(destination.get()), worldPixels(source.get()));
}

// entry is the message expected under 4101. With both worlds null it is 17, the one for a missing
// source, so the source's message takes precedence over the destination's.
struct tTurnNullCase {
    const char* name;
    bool source, destination;
    short entry;
};

class TurnNulls : public ImagingTest, public testing::WithParamInterface<tTurnNullCase> {};

TEST_P(TurnNulls, BeepAndShowTheirMessage) {
    const tTurnNullCase& c = GetParam();
    tOwnedOffscreen world = makeTestWorld(2, 2);
    // Reset just before the call, so that the count of 1 belongs to it alone.
    resetSysBeepCount();
    EXPECT_FALSE(rotateImage90Degrees(2, c.source ? world.get() : nullptr, c.destination ? world.get() : nullptr));
    EXPECT_EQ(sysBeepCount(), 1);
    EXPECT_EQ(shown(), entries(4101, {c.entry}));
}

INSTANTIATE_TEST_SUITE_P(Arguments, TurnNulls,
                         testing::Values(tTurnNullCase{"no_source", false, true, 17},
                                         tTurnNullCase{"no_destination", true, false, 18},
                                         tTurnNullCase{"neither", false, false, 17}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotationTest, AWronglyShapedDestinationIsRefusedUntouched) {
    tOwnedOffscreen source = makeTestWorld(4, 3);
    // A 4 x 3 source needs a 3 x 4 destination; this one has the source's own shape.
    tOwnedOffscreen destination = makeTestWorld(4, 3);
    const std::vector<UInt32> before = worldPixels(destination.get());
    EXPECT_FALSE(rotateImage90Degrees(2, source.get(), destination.get()));
    EXPECT_EQ(worldPixels(destination.get()), before);
    EXPECT_EQ(shown(), entries(4101, {19}));
}

TEST_F(RotationTest, TurningASquareIntoItselfIsRefused) {
    // A 3 x 3 world has the right shape for its own turn, so the refusal comes from source and
    // destination being the same world.
    tOwnedOffscreen square = makeTestWorld(3, 3);
    const std::vector<UInt32> before = worldPixels(square.get());
    EXPECT_FALSE(rotateImage90Degrees(1, square.get(), square.get()));
    EXPECT_EQ(worldPixels(square.get()), before);
    EXPECT_EQ(shown(), entries(4101, {19}));
}

TEST_F(RotationTest, ANewTurnedOffscreenLeavesTheSourceAlone) {
    tOwnedOffscreen source = makeTestWorld(5, 2);
    const std::vector<UInt32> before = worldPixels(source.get());
    tOwnedOffscreen turned(rotateGWorld90DegreesDoNotDispose(1, source.get()));
    ASSERT_TRUE(turned);
    EXPECT_EQ(worldWidth(turned.get()), 2);
    EXPECT_EQ(worldHeight(turned.get()), 5);
    EXPECT_EQ(argbAt(turned.get(), 0, 0), argbAt(source.get(), 0, 4));
    EXPECT_EQ(worldPixels(source.get()), before);
}

TEST_F(RotationTest, CodeThreeGivesAnUnturnedCopy) {
    tOwnedOffscreen source = makeTestWorld(5, 2);
    tOwnedOffscreen copy(rotateGWorld90DegreesDoNotDispose(3, source.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(worldWidth(copy.get()), 5);
    EXPECT_EQ(worldHeight(copy.get()), 2);
    EXPECT_EQ(worldPixels(copy.get()), worldPixels(source.get()));
}

TEST_F(RotationTest, ATurnThatCannotBeMadeAnswersNullAndTheCallerKeepsItsSource) {
    tOwnedOffscreen source = makeTestWorld(5, 2);
    const std::vector<UInt32> before = worldPixels(source.get());
    {
        // The limit holds only up to the closing brace. The source is made before it, so the
        // turn's own new world is the one that cannot be had.
        GWorldMemoryLimit limit(1);
        EXPECT_EQ(rotateGWorld90DegreesDoNotDispose(2, source.get()), nullptr);
    }
    EXPECT_EQ(shown(), entries(4101, {10}));
    EXPECT_EQ(worldPixels(source.get()), before);
}

TEST_F(RotationTest, ReplacingTurnDisposesTheSourceOnlyOnSuccess) {
    // On failure the source itself comes back, untouched: the caller's `image = ...` keeps it,
    // and its one disposal below is the only one (the sanitizer build checks for a second).
    GWorldPtr image = makeTestWorld(4, 3).release();
    {
        GWorldMemoryLimit limit(1);
        GWorldPtr kept = rotateGWorld90Degrees(2, image);
        EXPECT_EQ(kept, image);
        image = kept;
    }
    EXPECT_EQ(worldWidth(image), 4);

    // Read before the turn, since a successful turn disposes the old world. Row 2 is the last of
    // three, and clockwise its first pixel moves to the top left.
    const UInt32 bottomLeft = argbAt(image, 2, 0);
    image = rotateGWorld90Degrees(2, image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(worldWidth(image), 3);
    EXPECT_EQ(worldHeight(image), 4);
    EXPECT_EQ(argbAt(image, 0, 0), bottomLeft);
    image = myDisposeGWorld(image);

    EXPECT_EQ(rotateGWorld90Degrees(2, nullptr), nullptr);
}

TEST_F(RotationTest, AShallowSourceCannotBeTurned) {
    tOwnedOffscreen grey = makeTestWorld(4, 3, false, 8);
    EXPECT_EQ(rotateGWorld90DegreesDoNotDispose(2, grey.get()), nullptr);
    // A source of the wrong depth has its own message, 9, where a lack of memory gives 10.
    EXPECT_EQ(shown(), entries(4101, {9}));
}

struct tInPlaceShape {
    const char* name;
    int width, height;
};

class InPlaceChanges : public ImagingTest, public testing::WithParamInterface<tInPlaceShape> {};

TEST_P(InPlaceChanges, UpsideDownAndMirrorFollowTheirRules) {
    const tInPlaceShape& c = GetParam();
    tOwnedOffscreen upsideDown = makeTestWorld(c.width, c.height);
    tOwnedOffscreen mirrored = makeTestWorld(c.width, c.height);
    // One copy serves for both checks, which relies on makeTestWorld filling two worlds of one
    // size alike.
    const std::vector<UInt32> before = worldPixels(upsideDown.get());
    ASSERT_TRUE(rotateImage180Degrees(upsideDown.get()));
    ASSERT_TRUE(doMirrorTheImageInGWorld(mirrored.get()));
    const auto at = [&](int y, int x) { return before[std::size_t(y * c.width + x)]; };
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            // In a 4 x 3 world (0, 0) must show the former (2, 3), and the middle row is reversed
            // within itself: (1, 0) shows (1, 3).
            ASSERT_EQ(argbAt(upsideDown.get(), y, x), at(c.height - 1 - y, c.width - 1 - x)) << y << "," << x;
            ASSERT_EQ(argbAt(mirrored.get(), y, x), at(y, c.width - 1 - x)) << y << "," << x;
        }
    EXPECT_TRUE(rowPaddingUntouched(upsideDown.get()));
    EXPECT_TRUE(rowPaddingUntouched(mirrored.get()));
}

// An odd height has a middle row that the half turn pairs with itself, and an odd width a middle
// column that the mirror leaves in place; a side of one pixel has nothing to swap in that
// direction.
INSTANTIATE_TEST_SUITE_P(Shapes, InPlaceChanges,
                         testing::Values(tInPlaceShape{"one_pixel", 1, 1}, tInPlaceShape{"three_rows", 4, 3},
                                         tInPlaceShape{"one_column", 1, 5}, tInPlaceShape{"one_row", 6, 1},
                                         tInPlaceShape{"odd_both", 7, 9}, tInPlaceShape{"even_both", 8, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RotationTest, InPlaceChangesOfNullShowTheWholeImageMessage) {
    EXPECT_FALSE(rotateImage180Degrees(nullptr));
    EXPECT_FALSE(doMirrorTheImageInGWorld(nullptr));
    // Two calls, two messages: each adds the same entry 1.
    EXPECT_EQ(shown(), entries(4106, {1, 1}));
}

} // namespace
