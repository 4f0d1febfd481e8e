#include "chromakey/MaskSelection.h"

#include "chromakey/PrintPathKeying.h"
#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "imaging/Rotation.h"

#include <gtest/gtest.h>

namespace {

constexpr OSType kRect = kRectMaskShape;
constexpr OSType kOval = kOvalMaskShape;

tJunkMaskStructure mask(SInt16 top, SInt16 left, SInt16 bottom, SInt16 right, OSType shape = kRect) {
    return {top, left, bottom, right, shape};
}

bool same(const tJunkMaskStructure& a, const tJunkMaskStructure& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.shape == b.shape;
}

::testing::AssertionResult sameMask(const tJunkMaskStructure& got, const tJunkMaskStructure& want) {
    if (same(got, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.top << "," << got.left << "," << got.bottom << ","
                                         << got.right << " want " << want.top << "," << want.left << ","
                                         << want.bottom << "," << want.right;
}

tJunkMaskStructure withShape(tJunkMaskStructure m, OSType shape) {
    m.shape = shape;
    return m;
}

// Image and view coordinates under several fits: the image's size, the view's, where the image
// lands and how a mask moves each way.
TEST(MaskSelection, MasksMapBetweenImageAndViewUnderEachFit) {
    struct tCase {
        const char* name;
        Rect view, image;
        Point origin; // (v, h)
        float scale;
        tJunkMaskStructure inImage, inView, backInImage;
    };
    const tCase cases[] = {
        // 1000 wide into 250 (scale 4), the fitted image at h 10, v 20.
        {"reduced four times", {20, 10, 270, 260}, {0, 0, 1000, 1000}, {20, 10}, 4.0f, mask(40, 100, 400, 600),
         mask(30, 35, 120, 160), mask(40, 100, 400, 600)},
        // Truncation toward zero: 101 shows at 25 + 10 and comes back as 100.
        {"truncated", {20, 10, 270, 260}, {0, 0, 1000, 1000}, {20, 10}, 4.0f, mask(41, 101, 403, 603),
         mask(30, 35, 120, 160), mask(40, 100, 400, 600)},
        // A small image is enlarged: half a pixel a view pixel, nothing lost.
        {"enlarged", {0, 0, 200, 400}, {0, 0, 50, 100}, {0, 0}, 0.25f, mask(10, 20, 30, 40),
         mask(40, 80, 120, 160), mask(10, 20, 30, 40)},
        // A tall image in a wide view lies in the middle: only the horizontal origin moves.
        {"pillar box", {0, 0, 100, 300}, {0, 0, 400, 200}, {0, 125}, 4.0f, mask(8, 8, 16, 16, kOval),
         mask(2, 127, 4, 129, kOval), mask(8, 8, 16, 16, kOval)},
        // An empty mask stays all zero both ways, its shape kept.
        {"empty", {20, 10, 270, 260}, {0, 0, 1000, 1000}, {20, 10}, 4.0f, mask(0, 0, 0, 0, kOval),
         mask(0, 0, 0, 0, kOval), mask(0, 0, 0, 0, kOval)},
    };
    for (const tCase& c : cases) {
        const tMaskFit fit = fitMaskImage(c.view, c.image);
        EXPECT_EQ(fit.origin.h, c.origin.h) << c.name;
        EXPECT_EQ(fit.origin.v, c.origin.v) << c.name;
        EXPECT_FLOAT_EQ(fit.scale, c.scale) << c.name;
        const tJunkMaskStructure inView = maskImageToView(c.inImage, fit);
        EXPECT_TRUE(sameMask(inView, c.inView)) << c.name;
        EXPECT_TRUE(sameMask(maskViewToImage(inView, fit), c.backInImage)) << c.name;
    }
}

// The slot rules of a press: a plain drag replaces every mask by one, a Shift drag adds the
// second or replaces the one it starts in, a click that does not move clears its slot.
TEST(MaskSelection, PressesChooseTheSlotTheDragSets) {
    const tMaskFit identity = fitMaskImage({0, 0, 100, 100}, {0, 0, 100, 100});
    struct tStep {
        Point click; // (v, h)
        bool shift;
        Rect drawn; // empty: a click without a move
        SInt16 slot;
        tJunkMaskStructure first, second;
    };
    struct tCase {
        const char* name;
        std::vector<tStep> steps;
    };
    const tCase cases[] = {
        {"drag then Shift drag",
         {{{10, 10}, false, {10, 10, 20, 20}, 1, mask(10, 10, 20, 20), mask(0, 0, 0, 0)},
          {{50, 50}, true, {50, 50, 60, 70}, 2, mask(10, 10, 20, 20), mask(50, 50, 60, 70)}}},
        {"Shift drag inside the first replaces it",
         {{{10, 10}, false, {10, 10, 20, 20}, 1, mask(10, 10, 20, 20), mask(0, 0, 0, 0)},
          {{50, 50}, true, {50, 50, 60, 70}, 2, mask(10, 10, 20, 20), mask(50, 50, 60, 70)},
          {{15, 15}, true, {15, 15, 40, 40}, 1, mask(15, 15, 40, 40), mask(50, 50, 60, 70)}}},
        {"Shift drag outside both replaces the second",
         {{{10, 10}, false, {10, 10, 20, 20}, 1, mask(10, 10, 20, 20), mask(0, 0, 0, 0)},
          {{50, 50}, true, {50, 50, 60, 70}, 2, mask(10, 10, 20, 20), mask(50, 50, 60, 70)},
          {{90, 90}, true, {80, 80, 95, 95}, 2, mask(10, 10, 20, 20), mask(80, 80, 95, 95)}}},
        {"plain drag clears both",
         {{{10, 10}, false, {10, 10, 20, 20}, 1, mask(10, 10, 20, 20), mask(0, 0, 0, 0)},
          {{50, 50}, true, {50, 50, 60, 70}, 2, mask(10, 10, 20, 20), mask(50, 50, 60, 70)},
          {{70, 70}, false, {70, 70, 80, 80}, 1, mask(70, 70, 80, 80), mask(0, 0, 0, 0)}}},
        {"plain click clears every mask",
         {{{10, 10}, false, {10, 10, 20, 20}, 1, mask(10, 10, 20, 20), mask(0, 0, 0, 0)},
          {{50, 50}, true, {50, 50, 60, 70}, 2, mask(10, 10, 20, 20), mask(50, 50, 60, 70)},
          {{30, 30}, false, {}, 1, mask(0, 0, 0, 0), mask(0, 0, 0, 0)}}},
        {"Shift click inside the first removes it",
         {{{10, 10}, false, {10, 10, 20, 20}, 1, mask(10, 10, 20, 20), mask(0, 0, 0, 0)},
          {{50, 50}, true, {50, 50, 60, 70}, 2, mask(10, 10, 20, 20), mask(50, 50, 60, 70)},
          {{12, 12}, true, {}, 1, mask(0, 0, 0, 0), mask(50, 50, 60, 70)}}},
        {"after the first is removed a Shift drag sets it again",
         {{{10, 10}, false, {10, 10, 20, 20}, 1, mask(10, 10, 20, 20), mask(0, 0, 0, 0)},
          {{50, 50}, true, {50, 50, 60, 70}, 2, mask(10, 10, 20, 20), mask(50, 50, 60, 70)},
          {{12, 12}, true, {}, 1, mask(0, 0, 0, 0), mask(50, 50, 60, 70)},
          {{5, 5}, true, {5, 5, 9, 9}, 1, mask(5, 5, 9, 9), mask(50, 50, 60, 70)}}},
    };
    for (const tCase& c : cases) {
        CMaskSelection selection;
        selection.Load({}, identity);
        int index = 0;
        for (const tStep& step : c.steps) {
            selection.BeginDrag(step.click, step.shift, kRect);
            selection.SetSelection(step.drawn);
            EXPECT_EQ(selection.CurrentSlot(), step.slot) << c.name << " step " << index;
            const tMaskSet read = selection.Read(identity);
            // Rectangles only: a slot never drawn has no shape yet.
            EXPECT_TRUE(sameMask(withShape(read[1], kRect), step.first)) << c.name << " step " << index;
            EXPECT_TRUE(sameMask(withShape(read[2], kRect), step.second)) << c.name << " step " << index;
            ++index;
        }
    }
}

TEST(MaskSelection, SlotsNotDrawnComeBackExactlyAndTheOuterSlotsAreCarried) {
    const tMaskFit reduced = fitMaskImage({20, 10, 270, 260}, {0, 0, 1000, 1000});
    tMaskSet masks{};
    masks[0] = mask(1, 2, 3, 4);
    masks[1] = mask(41, 101, 403, 603, kOval); // not a multiple of the scale
    masks[3] = mask(5, 6, 7, 8, kOval);
    CMaskSelection selection;
    selection.Load(masks, reduced);
    // The view is laid out again at another size before OK.
    const tMaskFit larger = fitMaskImage({0, 0, 600, 500}, {0, 0, 1000, 1000});
    selection.Refit(reduced, larger);
    const tMaskSet read = selection.Read(larger);
    for (int slot = 0; slot < kSelectionMaskCount; ++slot)
        EXPECT_TRUE(sameMask(read[std::size_t(slot)], masks[std::size_t(slot)])) << "slot " << slot;

    // Clearing makes the next drag set slot 1, and both slots read back empty.
    selection.Reset();
    EXPECT_EQ(selection.CurrentSlot(), 1);
    const tMaskSet cleared = selection.Read(larger);
    EXPECT_TRUE(isEmptyMask(cleared[1]));
    EXPECT_TRUE(isEmptyMask(cleared[2]));
    EXPECT_TRUE(sameMask(cleared[3], masks[3]));
}

// A mask turned with its picture selects, on the picture turned by the imaging code, the pixels it
// selected before the turn: the turn of the mask and the turn of the picture agree, each way and
// for a picture wider than it is high.
TEST(MaskSelection, AMaskTurnedWithItsPictureSelectsTheSamePixels) {
    constexpr SInt16 kWidth = 40, kHeight = 24;
    const Rect bounds{0, 0, kHeight, kWidth};
    const auto selectionOf = [](GWorldPtr like, const tJunkMaskStructure& drawn) {
        tJunkMaskStructure masks[kSelectionMaskCount]{};
        masks[1] = drawn;
        return vorn::tOwnedOffscreen(getNewSelectionGWorld(like, masks));
    };
    const auto turned = [](GWorldPtr picture, short degrees) {
        switch (degrees) {
        case 90:
            return vorn::tOwnedOffscreen(rotateGWorld90DegreesDoNotDispose(2, picture));
        case 270:
            return vorn::tOwnedOffscreen(rotateGWorld90DegreesDoNotDispose(1, picture));
        default: {
            vorn::tOwnedOffscreen copy(myDuplicateGWorld(picture));
            if (degrees == 180)
                EXPECT_TRUE(rotateImage180Degrees(copy.get()));
            return copy;
        }
        }
    };
    const auto samePixels = [](GWorldPtr a, GWorldPtr b) {
        const vorn::CLockedPixels pa(a), pb(b);
        if (!pa.view().isValid() || !pa.view().sameSizeAs(pb.view()))
            return false;
        for (int y = 0; y < pa.view().height; ++y)
            for (int x = 0; x < pa.view().width; ++x)
                if (pa.view().pixel(y, x)[vorn::kGreenByte] != pb.view().pixel(y, x)[vorn::kGreenByte])
                    return false;
        return true;
    };
    struct tCase {
        const char* name;
        tJunkMaskStructure drawn;
    };
    const tCase cases[] = {
        {"rectangle in the top left", mask(2, 3, 9, 15)},
        {"oval touching the right edge", mask(10, 25, 20, 40, kOval)},
        {"rectangle along the bottom", mask(18, 0, 24, 30)},
    };
    vorn::tOwnedOffscreen picture(myNewGWorld(&bounds));
    ASSERT_NE(picture.get(), nullptr);
    for (const tCase& c : cases)
        for (short degrees : {0, 90, 180, 270}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(degrees));
            const vorn::tOwnedOffscreen before = selectionOf(picture.get(), c.drawn);
            const vorn::tOwnedOffscreen turnedPicture = turned(picture.get(), degrees);
            const tJunkMaskStructure mask = quarterTurnedMask(c.drawn, degrees, Point{kHeight, kWidth});
            EXPECT_EQ(mask.shape, c.drawn.shape);
            const vorn::tOwnedOffscreen after = selectionOf(turnedPicture.get(), mask);
            EXPECT_TRUE(samePixels(turned(before.get(), degrees).get(), after.get()))
                << "the turned mask selects the turned selection";
        }
    const tJunkMaskStructure none = mask(0, 0, 0, 0, kOval);
    EXPECT_TRUE(sameMask(quarterTurnedMask(none, 90, Point{kHeight, kWidth}), none)) << "no mask stays none";
}

} // namespace
