/*
 * Checks two table-driven choices made before printing: reviewPrintFor turns a menu command into a
 * print request or none, and reviewImageToPrint picks the number of the image to take, or -1.
 */
#include "review/ReviewPrinting.h"

#include "settings/ReviewWindowModes.h"

#include <gtest/gtest.h>

namespace {

// Only 1170 is shown with the spooler setting both ways, and it follows it. 1171 and 1172 spool
// even with the setting off, and 1176 to 1178 do not spool even with it on. 1169 and 1179 lie just
// outside the range.
TEST(ReviewPrinting, WhatEachPrintOptionPrints) {
    struct tCase {
        long command;
        bool spooler;
        std::optional<tReviewPrint> expected;
    };
    // `high` stays empty unless given; only the two previews carry a value, 0 or 1.
    const auto print = [](bool preview, bool toFile, bool spool, bool priority, std::optional<SInt16> high = {}) {
        return tReviewPrint{kOneUpReviewMode, preview, toFile, spool, priority, high};
    };
    const tCase cases[] = {
        {1170, false, print(false, false, false, false)},
        {1170, true, print(false, false, true, false)}, // the default way follows the settings
        {1171, false, print(false, false, true, false)},
        {1172, false, print(false, false, true, true)},
        {1176, true, print(true, false, false, false, 0)},
        {1177, true, print(true, false, false, false, 1)},
        {1178, true, print(false, true, false, false)},
        {1173, false, std::nullopt},
        {1174, false, std::nullopt},
        {1175, false, std::nullopt},
        {1169, false, std::nullopt},
        {1179, false, std::nullopt},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(reviewPrintFor(c.command, kOneUpReviewMode, c.spooler), c.expected) << c.command;
}

TEST(ReviewPrinting, TheImageAPrintTakes) {
    struct tCase {
        const char* name;
        tImageToPrintState state;
        short expected;
    };
    // The last two numbers are the shown and the left image, where 0 means none and gives -1. A
    // canvas of 2 or 3 overrides the mode and gives image 1, unless the flag after it tells to
    // ignore the canvas.
    const tCase cases[] = {
        {"single: the shown image", {1, 1, false, 4, 0}, 4},
        {"one-up: the shown image", {4, 1, false, 2, 0}, 2},
        {"single with nothing shown", {1, 1, false, 0, 0}, -1},
        {"two-up: the left image", {2, 1, false, 4, 3}, 3},
        {"two-up with nothing marked", {2, 1, false, 4, 0}, -1},
        {"the drop page takes its own", {3, 1, false, 4, 0}, -1},
        {"the composed pages: the first", {5, 1, false, 4, 0}, 1},
        {"a canvas of the marked images starts at the first", {1, 2, false, 4, 0}, 1},
        {"a canvas of all images, even on the drop page", {3, 3, false, 4, 0}, 1},
        {"the canvas ignored", {1, 3, true, 4, 0}, 4},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(reviewImageToPrint(c.state), c.expected) << c.name;
}

} // namespace
