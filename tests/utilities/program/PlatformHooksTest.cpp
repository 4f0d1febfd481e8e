/*
 * Checks that setToArrowCursor replaces both gCurrentCursor and the cursor shown, starting from
 * one with another hot spot.
 */
#include "utilities/program/PlatformHooks.h"

#include "platform/framework/Cursors.h"

#include <gtest/gtest.h>

namespace {

TEST(PlatformHooks, ArrowCursorIsCopiedAndShown) {
    Cursor other;
    other.hotSpot = Point{7, 7};
    gCurrentCursor = other;
    SetCursor(&other);
    setToArrowCursor();
    EXPECT_EQ(gCurrentCursor, standardArrowCursor());
    EXPECT_EQ(shownCursor(), standardArrowCursor());
    EXPECT_EQ(standardArrowCursor().hotSpot, (Point{1, 1}));
}

} // namespace
