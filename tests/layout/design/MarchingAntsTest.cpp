/*
 * Checks that the marching ants can be moved by drawing only the difference between two outlines,
 * and that the patterns repeat after eight rotations.
 */
#include "layout/design/MarchingAnts.h"

#include <gtest/gtest.h>

namespace {

// The exclusive-or of old and new, drawn over old, gives new. The cast is there because ^ widens
// the bytes to int.
tAntsPattern exclusiveOr(const tAntsPattern& a, const tAntsPattern& b) {
    tAntsPattern result{};
    for (size_t row = 0; row < a.size(); ++row)
        result[row] = std::uint8_t(a[row] ^ b[row]);
    return result;
}

TEST(MarchingAnts, StepPatternsTurnEachOutlineIntoTheNextOne) {
    tMarchingAnts ants;
    EXPECT_EQ(ants.selectionWalk, (tAntsPattern{0x88, 0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44}));
    EXPECT_EQ(ants.feedbackWalk, (tAntsPattern{0xCC, 0x33, 0x66, 0x99, 0xCC, 0x33, 0x66, 0x99}));

    // Rotate() changes the patterns in place, so the old ones are copied first.
    const tMarchingAnts before = ants;
    ants.Rotate();
    EXPECT_EQ(ants.selection, (tAntsPattern{0x1E, 0x3C, 0x78, 0xF0, 0xE1, 0xC3, 0x87, 0x0F}));
    // Drawn in exclusive-or over the old ants, the step pattern leaves the new ants.
    EXPECT_EQ(ants.selectionWalk, exclusiveOr(before.selection, ants.selection));
    EXPECT_EQ(ants.feedbackWalk, exclusiveOr(before.feedback, ants.feedback));

    // Counting from 1 includes the rotation above: eight in all.
    for (int step = 1; step < 8; ++step)
        ants.Rotate();
    EXPECT_EQ(ants.selection, before.selection);
    EXPECT_EQ(ants.selectionWalk, before.selectionWalk);
    EXPECT_EQ(ants.feedback, before.feedback);
    EXPECT_EQ(ants.feedbackWalk, before.feedbackWalk);
}

} // namespace
