/*
 * Builds the step patterns and turns all four patterns of one shared instance together, which
 * keeps each step pattern matched to its ants.
 */
#include "layout/design/MarchingAnts.h"

tAntsPattern makeWalkPattern(const tAntsPattern& ants) {
    tAntsPattern walk{};
    // Row 0x0F, rotated right to 0x87, gives 0x88.
    for (std::size_t row = 0; row < ants.size(); ++row)
        walk[row] = std::uint8_t(ants[row] ^ rotateRight(ants[row]));
    return walk;
}

void tMarchingAnts::Rotate() {
    for (tAntsPattern* pattern : {&feedback, &feedbackWalk, &selection, &selectionWalk})
        for (std::uint8_t& row : *pattern)
            row = rotateLeft(row);
}

tMarchingAnts& marchingAnts() {
    static tMarchingAnts ants;
    return ants;
}
