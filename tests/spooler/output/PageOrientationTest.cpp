/*
 * Checks that a page is turned for print to file just when the switch is on and its shape differs
 * from the wanted orientation. A null result means no turn was made; otherwise the caller owns a
 * new page with width and height exchanged.
 */
#include "spooler/output/PageOrientation.h"

#include "imaging/LockedPixels.h"

#include <gtest/gtest.h>

namespace {

TEST(PageOrientation, TurnsToTheWantedOrientation) {
    struct tCase {
        const char* name;
        SInt16 force, orientation;
        SInt16 width, height;
        bool turned;
    };
    // Orientation 2 wants portrait and 1 landscape: a 6 by 4 page with 2 comes back 4 by 6.
    const tCase cases[] = {
        {"landscape page, portrait wanted", 1, 2, 6, 4, true},
        {"portrait page, landscape wanted", 1, 1, 4, 6, true},
        {"already portrait", 1, 2, 4, 6, false},
        {"switch off", 0, 2, 6, 4, false},
    };
    for (const tCase& c : cases) {
        Rect bounds;
        SetRect(bounds, 0, 0, c.width, c.height);
        vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
        tSpecialPrintToFilePref record;
        record.forceOrientation = c.force;
        record.orientation = c.orientation;
        record.turnDirection = 2;
        const vorn::tOwnedOffscreen turned = turnedForPrintToFile(page.get(), record);
        ASSERT_EQ(turned != nullptr, c.turned) << c.name;
        if (turned) {
            vorn::CLockedPixels pixels(turned.get());
            EXPECT_EQ(pixels.view().width, c.height) << c.name;
            EXPECT_EQ(pixels.view().height, c.width) << c.name;
        }
    }
}

} // namespace
