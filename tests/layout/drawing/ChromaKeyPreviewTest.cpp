/*
 * Checks how one image is shown in a layout slot for the chroma key preview. Draw4CKPreview makes
 * the numbered image the source's current one, reads its picture, sends it through the keyer when
 * the slot is a composite, and draws the result with the slot's border. A fake source and a fake
 * keyer are installed in the global hooks, so the tests see what was asked of each and read the
 * outcome from page pixels. The last fixture adds a file on disk with a stored keying record,
 * whose framing and masks must reach the slot and the keyer.
 */
#include "layout/drawing/ChromaKeyPreview.h"
#include "chromakey/ChromaKeyDefaults.h"
#include "imaging/ImageFileWriting.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotDrawingSupport.h"
#include "layout/drawing/SlotKeyer.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "sittings/PerImageRecordFiles.h"
#include "support/TempDir.h"

#include <fstream>

namespace {

// The fake source, whose current image the preview chooses.
class TPreviewSource : public TFakePictureSource {
public:
    void SetCurrentImage(long position) override { current = position; }
};

// Keys by painting the output magenta; remembers what it was given.
class TPaintingKeyer : public MSlotKeyer {
public:
    bool succeed = true;
    int calls = 0;
    tSlotKeying last;
    tPixelRGB foregroundCorner, foregroundCentre;
    // Counts the call and keeps its settings before it can fail, so a test sees the attempt even
    // when succeed is false. The corner and centre are read from the foreground as it arrives; the
    // output is painted only on success.
    bool Key(GWorldPtr& foreground, GWorldPtr&, GWorldPtr out, const tSlotKeying& keying, GWorldPtr, const Rect&,
             const Rect&, short) override {
        ++calls;
        last = keying;
        const Rect bounds = boundsAtOrigin(foreground);
        foregroundCorner = pixelAt(foreground, 0, 0);
        foregroundCentre = pixelAt(foreground, bounds.width() / 2, bounds.height() / 2);
        if (!succeed)
            return false;
        // Alpha 0, then red 255, green 0, blue 255. No picture or border in these tests is
        // magenta, so magenta on the page comes from the keyer's output.
        fillWords(out, 0, 255, 0, 255);
        return true;
    }
};

// A slot of 2 x 3 inches at (1, 1) inch, filling.
std::unique_ptr<TImageObject> previewSlot() {
    auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
    // Points at 72 to the inch, in the order top, left, bottom, right: 216 - 72 is 2 inches
    // across, 288 - 72 is 3 down.
    placed(*slot, 72, 72, 288, 216);
    slot->fResizeMode = 1;
    return slot;
}

class ChromaKeyPreview : public PrintDrawingTest {
protected:
    void SetUp() override {
        PrintDrawingTest::SetUp();
        fInstallations.Install(gSlotPictureSource, &fPreviewSource);
        fInstallations.Install(gSlotKeyer, &fKeyer);
        // Copied before the next line changes the preference, because the preferences are global
        // and TearDown must put the old values back.
        fOneUp = *getMyNewOneUpPrefs();
        getMyNewOneUpPrefs()->keepCKPropertiesInImage = 0;
        fPreviewSource.current = 0;
        fPreviewSource.images.push_back({imageSpec("blue.jpg"), [] { return solidPicture(400, 600, kBlue); }});
    }
    void TearDown() override {
        *getMyNewOneUpPrefs() = fOneUp;
        // The hooks point at members of this fixture, so they are put back before those members
        // are destroyed.
        fInstallations.Restore();
        PrintDrawingTest::TearDown();
    }

    TPreviewSource fPreviewSource;
    TPaintingKeyer fKeyer;

private:
    vorn::CInstallations fInstallations;
    tNewOneUpPrefStruct fOneUp;
};

TEST_F(ChromaKeyPreview, ImagesThatCannotBeShown) {
    // Added as the second image: position 2 exists but its picture reads as null, while position 3
    // lies past the end. Positions count from one, so 0 names no image.
    fPreviewSource.images.push_back({imageSpec("unreadable.jpg"), [] { return GWorldPtr(nullptr); }});
    struct tCase {
        const char* name;
        long imageNumber;
        short expected;
    };
    const tCase cases[] = {
        {"no image number", -1, kCKPreviewNoImage},
        {"past the last image", 3, kCKPreviewNoImage},
        {"position 0", 0, kCKPreviewNoImage},
        {"a picture that cannot be read", 2, kCKPreviewNoPicture},
    };
    for (const tCase& c : cases) {
        auto slot = previewSlot();
        slot->fBorder = 1;
        GWorldPtr p = page(4, 5, 300);
        EXPECT_EQ(Draw4CKPreview(*slot, p, c.imageNumber, 300), c.expected) << c.name;
        EXPECT_EQ(pixelAt(p, 300, 300), rgbOf(kWhite)) << c.name << ": nothing drawn, not even the border";
    }
}

// The border is given in points: 2 points are 8 pixels at 300 dpi, 4 at 150, 2 at 72.
TEST_F(ChromaKeyPreview, PictureFillsTheSlotAndTheBorderIsScaledToTheResolution) {
    struct tCase {
        short dpi;
        int borderPixels;
    };
    for (const tCase& c : {tCase{300, 8}, tCase{150, 4}, tCase{72, 2}}) {
        auto slot = previewSlot();
        slot->fBorder = 1;
        slot->fBorderWidth = 2;
        slot->fBorderColor = kRed;
        GWorldPtr p = page(4, 5, c.dpi);
        ASSERT_EQ(Draw4CKPreview(*slot, p, 1, c.dpi), kCKPreviewDrawn) << c.dpi;
        // The slot runs from 1 to 3 inches across and from 1 to 4 down. At 300 dpi that is columns
        // 300 to 899, so the right border of 8 pixels starts at 892 and column 891 is still
        // picture.
        const int left = c.dpi, top = c.dpi, right = 3 * c.dpi, bottom = 4 * c.dpi; // right, bottom exclusive
        const int middle = (top + bottom) / 2;
        EXPECT_EQ(pixelAt(p, left, middle), rgbOf(kRed)) << c.dpi;
        EXPECT_EQ(pixelAt(p, left + c.borderPixels - 1, middle), rgbOf(kRed)) << c.dpi;
        EXPECT_EQ(pixelAt(p, left + c.borderPixels, middle), rgbOf(kBlue)) << c.dpi;
        EXPECT_EQ(pixelAt(p, right - c.borderPixels, middle), rgbOf(kRed)) << c.dpi;
        EXPECT_EQ(pixelAt(p, right - c.borderPixels - 1, middle), rgbOf(kBlue)) << c.dpi;
        EXPECT_EQ(pixelAt(p, left - 1, middle), rgbOf(kWhite)) << c.dpi;
        EXPECT_EQ(pixelAt(p, (left + right) / 2, bottom), rgbOf(kWhite)) << c.dpi;
        if (c.dpi == 300)
            savePage("chroma-key-preview-bordered");
    }
    EXPECT_EQ(fPreviewSource.current, 1) << "the image shown becomes the current one";
    EXPECT_EQ(fKeyer.calls, 0) << "an unkeyed slot is not keyed";
}

TEST_F(ChromaKeyPreview, KeyedSlotIsKeyedAtThePagesResolution) {
    auto slot = previewSlot();
    slot->fComposite = true;
    GWorldPtr p = page(4, 5, 150);
    ASSERT_EQ(Draw4CKPreview(*slot, p, 1, 150), kCKPreviewDrawn);
    EXPECT_EQ(fKeyer.calls, 1);
    EXPECT_EQ(fKeyer.last.options.outputResolution, 150);
    EXPECT_EQ(fKeyer.foregroundCentre, rgbOf(kBlue));
    EXPECT_EQ(pixelAt(p, 150, 150), rgbOf(kMagenta));
    // The last pixel inside the slot: 3 x 150 - 1 across and 4 x 150 - 1 down. Column 450 is
    // already outside, without the extra far pixel of a printed slot.
    EXPECT_EQ(pixelAt(p, 449, 599), rgbOf(kMagenta));
    EXPECT_EQ(pixelAt(p, 450, 300), rgbOf(kWhite));
    EXPECT_EQ(slot->fImageFSSpec.name.text(), "blue.jpg");
}

TEST_F(ChromaKeyPreview, FailedKeyingDrawsNothing) {
    fKeyer.succeed = false;
    auto slot = previewSlot();
    slot->fComposite = true;
    slot->fBorder = 1;
    GWorldPtr p = page(4, 5, 300);
    // The image is found and read here, so the result differs from that of an absent image or an
    // unreadable picture. Pixel (300, 300) would show a border drawn after the failure, (600, 600)
    // an unkeyed picture.
    EXPECT_EQ(Draw4CKPreview(*slot, p, 1, 300), kCKPreviewNotDrawn);
    EXPECT_EQ(pixelAt(p, 300, 300), rgbOf(kWhite));
    EXPECT_EQ(pixelAt(p, 600, 600), rgbOf(kWhite));
}

// At a free angle the turned picture leaves corners, which carry the key colour so that the
// keying shows the background there.
TEST_F(ChromaKeyPreview, TurnedKeyedPictureHasKeyColouredCorners) {
    // The fixture turns stored records off, so the expected key colour is that of the default
    // settings.
    fixcoef defaults;
    getDefaultChromaKeySettings(&defaults);
    auto slot = previewSlot();
    slot->fComposite = true;
    slot->fFreeAngle = 1;
    slot->fAngle = 30;
    slot->fAngleDirection = 2;
    GWorldPtr p = page(4, 5, 150);
    ASSERT_EQ(Draw4CKPreview(*slot, p, 1, 150), kCKPreviewDrawn);
    ASSERT_EQ(fKeyer.calls, 1);
    // After a turn of 30 degrees pixel (0, 0) lies outside the picture, while the centre still has
    // the picture's own blue.
    EXPECT_EQ(fKeyer.foregroundCorner, rgbOf(keyColourOf(defaults)));
    EXPECT_EQ(fKeyer.foregroundCentre, rgbOf(kBlue));
}

// An image without a stored keying record shows in the cell, and goes into the order's job, with
// what the operator gave it: its turn added to the slot's, and its colour.
TEST_F(ChromaKeyPreview, AnImageWithoutRecordShowsAndPrintsWithItsOwnTurnAndColour) {
    fPreviewSource.images[0].rotation = 270;
    fPreviewSource.images[0].color.red = 20;
    struct tCase {
        const char* name;
        float slotTurn;
        float shown;
    };
    // The turns add up and wrap at 360: 0 + 270 is 270, and 90 + 270 is 360, so 0.
    const tCase cases[] = {{"a slot unturned", 0, 270}, {"a slot turned a quarter", 90, 0}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = previewSlot();
        cell->fRotation = c.slotTurn;
        ASSERT_EQ(Draw4CKPreview(*cell, page(4, 5, 150), 1, 150), kCKPreviewDrawn);
        EXPECT_FLOAT_EQ(fPreviewSource.lastRotation, c.shown) << "the cell reads the picture turned";
        EXPECT_EQ(cell->fColorAdjust.red, 20) << "the cell colours it";
        // A fresh slot takes the other way, through giveSlotTheKeyedImageLook without any drawing.
        // Both ways must reach the same turn and colour, or the order would print something other
        // than the cell showed.
        auto job = previewSlot();
        job->fRotation = c.slotTurn;
        ASSERT_TRUE(giveSlotTheKeyedImageLook(*job, 1));
        EXPECT_FLOAT_EQ(job->fRotation, c.shown) << "the order's job turns it alike";
        EXPECT_EQ(job->fColorAdjust.red, 20) << "the order's job colours it alike";
    }
}

TEST(KeyColour, TakenFromTheBlocksFirstThreeValues) {
    fixcoef block;
    // One value for each rule: a fraction is cut, not rounded (1000.7 gives 1000), a negative
    // value becomes 0, and one above 65535 stops there.
    block.center_r = 1000.7f, block.center_g = -5, block.center_b = 70000;
    const RGBColor c = keyColourOf(block);
    EXPECT_EQ(c.red, 1000);
    EXPECT_EQ(c.green, 0);
    EXPECT_EQ(c.blue, 65535);
}

// Stored keying framing of the image, set on its preview picture.
class StoredKeyingFraming : public ChromaKeyPreview {
protected:
    void SetUp() override {
        ChromaKeyPreview::SetUp();
        const std::filesystem::path path = fDir / "keyed.jpg";
        // The file must exist before a record is saved for it. One byte is enough, because the
        // picture comes from the fake source and not from this file.
        std::ofstream(path).put('x');
        ASSERT_EQ(myMakeFSSpecFromPath(path, &fFile), noErr);
        fPreviewSource.images[0].file = fFile;
        // Set after the base SetUp, which switches it off.
        getMyNewOneUpPrefs()->keepCKPropertiesInImage = 1;
        tCKImageProperties stored;
        stored.imageProperties.shift = {6, -4};
        stored.imageProperties.zoom = 2;
        stored.imageProperties.rotation = 90;
        stored.masks.firstMask = {10, 20, 30, 40, kOvalMaskShape};
        ASSERT_EQ(saveCKPropertiesToFile(fFile, &stored), noErr);
    }
    TempDir fDir;
    FSSpec fFile;
};

TEST_F(StoredKeyingFraming, IsTakenIntoTheSlotOnlyWhenTheSettingsSaySo) {
    struct tCase {
        const char* name;
        SInt16 keep;
        Point offset;
        SInt16 inset;
        float rotation;
    };
    const tCase cases[] = {{"kept in the image", 1, {6, -4}, 6, 90}, {"not kept", 0, {0, 0}, 0, 0}};
    for (const tCase& c : cases) {
        // The record stays stored in both cases and only the preference changes. When it is used,
        // zoom 2 at three steps each makes an inset of 6.
        getMyNewOneUpPrefs()->keepCKPropertiesInImage = c.keep;
        auto slot = previewSlot();
        ASSERT_EQ(Draw4CKPreview(*slot, page(4, 5, 150), 1, 150), kCKPreviewDrawn) << c.name;
        EXPECT_EQ(slot->fOffset, c.offset) << c.name;
        EXPECT_EQ(slot->fInsetSteps, c.inset) << c.name << ": the stored zoom counts three steps";
        EXPECT_FLOAT_EQ(slot->fRotation, c.rotation) << c.name;
        EXPECT_FLOAT_EQ(fPreviewSource.lastRotation, c.rotation) << c.name << ": the picture is read turned";
    }
}

// The masks the keyer is given are the stored ones in the pixels of the picture drawn, scaled by
// the width of the picture they were set on, which the record names, as the stored zoom and
// shift are. A record without that width was set on the preview (the factor from the preview).
TEST_F(StoredKeyingFraming, StoredMasksAreScaledByThePictureTheyWereSetOn) {
    struct tCase {
        const char* name;
        SInt16 setOnWidth; // the record's picture width; the picture drawn is 400 wide
        tJunkMaskStructure expectedSelection;
        tJunkMaskStructure expectedExclusion;
    };
    const tJunkMaskStructure selection{100, 200, 300, 360, kOvalMaskShape};
    const tJunkMaskStructure exclusion{40, 80, 400, 320, kOvalMaskShape};
    const tCase cases[] = {
        {"set on a picture twice as wide", 800, {50, 100, 150, 180, kOvalMaskShape}, {20, 40, 200, 160, kOvalMaskShape}},
        {"set on a picture as wide", 400, selection, exclusion},
        {"set on the preview, no width kept", 0, selection, exclusion},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        tCKImageProperties stored;
        // The height keeps the proportions of the 400 x 600 picture: width 800 goes with height
        // 1200. The picture drawn is then half as wide as the one the masks were set on, so 100
        // becomes 50 and 360 becomes 180. With width 0 the masks are expected unchanged.
        stored.imageProperties.previewSize = Point{SInt16(c.setOnWidth * 3 / 2), c.setOnWidth};
        stored.masks.firstMask = selection;
        stored.masks.exclusionMask = exclusion;
        ASSERT_EQ(saveCKPropertiesToFile(fFile, &stored), noErr);
        auto slot = previewSlot();
        slot->fComposite = true;
        ASSERT_EQ(Draw4CKPreview(*slot, page(4, 5, 150), 1, 150), kCKPreviewDrawn);
        ASSERT_EQ(fKeyer.calls, 1);
        // The keyer lives through the whole loop, so its count starts again for the next case.
        fKeyer.calls = 0;
        const auto same = [](const tJunkMaskStructure& a, const tJunkMaskStructure& b) {
            return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.shape == b.shape;
        };
        const auto text = [](const tJunkMaskStructure& m) {
            return testing::Message() << m.top << "," << m.left << "," << m.bottom << "," << m.right;
        };
        EXPECT_TRUE(same(fKeyer.last.selection, c.expectedSelection)) << text(fKeyer.last.selection);
        EXPECT_TRUE(same(fKeyer.last.exclusion, c.expectedExclusion)) << text(fKeyer.last.exclusion);
        // The stored firstMask arrives in two places, as the keyer's selection and as the slot's
        // fMasks[1], scaled alike.
        EXPECT_TRUE(same(slot->fMasks[1], c.expectedSelection)) << "the slot draws its selection by the same masks";
    }
}

} // namespace
