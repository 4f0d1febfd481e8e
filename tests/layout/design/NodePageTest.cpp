/*
 * Checks how copies of a node are laid out on a page, and how large a node may be when its size
 * follows from the grid and the spacing. Both tests run tables of cases through one planning
 * function each, including the inputs that must be refused. The plan's outcome tells whether its
 * offsets form a grid, a single copy or nothing.
 */
#include "layout/design/NodePage.h"

#include <gtest/gtest.h>

namespace {

constexpr Fixed fx(SInt32 points) { return IntToFixed(points); }
// Height comes before width, and the expected offsets follow the same order: down, then across.
constexpr CLongPoint_AC size(SInt32 height, SInt32 width) { return {fx(height), fx(width)}; }

TEST(NodePage, GridsOfNodesOnAPage) {
    struct Case {
        const char* name;
        CLongPoint_AC page, node;
        // The third member chooses the filling order: with true, the second copy is at 205 down
        // and 5 across instead of 5 down and 205 across.
        tNodeGrid grid;
        tNodePageOutcome outcome;
        // Overlap is reported but does not refuse the grid: 190 high nodes in 133.33 high cells
        // still give three offsets.
        bool overlap;
        // A copy is centred in its cell where there is room: 600 / 3 = 200 wide, less 190, leaves
        // 5 on each side. In a cell too small it starts at the cell's edge. Refused grids must
        // leave this empty.
        std::vector<CLongPoint_AC> offsets;
    } const cases[] = {
        {"two rows of three, centred in 200 x 200 cells",
         size(400, 600),
         size(190, 190),
         {2, 3, false},
         tNodePageOutcome::grid,
         false,
         {size(5, 5), size(5, 205), size(5, 405), size(205, 5), size(205, 205), size(205, 405)}},
        {"column first: the second copy lies below the first",
         size(400, 600),
         size(190, 190),
         {2, 3, true},
         tNodePageOutcome::grid,
         false,
         {size(5, 5), size(205, 5), size(5, 205), size(205, 205), size(5, 405), size(205, 405)}},
        {"three rows of 190 on 400: 133.33 high cells, not centred, overlapping",
         size(400, 600),
         size(190, 190),
         {3, 1, false},
         tNodePageOutcome::grid,
         true,
         {{0, fx(205)}, {fx(400) / 3, fx(205)}, {2 * (fx(400) / 3), fx(205)}}},
        {"one cell", size(400, 600), size(400, 600), {1, 1, false}, tNodePageOutcome::grid, false, {{0, 0}}},
        {"too tall, fits turned: once as it is",
         size(400, 600),
         size(550, 350),
         {2, 3, false},
         tNodePageOutcome::placedOnce,
         false,
         {{0, 0}}},
        {"too large either way",
         size(400, 600),
         size(700, 700),
         {2, 3, false},
         tNodePageOutcome::doesNotFit,
         false,
         {}},
        {"no rows", size(400, 600), size(190, 190), {0, 3, false}, tNodePageOutcome::invalidGrid, false, {}},
        {"negative columns", size(400, 600), size(190, 190), {2, -1, false}, tNodePageOutcome::invalidGrid, false, {}},
        {"a node of no width", size(400, 600), size(190, 0), {2, 3, false}, tNodePageOutcome::invalidGrid, false, {}},
        {"more copies than a layout holds",
         size(400, 600),
         size(1, 1),
         {300, 300, false},
         tNodePageOutcome::invalidGrid,
         false,
         {}},
    };
    for (const Case& c : cases) {
        const tNodePagePlan plan = planNodePage(c.page, c.node, c.grid);
        EXPECT_EQ(plan.outcome, c.outcome) << c.name;
        EXPECT_EQ(plan.overlap, c.overlap) << c.name;
        EXPECT_EQ(plan.offsets, c.offsets) << c.name;
    }
}

TEST(NodePage, AutomaticNodeSizes) {
    struct Case {
        const char* name;
        CLongPoint_AC page;
        tNodeGrid grid;
        SInt32 rowSpacing, columnSpacing;
        // Spacing counts once more than the nodes each way: (1200 - 3 * 30) / 2 = 555 high and
        // (1800 - 4 * 30) / 3 = 560 wide. With 600 between rows, 3 * 600 exceeds 1200, so there is
        // no size.
        std::optional<CLongPoint_AC> size;
    } const cases[] = {
        {"two rows of three with 30 around", {1200, 1800}, {2, 3}, 30, 30, CLongPoint_AC{555, 560}},
        {"no spacing", {1200, 1800}, {1, 1}, 0, 0, CLongPoint_AC{1200, 1800}},
        {"no rows", {1200, 1800}, {0, 3}, 30, 30, std::nullopt},
        {"no columns", {1200, 1800}, {2, 0}, 30, 30, std::nullopt},
        {"spacing eats the page", {1200, 1800}, {2, 3}, 600, 30, std::nullopt},
        {"negative spacing", {1200, 1800}, {2, 3}, -5, 30, std::nullopt},
        {"wider than 16 bits", {1200, 70000}, {1, 1}, 0, 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autoNodeSize(c.page, c.grid, c.rowSpacing, c.columnSpacing), c.size) << c.name;
}

} // namespace
