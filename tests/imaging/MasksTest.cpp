/*
 * Tests the mask operations on offscreen worlds: setting and clearing alpha, making grey masks,
 * and copying through a mask, through alpha or by a key colour. Worlds come from makeTestWorld,
 * are held by tOwnedOffscreen and are read back as ARGB words; refusals are checked by the result
 * and, in several tests, by the entries that shown() returns. Grey has two opposite senses here:
 * myCreateMaskGWorld writes alpha itself as grey, while myCopyDeepMask shows the source where its
 * mask is black. Rect lists top, left, bottom, right, whereas makeTestWorld takes width before
 * height.
 */
#include "imaging/Masks.h"

#include "TestWorlds.h"
#include "imaging/MaskPixels.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using MasksTest = ImagingTest;

TEST_F(MasksTest, FillThenClearKeepsColoursAndEndsWithAlphaZero) {
    tOwnedOffscreen world = makeTestWorld(5, 3);
    const std::vector<UInt32> before = worldPixels(world.get());
    ASSERT_TRUE(myFillOffscreen(world.get()));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(argbAt(world.get(), y, x) >> 24, 0xFFu);
    ASSERT_TRUE(myClearOffscreen(world.get()));
    // Comparing with the words from before the fill checks both calls at once: if either changed a
    // colour, the low 24 bits would differ here.
    const std::vector<UInt32> after = worldPixels(world.get());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i] & 0x00FFFFFFu);
    EXPECT_TRUE(rowPaddingUntouched(world.get()));
}

TEST_F(MasksTest, NullOrShallowOffscreensAreRefused) {
    EXPECT_FALSE(myFillOffscreen(nullptr));
    EXPECT_FALSE(myClearOffscreen(nullptr));
    // A null offscreen is refused silently, while the 8-bit one below is refused with entry 9. The
    // check has to stand before the second case, which adds to what is shown.
    EXPECT_TRUE(shown().empty());
    tOwnedOffscreen grey = makeTestWorld(4, 4, false, 8);
    EXPECT_FALSE(myFillOffscreen(grey.get()));
    EXPECT_EQ(shown(), entries(4101, {9}));
}

TEST_F(MasksTest, MaskLuminanceIsOredIntoAlpha) {
    tOwnedOffscreen image = makeTestWorld(3, 2);
    tOwnedOffscreen mask = makeTestWorld(3, 2);
    // Luminance is ORed into the alpha already there, so alpha must be 0 first for the exact
    // values 150 and 255 to come out.
    myClearOffscreen(image.get());
    fillWorld(mask.get(), 0x0000FF00); // pure green: 150
    setArgbAt(mask.get(), 1, 2, 0x00FFFFFF);
    const std::vector<UInt32> colours = worldPixels(image.get());
    ASSERT_TRUE(myCopyMaskGworldToAlphaChannel(image.get(), mask.get()));
    EXPECT_EQ(argbAt(image.get(), 0, 0), colours[0] | 150u << 24);
    // Index 5 is row 1, column 2 of a world 3 pixels wide: 1 * 3 + 2.
    EXPECT_EQ(argbAt(image.get(), 1, 2), colours[5] | 255u << 24);
    EXPECT_TRUE(rowPaddingUntouched(image.get()));
}

// Both worlds hold six pixels, 3 x 2 and 2 x 3, so comparing pixel counts would not be enough;
// width and height must each agree. The mask is white so that a partial copy would set alpha bits.
TEST_F(MasksTest, AlphaFromAMaskOfAnotherSizeFailsAndChangesNothing) {
    tOwnedOffscreen image = makeTestWorld(3, 2);
    tOwnedOffscreen mask = makeTestWorld(2, 3);
    fillWorld(mask.get(), 0x00FFFFFF);
    const std::vector<UInt32> before = worldPixels(image.get());
    EXPECT_FALSE(myCopyMaskGworldToAlphaChannel(image.get(), mask.get()));
    EXPECT_EQ(worldPixels(image.get()), before);
    EXPECT_FALSE(myCopyMaskGworldToAlphaChannel(nullptr, mask.get()));
    EXPECT_FALSE(myCopyMaskGworldToAlphaChannel(image.get(), nullptr));
}

TEST_F(MasksTest, MaskBitsNeedOneSize) {
    tOwnedOffscreen source = makeTestWorld(4, 3);
    // Again an equal number of pixels in another shape, twelve in both, which must be refused
    // before a pixel is written.
    tOwnedOffscreen wrong = makeTestWorld(3, 4);
    const std::vector<UInt32> before = worldPixels(wrong.get());
    EXPECT_FALSE(myCreateMaskBits(source.get(), wrong.get()));
    EXPECT_EQ(worldPixels(wrong.get()), before);

    tOwnedOffscreen right = makeTestWorld(4, 3);
    ASSERT_TRUE(myCreateMaskBits(source.get(), right.get()));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(argbAt(right.get(), y, x), (argbAt(source.get(), y, x) >> 24) * 0x010101u);
    EXPECT_TRUE(rowPaddingUntouched(right.get()));
}

TEST_F(MasksTest, TheMaskOfHalfAlphaIsHalfGrey) {
    tOwnedOffscreen overlay = makeTestWorld(5, 4);
    fillWorld(overlay.get(), 0x80123456);
    // The mask is a new world that belongs to the caller, so it goes straight into an owner. Its
    // grey is the alpha itself, not 255 minus alpha as myCopyDeepMask would need to show opaque
    // pixels.
    tOwnedOffscreen mask(myCreateMaskGWorld(overlay.get()));
    ASSERT_TRUE(mask);
    EXPECT_EQ(worldWidth(mask.get()), 5);
    EXPECT_EQ(worldHeight(mask.get()), 4);
    for (UInt32 word : worldPixels(mask.get()))
        EXPECT_EQ(word, 0x00808080u);
    EXPECT_EQ(myCreateMaskGWorld(nullptr), nullptr);
}

struct tPercentMaskCase {
    const char* name;
    short percent;
    UInt32 level;
};

// ImagingTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class PercentMasks : public ImagingTest, public testing::WithParamInterface<tPercentMaskCase> {};

TEST_P(PercentMasks, AreFilledWithTheirGreyLevelAndAlphaZero) {
    const tPercentMaskCase& c = GetParam();
    // The rectangle is 3 high and 7 wide, so swapped sides would show in the two size checks. At
    // 20 percent the level is 51, or 0x33, and each word must be 0x00333333.
    tOwnedOffscreen mask(myCreateMaskGWorld(Rect{0, 0, 3, 7}, c.percent));
    ASSERT_TRUE(mask);
    EXPECT_EQ(worldWidth(mask.get()), 7);
    EXPECT_EQ(worldHeight(mask.get()), 3);
    for (UInt32 word : worldPixels(mask.get()))
        EXPECT_EQ(word, c.level * 0x010101u);
}

INSTANTIATE_TEST_SUITE_P(Percentages, PercentMasks,
                         testing::Values(tPercentMaskCase{"zero", 0, 0}, tPercentMaskCase{"twenty", 20, 51},
                                         tPercentMaskCase{"eighty", 80, 204}, tPercentMaskCase{"whole", 100, 255},
                                         tPercentMaskCase{"over_whole", 250, 255},
                                         tPercentMaskCase{"negative", -20, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// When the world cannot be made, the caller gets null and entry 10 is shown, so callers of this
// overload have to check the result.
TEST_F(MasksTest, APercentMaskThatCannotBeMadeIsNull) {
    GWorldMemoryLimit limit(1);
    EXPECT_EQ(myCreateMaskGWorld(Rect{0, 0, 3, 7}, 50), nullptr);
    EXPECT_EQ(shown(), entries(4101, {10}));
}

// The flags tell which worlds are really passed; a false one becomes nullptr. A missing source and
// a missing mask share entry 13, and a missing destination has entry 14.
struct tDeepMaskNullCase {
    const char* name;
    bool source, mask, destination;
    short entry;
};

class DeepMaskNulls : public ImagingTest, public testing::WithParamInterface<tDeepMaskNullCase> {};

TEST_P(DeepMaskNulls, AreReported) {
    const tDeepMaskNullCase& c = GetParam();
    tOwnedOffscreen source = makeTestWorld(2, 2);
    tOwnedOffscreen mask = makeTestWorld(2, 2);
    tOwnedOffscreen destination = makeTestWorld(2, 2);
    // One valid rectangle serves for source, mask and destination, so the missing world is the
    // only reason left for the copy to fail.
    const Rect r{0, 0, 2, 2};
    EXPECT_FALSE(myCopyDeepMask(c.source ? source.get() : nullptr, c.mask ? mask.get() : nullptr,
                                c.destination ? destination.get() : nullptr, &r, &r, &r, srcCopy, nullptr));
    EXPECT_EQ(shown(), entries(4101, {c.entry}));
}

INSTANTIATE_TEST_SUITE_P(Arguments, DeepMaskNulls,
                         testing::Values(tDeepMaskNullCase{"no_source", false, true, true, 13},
                                         tDeepMaskNullCase{"no_mask", true, false, true, 13},
                                         tDeepMaskNullCase{"no_destination", true, true, false, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// The mask chooses per pixel: black takes the source, white keeps the destination. The
// destination's port is given red as both colours first, because QuickDraw tints a copy with the
// port's foreground and background colours. The unchanged 0x102030 shows that red did not get into
// the copy, and the colours read afterwards show that red was put back.
TEST_F(MasksTest, DeepMaskCopyBlendsByTheMaskAndRestoresTheDestinationsColours) {
    tOwnedOffscreen source = makeTestWorld(2, 1);
    tOwnedOffscreen mask = makeTestWorld(2, 1);
    tOwnedOffscreen destination = makeTestWorld(2, 1);
    fillWorld(source.get(), 0xFF102030);
    fillWorld(destination.get(), 0xFFA0B0C0);
    setArgbAt(mask.get(), 0, 0, 0x00000000); // black: the source
    setArgbAt(mask.get(), 0, 1, 0x00FFFFFF); // white: the destination stays
    const RGBColor red{0xFFFF, 0, 0};
    {
        // Colours belong to the current port, so the destination is made current to set them, and
        // the earlier port is put back before the copy is called.
        CGrafPtr saved = nullptr;
        GetGWorld(&saved, nullptr);
        SetGWorld(destination.get(), nullptr);
        RGBForeColor(&red);
        RGBBackColor(&red);
        SetGWorld(saved, nullptr);
    }
    const Rect r{0, 0, 1, 2};
    ASSERT_TRUE(myCopyDeepMask(source.get(), mask.get(), destination.get(), &r, &r, &r, srcCopy, nullptr));
    EXPECT_EQ(argbAt(destination.get(), 0, 0), 0xFF102030u);
    EXPECT_EQ(argbAt(destination.get(), 0, 1), 0xFFA0B0C0u);

    CGrafPtr saved = nullptr;
    GetGWorld(&saved, nullptr);
    // The destination must be current again here, otherwise GetForeColor and GetBackColor would
    // report another port's colours.
    SetGWorld(destination.get(), nullptr);
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    SetGWorld(saved, nullptr);
    EXPECT_EQ(fore, red);
    EXPECT_EQ(back, red);
}

struct tOverlayNullCase {
    const char* name;
    // 1 draws through the overlay's alpha, 0 leaves out its white pixels. Both ways must refuse a
    // missing world with the same entry.
    short useMask;
    bool overlay, destination;
    short entry;
};

class OverlayNulls : public ImagingTest, public testing::WithParamInterface<tOverlayNullCase> {};

TEST_P(OverlayNulls, DrawNothingAndAnswerFalse) {
    const tOverlayNullCase& c = GetParam();
    tOwnedOffscreen overlay = makeTestWorld(2, 2);
    tOwnedOffscreen destination = makeTestWorld(2, 2);
    const std::vector<UInt32> before = worldPixels(destination.get());
    const Rect r{0, 0, 2, 2};
    EXPECT_FALSE(myCopyOverlayWithMask(c.useMask, c.overlay ? overlay.get() : nullptr,
                                       c.destination ? destination.get() : nullptr, r, r));
    EXPECT_EQ(shown(), entries(4101, {c.entry}));
    EXPECT_EQ(worldPixels(destination.get()), before);
}

INSTANTIATE_TEST_SUITE_P(Arguments, OverlayNulls,
                         testing::Values(tOverlayNullCase{"no_overlay_masked", 1, false, true, 13},
                                         tOverlayNullCase{"no_overlay_transparent", 0, false, true, 13},
                                         tOverlayNullCase{"no_destination_masked", 1, true, false, 14},
                                         tOverlayNullCase{"no_destination_transparent", 0, true, false, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whiteness is decided by the colour alone: 0x00FFFFFF and 0x80FFFFFF are both left out although
// their alphas differ, and the destination shows through in both places.
TEST_F(MasksTest, OverlayWithoutMaskLeavesOutItsWhitePixels) {
    tOwnedOffscreen overlay = makeTestWorld(3, 1);
    tOwnedOffscreen destination = makeTestWorld(3, 1);
    fillWorld(destination.get(), 0xFF445566);
    setArgbAt(overlay.get(), 0, 0, 0x00FFFFFF);
    setArgbAt(overlay.get(), 0, 1, 0xFF112233);
    setArgbAt(overlay.get(), 0, 2, 0x80FFFFFF);
    const Rect r{0, 0, 1, 3};
    ASSERT_TRUE(myCopyOverlayWithMask(0, overlay.get(), destination.get(), r, r));
    EXPECT_EQ(argbAt(destination.get(), 0, 0), 0xFF445566u);
    EXPECT_EQ(argbAt(destination.get(), 0, 1), 0xFF112233u);
    EXPECT_EQ(argbAt(destination.get(), 0, 2), 0xFF445566u);
}

// Graphics carry standard alpha: opaque shows the graphic, transparent what lies under it.
// Images read without alpha carry alpha 0 everywhere: such a graphic is shown whole.
TEST_F(MasksTest, OverlayThroughItsMaskShowsItsOpaquePixels) {
    // The half way pixel has alpha 128, so green is (192 * 128 + 85 * 127) / 255 = 138.7, expected
    // as 139 or 0x8B. The first pixel is 0x00112233 in both rows but is hidden in one and shown in
    // the other, so alpha 0 can only be judged after looking at the whole overlay.
    struct {
        const char* name;
        std::array<UInt32, 3> overlay, expected; // the destination is 0x445566
    } const cases[] = {
        {"transparent, opaque, half way", {0x00112233, 0xFF778899, 0x80C0C0C0}, {0x445566, 0x778899, 0x828B93}},
        {"without alpha", {0x00112233, 0x00778899, 0x00C0C0C0}, {0x112233, 0x778899, 0xC0C0C0}},
    };
    for (const auto& c : cases) {
        tOwnedOffscreen overlay = makeTestWorld(3, 1);
        tOwnedOffscreen destination = makeTestWorld(3, 1);
        fillWorld(destination.get(), 0xFF445566);
        for (int x = 0; x < 3; ++x)
            setArgbAt(overlay.get(), 0, x, c.overlay[std::size_t(x)]);
        const Rect r{0, 0, 1, 3};
        ASSERT_TRUE(myCopyOverlayWithMask(1, overlay.get(), destination.get(), r, r)) << c.name;
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(argbAt(destination.get(), 0, x) & 0xFFFFFFu, c.expected[std::size_t(x)]) << c.name << " " << x;
    }
}

TEST_F(MasksTest, OverlayRectanglesOfOtherSizesAndPlacesAreClipped) {
    tOwnedOffscreen overlay = makeTestWorld(4, 4);
    tOwnedOffscreen destination = makeTestWorld(3, 3);
    // In turn these reach past every edge, cover only the last pixel, lie wholly outside, and
    // shrink 4 x 4 pixels to one. Drawing nothing because of clipping still counts as success,
    // unlike a missing world.
    for (const Rect& dst : {Rect{-2, -2, 6, 6}, Rect{2, 2, 10, 10}, Rect{3, 3, 5, 5}, Rect{0, 0, 1, 1}}) {
        EXPECT_TRUE(myCopyOverlayWithMask(1, overlay.get(), destination.get(), Rect{0, 0, 4, 4}, dst));
        EXPECT_TRUE(myCopyOverlayWithMask(0, overlay.get(), destination.get(), Rect{0, 0, 4, 4}, dst));
    }
    EXPECT_TRUE(rowPaddingUntouched(destination.get()));
}

// The overlay used to be drawn through a deep mask made from its alpha (grey level 255 - alpha)
// on every drawing; it now blends by its alpha directly, and must give the same bytes: every
// level between clear and opaque, scaled both ways, clipped by the destination's edges and its
// clip region, from a part of the overlay, into itself and into a shallower destination.
struct tOverlayAlphaCase {
    const char* name;
    int overlayWidth, overlayHeight;
    // Source and destination rectangles; where their sizes differ, the overlay is scaled.
    Rect from, to;
    int destinationWidth = 24, destinationHeight = 18;
    SInt16 destinationDepth = 32;
    Rect clip{}; // empty: the destination's clip is left wide open
    // The overlay is then its own destination, and the destination's size and depth above are not
    // used.
    bool intoItself = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// tOverlayAlphaCase. Failures then print the case's name.
void PrintTo(const tOverlayAlphaCase& c, std::ostream* os) { *os << c.name; }

class OverlayByAlpha : public ImagingTest, public testing::WithParamInterface<tOverlayAlphaCase> {};

// The overlay's pattern carries every alpha level; the first pixels of each row are clear,
// opaque and nearly so, so that each end of the range is met whatever the scaling picks.
tOwnedOffscreen partialAlphaOverlay(int width, int height) {
    tOwnedOffscreen overlay = makeTestWorld(width, height);
    const UInt32 alphas[] = {0x00, 0xFF, 0x01, 0xFE, 0x80, 0x7F};
    // The column moves on by one in each row and wraps at the width, so these alphas run
    // diagonally and scaling that skips columns still meets several of them. An overlay 5 wide has
    // no place for the sixth value, 0x7F, and the first condition keeps x from wrapping onto the
    // clear pixel.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width && x < int(std::size(alphas)); ++x)
            setArgbAt(overlay.get(), y, (x + y) % width,
                      (argbAt(overlay.get(), y, (x + y) % width) & 0x00FFFFFFu) | alphas[std::size_t(x)] << 24);
    return overlay;
}

// The drawing as it was: the grey mask of the overlay's alpha made, then the deep-mask copy.
bool drawThroughMadeMask(GWorldPtr overlay, GWorldPtr destination, const Rect& from, const Rect& to) {
    tOwnedOffscreen mask = makeTestWorld(worldWidth(overlay), worldHeight(overlay), false);
    // The deep-mask copy shows the source where the mask is black, so alpha is turned round: 0xFF
    // gives 0 and 0x80 gives 0x7F7F7F. The mask has the overlay's size, which lets one rectangle
    // serve for both.
    for (int y = 0; y < worldHeight(overlay); ++y)
        for (int x = 0; x < worldWidth(overlay); ++x)
            setArgbAt(mask.get(), y, x, (255u - (argbAt(overlay, y, x) >> 24)) * 0x010101u);
    return myCopyDeepMask(overlay, mask.get(), destination, &from, &from, &to, srcCopy, nullptr);
}

// Copies whole rows including their padding, whatever the depth, so a 16-bit world can be compared
// too. The copy is needed because the world may be gone by the time the bytes are compared. The
// two pointers in braces select the vector's range constructor.
std::vector<UInt8> allBytes(GWorldPtr world) {
    PixMapHandle pm = GetGWorldPixMap(world);
    const auto* base = reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm));
    return {base, base + std::ptrdiff_t(GetPixRowBytes(pm)) * worldHeight(world)};
}

TEST_P(OverlayByAlpha, GivesTheBytesOfTheDeepMaskCopy) {
    const tOverlayAlphaCase& c = GetParam();
    // Builds fresh worlds for each way of drawing, so the second does not start from the first
    // one's result; this relies on makeTestWorld giving the same pattern each time. Only EXPECT
    // checks fit in here, since a failed ASSERT returns without a value and the lambda has to
    // return the bytes.
    const auto draw = [&](bool old) {
        tOwnedOffscreen overlay = partialAlphaOverlay(c.overlayWidth, c.overlayHeight);
        // Declared outside the condition so that the destination lives until its bytes have been
        // copied. It stays empty when the overlay is drawn into itself.
        tOwnedOffscreen own;
        if (!c.intoItself)
            own = makeTestWorld(c.destinationWidth, c.destinationHeight, c.destinationDepth == 32, c.destinationDepth);
        GWorldPtr destination = c.intoItself ? overlay.get() : own.get();
        // ClipRect changes the current port's clip region, so the destination is made current for
        // the call and the earlier port is then restored.
        if (!c.clip.isEmpty()) {
            CGrafPtr saved = nullptr;
            GetGWorld(&saved, nullptr);
            SetGWorld(destination, nullptr);
            ClipRect(&c.clip);
            SetGWorld(saved, nullptr);
        }
        const bool drawn = old ? drawThroughMadeMask(overlay.get(), destination, c.from, c.to)
                               : myCopyOverlayWithMask(1, overlay.get(), destination, c.from, c.to);
        EXPECT_TRUE(drawn) << (old ? "through the made mask" : "by its alpha");
        EXPECT_TRUE(rowPaddingUntouched(destination));
        return allBytes(destination);
    };
    const std::vector<UInt8> expected = draw(true);
    const std::vector<UInt8> drawn = draw(false);
    // The sizes must agree first, because the loop uses the same index in both vectors.
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        ASSERT_EQ(drawn[i], expected[i]) << "byte " << i;
    EXPECT_TRUE(shown().empty());
}

// Enlarging goes from 4 x 5 to 16 rows by 21 columns, so the two directions scale differently. The
// part of the overlay is 12 by 13 on both sides and only moves. Drawing into itself overlaps what
// is being read and runs past the right edge, to column 19 of a world 16 wide.
INSTANTIATE_TEST_SUITE_P(
    Places, OverlayByAlpha,
    testing::Values(
        tOverlayAlphaCase{"same_size", 24, 18, Rect{0, 0, 18, 24}, Rect{0, 0, 18, 24}},
        tOverlayAlphaCase{"reduced_as_for_the_screen", 25, 33, Rect{0, 0, 33, 25}, Rect{0, 0, 13, 10}},
        tOverlayAlphaCase{"enlarged", 5, 4, Rect{0, 0, 4, 5}, Rect{1, 2, 17, 23}},
        tOverlayAlphaCase{"part_of_the_overlay", 20, 20, Rect{3, 4, 15, 17}, Rect{2, 2, 14, 15}},
        tOverlayAlphaCase{"past_every_edge", 30, 30, Rect{0, 0, 30, 30}, Rect{-5, -7, 25, 31}},
        tOverlayAlphaCase{"source_rect_past_the_overlay", 10, 10, Rect{-2, -3, 12, 13}, Rect{0, 0, 18, 24}},
        tOverlayAlphaCase{"clip_region", 24, 18, Rect{0, 0, 18, 24}, Rect{0, 0, 18, 24}, 24, 18, 32,
                          Rect{3, 5, 11, 16}},
        tOverlayAlphaCase{"into_itself", 16, 12, Rect{0, 0, 12, 16}, Rect{2, 3, 10, 19}, 0, 0, 32, Rect{}, true},
        tOverlayAlphaCase{"shallower_destination", 24, 18, Rect{0, 0, 18, 24}, Rect{0, 0, 9, 12}, 24, 18, 16}),
    [](const auto& info) { return std::string(info.param.name); });

// No scratch offscreen is made for the drawing, so it draws where no new offscreen can be made.
TEST_F(MasksTest, OverlayDrawsWithoutMemoryForAnotherOffscreen) {
    tOwnedOffscreen overlay = makeTestWorld(3, 3);
    tOwnedOffscreen destination = makeTestWorld(3, 3);
    setArgbAt(overlay.get(), 1, 1, 0xFF102030);
    // The limit comes after both worlds are made, since with the same limit
    // APercentMaskThatCannotBeMadeIsNull gets no new world.
    GWorldMemoryLimit limit(1);
    EXPECT_TRUE(myCopyOverlayWithMask(1, overlay.get(), destination.get(), Rect{0, 0, 3, 3}, Rect{0, 0, 3, 3}));
    EXPECT_EQ(argbAt(destination.get(), 1, 1), 0xFF102030u);
}

// Whole words are compared, so a copy that kept the colours but lost alpha would fail.
TEST_F(MasksTest, DuplicateWithMaskKeepsAlpha) {
    tOwnedOffscreen source = makeTestWorld(5, 3);
    tOwnedOffscreen copy(myDuplicateGWorldWithMask(source.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(worldPixels(copy.get()), worldPixels(source.get()));
    EXPECT_EQ(myDuplicateGWorldWithMask(nullptr), nullptr);
}

// Key colour copy of a 3 x 2 source into a 6 x 5 destination at places on and past its edges.
struct tKeyPlaceCase {
    const char* name;
    SInt16 top, left;
};

class KeyColourPlaces : public ImagingTest, public testing::WithParamInterface<tKeyPlaceCase> {};

TEST_P(KeyColourPlaces, CopyOnlyTheKeyPixelsThatLandInside) {
    const tKeyPlaceCase& c = GetParam();
    // RGBColor has 16 bits per channel, so the 8-bit values 0x12, 0x34 and 0x56 stand in the high
    // bytes.
    const RGBColor key{0x1200, 0x3400, 0x5600};
    tOwnedOffscreen source = makeTestWorld(3, 2);
    {
        // Pixels painted in the key colour are the ones that match, whatever the platform stores.
        CGrafPtr saved = nullptr;
        GetGWorld(&saved, nullptr);
        SetGWorld(source.get(), nullptr);
        RGBForeColor(&key);
        const Rect all{0, 0, 2, 3};
        PaintRect(&all);
        SetGWorld(saved, nullptr);
    }
    // The expected word is read back from a painted pixel and not built from the key, so the test
    // follows whatever the paint stored, alpha included.
    const UInt32 keyWord = argbAt(source.get(), 0, 0);
    setArgbAt(source.get(), 1, 1, keyWord ^ 0x00000001u); // close is not equal
    tOwnedOffscreen destination = makeTestWorld(6, 5);
    const std::vector<UInt32> before = worldPixels(destination.get());

    // The rectangle must have exactly the source's size, 2 high and 3 wide, or the copy is
    // refused. The sums are made in int and narrowed again, so the starting places must leave
    // room: 32765 + 2 and 32764 + 3 both end at 32767, the largest SInt16.
    const Rect dstRect{c.top, c.left, SInt16(c.top + 2), SInt16(c.left + 3)};
    ASSERT_TRUE(myCopyGWorldToGWorldPixelByPixel2(source.get(), destination.get(), dstRect, key));

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const int sy = y - c.top, sx = x - c.left;
            // The pixel at source (1, 1) differs from the key by one bit of blue, so the
            // destination must keep its own pixel there.
            const bool keyed = sy >= 0 && sy < 2 && sx >= 0 && sx < 3 && !(sy == 1 && sx == 1);
            EXPECT_EQ(argbAt(destination.get(), y, x), keyed ? keyWord : before[std::size_t(y * 6 + x)])
                << "row " << y << " column " << x;
        }
    EXPECT_TRUE(rowPaddingUntouched(destination.get()));
}

// At top 1 and left 5 only the source's first column lands inside; at top -1 and left -2 only its
// pixel (1, 2) does, at destination (0, 0). Places wholly outside must still answer true and
// change nothing.
INSTANTIATE_TEST_SUITE_P(Places, KeyColourPlaces,
                         testing::Values(tKeyPlaceCase{"top_left", 0, 0}, tKeyPlaceCase{"bottom_right", 3, 3},
                                         tKeyPlaceCase{"over_the_right", 1, 5}, tKeyPlaceCase{"over_the_bottom", 4, 0},
                                         tKeyPlaceCase{"over_the_top_left", -1, -2},
                                         tKeyPlaceCase{"past_the_right", 0, 6}, tKeyPlaceCase{"past_the_bottom", 5, 0},
                                         tKeyPlaceCase{"above", -2, 0}, tKeyPlaceCase{"far_before", -32768, -32768},
                                         tKeyPlaceCase{"far_after", 32765, 32764}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasksTest, KeyColourCopyIntoARectangleOfAnotherSizeFails) {
    tOwnedOffscreen source = makeTestWorld(3, 2);
    tOwnedOffscreen destination = makeTestWorld(6, 5);
    const std::vector<UInt32> before = worldPixels(destination.get());
    // The rectangle is 3 high but the source only 2. A wrong size fails, whereas a rectangle of
    // the right size that lies outside succeeds without copying.
    EXPECT_FALSE(myCopyGWorldToGWorldPixelByPixel2(source.get(), destination.get(), Rect{0, 0, 3, 3}, RGBColor{}));
    EXPECT_FALSE(myCopyGWorldToGWorldPixelByPixel2(nullptr, destination.get(), Rect{0, 0, 2, 3}, RGBColor{}));
    EXPECT_FALSE(myCopyGWorldToGWorldPixelByPixel2(source.get(), nullptr, Rect{0, 0, 2, 3}, RGBColor{}));
    EXPECT_EQ(worldPixels(destination.get()), before);
}

TEST_F(MasksTest, OnePixelImagesWork) {
    tOwnedOffscreen one = makeTestWorld(1, 1);
    // The fill has to come first: the mask is made from this pixel's alpha, and only alpha 0xFF
    // gives the white word 0x00FFFFFF expected below.
    EXPECT_TRUE(myFillOffscreen(one.get()));
    tOwnedOffscreen mask(myCreateMaskGWorld(one.get()));
    ASSERT_TRUE(mask);
    EXPECT_EQ(argbAt(mask.get(), 0, 0), 0x00FFFFFFu);
    EXPECT_TRUE(myCopyMaskGworldToAlphaChannel(one.get(), mask.get()));
    EXPECT_TRUE(myCopyOverlayWithMask(1, one.get(), mask.get(), Rect{0, 0, 1, 1}, Rect{0, 0, 1, 1}));
}

} // namespace
