#include "review/PrintToolbar.h"

#include "platform/toolbox/FourCharCode.h"
#include "review/ReviewPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintToolbar, EachKindBuildsItsOwnViewResource) {
    EXPECT_EQ(printToolbarViewFor(1), 1210);
    EXPECT_EQ(printToolbarViewFor(3), 1206);
    EXPECT_EQ(printToolbarViewFor(4), 1233);
    for (SInt16 none : {0, 2, 5, -1})
        EXPECT_EQ(printToolbarViewFor(none), std::nullopt) << none;
    EXPECT_EQ(printToolbarHeight(3), 225) << "the kind with the taller package tab";
    EXPECT_EQ(printToolbarHeight(1), 201);
    EXPECT_EQ(printToolbarHeight(0), 201);
}

TEST(PrintToolbar, WhatEachControlAndMenuItemPrints) {
    struct tCase {
        const char* name;
        OSType control;
        short item;
        SInt16 highResolution;
        std::optional<long> expected;
    };
    const tCase cases[] = {
        {"print button", fourCC("prnt"), 0, 0, cPrintNow},
        {"package print button", fourCC("prnp"), 0, 0, cPrintNow},
        {"preview at the screen's resolution", fourCC("prvw"), 0, 0, cPreviewAtScreenResolution},
        {"preview at the set print resolution", fourCC("prvp"), 0, 1, cPreviewAtPrintResolution},
        {"print menu: print", fourCC("pop4"), 3, 0, cPrintNow},
        {"print menu: spooler", fourCC("pop4"), 5, 0, cPrintThroughSpooler},
        {"print menu: spooler first", fourCC("pop4"), 6, 0, cPrintThroughSpoolerFirst},
        {"print menu: to file", fourCC("pop4"), 12, 0, cPrintToFile},
        {"print menu: title", fourCC("pop4"), 1, 0, std::nullopt},
        {"print menu: separator", fourCC("pop4"), 4, 0, std::nullopt},
        {"print menu: past the end", fourCC("pop4"), 18, 0, std::nullopt},
        {"preview menu: screen, whatever is set", fourCC("pop5"), 3, 1, cPreviewAtScreenResolution},
        {"preview menu: print resolution", fourCC("pop5"), 4, 0, cPreviewAtPrintResolution},
        {"preview menu: title", fourCC("pop5"), 1, 0, std::nullopt},
        {"mode popup", fourCC("mode"), 3, 0, std::nullopt},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(printToolbarOption(c.control, c.item, c.highResolution), c.expected) << c.name;
}

} // namespace
