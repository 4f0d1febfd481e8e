/*
 * Plans node pages as plain numbers: planNodePage turns a page, a node size and a grid into
 * offsets in placing order, and autoNodeSize works out a node's pixel size from the page and
 * spacing. Both check their input before dividing by rows or columns.
 */
#include "layout/design/NodePage.h"

#include "layout/files/TemplateFile.h"

tNodePagePlan planNodePage(const CLongPoint_AC& page, const CLongPoint_AC& node, const tNodeGrid& grid) {
    tNodePagePlan plan;
    const SInt64 copies = SInt64(grid.rows) * grid.columns;
    if (grid.rows < 1 || grid.columns < 1 || copies > kMaxLayoutObjects || node.h <= 0 || node.v <= 0 || page.h <= 0 ||
        page.v <= 0)
        return plan;
    // A 300 x 200 node on a 200 x 300 page gets one zero offset; the plan itself turns nothing.
    if (node.h > page.h || node.v > page.v) {
        const bool fitsTurned = node.h <= page.v && node.v <= page.h;
        plan.outcome = fitsTurned ? tNodePageOutcome::placedOnce : tNodePageOutcome::doesNotFit;
        if (fitsTurned)
            plan.offsets.push_back({});
        return plan;
    }
    plan.outcome = tNodePageOutcome::grid;
    // Three rows of height 400 on a page of 1000 need 1200, so they overlap; the copies are still
    // planned, one cell apart.
    plan.overlap = SInt64(grid.rows) * node.v > page.v || SInt64(grid.columns) * node.h > page.h;
    const Fixed cellWidth = page.h / grid.columns;
    const Fixed cellHeight = page.v / grid.rows;
    const CLongPoint_AC centring{node.v < cellHeight ? (cellHeight - node.v) / 2 : 0,
                                 node.h < cellWidth ? (cellWidth - node.h) / 2 : 0};
    SInt32 row = 1, column = 1;
    for (SInt64 copy = 0; copy < copies; ++copy) {
        plan.offsets.push_back({centring.v + (row - 1) * cellHeight, centring.h + (column - 1) * cellWidth});
        // The references choose which index runs fastest. With two rows and columnFirst, the (row,
        // column) order is (1,1), (2,1), (1,2).
        SInt32& first = grid.columnFirst ? row : column;
        SInt32& second = grid.columnFirst ? column : row;
        if (++first > (grid.columnFirst ? grid.rows : grid.columns)) {
            first = 1;
            ++second;
        }
    }
    return plan;
}

std::optional<CLongPoint_AC> autoNodeSize(const CLongPoint_AC& pagePixels, const tNodeGrid& grid, SInt32 rowSpacing,
                                          SInt32 columnSpacing) {
    if (grid.rows < 1 || grid.columns < 1 || rowSpacing < 0 || columnSpacing < 0)
        return std::nullopt;
    // There is one more gap than nodes: 1000 pixels, 3 columns and spacing 10 give (1000 - 40) / 3
    // = 320.
    const SInt64 width = (SInt64(pagePixels.h) - SInt64(columnSpacing) * (grid.columns + 1)) / grid.columns;
    const SInt64 height = (SInt64(pagePixels.v) - SInt64(rowSpacing) * (grid.rows + 1)) / grid.rows;
    if (width < 1 || height < 1 || width > INT16_MAX || height > INT16_MAX)
        return std::nullopt;
    return CLongPoint_AC{SInt32(height), SInt32(width)};
}
