#include "windows/layout/SettingsWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The designer's coverable area of a small display, a 385 by 300 window, 6 pixels in from the
// edges: the corner it takes for the object the operator has selected.
TEST(SettingsWindowPlacement, TheFirstCornerThatLeavesTheObjectInSightElseTheOneCoveringLeast) {
    const tGlobalRect area{20, 1, 748, 1110};
    const tGlobalRect topRight{26, 719, 326, 1104}, bottomRight{442, 719, 742, 1104};
    const tGlobalRect topLeft{26, 7, 326, 392};
    const struct {
        const char* name;
        tGlobalRect object;
        tGlobalRect placed;
    } cases[] = {
        {"nothing selected", {}, topRight},
        {"an object at the left", {100, 50, 200, 300}, topRight},
        {"a text at the right end of the page", {60, 900, 120, 1090}, bottomRight},
        {"a band across the top", {30, 10, 120, 1100}, bottomRight},
        {"a band down the right", {30, 800, 740, 1100}, topLeft},
        {"a band across the middle, covered wherever it goes", {300, 10, 460, 1100}, bottomRight},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settingsFrameClearOf(area, 385, 300, 6, c.object), c.placed) << c.name;
    }
    // The page's slots: of the corners that leave the object in sight, the one over least of them.
    const struct {
        const char* name;
        tGlobalRect object;
        std::vector<tGlobalRect> slots;
        tGlobalRect placed;
    } withSlots[] = {
        {"a stamp, the right slot under the top right", {700, 500, 740, 600}, {{40, 60, 400, 500}, {40, 600, 400, 1050}},
         bottomRight},
        {"a text at the top left, two slots filling the page: the corner over least of them",
         {60, 100, 100, 300},
         {{40, 60, 700, 500}, {40, 600, 700, 1050}},
         bottomRight},
        {"nothing selected, slots down the right", {}, {{30, 700, 740, 1100}}, topLeft},
    };
    for (const auto& c : withSlots)
        EXPECT_EQ(settingsFrameClearOf(area, 385, 300, 6, c.object, c.slots), c.placed) << c.name;
    // A display too small for the window: it keeps to the top left of the area.
    EXPECT_EQ(settingsFrameClearOf({20, 1, 300, 300}, 385, 300, 6, {}), (tGlobalRect{26, 7, 326, 392}));
}

} // namespace
