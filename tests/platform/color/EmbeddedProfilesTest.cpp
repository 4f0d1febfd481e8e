/*
 * Checks the one-call route from a profile's raw bytes to converted pixels, for ARGB and for
 * 48-bit rows. The calls take the bytes, a row pointer, the row length in bytes, width and height,
 * and optionally an open destination profile; without one the result is sRGB. Pixels change in
 * place, and on an error they must stay as they were.
 */
#include "platform/color/EmbeddedProfiles.h"

#include "platform/color/ColorProfiles.h"
#include "platform/color/TestProfiles.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Linear 55 is sRGB 128; alpha never changes.
TEST(EmbeddedProfiles, ArgbRowsComeIntoSRGBOrTheGivenProfile) {
    const std::vector<UInt8> linear = testprofiles::rgbProfile("Linear", cmInputClass, 1.0);
    // Each row has 12 bytes for a width of 2: 8 bytes of pixels and 4 marker bytes of 0xAB that
    // must survive.
    UInt8 rows[2][12] = {{0x01, 55, 55, 55, 0x02, 0, 0, 0, 0xAB, 0xAB, 0xAB, 0xAB},
                         {0x03, 255, 55, 0, 0x04, 55, 255, 255, 0xAB, 0xAB, 0xAB, 0xAB}};
    ASSERT_EQ(matchARGBFromEmbeddedProfile(linear, &rows[0][0], 12, 2, 2), noErr);
    EXPECT_LE(std::abs(rows[0][1] - 128), 2);
    EXPECT_EQ(rows[0][0], 0x01);
    EXPECT_EQ(rows[1][0], 0x03);
    EXPECT_EQ(rows[1][4], 0x04);
    EXPECT_LE(std::abs(rows[1][2] - 128), 2);
    EXPECT_EQ(rows[0][8], 0xAB) << "bytes behind the width stay";

    // Back into the same linear profile as destination: nothing changes (within rounding).
    CMProfileRef opened = nullptr;
    ASSERT_EQ(CMOpenProfileMemory(linear, &opened), noErr);
    tOwnedProfile destination(opened);
    // Source and destination have the same content here, so a result that had gone to sRGB instead
    // would give about 128 for 55.
    UInt8 pixel[4] = {0x7F, 55, 200, 10};
    ASSERT_EQ(matchARGBFromEmbeddedProfile(linear, pixel, 4, 1, 1, destination.get()), noErr);
    EXPECT_LE(std::abs(pixel[1] - 55), 1);
    EXPECT_LE(std::abs(pixel[2] - 200), 1);
}

TEST(EmbeddedProfiles, Rgb48RowsAreMatchedToo) {
    const std::vector<UInt8> linear = testprofiles::rgbProfile("Linear", cmInputClass, 1.0);
    // The 16-bit form of the same pair: linear 14145 becomes about 32896, which is 128 * 257, and
    // the two ends stay exact.
    UInt16 pixel[3] = {14145, 0, 65535};
    ASSERT_EQ(matchRGB48FromEmbeddedProfile(linear, pixel, 6, 1, 1), noErr);
    EXPECT_LE(std::abs(int(pixel[0]) - 32896), 100);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 65535);
}

TEST(EmbeddedProfiles, UnusableProfilesLeaveThePixelsAlone) {
    // 300 bytes are more than the 128-byte ICC header, so it is the content and not a short length
    // that makes this unusable.
    const std::vector<UInt8> notAProfile(300, 0x42);
    const std::vector<UInt8> link = testprofiles::linkProfile();
    const std::vector<UInt8> grey = testprofiles::grayProfile("Grey", 2.2);
    struct tCase {
        const char* name;
        const std::vector<UInt8>* profile;
        bool deep;
        OSErr expected;
    };
    const tCase cases[] = {
        {"notAProfile", &notAProfile, false, cmProfileError},
        {"deviceLink", &link, false, cmCantConcatenateError},
        {"greyFor48Bit", &grey, true, cmUnsupportedDataType},
    };
    for (const tCase& c : cases) {
        // 12 bytes in all: two RGB48 pixels for the deep call, while the ARGB call covers the
        // first 8 bytes. Distinct values from 1 to 6 make any change or swap visible.
        UInt16 pixels[6] = {1, 2, 3, 4, 5, 6};
        const OSErr result = c.deep
                                 ? matchRGB48FromEmbeddedProfile(*c.profile, pixels, 12, 2, 1)
                                 : matchARGBFromEmbeddedProfile(*c.profile, reinterpret_cast<UInt8*>(pixels), 8, 2, 1);
        EXPECT_EQ(result, c.expected) << c.name;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(pixels[i], i + 1) << c.name;
    }
}

} // namespace
