/*
 * Checks the lookups behind the print toolbar: from a toolbar kind to its view resource and
 * height, and from a control's four-character code plus a menu item to a print option, a posted
 * command or a template edit. An empty optional is the answer for a control or item that a lookup
 * does not handle. The lookups share controls between them, so the tables also check that an item
 * handled by one comes back empty from another.
 */
#include "review/PrintToolbar.h"

#include "platform/toolbox/FourCharCode.h"
#include "review/ReviewPrinting.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintToolbar, EachKindBuildsItsOwnViewResource) {
    EXPECT_EQ(printToolbarViewFor(1), 1210);
    EXPECT_EQ(printToolbarViewFor(3), 1206);
    EXPECT_EQ(printToolbarViewFor(4), 1233);
    // Kind 2 is a gap between valid kinds, so a range test from 1 to 4 would not be enough here.
    // The height lookup still answers 201 for kind 0, which means a height does not prove that a
    // toolbar exists.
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
    // Buttons pass item 0. The two preview menu rows set the resolution flag against the chosen
    // item (item 3 with 1, item 4 with 0), so they fail if the menu starts to follow the flag.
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

TEST(PrintToolbar, WhatEachControlPostsToTheProgram) {
    struct tCase {
        const char* name;
        OSType control;
        short item;
        std::optional<long> expected;
    };
    // The last two rows give cPrintNow in the option test above and must be empty here, or one
    // click would count both as a print option and as a posted command.
    const tCase cases[] = {
        {"back to the main window", fourCC("rtrn"), 0, cToolbarReturnToMain},
        {"edit canvas button", fourCC("defn"), 0, cToolbarEditCurrentCanvas},
        {"edit menu: canvas", fourCC("pop6"), 3, cToolbarEditCurrentCanvas},
        {"edit menu: template", fourCC("pop6"), 4, std::nullopt},
        {"queue button", fourCC("addq"), 0, cAddToPrintQueue},
        {"print menu: queue", fourCC("pop4"), 8, cAddToPrintQueue},
        {"print menu: print now is a print option", fourCC("pop4"), 3, std::nullopt},
        {"print button is a print option", fourCC("prnt"), 0, std::nullopt},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(printToolbarCommandFor(c.control, c.item), c.expected) << c.name;
    // The composed pages of modes 3 and 5 take their images from the page.
    for (SInt16 mode = 1; mode <= 6; ++mode)
        EXPECT_EQ(printToolbarQueuesIn(mode), mode != 3 && mode != 5) << mode;
}

TEST(PrintToolbar, TheEditMenuOpensTheTemplateOfItsItem) {
    struct tCase {
        OSType control;
        short item;
        std::optional<tToolbarTemplateEdit> expected;
    };
    // Item 3 is empty because it is the posted canvas command, and item 4 is the reverse. The
    // 'pop4' row shows that the control is tested as well as the item.
    const tCase cases[] = {
        {fourCC("pop6"), 3, std::nullopt},
        {fourCC("pop6"), 4, tToolbarTemplateEdit::canvasTemplate},
        {fourCC("pop6"), 5, tToolbarTemplateEdit::chromaKeyTemplate},
        {fourCC("pop4"), 4, std::nullopt},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(printToolbarTemplateEdit(c.control, c.item), c.expected) << c.item;
}

} // namespace
