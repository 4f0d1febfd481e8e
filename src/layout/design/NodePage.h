#pragma once
// Pages of one node repeated in rows and columns (N-up pages) and the size of an automatic node,
// as plans in real units (16.16 fixed point): what to place where, before any object is made.
// Grids of no rows or columns, nodes of no size and sizes beyond 16 bits are refused here, so
// the page builder never divides by zero or makes an object the file cannot hold.

#include "layout/design/FixedMath.h"

#include <optional>
#include <vector>

struct tNodeGrid {
    SInt32 rows = 0;
    SInt32 columns = 0;
    // Copies fill each column top to bottom before the next; else each row left to right.
    bool columnFirst = false;
};

enum class tNodePageOutcome {
    grid,        // the node and its copies, at `offsets`
    placedOnce,  // too large for the page one way only: the node once, as it is
    doesNotFit,  // too large even turned: nothing placed ("Node object doesn't fit…")
    invalidGrid, // rows or columns below 1, too many copies for a layout, or a node of no size
};

struct tNodePagePlan {
    tNodePageOutcome outcome = tNodePageOutcome::invalidGrid;
    // For each copy in placing order, the move from the node's position at the page's origin.
    std::vector<CLongPoint_AC> offsets;
    // The grid holds the nodes only overlapping ("Objects do overlap!").
    bool overlap = false;
};

// `page` and `node` are sizes (v height, h width) in real units.
tNodePagePlan planNodePage(const CLongPoint_AC& page, const CLongPoint_AC& node, const tNodeGrid& grid);

// The size in whole pixels (v height, h width) of an automatic node: the page in `rows` and
// `columns` less the spacing around and between them. Nothing when the grid is empty, the
// spacing negative, or the size would be below one pixel or beyond 16 bits.
std::optional<CLongPoint_AC> autoNodeSize(const CLongPoint_AC& pagePixels, const tNodeGrid& grid, SInt32 rowSpacing,
                                          SInt32 columnSpacing);
