/*
 * Runs the print path's keying on small generated images and reads single pixels back to see
 * whether figure or background shows there. A key block is first built by driving a keyer through
 * the steps an operator would take, then handed with raw foreground and background worlds to the
 * keying call. That call takes both pointers by reference and nulls them on success, so expected
 * background pixels come from a freshly made copy. Resolution scaling, the report for a missing
 * image and the selection masks are tested apart from that block.
 */
#include "chromakey/PrintPathKeying.h"

#include "KeyingImages.h"
#include "chromakey/KeyerManager.h"
#include "imaging/LockedPixels.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

using namespace keying_test;

// The block an operator made on the portrait: backdrop picked and cleaned, figure cleaned.
fixcoef portraitBlock(int width, int height) {
    TKeyerMgr2 keyer;
    // release() gives up ownership here, so the keyer receives bare pointers and nothing in this
    // function disposes of them.
    keyer.SetFGGWorldPtr(greenScreen(width, height).release());
    keyer.SetBGGWorldPtr(background(width, height).release());
    EXPECT_EQ(keyer.InitializeNew(), 0);
    // The pick on the backdrop comes first, in the mode the keyer has after InitializeNew; the two
    // cleaning steps then adjust the key it made.
    keyer.Reshape(1, 1, true);
    keyer.SetOperationMode(kKeyCleanBackground);
    keyer.Reshape(Rect{0, 0, 8, 8});
    keyer.SetOperationMode(kKeyCleanForeground);
    keyer.Reshape(SInt16(width / 2), SInt16(height / 2), true);
    // The block is copied out through the pointer, because the keyer is destroyed when this
    // function returns.
    return *keyer.GetParameters();
}

TEST(PrintPathKeying, KeysAndConsumesTheImages) {
    const int w = 64, h = 48;
    const fixcoef block = portraitBlock(w, h);
    // Raw pointers rather than owners: the call must be able to null them, and an owner left
    // holding a consumed world would dispose of it again.
    GWorldPtr foreground = greenScreen(w, h).release();
    GWorldPtr backdrop = background(w, h).release();
    vorn::tOwnedOffscreen out = newWorld(w, h);
    tPrintKeyingOptions options;
    options.defocusValue = 4;
    ASSERT_TRUE(doNewChromaKeying2(foreground, backdrop, out.get(), &block, Rect{}, tJunkMaskStructure{}, nullptr,
                                   Rect{}, Rect{}, 0, nullptr, options));
    EXPECT_EQ(foreground, nullptr);
    EXPECT_EQ(backdrop, nullptr);
    vorn::tOwnedOffscreen expectedBackground = background(w, h);
    // Column 20, row 2 lies on the backdrop above the figure, so the keyed output must show the
    // new background there.
    const tRGB corner = getPixel(out.get(), 20, 2), bg = getPixel(expectedBackground.get(), 20, 2);
    EXPECT_NEAR(corner.r, bg.r, 1);
    EXPECT_NEAR(corner.b, bg.b, 1);
    // The figure shows (the matte's defocus leaves it a hair below full).
    EXPECT_NEAR(getPixel(out.get(), w / 2, h / 2).r, kFigure.r, 1);
}

TEST(PrintPathKeying, OutsideTheExclusionMaskTheMatteFalls) {
    const int w = 64, h = 48;
    const fixcoef block = portraitBlock(w, h);
    GWorldPtr foreground = greenScreen(w, h).release();
    GWorldPtr backdrop = background(w, h).release();
    vorn::tOwnedOffscreen out = newWorld(w, h);
    vorn::tOwnedOffscreen maskSource = newWorld(w, h);
    // The mask keeps only the left half: the figure's right half drops to the background.
    const tJunkMaskStructure mask{0, 0, SInt16(h), SInt16(w / 2 - 2), 0};
    const Rect whole{0, 0, SInt16(h), SInt16(w)};
    ASSERT_TRUE(doNewChromaKeying2(foreground, backdrop, out.get(), &block, Rect{}, mask, nullptr, whole, whole, 0,
                                   maskSource.get(), tPrintKeyingOptions{}));
    vorn::tOwnedOffscreen expectedBackground = background(w, h);
    // With w = 64 the mask's right edge is column 30. Column 36 falls outside it and must show the
    // background, while column 26 is inside and must keep the figure's exact colour.
    const tRGB right = getPixel(out.get(), w / 2 + 4, h / 2), bg = getPixel(expectedBackground.get(), w / 2 + 4, h / 2);
    EXPECT_NEAR(right.r, bg.r, 2);
    EXPECT_EQ(getPixel(out.get(), w / 2 - 6, h / 2).r, kFigure.r);
}

TEST(PrintPathKeying, ScalingFactorByResolution) {
    struct Case {
        double dpi;
        float factor;
    };
    // The factor is 300 / dpi but not below 0.5: 600 gives 0.5, 1200 would give 0.25 and is held
    // at 0.5, and 72 gives about 4.17.
    for (const Case& c : {Case{300, 1.0f}, Case{600, 0.5f}, Case{1200, 0.5f}, Case{72, 300 / 72.0f}})
        EXPECT_FLOAT_EQ(keyingScalingFactor(c.dpi), c.factor) << c.dpi;
}

TEST(PrintPathKeying, MissingImageIsReportedAndNothingDrawn) {
    ShownMessages messages;
    GWorldPtr foreground = greenScreen(8, 8).release();
    GWorldPtr none = nullptr;
    vorn::tOwnedOffscreen out = newWorld(8, 8);
    const fixcoef block;
    EXPECT_FALSE(doNewChromaKeying2(foreground, none, out.get(), &block, Rect{}, tJunkMaskStructure{}, nullptr, Rect{},
                                    Rect{}, 0, nullptr, tPrintKeyingOptions{}));
    EXPECT_NE(foreground, nullptr) << "an image not converted stays the caller's";
    // Stops the test here if no message was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(messages.texts().empty());
    EXPECT_EQ(messages.texts().back(), "Not enough memory availabe to do Chroma Keying!");
    // The failed call left this world with the caller, and no owner holds it, so it is disposed of
    // by hand.
    myDisposeGWorld(foreground);
}

TEST(PrintPathKeying, SelectionMasks) {
    vorn::tOwnedOffscreen like = newWorld(20, 10);
    struct Case {
        const char* name;
        tJunkMaskStructure masks[4];
        int whiteAt[2]; // a pixel inside the selection, or -1
    };
    const Case cases[] = {
        {"empty", {}, {-1, -1}},
        {"masks 0 and 3 are ignored", {{0, 0, 10, 20, 0}, {}, {}, {0, 0, 10, 20, 0}}, {-1, -1}},
        {"mask 1", {{}, {2, 2, 6, 8, 0}, {}, {}}, {4, 3}},
        {"mask 2 as an oval", {{}, {}, {0, 10, 10, 20, kOvalMaskShape}, {}}, {15, 5}},
    };
    for (const Case& c : cases) {
        vorn::tOwnedOffscreen selection(getNewSelectionGWorld(like.get(), c.masks));
        ASSERT_TRUE(selection) << c.name;
        int white = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                white += getPixel(selection.get(), x, y).r == 255;
        // A negative coordinate marks a case that selects nothing; it must leave before the
        // coordinates are used to address a pixel.
        if (c.whiteAt[0] < 0) {
            EXPECT_EQ(white, 0) << c.name;
            continue;
        }
        EXPECT_EQ(getPixel(selection.get(), c.whiteAt[0], c.whiteAt[1]).g, 255) << c.name;
        // Column 0, row 9 lies outside both the rectangle of mask 1 and the oval of mask 2, so one
        // point serves both cases.
        EXPECT_EQ(getPixel(selection.get(), 0, 9).g, 0) << c.name;

        vorn::tOwnedOffscreen image = newWorld(20, 10);
        // The alphas start opposite to what is expected, 0 inside and 0x80 outside, so the checks
        // fail unless the copy writes both values.
        setPixel(image.get(), c.whiteAt[0], c.whiteAt[1], {1, 2, 3}, 0);
        setPixel(image.get(), 0, 9, {4, 5, 6}, 0x80);
        copySelectionToAlphaChannelOffscreen(image.get(), c.masks);
        vorn::CLockedPixels pixels(image.get());
        // whiteAt holds x then y, but pixel() takes the row first, hence the swapped indices. Byte
        // 0 of a pixel is alpha and byte 1 is red.
        EXPECT_EQ(pixels.view().pixel(c.whiteAt[1], c.whiteAt[0])[0], 255) << c.name;
        EXPECT_EQ(pixels.view().pixel(c.whiteAt[1], c.whiteAt[0])[1], 1) << c.name << ": colours stay";
        EXPECT_EQ(pixels.view().pixel(9, 0)[0], 0) << c.name;
    }
}

} // namespace
