/*
 * Checks a cache with a single slot, which is found again by image number or by file, together
 * with rotation, size and, where given, colours. Storing an offscreen hands it over, and storing a
 * different one replaces it. A lookup that misses does more than return null: it empties the slot,
 * so the order of lookups within a test matters. The slot lives in globals, some of which the
 * tests read directly.
 */
#include "imaging/ImageCache.h"

#include "imaging/Offscreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace {

// The six values differ from one another and from zero, so zeroing or mixing up a single field is
// enough to make another key.
constexpr myImageColorAdjustInfo kColors{1, -2, 3, -4, 5, -6};

FSSpec fileSpec(SInt16 volume, SInt32 folder, const char* name) {
    FSSpec spec;
    spec.vRefNum = volume;
    spec.parID = folder;
    spec.name.assign(name);
    return spec;
}

bool allBytes9D(const myImageColorAdjustInfo& c) {
    // The cast to UInt16 is needed because 0x9D9D in an SInt16 is negative and would be
    // sign-extended, never equalling the positive constant.
    for (SInt16 value : {c.red, c.green, c.blue, c.dark, c.light, c.gamma})
        if (UInt16(value) != 0x9D9D)
            return false;
    return true;
}

// Every test starts and ends with an empty slot; the offscreens it makes are handed to the
// cache, which disposes them.
class ImageCache : public testing::Test {
protected:
    // Disposing must also work on a slot that is already empty, as it is when a test has ended
    // with a miss.
    void SetUp() override { DisposeCurrentImageGWorldPtr(); }
    void TearDown() override { DisposeCurrentImageGWorldPtr(); }

    static GWorldPtr newImage(SInt16 width = 8, SInt16 height = 6) {
        // A Rect lists top, left, bottom, right, so the height comes before the width.
        const Rect bounds{0, 0, height, width};
        GWorldPtr world = myNewGWorld(&bounds);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure is
        // recorded and the null is passed on.
        EXPECT_NE(world, nullptr);
        return world;
    }

    // Writes and reads the offscreen's pixels, so that the sanitizer build catches a disposed one.
    static bool usable(GWorldPtr world) {
        if (!fillPixelMap(world, 0x123456))
            return false;
        theGworldInfoStruct info;
        info.gworld = world;
        if (!getMyGworldInfo(&info))
            return false;
        // The expected word is built from bytes in memory order, so the comparison holds on
        // machines of either byte order. The fill colour 0x123456 is stored as 00 12 34 56.
        const UInt8 stored[4] = {0x00, 0x12, 0x34, 0x56};
        UInt32 expected;
        std::memcpy(&expected, stored, 4);
        // The last pixel is read because it lies farthest from the base address. The result is
        // kept in a variable so that the pixel state can be put back before returning.
        const bool same = get4ByteRGBValue(&info, info.width - 1, info.height - 1) == expected;
        mySetPixelsState(info.pixMap, info.pixState);
        return same;
    }

    static void expectEmpty() {
        EXPECT_EQ(gCurrentGWorld, nullptr);
        EXPECT_EQ(gCurrentImageNum, kNoCurrentImage);
    }
};

TEST_F(ImageCache, HitReturnsTheCachedOffscreen) {
    GWorldPtr world = newImage();
    SetCurrentImageGWorldPtr(world, 5, 90.0f, 2);
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 90.0f, 2), world);
    // The second lookup shows that a hit leaves the slot filled and the cache still the owner.
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 90.0f, 2), world);
    EXPECT_TRUE(usable(world));
}

struct tNumberMiss {
    const char* name;
    short number;
    float rotation;
    short size;
};
// GoogleTest finds this through the type's namespace and prints the case name rather than the raw
// bytes of the struct.
void PrintTo(const tNumberMiss& c, std::ostream* os) { *os << c.name; }

class NumberKeyedMiss : public ImageCache, public testing::WithParamInterface<tNumberMiss> {};

TEST_P(NumberKeyedMiss, EmptiesTheSlotAndKeepsTheSizeAskedFor) {
    const tNumberMiss& c = GetParam();
    SetCurrentImageGWorldPtr(newImage(), 5, 90.0f, 2);
    EXPECT_EQ(GetCurrentImageGWorldPtr(c.number, c.rotation, c.size), nullptr);
    expectEmpty();
    // The size asked for is kept even on a miss, unlike the number, which goes back to the empty
    // marker.
    EXPECT_EQ(gImageSize, c.size);
    // The first key finds nothing either: the miss left no stale image behind.
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 90.0f, 2), nullptr);
}

// Rotations are compared exactly: 90.0001 is already another key. The last case asks for the empty
// marker while number 5 is stored, so the marker must not act as a match for whatever is there.
INSTANTIATE_TEST_SUITE_P(Keys, NumberKeyedMiss,
                         testing::Values(tNumberMiss{"other_number", 6, 90.0f, 2},
                                         tNumberMiss{"other_rotation", 5, 180.0f, 2},
                                         tNumberMiss{"rotation_close_by", 5, 90.0001f, 2},
                                         tNumberMiss{"other_size", 5, 90.0f, 3},
                                         tNumberMiss{"empty_marker", kNoCurrentImage, 90.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// NaN is unequal to itself, so an image stored under it can never be found again. Comparing the
// raw bytes of the rotation would turn this into a hit.
TEST_F(ImageCache, NaNRotationNeverMatches) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SetCurrentImageGWorldPtr(newImage(), 5, nan, 2);
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, nan, 2), nullptr);
    expectEmpty();
}

struct tColorMiss {
    const char* name;
    myImageColorAdjustInfo colors;
};
void PrintTo(const tColorMiss& c, std::ostream* os) { *os << c.name; }

class ColorKeyedMiss : public ImageCache, public testing::WithParamInterface<tColorMiss> {};

TEST_P(ColorKeyedMiss, EmptiesTheSlotAndMarksTheColoursUnknown) {
    SetCurrentImageGWorldPtr(newImage(), 5, 0.0f, kColors, 1);
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 0.0f, GetParam().colors, 1), nullptr);
    expectEmpty();
    EXPECT_TRUE(allBytes9D(gColorSettings));
    // The number is -100 now, so the lookup without colours misses as well.
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 0.0f, 1), nullptr);
}

// Each case zeroes one field of kColors, so a comparison that skips a field fails under that
// field's name.
INSTANTIATE_TEST_SUITE_P(
    Fields, ColorKeyedMiss,
    testing::Values(tColorMiss{"red", {0, -2, 3, -4, 5, -6}}, tColorMiss{"green", {1, 0, 3, -4, 5, -6}},
                    tColorMiss{"blue", {1, -2, 0, -4, 5, -6}}, tColorMiss{"dark", {1, -2, 3, 0, 5, -6}},
                    tColorMiss{"light", {1, -2, 3, -4, 0, -6}}, tColorMiss{"gamma", {1, -2, 3, -4, 5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageCache, ColorKeyedHit) {
    GWorldPtr world = newImage();
    SetCurrentImageGWorldPtr(world, 5, 0.0f, kColors, 1);
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 0.0f, kColors, 1), world);
    // The key without colours finds it too.
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 0.0f, 1), world);
}

// An offscreen stored without colours was not made for any particular colours.
TEST_F(ImageCache, StoredWithoutColoursIsNotFoundByColours) {
    // The first store leaves kColors in the slot's key. The second must wipe them, or the lookup
    // by colours would return an offscreen that was stored without any.
    SetCurrentImageGWorldPtr(newImage(), 5, 0.0f, kColors, 1);
    SetCurrentImageGWorldPtr(newImage(), 5, 0.0f, 1);
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 0.0f, kColors, 1), nullptr);
    expectEmpty();
}

TEST_F(ImageCache, SettingTheCachedOffscreenAgainKeepsIt) {
    GWorldPtr world = newImage();
    SetCurrentImageGWorldPtr(world, 5, 0.0f, 1);
    // Storing the same offscreen under a new key must not dispose it as the one being replaced;
    // usable() would then touch freed pixels.
    SetCurrentImageGWorldPtr(world, 7, 0.0f, 1);
    EXPECT_EQ(GetCurrentImageGWorldPtr(7, 0.0f, 1), world);
    EXPECT_TRUE(usable(world));
}

TEST_F(ImageCache, SettingAnotherOffscreenReplacesTheFirst) {
    SetCurrentImageGWorldPtr(newImage(), 5, 0.0f, 1);
    GWorldPtr second = newImage(4, 4);
    SetCurrentImageGWorldPtr(second, 6, 0.0f, 1);
    EXPECT_EQ(GetCurrentImageGWorldPtr(6, 0.0f, 1), second);
    EXPECT_TRUE(usable(second));
}

TEST_F(ImageCache, DisposeEmptiesTheSlot) {
    SetCurrentImageGWorldPtr(newImage(), 5, 0.0f, 1);
    DisposeCurrentImageGWorldPtr();
    expectEmpty();
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 0.0f, 1), nullptr);
}

TEST_F(ImageCache, FileKeyedLookupOnAnEmptySlotFindsNothing) {
    // A key made of default values could equal the cleared fields of an empty slot, so a match
    // must also require that an offscreen is there.
    EXPECT_EQ(GetCurrentImageGWorldPtr(FSSpec{}, 0.0f, myImageColorAdjustInfo{}, 0), nullptr);
    EXPECT_EQ(GetCurrentImageGWorldPtr(fileSpec(-3, 20, "IMG_0001.JPG"), 0.0f, myImageColorAdjustInfo{}, 0), nullptr);
    expectEmpty();
}

// The file-keyed miss must not leave the image number behind: the next number-keyed lookup
// would hand out the disposed offscreen.
TEST_F(ImageCache, FileKeyedMissLeavesNothingForTheNumberKey) {
    SetCurrentImageGWorldPtr(newImage(), 5, 0.0f, kColors, 1);
    EXPECT_EQ(GetCurrentImageGWorldPtr(fileSpec(-3, 20, "IMG_0001.JPG"), 0.0f, kColors, 1), nullptr);
    expectEmpty();
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 0.0f, kColors, 1), nullptr);
    EXPECT_EQ(GetCurrentImageGWorldPtr(5, 0.0f, 1), nullptr);
}

TEST_F(ImageCache, StoredByFileIsFoundByFile) {
    const FSSpec file = fileSpec(-3, 20, "IMG_0001.JPG");
    GWorldPtr world = newImage();
    SetCurrentImageGWorldPtr(world, file, 90.0f, kColors, 0);
    // The specification is built afresh, so the match has to rest on volume, folder and name and
    // not on the address of the object.
    EXPECT_EQ(GetCurrentImageGWorldPtr(fileSpec(-3, 20, "IMG_0001.JPG"), 90.0f, kColors, 0), world);
    EXPECT_TRUE(usable(world));
}

struct tFileMiss {
    const char* name;
    FSSpec file;
    float rotation;
    myImageColorAdjustInfo colors;
    short size;
};
void PrintTo(const tFileMiss& c, std::ostream* os) { *os << c.name; }

class FileKeyedMiss : public ImageCache, public testing::WithParamInterface<tFileMiss> {};

TEST_P(FileKeyedMiss, EmptiesTheSlot) {
    const tFileMiss& c = GetParam();
    SetCurrentImageGWorldPtr(newImage(), fileSpec(-3, 20, "IMG_0001.JPG"), 90.0f, kColors, 0);
    EXPECT_EQ(GetCurrentImageGWorldPtr(c.file, c.rotation, c.colors, c.size), nullptr);
    expectEmpty();
    // The key that was stored fails too, which shows that the miss emptied the slot and did not
    // merely return null.
    EXPECT_EQ(GetCurrentImageGWorldPtr(fileSpec(-3, 20, "IMG_0001.JPG"), 90.0f, kColors, 0), nullptr);
}

// Names are compared exactly, including upper and lower case, and volume and folder count as much
// as the name. Each case changes one part of the stored key.
INSTANTIATE_TEST_SUITE_P(
    Keys, FileKeyedMiss,
    testing::Values(tFileMiss{"other_name", fileSpec(-3, 20, "IMG_0002.JPG"), 90.0f, kColors, 0},
                    tFileMiss{"name_in_other_case", fileSpec(-3, 20, "img_0001.jpg"), 90.0f, kColors, 0},
                    tFileMiss{"other_volume", fileSpec(-4, 20, "IMG_0001.JPG"), 90.0f, kColors, 0},
                    tFileMiss{"other_folder", fileSpec(-3, 21, "IMG_0001.JPG"), 90.0f, kColors, 0},
                    tFileMiss{"other_rotation", fileSpec(-3, 20, "IMG_0001.JPG"), 0.0f, kColors, 0},
                    tFileMiss{"other_colours", fileSpec(-3, 20, "IMG_0001.JPG"), 90.0f, {}, 0},
                    tFileMiss{"other_size", fileSpec(-3, 20, "IMG_0001.JPG"), 90.0f, kColors, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageCache, StoredByFileIsNotFoundByNumber) {
    SetCurrentImageGWorldPtr(newImage(), fileSpec(-3, 20, "IMG_0001.JPG"), 0.0f, kColors, 0);
    // Rotation and size equal the stored ones, so the number alone decides. An image stored by
    // file must not be found through the marker that stands for no number.
    EXPECT_EQ(GetCurrentImageGWorldPtr(kNoCurrentImage, 0.0f, 0), nullptr);
    expectEmpty();
}

TEST_F(ImageCache, StoringByNumberForgetsTheFile) {
    const FSSpec file = fileSpec(-3, 20, "IMG_0001.JPG");
    SetCurrentImageGWorldPtr(newImage(), file, 0.0f, kColors, 0);
    // Rotation, colours and size are the same in both stores. If the file were left in the key,
    // the lookup by file would return the offscreen stored for number 5.
    SetCurrentImageGWorldPtr(newImage(), 5, 0.0f, kColors, 0);
    EXPECT_EQ(GetCurrentImageGWorldPtr(file, 0.0f, kColors, 0), nullptr);
    expectEmpty();
}

} // namespace
