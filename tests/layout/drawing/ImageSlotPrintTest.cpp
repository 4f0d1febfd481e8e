/*
 * Checks how an image slot is printed: its pixel rectangle, the crop and placement worked out for
 * the picture, and the pixels that reach the page. Draw4Printing takes the source's current image,
 * from a cache when the same file was just read, turns, crops and scales it into the slot, and
 * adds the border; a composite slot goes through the keyer on the way. A fake source and a fake
 * keyer supply known colours and count their calls. The orientation preferences are global, so the
 * tests that depend on them set them before drawing or planning.
 */
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/SlotDrawingSupport.h"
#include "layout/drawing/SlotKeyer.h"
#include "layout/objects/ImageObject.h"

namespace {

// A slot from (top, left) inches, width x height inches, filling by default.
std::unique_ptr<TImageObject> slotAt(float top, float left, float width, float height) {
    auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
    // Inches become whole points and a fraction of a point is cut: 0.5 inch is 36 points, and top
    // 3 with height 1.5 ends at 324.
    placed(*slot, int(top * 72), int(left * 72), int((top + height) * 72), int((left + width) * 72));
    return slot;
}

// The expected rectangle is in the order top, left, bottom, right, while the inches stand as left,
// top, width, height.
struct tSlotRectCase {
    const char* name;
    float left, top, width, height;
    short dpi;
    Rect expected;
};

// Near edges to the nearest pixel, far edges after adding one half.
const tSlotRectCase kSlotRects[] = {
    {"whole inches at 300", 1, 1, 2, 3, 300, {300, 300, 1201, 901}},
    {"whole inches at 72", 1, 1, 2, 3, 72, {72, 72, 289, 217}},
    {"half inches at 300", 0.5f, 0.25f, 1.5f, 0.5f, 300, {75, 150, 226, 601}},
    {"a third of an inch at 300", 1.0f / 3, 0, 1.0f / 3, 1, 300, {0, 100, 301, 201}},
    {"at the origin at 150", 0, 0, 1, 1, 150, {0, 0, 151, 151}},
};

TEST(ImageSlotPrintRect, NearestNearEdgesAndHalfPastFarEdges) {
    for (const tSlotRectCase& c : kSlotRects) {
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        CImageDesc record;
        slot->Get(&record);
        // Inches go straight into the record, without passing through whole points. For a third of
        // an inch at 300 dpi the left edge is 100; the right edge is 200 plus 0.5, so 201.
        record.head.inchLeft = c.left, record.head.inchTop = c.top;
        record.head.inchWidth = c.width, record.head.inchHeight = c.height;
        slot->Set(&record);
        EXPECT_EQ(slotPrintRect(*slot, c.dpi), c.expected) << c.name;
    }
}

class ImageSlotPrint : public PrintDrawingTest {
protected:
    // The picture is given as a function that runs when the image is read, so a test can also make
    // a read fail by returning null.
    void addImage(const char* name, std::function<GWorldPtr()> make, float rotation = 0) {
        fSource.images.push_back({imageSpec(name), std::move(make), rotation});
    }
};

// Slot of 2 x 3 inches at (1, 1) on a 4 x 5 inch page at 300 dpi: pixels 300 to 900 across,
// 300 to 1200 down.
TEST_F(ImageSlotPrint, FillsTheSlotToItsEdgesAndNoFurther) {
    addImage("green.jpg", [] { return solidPicture(400, 600, kGreen); });
    auto slot = slotAt(1, 1, 2, 3);
    GWorldPtr p = page(4, 5, 300);
    ASSERT_TRUE(slot->Draw4Printing(p, 300, nullptr));
    const tPixelRGB green = rgbOf(kGreen), white = rgbOf(kWhite);
    EXPECT_EQ(pixelAt(p, 300, 300), green);
    // The far edges 901 and 1201 are exclusive, so column 900 and row 1200 still belong to the
    // slot.
    EXPECT_EQ(pixelAt(p, 900, 1200), green);
    EXPECT_EQ(pixelAt(p, 299, 600), white);
    EXPECT_EQ(pixelAt(p, 901, 600), white);
    EXPECT_EQ(pixelAt(p, 600, 299), white);
    EXPECT_EQ(pixelAt(p, 600, 1201), white);
    CGrafPtr port = nullptr;
    GetGWorld(&port, nullptr);
    EXPECT_NE(port, p) << "the current port is left as it was";
}

TEST_F(ImageSlotPrint, BorderWidthIsScaledFromPointsToPagePixels) {
    addImage("green.jpg", [] { return solidPicture(400, 600, kGreen); });
    auto slot = slotAt(1, 1, 2, 3);
    slot->fBorder = 1;
    slot->fBorderWidth = 2; // 2 x 300 / 72 = 8.3: eight pixels
    slot->fBorderColor = kRed;
    GWorldPtr p = page(4, 5, 300);
    ASSERT_TRUE(slot->Draw4Printing(p, 300, nullptr));
    EXPECT_EQ(pixelAt(p, 300, 700), rgbOf(kRed));
    EXPECT_EQ(pixelAt(p, 307, 700), rgbOf(kRed));
    EXPECT_EQ(pixelAt(p, 308, 700), rgbOf(kGreen));
    // The right border covers columns 893 to 900, eight pixels as on the left, and 892 is the last
    // picture column.
    EXPECT_EQ(pixelAt(p, 893, 700), rgbOf(kRed)) << "the frame lies inside the slot's last column 900";
    EXPECT_EQ(pixelAt(p, 892, 700), rgbOf(kGreen));
    EXPECT_EQ(pixelAt(p, 600, 1200), rgbOf(kRed));
}

struct tTurnCase {
    const char* name;
    SInt16 direction;
    RGBColor top, bottom;
};

// A landscape picture, red left and blue right, into a portrait slot: a quarter turn clockwise
// (90 degrees) brings the left side to the top, counter-clockwise (270) to the bottom.
const tTurnCase kTurns[] = {
    {"90 degrees", 2, kRed, kBlue},
    {"270 degrees", 1, kBlue, kRed},
};

TEST_F(ImageSlotPrint, LandscapePictureIsTurnedIntoAPortraitSlot) {
    for (const tTurnCase& c : kTurns) {
        // Both cases use the same position and file name, which the cache would answer with the
        // picture kept from the first case; emptying it makes the second read its own.
        DisposeCurrentImageGWorldPtr();
        fSource.images.clear();
        addImage("landscape.jpg", [] { return twoColourPicture(600, 400, kRed, kBlue); });
        getMyPreviewPrefs()->matchOrientation = 1;
        getMyPreviewPrefs()->matchRotation = c.direction;
        auto slot = slotAt(1, 1, 2, 3);
        GWorldPtr p = page(4, 5, 300);
        ASSERT_TRUE(slot->Draw4Printing(p, 300, nullptr)) << c.name;
        // Rows 320 and 1180 lie just inside the slot's top and bottom, where the left and right
        // ends of the picture must have come after the turn.
        EXPECT_EQ(pixelAt(p, 600, 320), rgbOf(c.top)) << c.name;
        EXPECT_EQ(pixelAt(p, 600, 1180), rgbOf(c.bottom)) << c.name;
        if (c.direction == 2)
            savePage("landscape-turned-into-portrait-slot");
    }
}

TEST_F(ImageSlotPrint, FitShowsTheWholePictureCentredInTheSlot) {
    addImage("landscape.jpg", [] { return twoColourPicture(600, 400, kRed, kBlue); });
    auto slot = slotAt(1, 1, 2, 3);
    // Mode 0 fits the picture into the slot; the default would fill it and crop the landscape
    // picture's sides.
    slot->fResizeMode = 0;
    GWorldPtr p = page(4, 5, 300);
    ASSERT_TRUE(slot->Draw4Printing(p, 300, nullptr));
    // 601 wide gives 400 high, centred in 901 rows: rows 550 to 950.
    EXPECT_EQ(pixelAt(p, 400, 500), rgbOf(kWhite));
    EXPECT_EQ(pixelAt(p, 320, 750), rgbOf(kRed));
    EXPECT_EQ(pixelAt(p, 880, 750), rgbOf(kBlue));
    EXPECT_EQ(pixelAt(p, 400, 1000), rgbOf(kWhite));
}

TEST_F(ImageSlotPrint, GradientPageForAPersonToLookAt) {
    addImage("gradient.jpg", [] { return gradientPicture(1200, 800); });
    addImage("portrait.jpg", [] { return twoColourPicture(400, 600, kRed, kBlue); });
    getMyPreviewPrefs()->matchOrientation = 1;
    // 3 x 2 inches are the proportions of the 1200 x 800 gradient, so its full width shows and the
    // ends of the ramp lie at about columns 150 and 1050.
    auto upper = slotAt(0.5f, 0.5f, 3, 2);
    auto lower = slotAt(3, 0.5f, 1.5f, 1.5f);
    lower->fBorder = 1;
    lower->fBorderWidth = 3;
    lower->fBorderColor = kBlue;
    GWorldPtr p = page(4, 5, 300);
    ASSERT_TRUE(upper->Draw4Printing(p, 300, nullptr));
    // A slot prints the source's current image, so the second picture must be chosen between the
    // two drawings.
    fSource.current = 2;
    ASSERT_TRUE(lower->Draw4Printing(p, 300, nullptr));
    // The gradient runs dark to light from the slot's left to its right.
    EXPECT_LT(pixelAt(p, 160, 500).b, 20);
    EXPECT_GT(pixelAt(p, 1040, 500).b, 235);
    savePage("gradient-and-bordered-slot");
}

TEST_F(ImageSlotPrint, SlotsOfOneImageReadItOnceAndAnotherFileIsReadAgain) {
    addImage("a.jpg", [] { return solidPicture(400, 600, kGreen); });
    GWorldPtr p = page(4, 5, 300);
    auto first = slotAt(0, 0, 1, 1);
    auto second = slotAt(2, 2, 1, 1);
    ASSERT_TRUE(first->Draw4Printing(p, 300, nullptr));
    ASSERT_TRUE(second->Draw4Printing(p, 300, nullptr));
    // Both slots show the same file at the same position, so the second is served from the picture
    // kept by the first.
    EXPECT_EQ(fSource.reads, 1);
    // Another sitting: the same position now names another file.
    fSource.images[0].file = imageSpec("b.jpg");
    // Only the file differs now. A cache that compared positions alone would print the former
    // sitting's picture.
    ASSERT_TRUE(first->Draw4Printing(p, 300, nullptr));
    EXPECT_EQ(fSource.reads, 2);
}

TEST_F(ImageSlotPrint, ANewReadTakesTheSlotsAndTheImagesRotationTogether) {
    addImage("a.jpg", [] { return solidPicture(400, 600, kGreen); }, 270);
    auto slot = slotAt(0, 0, 1, 1);
    slot->fRotation = 180;
    ASSERT_TRUE(slot->Draw4Printing(page(4, 5, 300), 300, nullptr));
    // 180 for the slot and 270 for the image make 450, which is 90 after a full turn.
    EXPECT_FLOAT_EQ(fSource.lastRotation, 90);
}

TEST_F(ImageSlotPrint, FailuresAreReportedAndLeaveThePageAlone) {
    GWorldPtr p = page(4, 5, 300);
    auto slot = slotAt(1, 1, 2, 3);
    EXPECT_FALSE(slot->Draw4Printing(p, 300, nullptr)) << "no image";
    addImage("unreadable.jpg", [] { return GWorldPtr(nullptr); });
    // The source has an image now, so this failure comes from the reading and not from an empty
    // list.
    EXPECT_FALSE(slot->Draw4Printing(p, 300, nullptr)) << "the picture cannot be read";
    EXPECT_FALSE(slot->Draw4Printing(nullptr, 300, nullptr)) << "no page";
    {
        vorn::CInstallations noSource;
        noSource.Install(gSlotPictureSource, nullptr);
        EXPECT_FALSE(slot->Draw4Printing(p, 300, nullptr)) << "no source";
    }
    // Read after all the failures, so it shows that none of them painted the middle of the slot.
    EXPECT_EQ(pixelAt(p, 600, 600), rgbOf(kWhite));
}

// Records what it was asked and keys by painting the output one colour.
class TFakeKeyer : public MSlotKeyer {
public:
    bool succeed = true;
    int calls = 0;
    tSlotKeying last;
    // QuickDraw paints into the current port, so the output is made current for PaintRect, and the
    // caller's port and device are put back afterwards. A failure returns before that with the
    // output and the port untouched; calls and last are set in either case.
    bool Key(GWorldPtr&, GWorldPtr&, GWorldPtr out, const tSlotKeying& keying, GWorldPtr, const Rect&, const Rect&,
             short) override {
        ++calls;
        last = keying;
        if (!succeed)
            return false;
        Rect bounds{};
        GetPortBounds(out, &bounds);
        CGrafPtr port = nullptr;
        void* device = nullptr;
        GetGWorld(&port, &device);
        SetGWorld(out, nullptr);
        RGBForeColor(&kMagenta);
        PaintRect(&bounds);
        SetGWorld(port, device);
        return true;
    }
};

class KeyedSlotPrint : public ImageSlotPrint {
protected:
    void SetUp() override {
        ImageSlotPrint::SetUp();
        fInstallations.Install(gSlotKeyer, &fKeyer);
        addImage("keyed.jpg", [] { return solidPicture(400, 600, kBlue); });
    }
    void TearDown() override {
        // The hook points at fKeyer, so it is put back while that member still exists.
        fInstallations.Restore();
        ImageSlotPrint::TearDown();
    }
    TFakeKeyer fKeyer;
    // Declared after fKeyer and so destroyed before it, as C++ destroys members in reverse order.
    vorn::CInstallations fInstallations;
};

TEST_F(KeyedSlotPrint, KeyedSlotIsDrawnFromTheKeyingAtThePagesResolution) {
    auto slot = slotAt(1, 1, 2, 3);
    slot->fComposite = true;
    GWorldPtr p = page(4, 5, 150);
    ASSERT_TRUE(slot->Draw4Printing(p, 150, nullptr));
    EXPECT_EQ(fKeyer.calls, 1);
    EXPECT_EQ(fKeyer.last.options.outputResolution, 150);
    EXPECT_EQ(pixelAt(p, 300, 300), rgbOf(kMagenta));
    EXPECT_EQ(pixelAt(p, 149, 300), rgbOf(kWhite));
    // Keying empties the current-image cache: the next slot reads again.
    ASSERT_TRUE(slot->Draw4Printing(p, 150, nullptr));
    // Two drawings of one image need two reads here, where unkeyed slots need just one.
    EXPECT_EQ(fSource.reads, 2);
}

TEST_F(KeyedSlotPrint, AFailedKeyingFailsTheSlotInsteadOfPrintingItUnkeyed) {
    fKeyer.succeed = false;
    auto slot = slotAt(1, 1, 2, 3);
    slot->fComposite = true;
    GWorldPtr p = page(4, 5, 300);
    EXPECT_FALSE(slot->Draw4Printing(p, 300, nullptr));
    // Blue here would mean that the unkeyed picture was printed after the failure.
    EXPECT_EQ(pixelAt(p, 600, 600), rgbOf(kWhite));
}

// The crop and placement rectangles of the main path.
struct tPlanCase {
    const char* name;
    Rect picture, slot;
    SInt16 matchOrientation, direction, anchor, resizeMode;
    Point offset;
    SInt16 expectedTurn, expectedAnchor;
    Point expectedOffset;
};

// Rectangles are top, left, bottom, right, so {0, 0, 400, 600} is a landscape picture 600 wide;
// offsets are v, then h. Direction 2 turns by 90 degrees and makes {5, 7} into {7, -5}; direction
// 1 turns by 270 and makes it {-7, 5}, with anchor 2 becoming 3.
const tPlanCase kPlans[] = {
    {"landscape into landscape: no turn", {0, 0, 400, 600}, {0, 0, 200, 300}, 1, 2, 2, 1, {5, 7}, 0, 2, {5, 7}},
    {"turn 90: offset (h, -v), anchor kept", {0, 0, 400, 600}, {0, 0, 300, 200}, 1, 2, 2, 1, {5, 7}, 2, 2, {7, -5}},
    {"turn 270: offset (-h, v), anchors swap", {0, 0, 400, 600}, {0, 0, 300, 200}, 1, 1, 2, 1, {5, 7}, 1, 3, {-7, 5}},
    {"square slot counts as portrait", {0, 0, 400, 600}, {0, 0, 200, 200}, 1, 2, 1, 1, {0, 0}, 2, 1, {0, 0}},
    {"matching off: never turned", {0, 0, 400, 600}, {0, 0, 300, 200}, 0, 2, 2, 1, {0, 0}, 0, 2, {0, 0}},
};

TEST_F(ImageSlotPrint, PlanTurnsOffsetAndAnchorWithThePicture) {
    for (const tPlanCase& c : kPlans) {
        getMyPreviewPrefs()->matchOrientation = c.matchOrientation;
        getMyPreviewPrefs()->matchRotation = c.direction;
        tImageSlotFraming framing;
        framing.anchor = c.anchor;
        framing.offset = c.offset;
        framing.resizeMode = c.resizeMode;
        // The rules are fetched anew for each case, after the preferences above have been set.
        const tImageSlotPrintPlan plan = planImageSlotPrint(c.picture, c.slot, framing, previewSlotPrintRules());
        EXPECT_EQ(plan.turn, c.expectedTurn) << c.name;
        EXPECT_EQ(plan.anchor, c.expectedAnchor) << c.name;
        EXPECT_EQ(plan.offset, c.expectedOffset) << c.name;
    }
}

TEST_F(ImageSlotPrint, PlanWithoutCropMarksFillsFromTheWholePicture) {
    tImageSlotFraming framing; // kind 1, no shift, no zoom
    const tImageSlotPrintPlan plan =
        planImageSlotPrint({0, 0, 400, 600}, {10, 20, 110, 120}, framing, previewSlotPrintRules());
    EXPECT_EQ(plan.cropRect, (Rect{0, 0, 400, 600}));
    EXPECT_EQ(plan.cropSource, plan.cropRect) << "neither zoom nor shift applied";
    EXPECT_EQ(plan.cropDest, plan.cropRect);
    // The slot is square, so a square as high as the picture is taken from its 600 columns: (600 -
    // 400) / 2 = 100 are left off on each side, giving columns 100 to 500.
    EXPECT_EQ(plan.slotSource, (Rect{0, 100, 400, 500})) << "the final crop takes the slot's square, centred";
    EXPECT_EQ(plan.slotDest, (Rect{10, 20, 110, 120}));
}

} // namespace
