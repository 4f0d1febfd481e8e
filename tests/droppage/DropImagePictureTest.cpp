/*
 * Checks the picture a page node holds and the geometry functions behind it. A picture handed in
 * is turned, mirrored and toned into a conditioned copy, colour adjusted into a preview, and then
 * cropped, shifted and zoomed into a view in the frame's own coordinates. The tests build small
 * pictures of known colours, send them through these stages and read single pixels back. The last
 * larger test keys a picture over a page on a worker thread and re-fits the node meanwhile.
 */
#include "droppage/DropImagePicture.h"
#include "chromakey/KeyerManager.h"

#include "DropPageFakes.h"
#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>

namespace {

using vorn::TDropImagePicture;

struct tRGB {
    int r, g, b;
    bool operator==(const tRGB&) const = default;
};
// GoogleTest uses this operator to print a colour as three numbers when a comparison fails.
std::ostream& operator<<(std::ostream& out, const tRGB& c) { return out << c.r << "," << c.g << "," << c.b; }

// Red, green and blue sit in bytes 1 to 3 of a pixel; byte 0 is skipped. The view takes the row
// before the column, so y comes first. The world stays locked until the function returns.
tRGB rgbAt(GWorldPtr world, int x, int y) {
    const vorn::CLockedPixels pixels(world);
    const UInt8* p = pixels.view().pixel(y, x);
    return {p[1], p[2], p[3]};
}

// The casts keep only the low eight bits, so channels must lie between 0 and 255.
void paint(GWorldPtr world, int x, int y, tRGB c) {
    const vorn::CLockedPixels pixels(world);
    UInt8* p = pixels.view().pixel(y, x);
    p[1] = UInt8(c.r), p[2] = UInt8(c.g), p[3] = UInt8(c.b);
}

constexpr tRGB kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// A picture `width` by `height` whose pixels are given row by row.
vorn::tDropPicture pictureOf(int width, int height, const std::vector<tRGB>& rows) {
    // A Rect lists top, left, bottom, right, so the height precedes the width. `rows` must hold
    // width * height colours, as the loop reads y * width + x unchecked: in a 2 by 2 picture,
    // index 2 is the left pixel of the lower row.
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    vorn::tDropPicture picture = vorn::adoptDropPicture(myNewGWorld(&bounds));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            paint(picture.get(), x, y, rows[size_t(y * width + x)]);
    return picture;
}

// A picture `width` by `height` red on the left half and blue on the right.
vorn::tDropPicture halves(int width, int height) {
    // An odd width gives blue the extra column, since width / 2 rounds down. At width 40, columns
    // 0 to 19 are red and 20 to 39 blue, the edge that later pixel checks rely on.
    std::vector<tRGB> rows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rows.push_back(x < width / 2 ? kRed : kBlue);
    return pictureOf(width, height, rows);
}

// Takes a size where Rect wants edges: frameOf(100, 200, 20, 20) has bottom 120 and right 220.
Rect frameOf(int top, int left, int width, int height) {
    return Rect{SInt16(top), SInt16(left), SInt16(top + height), SInt16(left + width)};
}

// --- Geometry ---

TEST(DropImageGeometry, ZoomValueIsTruncatedToWholeSteps) {
    struct Case {
        short value, zoom, zoomValue;
    };
    // A zoom step is worth 3, and the division truncates towards zero: -4 becomes step -1 and
    // value -3, where rounding down would give step -2.
    for (const Case& c : {Case{-4, -1, -3}, Case{5, 1, 3}, Case{2, 0, 0}, Case{-2, 0, 0}, Case{9, 3, 9}, Case{-9, -3, -9}}) {
        TDropImagePicture picture;
        picture.SetZoomValue(c.value);
        EXPECT_EQ(picture.Zoom(), c.zoom) << c.value;
        EXPECT_EQ(picture.GetZoomValue(), c.zoomValue) << c.value;
    }
}

TEST(DropImageGeometry, DraggedFrameShiftIsScaledByTheCropHeldWithinHalfAndDouble) {
    const Rect extent{0, 0, 100, 100};
    struct Case {
        Rect crop;
        Point delta, expected;
    };
    // Each axis has its own factor, crop size over extent size, and Point gives the vertical part
    // first. For the crop 300 high and 150 wide, the vertical factor 3 is held at 2, so -2 becomes
    // -4, while the horizontal 1.5 turns -2 into -3.
    const Case cases[] = {
        {Rect{0, 0, 100, 200}, Point{0, 3}, Point{0, 6}},   // crop twice as wide
        {Rect{0, 0, 100, 400}, Point{0, 3}, Point{0, 6}},   // four times: held at 2
        {Rect{0, 0, 100, 100}, Point{-4, 3}, Point{-4, 3}}, // the frame's size
        {Rect{0, 0, 25, 100}, Point{3, 0}, Point{2, 0}},    // a quarter as high: held at 0.5, 1.5 rounded
        {Rect{0, 0, 300, 150}, Point{-2, -2}, Point{-4, -3}},
        {Rect{}, Point{4, 4}, Point{2, 2}}, // no crop (fit mode): the lower bound
    };
    for (const Case& c : cases) {
        const Point got = vorn::dropScaledShift(c.delta, c.crop, extent);
        EXPECT_EQ(got, c.expected) << c.crop.bottom << "x" << c.crop.right;
    }
    // A frame without size does not scale.
    EXPECT_EQ(vorn::dropScaledShift(Point{3, 3}, Rect{0, 0, 100, 100}, Rect{}), (Point{3, 3}));
}

TEST(DropImageGeometry, RotatedBoundsGrowToTheDiagonalSquare) {
    struct Case {
        Rect frame, expected;
    };
    // The square's side is the frame's diagonal and its centre stays put. A frame 300 wide and 400
    // high has diagonal 500, so it grows by 100 at the left and right and by 50 at the top and
    // bottom.
    const Case cases[] = {
        {frameOf(0, 0, 300, 400), Rect{-50, -100, 450, 400}},
        {frameOf(20, 10, 400, 300), Rect{-80, -40, 420, 460}},
        {frameOf(0, 0, 100, 100), Rect{-20, -20, 120, 120}}, // diagonal 141: 41 / 2 = 20 each side
        {frameOf(5, 5, 0, 0), Rect{5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        const Rect got = vorn::dropRotatedBounds(c.frame);
        EXPECT_EQ(got, c.expected) << c.frame.right << "x" << c.frame.bottom;
    }
}

TEST(DropImageGeometry, BorderPensIconsAndDrawingAngles) {
    // A border of width 0 gives pen 0, not a negative width.
    for (const auto& [width, pen] : std::vector<std::pair<short, short>>{{4, 3}, {1, 0}, {2, 1}, {13, 10}, {0, 0}})
        EXPECT_EQ(vorn::dropBorderPenWidth(width), pen) << width;
    // 45 degrees is no quarter turn and gets an icon of its own instead of the nearest of the
    // four.
    for (const auto& [degrees, icon] :
         std::vector<std::pair<float, short>>{{0, 1121}, {90, 1122}, {180, 1123}, {270, 1124}, {45, 1101}})
        EXPECT_EQ(vorn::dropEmptyNodeIcon(degrees), icon) << degrees;
    // Code 0 gives no turn, the same result as code 3.
    for (const auto& [code, degrees] : std::vector<std::pair<short, float>>{{1, 270}, {2, 90}, {3, 0}, {4, 180}, {0, 0}})
        EXPECT_EQ(vorn::dropDegreesOfRotationCode(code), degrees) << code;
    // A frame without width keys at scale 1 instead of dividing by zero.
    for (const auto& [image, frame, scale] : std::vector<std::array<long, 3>>{{3000, 300, 10}, {3000, 400, 7}, {3000, 0, 1}, {100, 300, 0}})
        EXPECT_EQ(vorn::dropKeyingScale(image, frame), scale) << image << "/" << frame;
    // Direction 1 turns the other way, 360 - 30 = 330. Direction 2 takes the angle as given, and
    // direction 0 means no turn at all.
    EXPECT_EQ(vorn::dropDrawingAngle(30, 1), 330);
    EXPECT_EQ(vorn::dropDrawingAngle(30, 2), 30);
    EXPECT_EQ(vorn::dropDrawingAngle(30, 0), 0);
}

TEST(DropImageGeometry, TheFirstAngleGivenIsKept) {
    TDropImagePicture picture;
    picture.SetFrame(frameOf(0, 0, 300, 400));
    EXPECT_EQ(picture.FirstAngle(), vorn::kDropAngleUnset);
    // The first call fixes FirstAngle and FirstDirection; the second replaces only the current
    // pair, which DrawingAngle uses. The bounds depend on the frame alone, so they fit any angle.
    picture.SetDoOtherAngle(1, 30, 1, false);
    picture.SetDoOtherAngle(1, 60, 2, false);
    EXPECT_EQ(picture.FirstAngle(), 30);
    EXPECT_EQ(picture.FirstDirection(), 1);
    short direction = 0;
    EXPECT_EQ(picture.GetAngle(direction), 60);
    EXPECT_EQ(direction, 2);
    EXPECT_EQ(picture.DrawingAngle(), 60);
    EXPECT_EQ(picture.RotatedBounds(), (Rect{-50, -100, 450, 400}));
}

// --- Conditioning ---

TEST(DropImageConditioning, TurnComesFirstThenMirrorThenToning) {
    // R G      turned a quarter clockwise   B R    then mirrored   R B
    // B W                                   W G                    G W
    TDropImagePicture picture;
    // The turn and the conditioning are set before SetPicture, which makes the conditioned copy
    // from them.
    picture.SetRotationStartValue(90);
    picture.SetConditioning({true, true, 0, {}});
    const vorn::tDropPicture read = pictureOf(2, 2, {kRed, kGreen, kBlue, kWhite});
    picture.SetPicture(read);
    ASSERT_TRUE(picture.HasPicture());
    // These corners tell the two orders apart: mirrored first, the rows would be G R over W B, and
    // the turn would then make W G over B R, with white at the top left.
    EXPECT_EQ(rgbAt(picture.Conditioned(), 0, 0), kRed);
    EXPECT_EQ(rgbAt(picture.Conditioned(), 1, 0), kBlue);
    EXPECT_EQ(rgbAt(picture.Conditioned(), 0, 1), kGreen);
    EXPECT_EQ(rgbAt(picture.Conditioned(), 1, 1), kWhite);
    // The picture as read is shared with other nodes and stays as it was.
    EXPECT_EQ(rgbAt(read.get(), 0, 0), kRed);
    EXPECT_EQ(rgbAt(read.get(), 1, 0), kGreen);
}

TEST(DropImageConditioning, GreyComesBeforeTheSepiaTone) {
    const myImageColorAdjustInfo tone{30, 0, -30, 0, 0, 0};
    TDropImagePicture picture;
    picture.SetConditioning({false, false, vorn::kDropConversionSepia, tone});
    // The source has more blue than red, 90 against 40, so a pixel with more red than blue shows
    // that the tone took effect.
    picture.SetPicture(pictureOf(1, 1, {tRGB{40, 200, 90}}));
    const tRGB toned = rgbAt(picture.Conditioned(), 0, 0);
    // Toned after the grey: warm, not grey.
    EXPECT_GT(toned.r, toned.b) << toned;

    // The same tone is supplied, but the plain conversion ignores it and leaves the three channels
    // equal.
    TDropImagePicture grey;
    grey.SetConditioning({false, false, vorn::kDropConversionPlain, tone});
    grey.SetPicture(pictureOf(1, 1, {tRGB{40, 200, 90}}));
    const tRGB g = rgbAt(grey.Conditioned(), 0, 0);
    EXPECT_TRUE(g.r == g.g && g.g == g.b) << g;
}

TEST(DropImageConditioning, ColourChangesStartFromTheKeptConditionedPicture) {
    TDropImagePicture picture;
    picture.SetConditioning({false, false, 0, {}});
    picture.SetPicture(pictureOf(1, 1, {tRGB{100, 100, 100}}));
    const tRGB conditioned = rgbAt(picture.Conditioned(), 0, 0);

    // The preview is made anew from the conditioned copy on each call, which is why the
    // conditioned pixel must stay unchanged throughout.
    picture.RedrawImageWithNewColorSettings({20, 0, 0, 0, 0, 0}, true);
    const tRGB once = rgbAt(picture.Preview(), 0, 0);
    EXPECT_GT(once.r, conditioned.r);
    // The same colour again does not add up; neutral colour gives the conditioned picture back.
    picture.RedrawImageWithNewColorSettings({20, 0, 0, 0, 0, 0}, true);
    EXPECT_EQ(rgbAt(picture.Preview(), 0, 0), once);
    picture.RedrawImageWithNewColorSettings({}, true);
    EXPECT_EQ(rgbAt(picture.Preview(), 0, 0), conditioned);
    EXPECT_EQ(rgbAt(picture.Conditioned(), 0, 0), conditioned);
    vorn::tOwnedOffscreen original = picture.GetOriginalPreviewImage();
    ASSERT_TRUE(original);
    // A separate offscreen that the caller owns, so changing or freeing it does not touch the
    // conditioned copy inside the picture.
    EXPECT_NE(original.get(), picture.Conditioned());
    EXPECT_EQ(rgbAt(original.get(), 0, 0), conditioned);

    // The colour stays for the next image, adjusted at once.
    picture.RedrawImageWithNewColorSettings({20, 0, 0, 0, 0, 0}, false);
    // The new picture has the same grey as the first, so matching `once` exactly proves that the
    // whole adjustment was carried over.
    picture.SetPicture(pictureOf(1, 1, {tRGB{100, 100, 100}}));
    EXPECT_EQ(rgbAt(picture.Preview(), 0, 0), once);
}

TEST(DropImageConditioning, RotateCommandsTurnFromThePictureAsRead) {
    TDropImagePicture picture;
    picture.SetConditioning({true, true, 0, {}});
    picture.SetPicture(pictureOf(2, 1, {kRed, kBlue}));
    EXPECT_EQ(rgbAt(picture.Conditioned(), 0, 0), kBlue); // mirrored
    struct Step {
        long command;
        short turn;
        int width;
    };
    // A quarter turn swaps the sides, so the 2 by 1 picture becomes 1 wide. Command 1152 follows
    // 1151 and still gives width 1; a further quarter turn of the already turned picture would
    // give 2.
    for (const Step& s : {Step{1151, 90, 1}, Step{1152, 270, 1}, Step{1153, 180, 2}, Step{1166, 180, 2}}) {
        picture.Rotate(s.command);
        EXPECT_EQ(picture.Turn(), s.turn) << s.command;
        Rect bounds;
        GetPortBounds(picture.Conditioned(), &bounds);
        EXPECT_EQ(bounds.width(), s.width) << s.command;
    }
    // Half a turn, then the mirror: red | blue turned is blue | red, mirrored red | blue.
    EXPECT_EQ(rgbAt(picture.Conditioned(), 0, 0), kRed);
}

// --- Shift, zoom and the preparation ---

class DropImagePreparation : public ::testing::Test {
protected:
    // A 40 by 20 picture, red left and blue right, in a 20 by 20 frame.
    void SetUp() override {
        // The frame lies away from the origin, so mixing page coordinates with the view's own
        // would show. The handler is set before the picture, so changes reported while it is taken
        // in count too; tests that need exact numbers note fChanges first.
        fPicture.SetFrame(frameOf(100, 200, 20, 20));
        fPicture.SetChangedHandler([this] { ++fChanges; });
        fPicture.SetPicture(halves(40, 20));
    }
    TDropImagePicture fPicture;
    int fChanges = 0;
};

TEST_F(DropImagePreparation, FillCropsTheMiddleAndFitLeavesWhiteMargins) {
    // The frame is square, so the crop keeps the full height of 20 and the middle 20 of 40
    // columns: (40 - 20) / 2 = 10, hence 10 to 30. The colour edge at column 20 then falls on view
    // column 10.
    EXPECT_EQ(fPicture.FillCropRect(), (Rect{0, 10, 20, 30}));
    EXPECT_EQ(fPicture.SourceRect(), (Rect{0, 10, 20, 30}));
    EXPECT_EQ(fPicture.DestRect(), (Rect{0, 0, 20, 20}));
    ASSERT_TRUE(fPicture.ViewWorld());
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 2, 10), kRed);
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 17, 10), kBlue);

    fPicture.SetResizeMode(vorn::kDropResizeFit);
    fPicture.Reset();
    // Fitting 40 columns into 20 halves the picture to 20 by 10, which leaves (20 - 10) / 2 = 5
    // white rows above and below. Rows 1 and 18 lie in those margins, row 10 in the picture.
    EXPECT_EQ(fPicture.FitRect(), (Rect{5, 0, 15, 20}));
    EXPECT_EQ(fPicture.DestRect(), (Rect{5, 0, 15, 20}));
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 10, 1), kWhite);
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 2, 10), kRed);
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 17, 10), kBlue);
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 10, 18), kWhite);
}

TEST_F(DropImagePreparation, ShiftMovesThePictureContentAndZoomInsetsIt) {
    // Shifted 6 to the right: the frame's left 6 pixels show what was left of the crop.
    fPicture.SetOffset(Point{0, 6});
    // The crop moves against the shift, from 10..30 to 4..24. View column 12 now shows source
    // column 16, which is red; without the shift it would show 22, which is blue.
    EXPECT_EQ(fPicture.SourceRect(), (Rect{0, 4, 20, 24}));
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 12, 10), kRed);
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 17, 10), kBlue);

    fPicture.ResetShift();
    fPicture.ZoomIn();
    EXPECT_EQ(fPicture.GetZoomValue(), 3);
    // Zooming in reads a smaller part of the source, while the destination must still cover the
    // whole frame.
    EXPECT_LT(fPicture.SourceRect().width(), 20);
    Rect covered;
    SectRect(fPicture.DestRect(), Rect{0, 0, 20, 20}, covered);
    EXPECT_EQ(covered, (Rect{0, 0, 20, 20})) << "the zoomed picture still covers the frame";

    // Zooming out has no limit of its own.
    fPicture.ResetZoom();
    for (int i = 0; i < 10; ++i)
        fPicture.ZoomOut();
    // Ten steps of 3 each, counted from the reset zoom.
    EXPECT_EQ(fPicture.GetZoomValue(), -30);
    EXPECT_TRUE(fPicture.ViewWorld());
    EXPECT_GE(fChanges, 13);
}

TEST_F(DropImagePreparation, ShiftKeysMoveByThreeAndZoom) {
    struct Case {
        char key;
        Point shift;
        short zoom;
    };
    // Points are vertical first, so left is {0, -3} and up is {-3, 0}. The zoom keys change the
    // zoom by one step and leave the shift alone.
    const Case cases[] = {{vorn::kDropKeyLeft, {0, -3}, 0}, {vorn::kDropKeyRight, {0, 3}, 0},
                          {vorn::kDropKeyUp, {-3, 0}, 0},   {vorn::kDropKeyDown, {3, 0}, 0},
                          {'+', {0, 0}, 1},                 {'-', {0, 0}, -1}};
    for (const Case& c : cases) {
        fPicture.Reset();
        EXPECT_TRUE(fPicture.DoShiftZoom(c.key)) << int(c.key);
        EXPECT_EQ(fPicture.Shift(), c.shift) << int(c.key);
        EXPECT_EQ(fPicture.Zoom(), c.zoom) << int(c.key);
    }
    fPicture.Reset();
    const int before = fChanges;
    // A key that is not handled returns false, changes nothing and does not call the changed
    // handler.
    EXPECT_FALSE(fPicture.DoShiftZoom('a'));
    EXPECT_EQ(fChanges, before);
    EXPECT_EQ(fPicture.Shift(), (Point{0, 0}));
}

TEST_F(DropImagePreparation, MirroredNodeReportsItsHorizontalShiftNegated) {
    fPicture.SetOffset(Point{4, 7});
    Point offset;
    fPicture.GetOffset(offset);
    EXPECT_EQ(offset, (Point{4, 7}));
    // Conditioning does not alter the stored shift here, only how it is reported: 7 to the right
    // reads as -7 once mirrored, and the vertical 4 stays.
    fPicture.SetConditioning({true, true, 0, {}});
    fPicture.GetOffset(offset);
    EXPECT_EQ(offset, (Point{4, -7}));
}

TEST_F(DropImagePreparation, OldMarginsAreRepaintedAfterAFitThatLeftThem) {
    // Filled: the destination reached the frame's edges.
    EXPECT_FALSE(fPicture.Prepare4Drawing());
    // The result of Prepare4Drawing concerns the destination of the previous preparation, so the
    // answer comes one call late: the first fit still follows a fill and returns false. Setting
    // the mode does not prepare by itself, or that call would already return true.
    fPicture.SetResizeMode(vorn::kDropResizeFit);
    EXPECT_FALSE(fPicture.Prepare4Drawing()); // the last one filled the frame
    EXPECT_TRUE(fPicture.Prepare4Drawing());  // the fit left a margin below
    // While dragging no repaint is asked; the last destination is still followed.
    fPicture.SetDragging(true);
    EXPECT_FALSE(fPicture.Prepare4Drawing());
}

TEST_F(DropImagePreparation, DraggingCopiesPlainlyAndReleasePreparesOnceMore) {
    fPicture.SetDragging(true);
    const int before = fChanges;
    // Column 12 turns red only if the shift of 6 reached the view, so the picture follows the drag
    // before the button is released. One move makes one report.
    fPicture.Offset(Point{0, 6});
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 12, 10), kRed);
    EXPECT_EQ(fChanges, before + 1);
    // Asking for the state it is already in must not prepare or report again.
    fPicture.SetDragging(true);
    EXPECT_EQ(fChanges, before + 1);
    // Leaving the drag prepares the view once more, hence exactly one further report, and the
    // shift made while dragging stays.
    fPicture.SetDragging(false);
    EXPECT_EQ(fChanges, before + 2);
    EXPECT_FALSE(fPicture.IsDragging());
    EXPECT_EQ(rgbAt(fPicture.ViewWorld(), 12, 10), kRed);
}

TEST_F(DropImagePreparation, ResetViewEmptiesAndForgetsTheEditing) {
    fPicture.SetOffset(Point{2, 2});
    fPicture.ZoomIn();
    fPicture.RedrawImageWithNewColorSettings({5, 0, 0, 0, 0, 0}, true);
    // Goes further than Reset, after which other tests still find a picture: this drops the
    // picture and its view as well as shift, zoom and colour.
    fPicture.ResetView();
    EXPECT_FALSE(fPicture.HasPicture());
    EXPECT_FALSE(fPicture.ViewWorld());
    EXPECT_EQ(fPicture.Shift(), (Point{0, 0}));
    EXPECT_EQ(fPicture.Zoom(), 0);
    EXPECT_EQ(fPicture.ColorAdjust().red, 0);
    // Editing an empty node is harmless.
    fPicture.ZoomIn();
    fPicture.OffsetRect(Point{3, 3});
    EXPECT_FALSE(fPicture.Prepare4Drawing());
}

TEST_F(DropImagePreparation, ToolWindowBoxesSayWhatANewImageKeeps) {
    struct Case {
        bool zoom, shift, colour;
    };
    for (const Case& c : {Case{true, false, false}, Case{false, true, true}, Case{false, false, false}}) {
        fPicture.SetOffset(Point{2, 3});
        fPicture.SetZoomValue(6);
        fPicture.RedrawImageWithNewColorSettings({4, 0, 0, 0, 0, 0}, false);
        // Takes effect at the next SetPicture, so it has to be called first. What is not kept
        // returns to zero; a kept zoom value of 6 reads back as 2 steps.
        fPicture.KeepForNewImage(c.zoom, c.shift, c.colour);
        fPicture.SetPicture(halves(40, 20));
        EXPECT_EQ(fPicture.Zoom(), c.zoom ? 2 : 0);
        EXPECT_EQ(fPicture.Shift(), (c.shift ? Point{2, 3} : Point{0, 0}));
        EXPECT_EQ(fPicture.ColorAdjust().red, c.colour ? 4 : 0);
    }
}

// A key view keys the node's manager on a worker while the event thread goes on; the page then
// re-fits the node, which frees the offscreen the worker draws into. The worker is stopped and
// waited for first, and the manager forgets the freed offscreen, so nothing draws into it after.
TEST(DropImageKeyingWorker, ARefitStopsTheWorkerBeforeItFreesWhatTheWorkerDrawsInto) {
    TDropImagePicture picture;
    picture.SetFrame(frameOf(0, 0, 640, 480));
    picture.SetPicture(halves(640, 480));
    picture.SetDoComposite(true);
    const Rect pageBounds{0, 0, 480, 640};
    const vorn::tOwnedOffscreen page(myNewColoredGWorld(&pageBounds, RGBColor{0, 0xFFFF, 0}));
    // The view has to be prepared before it can be keyed over the page. A null result means that
    // no key was made.
    const auto keyed = [&] {
        (void)picture.Prepare4Drawing();
        return picture.KeyOverPage(page.get(), picture.Frame()) != nullptr;
    };
    ASSERT_TRUE(keyed());
    TKeyerMgr2* manager = picture.GetChromaKeyMgr();
    ASSERT_NE(manager, nullptr);
    // The manager draws straight into the offscreen held by the node, so it must let go of that
    // pointer before the node frees it.
    ASSERT_EQ(manager->GetOutGWorldPtr(), picture.CompositeWorld());

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(keyed());
        manager->SetReshaped(1); // the whole key is made again, as after a sample
        // Called before the thread is created, so the manager already counts a worker even if
        // SetFrame is reached before the thread gets to run.
        manager->BeginWorker();
        int result = noErr;
        std::thread worker([manager, &result] { result = manager->WorkerDisplayImage(); });
        // The width differs in each round, 639, 638 and 637, so each call is a real change of
        // frame that has to replace the offscreen.
        picture.SetFrame(frameOf(0, 0, 639 - round, 480));
        EXPECT_FALSE(manager->IsWorkerBusy()) << "the re-fit waited for the worker";
        EXPECT_EQ(manager->GetOutGWorldPtr(), nullptr) << "the manager forgot the freed output";
        EXPECT_EQ(picture.CompositeWorld(), nullptr);
        // `result` is written by the worker and may be read only after the join.
        worker.join();
        // Both outcomes are valid, since the worker may have finished its key before the stop
        // reached it.
        EXPECT_TRUE(result == noErr || result == kKeyerStopped) << result;
    }
    // Keyed again over the page, the node shows its key.
    EXPECT_TRUE(keyed());
    // Keying makes a new composite and hands it to the same manager, so the two pointers agree
    // again.
    EXPECT_EQ(manager->GetOutGWorldPtr(), picture.CompositeWorld());
}

TEST(DropImagePreparationEmpty, NoFrameOrNoPictureMakesNothing) {
    TDropImagePicture picture;
    picture.SetPicture(halves(4, 4));
    EXPECT_FALSE(picture.ViewWorld()); // no frame yet
    // The picture given earlier was kept, so a frame and one preparation are enough to make the
    // view.
    picture.SetFrame(frameOf(0, 0, 8, 8));
    picture.Prepare4Drawing();
    EXPECT_TRUE(picture.ViewWorld());
    picture.SetPicture(nullptr);
    EXPECT_FALSE(picture.HasPicture());
    EXPECT_FALSE(picture.ViewWorld());
}

} // namespace
