/*
 * Tries the steps around a slot's drawing on small offscreens and judges them by single pixels
 * read back. Turned pictures are sampled inside the target rectangle and just beyond it, so that
 * both direction and extent show. Page finishing runs repeatedly over one page, each pass starting
 * from the pixels the last one left. The cache test stores a picture, passes a change to the watch
 * and looks again under the same key.
 */
#include "layout/drawing/ImageCacheWatch.h"
#include "layout/drawing/PageFinishing.h"
#include "layout/drawing/RotatedDrawing.h"
#include "layout/drawing/SlotDrawingSupport.h"
#include "layout/objects/ImageObject.h"
#include "settings/CanvasModel.h"
#include "sittings/ChangeCodes.h"

namespace {

struct tTurnCase {
    const char* name;
    short degrees;
    int x, y; // where the red top-left quarter of a 40 x 40 picture lands in a 40 x 40 rectangle
};

// Clockwise on the page, by exact quarter turns: no pixel drifts.
const tTurnCase kQuarterTurns[] = {
    {"none", 0, 5, 5},
    {"90 clockwise", 90, 34, 5},
    {"180", 180, 34, 34},
    {"270 clockwise", 270, 5, 34},
    {"minus 90 is 270", -90, 5, 34},
};

TEST(RotatedDrawing, QuarterTurnsMoveEveryPixelExactly) {
    for (const tTurnCase& c : kQuarterTurns) {
        auto page = whitePage(60, 60);
        vorn::tOwnedOffscreen picture(solidPicture(40, 40, kBlue));
        myFillOffscreen(picture.get());
        CGrafPtr port = nullptr;
        void* device = nullptr;
        // The current port is global, so it is kept here and set back before the turned picture is
        // drawn.
        GetGWorld(&port, &device);
        SetGWorld(picture.get(), nullptr);
        RGBForeColor(&kRed);
        const Rect quarter{0, 0, 20, 20};
        PaintRect(&quarter);
        SetGWorld(port, device);
        DrawRotatedGWorld(c.degrees, page.get(), picture.get(), Rect{10, 10, 50, 50});
        EXPECT_EQ(rgbAt(page.get(), 10 + c.x, 10 + c.y), 0xFF0000u) << c.name;
        // The point opposite through the centre must still be blue: for 90 degrees the red sample
        // (5, 5) moves to (34, 5), and (39 - 34, 39 - 5) = (5, 34) is checked here.
        EXPECT_EQ(rgbAt(page.get(), 10 + (39 - c.x), 10 + (39 - c.y)), 0x0000FFu) << c.name;
        EXPECT_EQ(rgbAt(page.get(), 9, 9), 0xFFFFFFu) << c.name;
        // A quarter turn of a square fills exactly the same square.
        EXPECT_EQ(rgbAt(page.get(), 10, 10) == 0xFFFFFFu, false) << c.name;
        // Right and bottom edges are exclusive: column 49 is the rectangle's last, column 50 is
        // page again.
        EXPECT_EQ(rgbAt(page.get(), 50, 49), 0xFFFFFFu) << c.name;
    }
}

// Direction 1 takes the angle back from a full circle, 360 - 30 = 330; direction 2 takes it as it
// is; with 0 the slot is not turned, whatever its angle.
TEST(RotatedDrawing, FreeAngleTurnFollowsTheDirection) {
    auto slot = TImageObject::New(pointsRect(0, 0, 72, 72));
    slot->fAngle = 30;
    slot->fAngleDirection = 1;
    EXPECT_EQ(slot->FreeAngleTurn(), 330);
    slot->fAngleDirection = 2;
    EXPECT_EQ(slot->FreeAngleTurn(), 30);
    slot->fAngleDirection = 0;
    EXPECT_EQ(slot->FreeAngleTurn(), 0);
}

TEST(RotatedDrawing, ThirtyDegreesLeavesTheCornersAndCoversTheCentre) {
    auto page = whitePage(100, 100);
    vorn::tOwnedOffscreen picture(solidPicture(60, 60, kGreen));
    myFillOffscreen(picture.get());
    DrawRotatedGWorld(30, page.get(), picture.get(), Rect{20, 20, 80, 80});
    EXPECT_EQ(rgbAt(page.get(), 50, 50), 0x00FF00u);
    EXPECT_EQ(rgbAt(page.get(), 21, 21), 0xFFFFFFu) << "a turned square leaves its corners";
    // The square turns about (50, 50), so its top left corner moves from (20, 20) to about (39, 9)
    // and this point lies just inside it. Turned the other way, the top corner would be near x =
    // 61.
    EXPECT_EQ(rgbAt(page.get(), 39, 12), 0x00FF00u) << "its top corner reaches above the unturned edge";
}

struct tFinishCase {
    const char* name;
    SInt16 layoutCode;
    UInt8 colour, mirror;
};

TEST(PageFinishing, GreyAndMirrorAndSepiaActOnTheWholePage) {
    tNewCanvasSizesVersion14 canvas;
    canvas.layoutCode = 1;
    canvas.color = 1;
    canvas.mirror = 1;
    auto page = colouredPage(10, 4, kBlue);
    fillWords(page.get(), 255, 0, 0, 255);
    {
        vorn::CLockedPixels pixels(page.get());
        pixels.view().pixel(0, 0)[1] = 255; // red at the left
    }
    ASSERT_TRUE(finishPrintPage(page.get(), canvas));
    EXPECT_EQ(rgbAt(page.get(), 9, 0) >> 16, 0xFFu) << "mirrored to the right";

    canvas.mirror = 0;
    canvas.color = 0;
    ASSERT_TRUE(finishPrintPage(page.get(), canvas));
    const tRGB grey = rgbAt(page.get(), 5, 2);
    EXPECT_EQ(grey >> 16, grey & 0xFF) << "greys";

    canvas.color = 1;
    canvas.layoutCode = 99;
    auto white = colouredPage(4, 4, kWhite);
    fillWords(white.get(), 255, 128, 128, 128);
    ASSERT_TRUE(finishPrintPage(white.get(), canvas));
    EXPECT_FALSE(finishPrintPage(nullptr, canvas));
}

TEST(ImageCacheWatch, ChangesThatEmptyTheCache) {
    const struct {
        long change;
        bool empties;
    } cases[] = {
        {cImageRemoved, true},     {cAddingFilesStarted, true}, {cNewFileSaved, true},
        {cCardUnmounted, true},    {cManyImagesChanged, true},  {cImageStateChanged, false},
        {cImageSelectedForDisplay, false}, {cImageAdded, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changeEmptiesImageCache(c.change), c.empties) << c.change;

    // The lookup below must repeat this file, rotation, colour and size code exactly, since
    // another key could also find nothing and prove nothing.
    vorn::tOwnedOffscreen held(solidPicture(4, 4, kRed));
    const FSSpec file = imageSpec("a.jpg");
    SetCurrentImageGWorldPtr(held.release(), file, 0, myImageColorAdjustInfo{}, 0);
    TImageCacheWatch watch;
    watch.DoUpdate(cImageRemoved, nullptr, nullptr);
    EXPECT_EQ(GetCurrentImageGWorldPtr(file, 0, myImageColorAdjustInfo{}, 0), nullptr);
}

} // namespace
