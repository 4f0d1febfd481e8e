/*
 * Checks where a slide show stamp is drawn and what it says: four bands are computed from an area
 * and a text size, the stamp's position code and top flag pick one of them, and other flags decide
 * the area and the file extension.
 */
#include "preferences/general/StampPlacement.h"

#include <gtest/gtest.h>

namespace {

tMonitorStamp stampOf(SInt16 code, bool top) {
    tMonitorStamp stamp;
    stamp.position = code;
    stamp.thirdOptionFlag = top ? 1 : 0;
    return stamp;
}

// Rect lists top, left, bottom, right. The depth is 12 + 5 = 17, so the top band ends at 117 and
// the bottom one starts at 700 - 17 = 683. The right band ends at 850 - 5 = 845 and starts at 845
// - 17 = 828.
TEST(StampPlacement, BandsLieAlongTheAreasEdgesAsDeepAsTheTextPlusFive) {
    const tStampBands bands = computeStampBands(Rect{100, 50, 700, 850}, 12);
    EXPECT_EQ(bands.top, (Rect{100, 50, 117, 850}));
    EXPECT_EQ(bands.bottom, (Rect{683, 50, 700, 850}));
    EXPECT_EQ(bands.left, (Rect{100, 50, 700, 67}));
    EXPECT_EQ(bands.right, (Rect{100, 828, 700, 845})) << "5 pixels in from the right edge";
}

TEST(StampPlacement, TheRotationCodeAndTopFlagChooseTheBand) {
    const tStampBands bands = computeStampBands(Rect{0, 0, 600, 800}, 12);
    struct tCase {
        SInt16 code;
        bool top;
        Rect box;
        bool turned;
    };
    // Codes 1 and 2 turn the text and mirror each other: the top flag means right for 1 and left
    // for 2. Code 0 with the flag set acts like 3.
    const tCase cases[] = {
        {1, true, bands.right, true},  {1, false, bands.left, true}, {2, true, bands.left, true},
        {2, false, bands.right, true}, {3, true, bands.top, false},  {3, false, bands.bottom, false},
        {0, true, bands.top, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.top ? " top" : " bottom"));
        EXPECT_EQ(stampBox(bands, stampOf(c.code, c.top)), c.box);
        EXPECT_EQ(stampTurnsText(stampOf(c.code, c.top)), c.turned);
    }
}

TEST(StampPlacement, AFileNameHidesItsExtensionOnlyWhenAsked) {
    tMonitorStamp stamp;
    stamp.kind = kStampFileName;
    EXPECT_EQ(stampText(stamp, "IMG_0001.JPG"), "IMG_0001.JPG");
    stamp.secondOptionFlag = 1;
    EXPECT_EQ(stampText(stamp, "IMG_0001.JPG"), "IMG_0001");
    // Only the part after the last dot goes.
    EXPECT_EQ(stampText(stamp, "archive.tar.gz"), "archive.tar");
    EXPECT_EQ(stampText(stamp, "NOEXT"), "NOEXT");
    stamp.kind = kStampFolderName;
    EXPECT_EQ(stampText(stamp, "Sitting.2026"), "Sitting.2026") << "only a file name loses its extension";
}

TEST(StampPlacement, AStampRelativeToTheWindowUsesTheWindowElseTheImage) {
    tMonitorStamp stamp;
    const Rect window{0, 0, 600, 800};
    const Rect image{75, 0, 525, 800};
    stamp.firstOptionFlag = 1;
    EXPECT_EQ(stampArea(stamp, window, image), window);
    stamp.firstOptionFlag = 0;
    EXPECT_EQ(stampArea(stamp, window, image), image);
}

} // namespace
