/*
 * Checks the upright copy by giving each pixel of a small picture a letter and reading the copy
 * back as rows of text, so that every orientation's expected result can be read directly from the
 * table.
 */
#include "imaging/UprightCopy.h"

#include "TestWorlds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A stored picture of three by two, its pixels named a to f row by row; the upright copy as rows
// of names.
std::vector<std::string> uprightRows(int orientation) {
    const auto stored = makeTestWorld(3, 2, false);
    const std::string names = "abcdef";
    // Letter 4, 'e', goes to row 1, column 1. The letter is the pixel's low byte.
    for (int i = 0; i < 6; ++i)
        setArgbAt(stored.get(), i / 3, i % 3, UInt32(names[std::size_t(i)]));
    const tOwnedOffscreen upright(vorn::newUprightCopy(stored.get(), orientation));
    std::vector<std::string> rows;
    // A failed copy gives no rows, which matches no case and so fails the comparison.
    if (!upright)
        return rows;
    for (int y = 0; y < worldHeight(upright.get()); ++y) {
        std::string row;
        for (int x = 0; x < worldWidth(upright.get()); ++x)
            row += char(argbAt(upright.get(), y, x));
        rows.push_back(row);
    }
    return rows;
}

TEST(UprightCopy, EachStoredOrientationShowsUpright) {
    struct tCase {
        int orientation;
        std::vector<std::string> rows;
    };
    // Orientations 5 to 8 swap the sides, giving three rows of two. Values outside 1 to 8 leave
    // the picture as stored.
    const tCase cases[] = {
        {1, {"abc", "def"}},     {2, {"cba", "fed"}},     {3, {"fed", "cba"}},     {4, {"def", "abc"}},
        {5, {"ad", "be", "cf"}}, {6, {"da", "eb", "fc"}}, {7, {"fc", "eb", "da"}}, {8, {"cf", "be", "ad"}},
        {0, {"abc", "def"}},     {9, {"abc", "def"}},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(uprightRows(c.orientation), c.rows) << "orientation " << c.orientation;
    EXPECT_EQ(vorn::newUprightCopy(nullptr, 6), nullptr);
}

} // namespace
