/*
 * Checks where an overlay graphic lands in its frame for four draw modes: which part of the
 * graphic is read, and which part of the frame it fills. Each row of one table is placed once and
 * both rectangles are compared.
 */
#include "droppage/OverlayPlacement.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(OverlayPlacement, EachDrawModePlacesTheGraphicInItsFrame) {
    const struct {
        const char* name;
        short mode;
        // Rectangles run top, left, bottom, right: {0, 0, 100, 200} is 200 wide and 100 high.
        Rect graphic;
        Rect frame;
        Rect source;
        // Fitting that graphic into a 100 by 100 frame halves it to 100 by 50, centred from 25 to
        // 75.
        Rect target;
    } cases[] = {
        {"cover: the whole graphic over the frame", 10, {0, 0, 100, 200}, {10, 20, 110, 120}, {0, 0, 100, 200},
         {10, 20, 110, 120}},
        {"mode 5 covers too", 5, {0, 0, 100, 200}, {0, 0, 50, 50}, {0, 0, 100, 200}, {0, 0, 50, 50}},
        {"crop: the middle with the frame's proportions", 1, {0, 0, 100, 200}, {0, 0, 100, 100},
         {0, 50, 100, 150}, {0, 0, 100, 100}},
        {"crop of a tall graphic", 1, {0, 0, 300, 100}, {0, 0, 50, 100}, {125, 0, 175, 100}, {0, 0, 50, 100}},
        {"fit: a wide graphic centred, proportions kept", 4, {0, 0, 100, 200}, {0, 0, 100, 100},
         {0, 0, 100, 200}, {25, 0, 75, 100}},
        {"fit enlarges a small graphic", 4, {0, 0, 10, 20}, {100, 100, 200, 200}, {0, 0, 10, 20},
         {125, 100, 175, 200}},
    };
    for (const auto& c : cases) {
        const tOverlayPlacement placed = placeOverlay(c.mode, c.graphic, c.frame);
        EXPECT_EQ(placed.source, c.source) << c.name;
        EXPECT_EQ(placed.target, c.target) << c.name;
    }
}

} // namespace
} // namespace vorn
