/*
 * Checks the design tools at two levels: the table of tools with the objects they make, and the
 * layout of a grid of image slots. The first test walks the list designTools() returns and
 * compares each new object with the tool and bounds it came from. The second compares computed
 * slot rectangles with expected ones, exact to the last Fixed bit.
 */
#include "layout/design/DesignTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DesignTools, EveryObjectToolMakesAnObjectOfItsKind) {
    // Rectangles read top, left, bottom, right, so this one is 100 points high and 200 wide.
    const CLongRect_AC bounds{IntToFixed(10), IntToFixed(20), IntToFixed(110), IntToFixed(220)};
    for (OSType tool : designTools()) {
        const auto object = newObjectOfKind(tool, bounds);
        // A tool that makes no object must yield null, and the row ends here because the checks
        // below read the object.
        if (!isObjectTool(tool)) {
            EXPECT_EQ(object, nullptr) << toolName(tool);
            continue;
        }
        ASSERT_NE(object, nullptr) << toolName(tool);
        EXPECT_EQ(object->GetTypeCode(), tool) << toolName(tool);
        EXPECT_EQ(object->Bounds(), bounds) << toolName(tool);
        EXPECT_NE(toolName(tool), "Unknown Tool");
    }
    EXPECT_EQ(toolName(fourCC("zoom")), "Zoom Tool");
    EXPECT_EQ(toolName(fourCC("xxxx")), "Unknown Tool");
    EXPECT_EQ(newObjectOfKind(fourCC("xxxx"), bounds), nullptr);
}

// A grid of slots spread evenly over the page, one more gap than slots each way; a grid the page
// cannot hold, or one without a slot, gives none.
TEST(DesignTools, ImageSlotGridsSpreadTheSlotsEvenly) {
    const auto pt = [](double points) { return Fixed(points * 65536.0); };
    struct tGridCase {
        const char* name;
        CLongPoint_AC page; // v height, h width, points
        CLongRect_AC slot;
        int rows, columns;
        std::vector<CLongRect_AC> expected;
    };
    // 3 rows and 2 columns of 200 points on 600 by 900: gaps of 200/3 across and 75 down.
    const Fixed across = IntToFixed(200) / 3;
    // Positions add up the gap already cut to a whole Fixed, so a grid that divides afresh for
    // each column could differ by one bit. Row 2, column 1: left is 66.67 + 266.67 = 333.33 and
    // top is 75 + 550 = 625, which leaves 75 below.
    const auto tall = [&](int row, int column) {
        const Fixed left = across + column * (IntToFixed(200) + across), top = pt(75 + row * 275.0);
        return CLongRect_AC{top, left, top + IntToFixed(200), left + IntToFixed(200)};
    };
    // Gaps of zero are allowed, as two slots of 100 on a width of 200 show, but a third needs 300
    // and empties the whole result.
    const tGridCase cases[] = {
        {"3 x 2 on a tall page", {IntToFixed(900), IntToFixed(600)}, {0, 0, IntToFixed(200), IntToFixed(200)}, 3, 2,
         {tall(0, 0), tall(0, 1), tall(1, 0), tall(1, 1), tall(2, 0), tall(2, 1)}},
        {"one slot in the middle", {IntToFixed(300), IntToFixed(400)}, {0, 0, IntToFixed(100), IntToFixed(200)}, 1, 1,
         {{IntToFixed(100), IntToFixed(100), IntToFixed(200), IntToFixed(300)}}},
        {"filling the page exactly", {IntToFixed(100), IntToFixed(200)}, {0, 0, IntToFixed(100), IntToFixed(100)}, 1, 2,
         {{0, 0, IntToFixed(100), IntToFixed(100)}, {0, IntToFixed(100), IntToFixed(100), IntToFixed(200)}}},
        {"one column too many", {IntToFixed(100), IntToFixed(200)}, {0, 0, IntToFixed(100), IntToFixed(100)}, 1, 3, {}},
        {"one row too many", {IntToFixed(100), IntToFixed(200)}, {0, 0, IntToFixed(100), IntToFixed(100)}, 2, 1, {}},
        {"no rows", {IntToFixed(100), IntToFixed(200)}, {0, 0, IntToFixed(10), IntToFixed(10)}, 0, 1, {}},
    };
    for (const tGridCase& c : cases)
        EXPECT_EQ(imageSlotGrid(c.page, c.slot, c.rows, c.columns), c.expected) << c.name;
}

} // namespace
