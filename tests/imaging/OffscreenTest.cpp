/*
 * Exercises creation, locking, copying, drawing and disposal of offscreens on small worlds whose
 * pixels are read back directly from memory. One fixture records the messages that the calls show,
 * and tests compare those texts with numbered entries of the offscreen message table. The current
 * port, the pixel state flags and the memory limit are shared state, so tests put them back and
 * check that the calls under test do too. A derived fixture makes a 40 x 40 world the current
 * port, where it stands in for the screen. Parameterized suites cover null arguments and the
 * choice between plain and resampled copies.
 */
#include "imaging/Offscreen.h"

#include "platform/graphics/Drawing.h"
#include "platform/graphics/PortStateGuard.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Lets a unique_ptr own a world, so a test that returns early on a failed ASSERT still disposes of
// it. The pointer that myDisposeGWorld returns is dropped.
struct WorldDeleter {
    void operator()(GWorld* w) const { myDisposeGWorld(w); }
};
using World = std::unique_ptr<GWorld, WorldDeleter>;

// Steps down by the map's row bytes, not by width * 4, so it also works for padded rows. It
// assumes 4 bytes per pixel and checks no range: an x equal to the width gives the first padding
// byte, which the fill test uses on purpose.
UInt8* pixelAt(GWorldPtr w, int x, int y) {
    PixMapHandle pm = GetGWorldPixMap(w);
    return reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + y * GetPixRowBytes(pm) + x * 4;
}
// Takes x before y, the opposite order of the argbAt used by the decoding tests.
UInt32 argbAt(GWorldPtr w, int x, int y) { return loadPixelARGB(pixelAt(w, x, y)); }

// Takes width first, while Rect lists top, left, bottom, right, hence the swap in the bounds. A
// failure is reported with EXPECT because ASSERT cannot be used in a function that returns a
// value.
World newWorld(SInt16 width, SInt16 height, GWorldFlags flags = 0) {
    GWorldPtr w = nullptr;
    const Rect bounds{0, 0, height, width};
    EXPECT_EQ(NewGWorld(&w, 32, &bounds, nullptr, nullptr, flags), 0);
    return World(w);
}

// Gives each pixel a value of its own, for worlds up to 256 on a side: x = 3, y = 2 becomes
// 0x40000203. The high byte 0x40 is neither 0 nor 0xFF, so a copy that drops or overwrites alpha
// shows up as well.
void fillWithPositions(GWorldPtr w) {
    Rect b;
    GetPortBounds(w, &b);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            storePixelARGB(pixelAt(w, x, y), 0x40000000u | UInt32(y) << 8 | UInt32(x));
}

class OffscreenTest : public testing::Test {
protected:
    ShownMessages fShown;
    // Turns table indexes into the expected texts, so tests name messages by number and do not
    // repeat their wording.
    std::vector<std::string> entries(std::vector<short> indexes) {
        return ShownMessages::entries(kOffscreenMessages, indexes);
    }
};

// A new world is white with alpha 0, checked at the last pixel (3, 2) of a 4 x 3 world. Another
// port is current beforehand, so a creation that left its own world current would be noticed.
TEST_F(OffscreenTest, NewGWorldIsWhiteAndKeepsTheCurrentPort) {
    World port = newWorld(2, 2);
    SetGWorld(port.get(), nullptr);
    const Rect bounds{0, 0, 3, 4};
    World w(myNewGWorld(&bounds));
    ASSERT_TRUE(w);
    CGrafPtr current = nullptr;
    GetGWorld(&current, nullptr);
    EXPECT_EQ(current, port.get());
    EXPECT_EQ(argbAt(w.get(), 3, 2), 0x00FFFFFFu);
    // The port must be let go before the worlds are destroyed at the end of the scope, or the
    // current port would point to a disposed world.
    SetGWorld(nullptr, nullptr);
}

// An empty rectangle makes creation fail without touching the memory limit. Entry 10 is also what
// the tests that run out of memory expect.
TEST_F(OffscreenTest, FailedCreationShowsTenAndGivesNull) {
    const Rect empty{0, 0, 0, 0};
    EXPECT_EQ(myNewGWorld(&empty), nullptr);
    EXPECT_EQ(fShown.texts(), entries({10}));
}

TEST_F(OffscreenTest, DisposeOfNullShowsNothing) {
    EXPECT_EQ(myDisposeGWorld(nullptr, true), nullptr);
    EXPECT_TRUE(fShown.texts().empty());
}

// The colour is passed as 0x7F123456; the 0x7F must not reach the pixels, whose first byte comes
// out as 0.
TEST_F(OffscreenTest, FillPixelMapIgnoresTheHighByteAndHonoursRowBytes) {
    World w = newWorld(3, 2, kPadRowsGWorldFlag);
    // Three pixels take 12 bytes, so everything in the first row from byte 12 on is padding. It is
    // marked with 0xEE to show whether the fill runs past the width.
    std::memset(pixelAt(w.get(), 3, 0), 0xEE, size_t(GetPixRowBytes(GetGWorldPixMap(w.get())) - 12));
    EXPECT_TRUE(fillPixelMap(w.get(), long(0x7F123456)));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const UInt8* p = pixelAt(w.get(), x, y);
            EXPECT_EQ(p[0], 0x00);
            EXPECT_EQ(p[1], 0x12);
            EXPECT_EQ(p[2], 0x34);
            EXPECT_EQ(p[3], 0x56);
        }
    EXPECT_EQ(pixelAt(w.get(), 3, 0)[0], 0xEE) << "the padding of a row is not a pixel";
}

// getMyGworldInfo leaves the pixels locked and keeps the earlier state in pixState. Each
// successful call therefore has to be paired with mySetPixelsState.
TEST_F(OffscreenTest, GetMyGworldInfoAndTheRawWord) {
    World w = newWorld(5, 3, kPadRowsGWorldFlag);
    const UInt8 bytes[4] = {0x11, 0x22, 0x33, 0x44};
    std::memcpy(pixelAt(w.get(), 4, 2), bytes, 4);
    theGworldInfoStruct info;
    info.gworld = w.get();
    ASSERT_TRUE(getMyGworldInfo(&info));
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    EXPECT_EQ(info.pixelsPerRow, info.rowBytes / 4);
    EXPECT_GT(info.pixelsPerRow, info.width);
    EXPECT_NE(GetPixelsState(info.pixMap) & pixelsLocked, 0u);
    // get4ByteRGBValue returns the four bytes as they lie in memory, not as an ARGB value.
    // Building the expectation with memcpy makes it hold for either byte order; on a little-endian
    // machine it is 0x44332211.
    UInt32 expected;
    std::memcpy(&expected, bytes, 4);
    EXPECT_EQ(get4ByteRGBValue(&info, 4, 2), expected);
    mySetPixelsState(info.pixMap, info.pixState);
    EXPECT_EQ(GetPixelsState(info.pixMap) & pixelsLocked, 0u);
}

// The source asks for padded rows and the destination does not, so a copy that used one row length
// for both would shift the rows. Whole 32-bit values are compared, alpha included.
TEST_F(OffscreenTest, CopyBetweenPaddedWorlds) {
    World a = newWorld(5, 4, kPadRowsGWorldFlag), b = newWorld(5, 4);
    fillWithPositions(a.get());
    const Rect r{0, 0, 4, 5};
    EXPECT_TRUE(copyGWorldToGWorld(a.get(), b.get(), &r, &r));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(argbAt(b.get(), x, y), argbAt(a.get(), x, y));
}

// A missing source shows entry 13 and a missing destination entry 14.
TEST_F(OffscreenTest, NullCopyArgumentsShowTheirEntries) {
    World a = newWorld(2, 2);
    const Rect r{0, 0, 2, 2};
    EXPECT_FALSE(myCopyBits(nullptr, a.get(), &r, &r, srcCopy, nullptr));
    EXPECT_FALSE(myCopyBits(a.get(), nullptr, &r, &r, srcCopy, nullptr));
    EXPECT_EQ(fShown.texts(), entries({13, 14}));
}

// Null is an ordinary answer here: some tests deliberately run with no port set and check that it
// stays that way.
CGrafPtr currentPort() {
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    return port;
}

TEST_F(OffscreenTest, CreationForms) {
    const Rect bounds{0, 0, 2, 3};
    World plain(myNewGWorld(&bounds)), preview(myNewPreviewGWorld(&bounds));
    World deep(myNewGWorld(&bounds, 16));
    const RGBColor sky{0x1000, 0x8000, 0xF000};
    World coloured(myNewColoredGWorld(&bounds, sky));
    ASSERT_TRUE(plain && preview && deep && coloured);
    EXPECT_EQ(argbAt(preview.get(), 2, 1), 0x00FFFFFFu);
    EXPECT_EQ(GetPixDepth(GetGWorldPixMap(deep.get())), 16);
    // Each 16-bit component ends up as its high byte: 0x1000, 0x8000, 0xF000 become 10, 80, F0,
    // with alpha 0.
    EXPECT_EQ(argbAt(coloured.get(), 2, 1), 0x001080F0u);
    // Declared after the worlds and so destroyed before them, while the port that was made current
    // still exists.
    CPortStateGuard scope;
    SetGWorld(coloured.get(), nullptr);
    RGBColor c;
    GetBackColor(&c);
    EXPECT_EQ(c, gRGBWhiteColor) << "the background goes back to white";
    GetForeColor(&c);
    EXPECT_EQ(c, gRGBBlackColor);
}

TEST_F(OffscreenTest, LockSavesAndRestoresTheState) {
    World w = newWorld(2, 2);
    PixMapHandle pm = GetGWorldPixMap(w.get());
    AllowPurgePixels(pm);
    // 99 is a marker: the check for pixelsPurgeable passes only if the call really writes the
    // state.
    GWorldFlags saved = 99;
    ASSERT_EQ(GetPixMapAndLockIt(w.get(), &saved), pm);
    EXPECT_EQ(saved, pixelsPurgeable);
    // Equality, not a bit test: locking must also take away the purgeable flag that was set
    // before.
    EXPECT_EQ(GetPixelsState(pm), pixelsLocked);
    mySetPixelsState(pm, saved);
    EXPECT_EQ(GetPixelsState(pm), pixelsPurgeable);
    // Restoring through a null handle has to be harmless, since a failed lock gives back a null
    // map.
    mySetPixelsState(nullptr, 0);
}

TEST_F(OffscreenTest, ProtectLeavesPixelsUnlockedAndNotPurgeable) {
    World w = newWorld(2, 2);
    PixMapHandle pm = GetGWorldPixMap(w.get());
    AllowPurgePixels(pm);
    LockPixels(pm);
    EXPECT_TRUE(protectTheGworld(w.get()));
    EXPECT_EQ(GetPixelsState(pm), 0u);
    EXPECT_TRUE(protectAndLockGworld(w.get()));
    EXPECT_EQ(GetPixelsState(pm), 0u) << "despite its name it leaves the pixels unlocked";
    // The result is the reverse of its neighbours': false for a good world and, as the null cases
    // show, true for null.
    EXPECT_FALSE(protectThisGWorld(w.get()));
    GWorldFlags state = 0;
    EXPECT_EQ(GetPixMapAndUnLockIt(w.get(), &state), pm);
    // After protectThisGWorld the reported state is locked, whereas the two calls above left it at
    // 0.
    EXPECT_EQ(state, pixelsLocked);
    EXPECT_TRUE(ForceLockGWorld(w.get()));
    EXPECT_EQ(GetPixelsState(pm), pixelsLocked);
    EXPECT_TRUE(fShown.texts().empty());
}

// One call with a null argument. The call returns true if it wrongly reports success, and shown
// lists the message indexes expected, in order; an empty list means that it must fail silently.
struct NullCase {
    const char* name;
    bool (*call)();
    std::vector<short> shown;
};

class OffscreenNulls : public OffscreenTest, public testing::WithParamInterface<NullCase> {};

TEST_P(OffscreenNulls, FailAndShowTheirEntries) {
    EXPECT_FALSE(GetParam().call());
    EXPECT_EQ(fShown.texts(), entries(GetParam().shown));
}

// Each lambda brings a different failure convention down to false: null pointers, a non-zero error
// from myDrawPicture, and the reversed result of protectThisGWorld, which is why that one is
// negated. protectAndLock expects two entries, 8 and then 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, OffscreenNulls,
    testing::Values(NullCase{"lock",
                             [] {
                                 // Starts at 1 so that the case also proves that a failed lock
                                 // resets the state to 0.
                                 GWorldFlags s = 1;
                                 return GetPixMapAndLockIt(nullptr, &s) != nullptr || s != 0;
                             },
                             {5}},
                    NullCase{"unlock",
                             [] {
                                 GWorldFlags s = 0;
                                 return GetPixMapAndUnLockIt(nullptr, &s) != nullptr;
                             },
                             {5}},
                    NullCase{"protect", [] { return protectTheGworld(nullptr); }, {5}},
                    NullCase{"protectAndLock", [] { return protectAndLockGworld(nullptr); }, {8, 5}},
                    NullCase{"protectThis", [] { return !protectThisGWorld(nullptr); }, {5}},
                    NullCase{"forceLock", [] { return ForceLockGWorld(nullptr); }, {}},
                    NullCase{"info",
                             [] {
                                 theGworldInfoStruct info;
                                 return getMyGworldInfo(&info);
                             },
                             {}},
                    NullCase{"fill", [] { return fillPixelMap(nullptr, 0); }, {}},
                    NullCase{"clear",
                             [] {
                                 return clearOutGWorld(nullptr, Rect{0, 0, 1, 1});
                             },
                             {7}},
                    NullCase{"duplicate", [] { return myDuplicateGWorld(nullptr) != nullptr; }, {}},
                    NullCase{"pixelByPixel", [] { return myCopyGWorldToGWorldPixelByPixel(nullptr, nullptr); }, {}},
                    NullCase{"drawPicture", [] { return myDrawPicture(nullptr, nullptr, nullptr) == 0; }, {}},
                    NullCase{"pictureToOffscreen", [] { return PicHandleToOffscreen(nullptr) != nullptr; }, {}}),
    [](const testing::TestParamInfo<NullCase>& info) { return info.param.name; });

// These two show a fixed text instead of a table entry, so the expectation is spelled out.
TEST_F(OffscreenTest, ScreenCopyOfNullShowsTheLiteral) {
    copyGWorldToScreenNoResize(nullptr, Rect{}, Rect{}, srcCopy);
    copyGWorldToScreen(nullptr, Rect{}, Rect{}, true);
    EXPECT_EQ(fShown.texts(), (std::vector<std::string>{"GWorldPtr is nil", "GWorldPtr is nil"}));
}

TEST_F(OffscreenTest, InitializeClearsTheRecord) {
    World w = newWorld(2, 2);
    theGworldInfoStruct info;
    info.gworld = w.get();
    ASSERT_TRUE(getMyGworldInfo(&info));
    // The pixels are unlocked while the record still holds the map and its saved state; after
    // initializeMyGworldInfo it can no longer be relied on for that.
    mySetPixelsState(info.pixMap, info.pixState);
    initializeMyGworldInfo(&info);
    EXPECT_EQ(info.gworld, nullptr);
    EXPECT_EQ(info.baseAddr, nullptr);
    EXPECT_EQ(info.rowBytes, 0);
    // Reading from a cleared record gives 0 instead of following the null base address.
    EXPECT_EQ(get4ByteRGBValue(&info, 0, 0), 0u);
}

TEST_F(OffscreenTest, PixelsPerRowComeFromTheFullRowBytes) {
    World w = newWorld(3, 1, kPadRowsGWorldFlag);
    UInt32 perRow = 0, bytes = 0;
    getPixelsPerRowInPixMap(GetGWorldPixMap(w.get()), &perRow, &bytes);
    EXPECT_EQ(bytes, UInt32(GetPixRowBytes(GetGWorldPixMap(w.get()))));
    EXPECT_EQ(perRow, bytes / 4);
    // Both variables still hold the values of the first call, so the zeros below show that a null
    // map overwrites them.
    getPixelsPerRowInPixMap(nullptr, &perRow, &bytes);
    EXPECT_EQ(perRow, 0u);
    EXPECT_EQ(bytes, 0u);
}

TEST_F(OffscreenTest, DuplicateKeepsBoundsDepthAndPixels) {
    // Top 2, left 3, bottom 6, right 8: 5 wide and 4 high, with an origin away from zero so that a
    // copy which moved it to (0, 0) would fail. The pixel loops count from the base address and so
    // start at 0.
    const Rect bounds{2, 3, 6, 8};
    GWorldPtr raw = nullptr;
    ASSERT_EQ(NewGWorld(&raw, 32, &bounds, nullptr, nullptr, kPadRowsGWorldFlag), 0);
    World w(raw);
    PixMapHandle pm = GetGWorldPixMap(w.get());
    auto* base = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            storePixelARGB(base + y * GetPixRowBytes(pm) + x * 4, 0x80000000u | UInt32(y << 8 | x));
    // The source goes in locked, so the state of 0 checked at the end is the work of the
    // duplication.
    LockPixels(pm);
    World copy(myDuplicateGWorld(w.get()));
    ASSERT_TRUE(copy);
    Rect got;
    EXPECT_EQ(*GetPortBounds(copy.get(), &got), bounds);
    PixMapHandle cpm = GetGWorldPixMap(copy.get());
    auto* cbase = reinterpret_cast<UInt8*>(GetPixBaseAddr(cpm));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(loadPixelARGB(cbase + y * GetPixRowBytes(cpm) + x * 4), 0x80000000u | UInt32(y << 8 | x));
    EXPECT_EQ(GetPixelsState(pm), 0u) << "the source is left protected and unlocked";
    EXPECT_EQ(GetPixelsState(cpm), 0u);
}

TEST_F(OffscreenTest, DuplicateThatCannotBeMadeIsNull) {
    World w = newWorld(64, 64);
    // The copy would need 64 * 64 * 4 = 16384 bytes, well over 1024. The limit is set only after
    // the source exists, and it is process-wide, so it is lifted again at once for later tests.
    setGWorldMemoryLimit(1024);
    EXPECT_EQ(myDuplicateGWorld(w.get()), nullptr);
    setGWorldMemoryLimit(0);
    EXPECT_EQ(fShown.texts(), entries({10}));
}

// The copy has to change the destination's colours and both pixel states for its own use. The test
// sets all of them to unusual values, with a third world as the current port, and expects each one
// back.
TEST_F(OffscreenTest, CopyRestoresPortColoursAndStates) {
    World a = newWorld(3, 3), b = newWorld(3, 3), port = newWorld(1, 1);
    CPortStateGuard scope;
    SetGWorld(port.get(), nullptr);
    SetGWorld(b.get(), nullptr);
    const RGBColor red{0xFFFF, 0, 0};
    RGBForeColor(&red);
    RGBBackColor(&red);
    SetGWorld(port.get(), nullptr);
    AllowPurgePixels(GetGWorldPixMap(a.get()));
    const Rect r{0, 0, 3, 3};
    EXPECT_TRUE(myCopyBits(a.get(), b.get(), &r, &r, transparent, nullptr));
    EXPECT_EQ(currentPort(), port.get());
    EXPECT_EQ(GetPixelsState(GetGWorldPixMap(a.get())), pixelsPurgeable);
    EXPECT_EQ(GetPixelsState(GetGWorldPixMap(b.get())), 0u);
    SetGWorld(b.get(), nullptr);
    RGBColor c;
    GetForeColor(&c);
    EXPECT_EQ(c, red);
    GetBackColor(&c);
    EXPECT_EQ(c, red);
}

// In transparent mode, source pixels of the background colour are skipped. The image's background
// is red, so white is skipped only if the copy sets the background to white itself. The overlay's
// blue pixel must arrive, and its white one must leave the green below it alone.
TEST_F(OffscreenTest, TransparentCopyNeverDrawsWhiteEvenWhenThePortsBackgroundDiffers) {
    World overlay = newWorld(2, 1), image = newWorld(2, 1);
    storePixelARGB(pixelAt(overlay.get(), 0, 0), 0xFF0000FF);
    storePixelARGB(pixelAt(image.get(), 1, 0), 0xFF00FF00);
    CPortStateGuard scope;
    SetGWorld(image.get(), nullptr);
    const RGBColor red{0xFFFF, 0, 0};
    RGBBackColor(&red);
    const Rect r{0, 0, 1, 2};
    EXPECT_TRUE(myCopyBits(overlay.get(), image.get(), &r, &r, transparent, nullptr));
    EXPECT_EQ(argbAt(image.get(), 0, 0), 0xFF0000FFu);
    EXPECT_EQ(argbAt(image.get(), 1, 0), 0xFF00FF00u);
}

TEST_F(OffscreenTest, ClearOutErasesGreyInsideTheRectOnly) {
    World w = newWorld(4, 4, kPadRowsGWorldFlag);
    CPortStateGuard scope;
    SetGWorld(nullptr, nullptr);
    // The rectangle covers rows 1 and 2 and reaches to column 9 of a world 4 wide, so it is
    // clipped to columns 1 to 3. Pixel (3, 2) is the last one inside and (3, 3) lies just below.
    EXPECT_TRUE(clearOutGWorld(w.get(), Rect{1, 1, 3, 9}));
    EXPECT_EQ(currentPort(), nullptr);
    EXPECT_EQ(argbAt(w.get(), 0, 0), 0x00FFFFFFu);
    EXPECT_EQ(argbAt(w.get(), 1, 1), 0x00D6D6D6u);
    EXPECT_EQ(argbAt(w.get(), 3, 2), 0x00D6D6D6u);
    EXPECT_EQ(argbAt(w.get(), 3, 3), 0x00FFFFFFu);
    SetGWorld(w.get(), nullptr);
    RGBColor c;
    GetBackColor(&c);
    EXPECT_EQ(c, gRGBWhiteColor);
}

TEST_F(OffscreenTest, PixelByPixelKeepsAlphaAndNeedsOneSize) {
    // The third world is 2 x 3 against 3 x 2: the same six pixels in another shape, so comparing
    // pixel counts alone would let it through. It must be refused with nothing written.
    World a = newWorld(3, 2, kPadRowsGWorldFlag), b = newWorld(3, 2), c = newWorld(2, 3);
    fillWithPositions(a.get());
    EXPECT_TRUE(myCopyGWorldToGWorldPixelByPixel(a.get(), b.get()));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(argbAt(b.get(), x, y), argbAt(a.get(), x, y));
    EXPECT_FALSE(myCopyGWorldToGWorldPixelByPixel(a.get(), c.get()));
    EXPECT_EQ(argbAt(c.get(), 0, 0), 0x00FFFFFFu);
    EXPECT_EQ(GetPixelsState(GetGWorldPixMap(a.get())), 0u);
}

TEST_F(OffscreenTest, PicturesDrawIntoOffscreens) {
    World w = newWorld(4, 4);
    storePixelARGB(pixelAt(w.get(), 1, 1), 0xFF112233);
    // The frame holds the single pixel (1, 1). Drawn into the whole 4 x 4 world it is stretched
    // over every pixel, so (3, 3) takes its colour.
    const Rect frame{1, 1, 2, 2};
    PicHandle pic = NewPictureFromGWorld(w.get(), &frame);
    ASSERT_NE(pic, nullptr);
    World made(PicHandleToOffscreen(pic));
    ASSERT_TRUE(made);
    Rect b;
    EXPECT_EQ(*GetPortBounds(made.get(), &b), frame);
    const Rect whole{0, 0, 4, 4};
    CPortStateGuard scope;
    SetGWorld(nullptr, nullptr);
    EXPECT_EQ(myDrawPicture(w.get(), pic, &whole), 0);
    EXPECT_EQ(currentPort(), nullptr);
    EXPECT_EQ(argbAt(w.get(), 3, 3), 0xFF112233u);
    EXPECT_EQ(myDrawPicture(w.get(), nullptr, &whole), -1);
    // Neither PicHandleToOffscreen nor myDrawPicture takes over the picture, which stays usable
    // after both and is released here.
    KillPicture(pic);
}

// The screen copies draw into the current port, so an offscreen set as the port lets the tests
// read back what reached the screen.
class ScreenCopyTest : public OffscreenTest {
protected:
    void SetUp() override {
        fScreen = newWorld(40, 40);
        GetGWorld(&fSaved, nullptr);
        SetGWorld(fScreen.get(), nullptr);
    }
    // Runs before the members are destroyed, so the old port is current again by the time fScreen
    // is disposed of. It also lifts the memory limit when a test ends early.
    void TearDown() override {
        SetGWorld(fSaved, nullptr);
        setGWorldMemoryLimit(0);
    }
    World fScreen;
    CGrafPtr fSaved = nullptr;
};

TEST_F(ScreenCopyTest, ReductionKeepsTheOffscreen) {
    // Released from its owner because copyGWorldToScreen may replace the world. From then on just
    // the returned pointer is owned; a World still holding the old one could dispose of it twice.
    GWorldPtr image = newWorld(20, 20).release();
    fillWithPositions(image);
    GWorldPtr kept = copyGWorldToScreen(image, Rect{0, 0, 20, 20}, Rect{0, 0, 10, 10}, false);
    EXPECT_EQ(kept, image);
    // The copy samples at pixel centres: (5 + 0.5) * 20 / 10 = 11.
    EXPECT_EQ(argbAt(fScreen.get(), 5, 5), argbAt(image, 11, 11));
    EXPECT_EQ(GetPixelsState(GetGWorldPixMap(kept)), 0u);
    myDisposeGWorld(kept);
}

// An enlargement gives back a new world of the destination's size, 32 x 32, with its origin at (0,
// 0) although it is drawn at (2, 2). Screen pixel (33, 33) therefore matches (31, 31) of the new
// world, and (1, 1) stays white.
TEST_F(ScreenCopyTest, EnlargementReplacesTheOffscreen) {
    GWorldPtr image = newWorld(4, 4).release();
    fillWithPositions(image);
    GWorldPtr kept = copyGWorldToScreen(image, Rect{0, 0, 4, 4}, Rect{2, 2, 34, 34}, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, image);
    Rect b;
    EXPECT_EQ(*GetPortBounds(kept, &b), (Rect{0, 0, 32, 32}));
    EXPECT_EQ(currentPort(), fScreen.get());
    EXPECT_EQ(argbAt(fScreen.get(), 2, 2), argbAt(kept, 0, 0));
    EXPECT_EQ(argbAt(fScreen.get(), 33, 33), argbAt(kept, 31, 31));
    EXPECT_EQ(argbAt(fScreen.get(), 1, 1), 0x00FFFFFFu);
    myDisposeGWorld(kept);
}

// With equal sizes there is nothing to scale; the last argument alone causes the replacement.
TEST_F(ScreenCopyTest, ForcedEqualSizeStillReplaces) {
    GWorldPtr image = newWorld(12, 12).release();
    GWorldPtr kept = copyGWorldToScreen(image, Rect{0, 0, 12, 12}, Rect{0, 0, 12, 12}, true);
    EXPECT_NE(kept, image);
    myDisposeGWorld(kept);
}

TEST_F(ScreenCopyTest, EnlargementWithoutMemoryKeepsTheOldOffscreenAndDrawsIt) {
    GWorldPtr image = newWorld(4, 4).release();
    fillWithPositions(image);
    // The enlarged world needs 32 * 32 * 4 = 4096 bytes and cannot be made. The old world is then
    // stretched straight onto the screen: pixel 31 comes from (31 + 0.5) * 4 / 32 = 3.9, that is
    // column 3.
    setGWorldMemoryLimit(1024);
    GWorldPtr kept = copyGWorldToScreen(image, Rect{0, 0, 4, 4}, Rect{0, 0, 32, 32}, false);
    EXPECT_EQ(kept, image) << "the caller keeps its picture";
    EXPECT_EQ(argbAt(fScreen.get(), 31, 31), argbAt(image, 3, 3));
    EXPECT_EQ(fShown.texts(), entries({10}));
    myDisposeGWorld(kept);
}

// Both calls return with the pixels still locked, unlike copyGWorldToScreen, so unlocking is left
// to the caller.
TEST_F(ScreenCopyTest, NoResizeDrawsWithTheModeAndLeavesPixelsLocked) {
    World image = newWorld(2, 2);
    storePixelARGB(pixelAt(image.get(), 0, 0), 0xFF000000);
    copyGWorldToScreenNoResize(image.get(), Rect{0, 0, 2, 2}, Rect{0, 0, 4, 4}, transparent);
    EXPECT_EQ(argbAt(fScreen.get(), 1, 1), 0xFF000000u);
    EXPECT_EQ(argbAt(fScreen.get(), 3, 3), 0x00FFFFFFu);
    EXPECT_NE(GetPixelsState(GetGWorldPixMap(image.get())) & pixelsLocked, 0u);
    World other = newWorld(2, 2);
    simpleDraw(other.get(), Rect{0, 0, 2, 2}, Rect{0, 0, 2, 2});
    // This pixel was black from the first draw. White now covers it, so simpleDraw copies white
    // instead of skipping it.
    EXPECT_EQ(argbAt(fScreen.get(), 0, 0), 0x00FFFFFFu);
    EXPECT_NE(GetPixelsState(GetGWorldPixMap(other.get())) & pixelsLocked, 0u);
}

struct ResampledCopyCase {
    const char* name;
    Rect srcRect;
    Rect dstRect;
};

class NewCopyRule : public OffscreenTest, public testing::WithParamInterface<ResampledCopyCase> {};

// Whatever route the copy takes, the destination rectangle is filled and nothing else.
TEST_P(NewCopyRule, FillsTheDestinationRectangle) {
    // Source and destination differ in size and the source is painted solid black, so any pixel in
    // the rectangle that is not pure black was missed or mixed with something from outside.
    World src = newWorld(40, 40), dst = newWorld(48, 48);
    const Rect all{0, 0, 40, 40};
    CPortStateGuard scope;
    SetGWorld(src.get(), nullptr);
    PaintRect(&all);
    EXPECT_TRUE(myNewCopyGWorldToGWorld(src.get(), dst.get(), GetParam().srcRect, GetParam().dstRect));
    const Rect& d = GetParam().dstRect;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const bool inside = y >= d.top && y < d.bottom && x >= d.left && x < d.right;
            // Alpha is masked off; the rule concerns colour alone.
            EXPECT_EQ(argbAt(dst.get(), x, y) & 0x00FFFFFF, inside ? 0u : 0x00FFFFFFu) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, NewCopyRule,
                         testing::Values(ResampledCopyCase{"resampled", {0, 0, 11, 11}, {1, 1, 13, 13}},
                                         ResampledCopyCase{"smallPlain", {0, 0, 10, 10}, {0, 0, 40, 40}},
                                         ResampledCopyCase{"reductionPlain", {0, 0, 40, 40}, {4, 4, 14, 14}}),
                         [](const testing::TestParamInfo<ResampledCopyCase>& info) { return info.param.name; });

// Square sizes for one copy, and whether that copy is expected to blend neighbouring pixels.
struct RouteCase {
    const char* name;
    SInt16 srcSize;
    SInt16 dstSize;
    bool resampled;
};

// The limit concerns the source size: 11 to 12 is resampled, while 10 to 400 is copied plainly
// however large the result. Reductions are plain too.
class NewCopyRoute : public OffscreenTest, public testing::WithParamInterface<RouteCase> {};

// Columns alternate black and white: the plain copy keeps pure colours, resampling blends.
TEST_P(NewCopyRoute, EnlargementsAbove10PixelsAreResampled) {
    const RouteCase& c = GetParam();
    World src = newWorld(c.srcSize, c.srcSize), dst = newWorld(c.dstSize, c.dstSize);
    // Only even columns are painted; the odd ones keep the white of a new world.
    for (int y = 0; y < c.srcSize; ++y)
        for (int x = 0; x < c.srcSize; x += 2)
            storePixelARGB(pixelAt(src.get(), x, y), 0xFF000000);
    EXPECT_TRUE(myNewCopyGWorldToGWorld(src.get(), dst.get(), Rect{0, 0, c.srcSize, c.srcSize},
                                        Rect{0, 0, c.dstSize, c.dstSize}));
    // One row through the middle is enough, since the pattern varies only across. A red value
    // other than 0 or 255 can come only from mixing a black column with a white one. In the
    // reduction from 400 to 100, averaging four columns would give a mid grey, so a plain copy is
    // told apart there as well.
    bool blended = false;
    for (int x = 0; x < c.dstSize; ++x) {
        const UInt32 red = (argbAt(dst.get(), x, c.dstSize / 2) >> 16) & 0xFF;
        blended |= red != 0 && red != 0xFF;
    }
    EXPECT_EQ(blended, c.resampled);
}

INSTANTIATE_TEST_SUITE_P(Cases, NewCopyRoute,
                         testing::Values(RouteCase{"elevenToTwelve", 11, 12, true},
                                         RouteCase{"tenToFourHundred", 10, 400, false},
                                         RouteCase{"fourHundredToHundred", 400, 100, false}),
                         [](const testing::TestParamInfo<RouteCase>& info) { return info.param.name; });

} // namespace
