/*
 * Draws image slots, group photos and graphics on small pages and checks the resulting pixels. The
 * main fixture holds a job, a view over its images folder and a white page; tests write pictures
 * to the folder, add slots, draw them with spoolerDrawImageSlot and read colours back. Derived
 * fixtures cover reading pictures at reduced size, keyed slots with their mattes, and framing that
 * must not depend on how a picture was read. The image cache outlives a single draw, so helpers
 * empty it wherever a case must start from the file. Tests of whole pages go through
 * TSpoolerPrintView instead.
 */
#include "spooler/drawing/SpoolerImageDrawing.h"

#include "../jobs/SpoolTreeFixture.h"
#include "chromakey/KeyerManager.h"
#include "chromakey/KeyingImages.h"
#include "imaging/ImageCache.h"
#include "imaging/ImageFileReading.h"
#include "layout/drawing/DrawingTestSupport.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/PageObjects.h"
#include "platform/files/FileSpecs.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/drawing/SpoolerImagePicture.h"
#include "spooler/drawing/SpoolerImageRenderers.h"
#include "spooler/drawing/SpoolerKeying.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"
#include "spooler/view/SpoolerPrintView.h"

#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The view with a sub-job picture of the test's choosing.
class TTestPrintView : public TBGPrintView {
public:
    // Takes ownership of the picture and frees the one held before.
    void SetSubJobPicture(GWorldPtr picture) { fSubJobOffscreen.reset(picture); }
};

// Returns the largest difference among the three colour channels, not their sum: 0xFA0500 against
// 0xFF0000 gives 5. The tests use it with a small tolerance for resampling and JPEG loss.
int near(UInt32 rgb, UInt32 expected) {
    int worst = 0;
    for (int shift : {16, 8, 0})
        worst = std::max(worst, std::abs(int((rgb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)));
    return worst;
}

constexpr tRGB kRedRGB = 0xFF0000;
constexpr tRGB kBlueRGB = 0x0000FF;
constexpr tRGB kWhiteRGB = 0xFFFFFF;

// A white 144 x 144 page at 72 dpi (points are pixels) and a job of printer type 8 whose
// objects the test adds.
class SpoolerImageDrawingTest : public SpoolTree {
protected:
    void SetUp() override {
        SpoolTree::SetUp();
        resetJob();
    }
    void TearDown() override {
        DisposeCurrentImageGWorldPtr();
        SpoolTree::TearDown();
    }
    // A fresh job and a white page.
    void resetJob() {
        // Empties the image cache so that a picture read for an earlier case is not used for the
        // next.
        DisposeCurrentImageGWorldPtr();
        fPage = whitePage(144, 144);
        fJob = tSpoolerJob{};
        tJobFileHeader& h = fJob.file.header;
        h.printerType = 8;
        h.resolution = 72;
        // 2 inches at 72 dpi make the 144 pixels of the page.
        h.inchWidth = h.inchHeight = 2;
        h.printMode = 1;
        // The two words are the reduce filter and the enlarge filter, in that order; 1 is nearest
        // neighbour.
        h.resizeWord1 = h.resizeWord2 = 1;
        h.cropMode = 1;
        h.cropWhere = h.finalCropWhere = 1;
    }

    // Takes ownership of the picture. A failed write ends just this helper, since a fatal check
    // returns from the function it stands in; the test goes on and fails at its own checks.
    static void writePicture(const fs::path& file, GWorldPtr picture) {
        const vorn::tOwnedOffscreen owned(picture);
        // The lock ends before the picture goes.
        vorn::CLockedPixels pixels(picture);
        const vorn::tPixelView& v = pixels.view();
        const vorn::tImageRows rows{v.base, v.rowBytes, v.width, v.height};
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(vorn::writeImageFile(file, vorn::tWriteFormat::png, rows, vorn::tWriteOptions{}));
    }
    // The slot's picture: left half red, right half blue.
    void writePortrait(const std::string& name = "Portrait.png") { writePicture(images() / name, twoColour(100, 100)); }
    // The caller owns the returned picture. It starts out red all over and then gets a blue right
    // half.
    static GWorldPtr twoColour(int width, int height) {
        GWorldPtr world = colouredPage(width, height, kRed).release();
        CGrafPtr port = nullptr;
        void* device = nullptr;
        // Painting goes to the current port, so the port is remembered here and set again
        // afterwards; otherwise later drawing would land in this picture.
        GetGWorld(&port, &device);
        SetGWorld(world, nullptr);
        RGBForeColor(&kBlue);
        // A Rect lists top, left, bottom, right. For a 100 x 100 picture this is 0, 50, 100, 100.
        const Rect half{0, SInt16(width / 2), SInt16(height), SInt16(width)};
        PaintRect(&half);
        SetGWorld(port, device);
        return world;
    }

    // An image slot of the job at (top, left, bottom, right) points, filling, showing `name`.
    TImageObject& addSlot(int top, int left, int bottom, int right, const std::string& name = "Portrait.png") {
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        placed(*slot, top, left, bottom, right);
        // Mode 1 fills the slot; the tests that need the whole picture fitted or a crop kept set
        // 0.
        slot->fResizeMode = 1;
        slot->fImageFSSpec = FSSpec{0, 0, Str63::fromUtf8(name)};
        // The object lives on the heap and the job's list holds the pointer to it, so the
        // reference survives the move and later growth of the list. It ends when the list is
        // cleared or the job is reset.
        TImageObject& ref = *slot;
        fJob.file.objects.push_back(tJobObject{std::move(slot), {}});
        return ref;
    }
    // Tells the view about the job only when the view holds another address. resetJob() changes
    // the job in place at the same address, so a test that resets or edits the job calls SetJob
    // itself.
    bool draw(TImageObject& slot) {
        if (fView.Job() != &fJob)
            fView.SetJob(&fJob, images());
        return spoolerDrawImageSlot(slot, fPage.get(), 72, fView);
    }
    tRGB at(int x, int y) const { return rgbAt(fPage.get(), x, y); }

    tSpoolerJob fJob;
    TTestPrintView fView;
    vorn::tOwnedOffscreen fPage = whitePage(144, 144);
};

TEST_F(SpoolerImageDrawingTest, PictureFillsTheSlotByEveryRendererAndFilter) {
    struct Case {
        const char* name;
        SInt16 printMode;
        SInt16 filter;
    };
    // The print mode picks the renderer (3 and 7 the old one, 1, 2 and 4 the new one) and the
    // filter number goes into both resize words.
    const Case cases[] = {
        {"new renderer, nearest", 1, 1},   {"new renderer, box", 2, 2},     {"new renderer, Lanczos-2", 4, 3},
        {"new renderer, Lanczos-3", 1, 4}, {"old renderer, nearest", 3, 1}, {"old renderer, Lanczos-3", 7, 4},
    };
    writePortrait();
    for (const Case& c : cases) {
        resetJob();
        fJob.file.header.printMode = c.printMode;
        fJob.file.header.resizeWord1 = fJob.file.header.resizeWord2 = c.filter;
        fView.SetJob(&fJob, images());
        TImageObject& slot = addSlot(36, 36, 108, 108);
        ASSERT_TRUE(draw(slot)) << c.name;
        // The slot runs from 36 to 108, so the picture's red and blue halves meet at x = 72. The
        // samples at 48 and 96 lie well inside each half, away from filter blur at the seam.
        EXPECT_LE(near(at(48, 72), kRedRGB), 8) << c.name;
        EXPECT_LE(near(at(96, 72), kBlueRGB), 8) << c.name;
        EXPECT_EQ(at(20, 20), kWhiteRGB) << c.name << ": nothing outside the slot";
        EXPECT_EQ(at(120, 72), kWhiteRGB) << c.name << ": nothing outside the slot";
        // The view splits the file name: "Portrait.png" gives the name without its extension, and
        // the extension in capitals.
        EXPECT_EQ(fView.CurrentImageName(), "Portrait") << c.name;
        EXPECT_EQ(fView.CurrentImageExtension(), "PNG") << c.name;
    }
    writePageForReview(fPage.get(), "spooler-image-slot");
}

TEST_F(SpoolerImageDrawingTest, EveryFailedDrawAnswersFalseAndLeavesTheSlotEmpty) {
    struct Case {
        const char* name;
        // Receives the job, its only slot and the spool root, and changes just what makes this
        // case fail; without the change the slot would draw.
        std::function<void(tSpoolerJob&, TImageObject&, const fs::path& root)> setUp;
    };
    const Case cases[] = {
        {"missing picture", [](auto&, TImageObject& s, auto&) { s.fImageFSSpec.name = Str63::fromUtf8("Gone.png"); }},
        {"enlarge filter 5", [](tSpoolerJob& job, TImageObject&, auto&) { job.file.header.resizeWord2 = 5; }},
        {"old renderer, reduce filter 0",
         [](tSpoolerJob& job, TImageObject&, auto&) {
             job.file.header.printMode = 3;
             job.file.header.resizeWord1 = 0;
         }},
        {"keyed without settings", [](auto&, TImageObject& s, auto&) { s.fComposite = true; }},
        {"sub-job without its picture",
         [](tSpoolerJob& job, TImageObject&, auto&) {
             // This mode with a sub-job expects the sub-job's picture in the slot. None has been
             // made here, and the slot must not fall back on its own image.
             job.file.header.printMode = 5;
             job.file.hasSubJob = true;
         }},
        {"name leaving the images folder",
         [](auto&, TImageObject& s, const fs::path& root) {
             // A readable picture where the name points: it must not be read.
             writePicture(root / "x", twoColour(20, 20));
             s.fImageFSSpec.name = Str63::fromUtf8("../x");
         }},
    };
    writePortrait();
    for (const Case& c : cases) {
        resetJob();
        TImageObject& slot = addSlot(36, 36, 108, 108);
        // The damage is done before SetJob, so the view is given the job in its altered state.
        c.setUp(fJob, slot, fRoot);
        fView.SetJob(&fJob, images());
        EXPECT_FALSE(draw(slot)) << c.name;
        EXPECT_EQ(at(48, 72), kWhiteRGB) << c.name;
    }
}

// The cache is deliberately not emptied between the two draws: noticing that the file under this
// name has changed is left to the code that reads it.
TEST_F(SpoolerImageDrawingTest, ANewFileUnderAnEarlierNameIsReadAgain) {
    writePortrait();
    TImageObject& slot = addSlot(36, 36, 108, 108);
    ASSERT_TRUE(draw(slot));
    ASSERT_LE(near(at(48, 72), kRedRGB), 8);
    // The next job brings another picture under the same name.
    fs::remove(images() / "Portrait.png");
    writePicture(images() / "Portrait.png", colouredPage(100, 100, kGreen).release());
    ASSERT_TRUE(draw(slot));
    EXPECT_EQ(at(48, 72), 0x00FF00u) << "the cached picture of the old file is not used";
}

// A picture the spooler refuses is named with its file and why, for the job's log and the
// spooler's window: the page drawer puts the object's number before it.
TEST_F(SpoolerImageDrawingTest, ARefusedPictureIsNamedWithItsFileAndTheReason) {
    struct tCase {
        const char* name;
        const char* file;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const tCase cases[] = {
        {"missing", "Gone.png", [](const fs::path&) {}, "the file could not be found"},
        {"empty", "Empty.png", [](const fs::path& f) { writeBytes(f, {}); }, "the file is empty"},
        {"damaged", "Damaged.png",
         [](const fs::path& f) {
             writeBytes(f, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
         },
         "the file is damaged or is not a picture the spooler can read"},
        {"claims a size past the limit", "Huge.png",
         [](const fs::path& f) {
             // A whole PNG header of 30000 x 30000 pixels and a token of image data.
             writeBytes(f, {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                            0x44, 0x52, 0x00, 0x00, 0x75, 0x30, 0x00, 0x00, 0x75, 0x30, 0x08, 0x02, 0x00, 0x00,
                            0x00, 0xe9, 0x45, 0x6f, 0xed, 0x00, 0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78,
                            0x9c, 0x63, 0x60, 0x40, 0x05, 0x00, 0x00, 0x10, 0x00, 0x01, 0x39, 0xbd, 0x8f, 0x65,
                            0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82});
         },
         "it claims to be 30000 x 30000 pixels, more than the spooler can read"},
        {"unreadable", "Locked.png",
         [](const fs::path& f) {
             writeBytes(f, {1, 2, 3});
             fs::permissions(f, fs::perms::none);
         },
         "permission denied"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Root can read the file in spite of its permissions, so the refusal would not happen.
        if (std::string(c.name) == "unreadable" && ::geteuid() == 0)
            continue; // permission bits do not stop root
        resetJob();
        const fs::path file = images() / c.file;
        c.make(file);
        addSlot(36, 36, 108, 108, c.file);
        (void)takeSpoolerDrawFailure();
        // Uses the page drawer instead of fView, because the object's number in front of the
        // reason is added there. A fresh drawer for each case starts again at object 1.
        TSpoolerPrintView drawer(images());
        ASSERT_EQ(drawer.CreatePage(fJob), kJobStepOK);
        EXPECT_EQ(drawer.DrawNextObject(), kObjectFailed);
        const std::string refused =
            "the picture \"" + std::string(c.file) + "\" was refused: " + c.reason + " (" + file.string() + ")";
        EXPECT_EQ(drawer.FailureReason(), "Object 1 of the page could not be drawn: " + refused);
        // Taking the reason also clears it. The drawer has already taken it, so a second take
        // finds nothing, and no old reason can be blamed on a later object.
        EXPECT_EQ(takeSpoolerDrawFailure(), "") << "the drawer took it";
        std::error_code ignored;
        // Gives the owner access to the locked file again. The error is ignored because in the
        // first case there is no file.
        fs::permissions(file, fs::perms::owner_all, ignored);
    }
}

// A slot that needs fewer pixels gets a picture the decoder reduced (JPEG by halvings), never
// below the need, the need asked in the slot's turned orientation.
class SpoolerSlotPictureNeedTest : public SpoolerImageDrawingTest {
protected:
    // Writes a landscape JPEG 200 wide and 120 high. The inner block ends the pixel lock before
    // the picture is disposed of.
    void SetUp() override {
        SpoolerImageDrawingTest::SetUp();
        GWorldPtr picture = twoColour(200, 120);
        {
            vorn::CLockedPixels pixels(picture);
            const vorn::tPixelView& v = pixels.view();
            fs::create_directories(images());
            ASSERT_TRUE(vorn::writeImageFile(file(), vorn::tWriteFormat::jpeg, {v.base, v.rowBytes, v.width, v.height},
                                             vorn::tWriteOptions{}));
        }
        myDisposeGWorld(picture);
    }
    fs::path file() const { return images() / "Wide.jpg"; }
    // A Point holds the vertical value first, so sizes in these tests read as height, then width.
    static Point sizeOf(GWorldPtr picture) {
        Rect r;
        GetPortBounds(picture, &r);
        return {SInt16(r.bottom - r.top), SInt16(r.right - r.left)};
    }
    // The picture for a slot turned by `rotation` needing `least` (height, width); empty: no need.
    GWorldPtr picture(float rotation, std::optional<Point> least, const tJunkMaskStructure* masks = nullptr) {
        // The slot's own size plays no part here: the need function passed below dictates how many
        // pixels are required.
        TImageObject& slot = addSlot(0, 0, 10, 10, "Wide.jpg");
        slot.fRotation = rotation;
        tSlotPictureNeed need;
        // Without a stated need the function object stays empty, which means natural size.
        // Otherwise it notes the natural size it was told, already turned to the slot's
        // orientation, and returns the fixed need.
        if (least)
            need = [this, least](Point turnedNatural) {
                fNaturalSeen = turnedNatural;
                return *least;
            };
        return spoolerSlotPicture(slot, file(), myImageColorAdjustInfo{}, masks, need);
    }
    Point fNaturalSeen{};
};

// The halvings of 120 x 200 are 60 x 100, 30 x 50 and 15 x 25. A need of 16 rows is one more than
// the eighth offers, so the quarter is read; a need of 61 rows is one more than the half offers,
// so the whole picture is read.
TEST_F(SpoolerSlotPictureNeedTest, ReadsTheFewestHalvingsThatStillCoverTheNeed) {
    struct Case {
        const char* name;
        float rotation;
        std::optional<Point> least; // (height, width) in the slot's orientation
        Point expected;
    } const cases[] = {
        {"no need: natural size", 0, std::nullopt, {120, 200}},
        {"an eighth covers it", 0, Point{10, 20}, {15, 25}},
        {"one row more than an eighth: a quarter", 0, Point{16, 25}, {30, 50}},
        {"exactly a quarter", 0, Point{30, 50}, {30, 50}},
        {"just over a half: natural size", 0, Point{61, 100}, {120, 200}},
        {"beyond the natural size", 0, Point{500, 500}, {120, 200}},
        {"quarter turn: the need is turned too", 90, Point{25, 15}, {25, 15}},
        {"half turn keeps the orientation", 180, Point{10, 20}, {15, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a larger picture cached by an earlier row could serve a later one and hide
        // which size would be read.
        DisposeCurrentImageGWorldPtr();
        GWorldPtr read = picture(c.rotation, c.least);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(sizeOf(read), c.expected);
        if (c.least) {
            // A quarter turn swaps height and width, so the need function hears of a picture 200
            // high and 120 wide. A half turn leaves them as they are.
            const bool turned = c.rotation == 90;
            EXPECT_EQ(fNaturalSeen, (turned ? Point{200, 120} : Point{120, 200}));
        }
    }
}

// The quarter read is 50 wide and 30 high, so x = 10 lies in the red half, x = 40 in the blue, and
// y = 15 is halfway down.
TEST_F(SpoolerSlotPictureNeedTest, ReducedReadShowsThePicture) {
    GWorldPtr read = picture(0, Point{30, 50});
    ASSERT_NE(read, nullptr);
    EXPECT_LE(near(rgbAt(read, 10, 15), kRedRGB), 8);
    EXPECT_LE(near(rgbAt(read, 40, 15), kBlueRGB), 8);
}

// The cache keeps one picture: a reduced one serves only slots it covers.
TEST_F(SpoolerSlotPictureNeedTest, CachedReducedPictureServesOnlySlotsItCovers) {
    GWorldPtr small = picture(0, Point{10, 20});
    ASSERT_NE(small, nullptr);
    // The cached 15 x 25 covers 12 x 22, so the very same pointer comes back without another read.
    EXPECT_EQ(picture(0, Point{12, 22}), small) << "the eighth still covers this need";
    // 40 x 60 is more than both the cached picture and the quarter of 30 x 50, so the half is
    // read. It takes the place of the cached picture, so the first pointer must not be used from
    // here on.
    GWorldPtr larger = picture(0, Point{40, 60});
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(sizeOf(larger), (Point{60, 100}));
    EXPECT_EQ(sizeOf(picture(0, std::nullopt)), (Point{120, 200})) << "no need is the natural size";
}

// A selection's masks are in the natural size's pixels: such a picture is never reduced.
TEST_F(SpoolerSlotPictureNeedTest, SelectionMaskedPictureIsReadWhole) {
    tJunkMaskStructure masks[kSelectionMaskCount]{};
    masks[1] = {10, 10, 50, 80, 0};
    // The same need without masks yields 15 x 25, as the table above shows; the masks alone cause
    // the full read.
    GWorldPtr read = picture(0, Point{10, 20}, masks);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(sizeOf(read), (Point{120, 200}));
}

TEST_F(SpoolerImageDrawingTest, SlotBeyondWhatAnOffscreenHoldsFailsInsteadOfWrapping) {
    writePortrait();
    // 40 inches at 1200 dpi: 48,000 pixels, more than a 16-bit coordinate holds.
    TImageObject& slot = addSlot(0, 0, 40 * 72, 40 * 72);
    fView.SetJob(&fJob, images());
    // Calls the drawing function directly because draw() fixes the resolution at 72. Stored in a
    // signed 16-bit coordinate, 48,000 would turn into -17,536.
    EXPECT_FALSE(spoolerDrawImageSlot(slot, fPage.get(), 1200, fView));
    EXPECT_EQ(at(72, 72), kWhiteRGB);
}

// In sub-job mode the sub-job's picture takes the place of a slot's image. A slot named "No File"
// stays empty even so, and counts as drawn, while the next slot gets the green picture.
TEST_F(SpoolerImageDrawingTest, NoFileDrawsNothingEvenWhereTheSubJobWouldGo) {
    writePortrait();
    fJob.file.header.printMode = 5;
    fJob.file.hasSubJob = true;
    TImageObject& empty = addSlot(0, 0, 72, 72, "No File");
    TImageObject& placedSlot = addSlot(72, 72, 144, 144);
    fView.SetJob(&fJob, images());
    fView.SetSubJobPicture(colouredPage(40, 40, kGreen).release());
    ASSERT_TRUE(draw(empty));
    EXPECT_EQ(at(36, 36), kWhiteRGB);
    ASSERT_TRUE(draw(placedSlot)) << "the sub-job picture goes into the slot, not the slot's own image";
    EXPECT_EQ(at(108, 108), 0x00FF00u);
}

TEST(SpoolerShiftScale, NoScalingWithoutAReferenceWidth) {
    struct Case {
        int picture, reference;
        float factor;
    };
    // The factor is picture width over reference width: 100 / 50 is 2 and 100 / 400 is 0.25. A
    // reference of 0 or less gives 1, so there is no division by zero and no reversed shift.
    for (const Case& c : {Case{100, 0, 1}, Case{100, -4, 1}, Case{100, 50, 2}, Case{100, 400, 0.25f}})
        EXPECT_FLOAT_EQ(spoolerShiftScale(c.picture, c.reference), c.factor) << c.picture << " / " << c.reference;
}

TEST_F(SpoolerImageDrawingTest, ShiftFromAPropertyRecordWithoutReferenceWidthIsNotScaled) {
    // The spooler reads the image's records whatever the photo station's settings say.
    const PerImageRecordPolicy before = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    // Puts the policy back in its destructor, so that a fatal check that leaves the test early
    // does not change it for later tests.
    struct Restore {
        PerImageRecordPolicy policy;
        ~Restore() { setPerImageRecordPolicy(policy); }
    } restore{before};
    writePortrait();
    FSSpec spec{};
    ASSERT_EQ(myMakeFSSpecFromPath(images() / "Portrait.png", &spec), noErr);
    // Saves a record with the given reference width beside the picture, draws on a fresh page and
    // returns the 72 pixels across the middle of the slot. The shift is sideways, so it shows in
    // where this row changes from red to blue.
    const auto pageWithReferenceWidth = [&](SInt16 width) {
        tImageProperties record;
        record.shift = Point{0, 10};
        record.zoom = 30;
        record.previewSize = Point{0, width};
        EXPECT_EQ(savePropertiesToFile(spec, &record), noErr);
        DisposeCurrentImageGWorldPtr();
        fPage = whitePage(144, 144);
        fJob.file.objects.clear();
        TImageObject& slot = addSlot(36, 36, 108, 108);
        EXPECT_TRUE(draw(slot)) << width;
        std::vector<tRGB> row;
        for (int x = 36; x < 108; ++x)
            row.push_back(at(x, 72));
        return row;
    };
    const auto unknown = pageWithReferenceWidth(0);
    // The picture is 100 pixels wide, so a reference width of 100 gives 100 / 100 = 1, the same
    // factor as an unknown width. A width of 25 gives 4 and moves the picture visibly further.
    EXPECT_EQ(unknown, pageWithReferenceWidth(100)) << "reference width 0 draws as factor 1";
    EXPECT_NE(unknown, pageWithReferenceWidth(25)) << "a known reference width scales the shift";
}

TEST_F(SpoolerImageDrawingTest, ImagePropertyRecordOverridesTheJobsCrop) {
    const PerImageRecordPolicy before = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    struct Restore {
        PerImageRecordPolicy policy;
        ~Restore() { setPerImageRecordPolicy(policy); }
    } restore{before};
    writePortrait();
    // The job asks for an 8x10 crop from the left; the picture's own record from the right.
    fJob.file.header.printMode = 4;
    fJob.file.header.cropMode = 2;
    fJob.file.header.cropWhere = 2;
    // An upright 8x10 crop of the 100 x 100 picture is 80 wide. Kept from the left it spans 0 to
    // 80 with its middle at 40, in the red; kept from the right it spans 20 to 100 with its middle
    // at 60, in the blue. The colour in the middle of the slot tells which was used.
    const auto middleOfSlot = [&] {
        fPage = whitePage(144, 144);
        fJob.file.objects.clear();
        TImageObject& slot = addSlot(36, 36, 108, 108);
        // addSlot() asks for filling; this mode is set so that the crop position decides what
        // shows.
        slot.fResizeMode = 0;
        EXPECT_TRUE(draw(slot));
        return at(72, 72);
    };
    EXPECT_LE(near(middleOfSlot(), kRedRGB), 8) << "the job's crop keeps the left of the picture";

    FSSpec spec{};
    ASSERT_EQ(myMakeFSSpecFromPath(images() / "Portrait.png", &spec), noErr);
    tImageProperties record;
    record.cropMode = 2;
    record.cropPosition = 3;
    ASSERT_EQ(savePropertiesToFile(spec, &record), noErr);
    // Drops the cached picture so that the second draw starts from the files again, now with a
    // record beside the picture.
    DisposeCurrentImageGWorldPtr();
    EXPECT_LE(near(middleOfSlot(), kBlueRGB), 8) << "the record's crop keeps the right of the picture";
}

// Keyed slots: the green-screen portrait of the keying tests, keyed over the white page.
class SpoolerKeyedSlotTest : public SpoolerImageDrawingTest {
protected:
    static constexpr int kW = 64, kH = 48;
    // Works out one set of key parameters for all the tests here. The keyer needs both pictures
    // before it is initialised, and the operation mode must be set before the call that it applies
    // to: the corner is given as clean background, the middle as clean foreground. The parameters
    // are copied out because the keyer ends with this function.
    void SetUp() override {
        SpoolerImageDrawingTest::SetUp();
        writePicture(images() / "Key.png", keying_test::greenScreen(kW, kH).release());
        TKeyerMgr2 keyer;
        keyer.SetFGGWorldPtr(keying_test::greenScreen(kW, kH).release());
        keyer.SetBGGWorldPtr(keying_test::background(kW, kH).release());
        ASSERT_EQ(keyer.InitializeNew(), 0);
        keyer.Reshape(1, 1, true);
        keyer.SetOperationMode(kKeyCleanBackground);
        keyer.Reshape(Rect{0, 0, 8, 8});
        keyer.SetOperationMode(kKeyCleanForeground);
        keyer.Reshape(SInt16(kW / 2), SInt16(kH / 2), true);
        fBlock = *keyer.GetParameters();
    }
    // Adds a slot of exactly the key picture's size, so at 72 dpi no scaling blurs the key. The
    // settings are written through a stream into the slot's key block, from which the drawing code
    // has to read them back.
    TImageObject& addKeyedSlot(int top, int left, SInt16 defocus) {
        TImageObject& slot = addSlot(top, left, top + kH, left + kW, "Key.png");
        tChromaKeySettings settings;
        settings.parameters = fBlock;
        settings.defocusValue = defocus;
        CBufferStream_AC stream;
        TChromaKeySettings::WriteTo(&stream, &settings);
        slot.fKeyBlock.assign(stream.Bytes().begin(), stream.Bytes().end());
        // Both flags are needed: a slot marked for compositing but without settings fails to draw,
        // as the table of failures above expects.
        slot.fHasCKSettings = slot.fComposite = true;
        return slot;
    }
    // Copies the raw bytes of the slot's area, four to a pixel, row by row because a row in memory
    // may be longer than its visible pixels.
    std::vector<UInt8> region(int top, int left) const {
        vorn::CLockedPixels pixels(fPage.get());
        std::vector<UInt8> bytes;
        for (int y = top; y < top + kH; ++y)
            bytes.insert(bytes.end(), pixels.view().pixel(y, left), pixels.view().pixel(y, left) + kW * 4);
        return bytes;
    }
    fixcoef fBlock;
};

TEST_F(SpoolerKeyedSlotTest, TwoKeyedSlotsEachKeyWithTheirOwnDefocus) {
    // Each slot alone first, for reference.
    const auto alone = [&](int top, int left, SInt16 defocus) {
        fPage = whitePage(144, 144);
        fJob.file.objects.clear();
        EXPECT_TRUE(draw(addKeyedSlot(top, left, defocus)));
        return region(top, left);
    };
    const auto sharp = alone(0, 0, 0);
    const auto soft = alone(72, 72, 30);
    // If defocus made no visible difference, the comparisons below would pass even with the
    // settings mixed up.
    ASSERT_NE(sharp, soft) << "the defocus must show in the key";

    // Both slots on one page, drawn one after the other; they do not overlap. Settings carried
    // over from the first slot would make the second differ from its reference.
    fPage = whitePage(144, 144);
    fJob.file.objects.clear();
    TImageObject& first = addKeyedSlot(0, 0, 0);
    TImageObject& second = addKeyedSlot(72, 72, 30);
    ASSERT_TRUE(draw(first));
    ASSERT_TRUE(draw(second));
    EXPECT_EQ(region(0, 0), sharp) << "the first slot keyed with its own settings";
    EXPECT_EQ(region(72, 72), soft) << "the second slot keyed with its own settings";
    writePageForReview(fPage.get(), "spooler-keyed-slots");
}

// Keying works from the picture read and its masks: a keyed slot's JPEG is read whole, so it
// keys exactly as the PNG of that JPEG's full decoding does.
TEST_F(SpoolerKeyedSlotTest, KeyedSlotReadsItsJpegWhole) {
    {
        // Ten times the slot's size, 640 x 480. An ordinary slot of 64 x 48 could be served by an
        // eighth, 80 x 60, so a reduced read would be possible here if keying did not rule it out.
        vorn::tOwnedOffscreen large = keying_test::greenScreen(kW * 10, kH * 10);
        vorn::CLockedPixels pixels(large.get());
        const vorn::tPixelView& v = pixels.view();
        ASSERT_TRUE(vorn::writeImageFile(images() / "Large.jpg", vorn::tWriteFormat::jpeg,
                                         {v.base, v.rowBytes, v.width, v.height}, vorn::tWriteOptions{}));
    }
    FSSpec jpeg{};
    ASSERT_EQ(myMakeFSSpecFromPath(images() / "Large.jpg", &jpeg), noErr);
    // The PNG is made from the decoded JPEG and not from the original picture, so both files hold
    // the same pixels and JPEG loss plays no part.
    writePicture(images() / "Large.png", getGWorldFromFileSpec(jpeg));
    const auto keyed = [&](const char* name) {
        DisposeCurrentImageGWorldPtr();
        fPage = whitePage(144, 144);
        fJob.file.objects.clear();
        TImageObject& slot = addKeyedSlot(36, 36, 0);
        slot.fImageFSSpec.name = Str63::fromUtf8(name);
        EXPECT_TRUE(draw(slot)) << name;
        return region(36, 36);
    };
    // Exact equality is meant: any reduction in the decoder would change pixels at the edges of
    // the key.
    EXPECT_EQ(keyed("Large.jpg"), keyed("Large.png"));
}

TEST_F(SpoolerKeyedSlotTest, AlphaSwitchGathersTheMatteOfEveryKeyedSlotInThePage) {
    fJob.file.header.printerType = 25;
    fJob.file.header.media.printToFile.keepAlpha = 1;
    // A background painted opaque over the whole page first, then one keyed slot on the page and
    // one in a half-turned node of the slot's size further down.
    auto background = TBackColorObject::New(pointsRect(0, 0, 144, 144));
    placed(*background, 0, 0, 144, 144);
    background->fColor = kBlue;
    fJob.file.objects.push_back(tJobObject{std::move(background), {}});
    addKeyedSlot(0, 0, 0);
    TImageObject& inNode = addKeyedSlot(0, 0, 0);
    // The entry is moved out of the page's list and later into the node. The reference taken above
    // stays good, because the object itself does not move.
    tJobObject slotEntry = std::move(fJob.file.objects.back());
    fJob.file.objects.pop_back();
    auto node = TNodeViewObject::New(pointsRect(0, 0, 1, 1), FSSpec{});
    placed(*node, 72, 72, 72 + kH, 72 + kW);
    node->fRotationCode = 4;
    fJob.file.objects.push_back(tJobObject{std::move(node), {}});
    fJob.file.objects.back().nodeObjects.push_back(std::move(slotEntry));
    ASSERT_TRUE(inNode.fComposite);

    TSpoolerPrintView view(images());
    ASSERT_EQ(view.CreatePage(fJob), kJobStepOK);
    ASSERT_EQ(view.DrawNextObject(), kJobStepOK);
    ASSERT_EQ(view.DrawNextObject(), kJobStepOK);
    // The job has three objects, and drawing the last of them already reports that all are drawn;
    // no fourth call is needed to learn it.
    ASSERT_EQ(view.DrawNextObject(), kAllObjectsDrawn);
    const auto alpha = [&](int x, int y) {
        vorn::CLockedPixels pixels(view.Page());
        return int(pixels.view().pixel(y, x)[vorn::kAlphaByte]);
    };
    // Drawing the node comes after this slot and must not wipe the matte already gathered for it.
    EXPECT_EQ(alpha(kW / 2, kH / 2), 255) << "the page slot's figure survives the node";
    EXPECT_EQ(alpha(72 + kW / 2, 72 + kH / 2), 255) << "the node slot's figure reaches the page";
    EXPECT_EQ(alpha(2, 2), 0) << "backdrop of the page slot: the background's alpha is not a matte";
    // The half turn brings the picture's top left corner to the bottom right: this point, 61
    // across and 45 down in the node, shows the picture's pixel (2, 2), which is backdrop.
    EXPECT_EQ(alpha(72 + kW - 3, 72 + kH - 3), 0) << "backdrop of the node slot, turned";
    EXPECT_EQ(alpha(130, 10), 0) << "outside both slots";
    // The alpha here is 0 although the blue is fully painted, so alpha records the matte alone and
    // says nothing about whether a pixel was drawn.
    EXPECT_EQ(rgbAt(view.Page(), 130, 10), tRGB(0x0000FF)) << "the background is drawn all the same";
    writePageForReview(view.Page(), "spooler-keyed-node-page");
}

TEST_F(SpoolerKeyedSlotTest, AlphaSwitchCarriesTheSubJobsMattesOntoThePage) {
    writePortrait();
    fJob.file.header.printerType = 25;
    fJob.file.header.media.printToFile.keepAlpha = 1;
    fJob.file.header.printMode = 5;
    fJob.file.hasSubJob = true;
    // The size in inches that gives the key picture's 64 x 48 pixels at 72 dpi.
    fJob.file.subJob.width = kW / 72.0f;
    fJob.file.subJob.height = kH / 72.0f;
    addKeyedSlot(0, 0, 0);
    // addKeyedSlot() puts its slot in the page's own list, so the entry is moved to the sub-job's
    // list and taken off the page.
    fJob.file.subJobObjects.push_back(std::move(fJob.file.objects.back()));
    fJob.file.objects.pop_back();
    addSlot(72, 72, 72 + kH, 72 + kW); // the sub-job goes here at its own size

    TSpoolerPrintView view(images());
    ASSERT_EQ(view.CreatePage(fJob), kJobStepOK);
    // The sub-job is drawn before the page's objects because the slot below shows its picture; in
    // this mode a slot without that picture fails.
    ASSERT_EQ(view.DrawSubJob(fJob), kJobStepOK);
    ASSERT_EQ(view.DrawNextObject(), kAllObjectsDrawn);
    const auto alpha = [&](int x, int y) {
        vorn::CLockedPixels pixels(view.Page());
        return int(pixels.view().pixel(y, x)[vorn::kAlphaByte]);
    };
    // The sub-job's corner lands at (72, 72), so its middle, (32, 24), is found at (104, 96) on
    // the page.
    EXPECT_EQ(alpha(72 + kW / 2, 72 + kH / 2), 255) << "the sub-job's figure";
    EXPECT_EQ(alpha(74, 74), 0) << "the sub-job's backdrop";
    EXPECT_EQ(alpha(10, 130), 0) << "outside the slot";
}

// A slot's graphic the spool folder lacks, or holds as no picture, is left out as the station's
// screen leaves it out: the slot is drawn and the graphic named for the log; only a name that
// leaves the graphics folder fails the job.
TEST_F(SpoolerImageDrawingTest, SlotGraphicComesFromTheSpoolGraphicsFolder) {
    writePortrait();
    writePicture(fRoot / "VORN GRAPHICS FOLDER \u0192" / "CUT-OUT FILES" / "Frame.png",
                 colouredPage(20, 20, kGreen).release());
    // The name ends like a picture's but the content is plain text, so the file is found and then
    // cannot be read.
    touch(fRoot / "VORN GRAPHICS FOLDER \u0192" / "CUT-OUT FILES" / "Broken.png", "not a picture");
    struct Case {
        const char* name;
        const char* category;
        const char* graphic;
        bool result;
        const char* leftOut; // the note of a graphic left out; null: none
    };
    // The rows separate three results: drawn without a note, drawn with a note naming the graphic
    // and category, and failed. Case does not matter in either name. The last row points at a
    // picture that does exist, so the failure comes from leaving the folder.
    const Case cases[] = {
        {"cut-out graphic drawn like any other", "CUT-OUT FILES", "Frame.png", true, nullptr},
        {"named upper-cased, as a menu once gave it", "CUT-OUT FILES", "FRAME.PNG", true, nullptr},
        {"category and name in another case", "Cut-Out Files", "frame.PNG", true, nullptr},
        {"no graphic chosen", "Don't Use Any Graphic", "Frame.png", true, nullptr},
        {"graphic not sent with the job", "CUT-OUT FILES", "Other.png", true,
         "the graphic \"Other.png\" of the category \"CUT-OUT FILES\", which is not in the spool folder's graphics folder"},
        {"graphic that is no picture", "CUT-OUT FILES", "Broken.png", true,
         "the graphic \"Broken.png\" of the category \"CUT-OUT FILES\", which could not be read"},
        {"graphic name leaving its folder", "CUT-OUT FILES", "../../IMAGES FOLDER \u0192/Portrait.png", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetJob();
        (void)takeSpoolerLeftOut();
        TImageObject& slot = addSlot(36, 36, 108, 108);
        slot.fCategory = Str31::fromUtf8(c.category);
        slot.fGraphicName = Str31::fromUtf8(c.graphic);
        fView.SetJob(&fJob, images());
        EXPECT_EQ(draw(slot), c.result);
        // Taking the notes also empties them. They were taken once before the draw too, so what is
        // compared here belongs to this case alone.
        const std::vector<std::string> notes = takeSpoolerLeftOut();
        EXPECT_EQ(notes, c.leftOut ? std::vector<std::string>{c.leftOut} : std::vector<std::string>{});
        if (c.leftOut)
            EXPECT_NE(at(72, 72), kWhiteRGB) << "the slot's picture is drawn without the graphic";
    }
}

TEST_F(SpoolerImageDrawingTest, GroupPhotoComesFromTheSpoolGraphicsFolder) {
    const fs::path category = fRoot / "VORN GRAPHICS FOLDER \u0192" / "GROUP PHOTO FILES";
    writePicture(category / "Class.png", colouredPage(40, 20, kBlue).release());
    fView.SetJob(&fJob, images());
    struct Case {
        const char* name;
        const char* file;
        bool result;
        tRGB centre;
    };
    // The result and the colour are both needed: a photo that was not sent and a name that leaves
    // the folder both leave the centre white, but the first counts as drawn and the second as
    // failed.
    const Case cases[] = {
        {"found", "Class.png", true, kBlueRGB},
        {"found whatever the case of its name", "CLASS.PNG", true, kBlueRGB},
        {"not sent with the job", "Other.png", true, kWhiteRGB},
        {"name leaving its folder", "../../IMAGES", false, kWhiteRGB},
    };
    for (const Case& c : cases) {
        fPage = whitePage(144, 144);
        // The photo is passed straight to the drawing function and is not put in the job; the view
        // supplies the folder in which it is looked up.
        auto photo = TGroupPhotoObject::New(pointsRect(0, 0, 1, 1));
        placed(*photo, 36, 36, 108, 108);
        photo->fCategory = Str31::fromUtf8("GROUP PHOTO FILES");
        photo->fPictureFile.name = Str63::fromUtf8(c.file);
        EXPECT_EQ(spoolerDrawGroupPhoto(*photo, fPage.get(), 72, fView), c.result) << c.name;
        EXPECT_EQ(at(72, 72), c.centre) << c.name;
    }
}

} // namespace

// The new renderer reads a picture reduced where the slot needs fewer pixels. Each case prints
// the same pixels twice: from a JPEG (which its decoder reduces) and from a PNG of that JPEG's
// full decoding (whose rows are averaged down as they are read), so the two pages differ only by
// how the read was reduced, and both reads keep the same size.
class SpoolerReducedReadTest : public SpoolerImageDrawingTest {
protected:
    // An eighth of this is 100 x 75, still more than the 72 x 72 slot, so there is plenty of room
    // for a reduced read.
    static constexpr int kWidth = 800, kHeight = 600;
    void SetUp() override {
        SpoolerImageDrawingTest::SetUp();
        fOldPolicy = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    }
    // The policy holds for the whole process, so it is put back before the base class cleans up.
    void TearDown() override {
        setPerImageRecordPolicy(fOldPolicy);
        SpoolerImageDrawingTest::TearDown();
    }
    // `name`.jpg and `name`.png with the same pixels, each with `record` when given.
    void writePair(const std::string& name, const std::optional<tImageProperties>& record) {
        // The JPEG comes first and the PNG is made from its decoding. The other way round the two
        // would differ by JPEG loss, and the comparison would no longer measure the reduction
        // alone.
        writeJpeg(images() / (name + ".jpg"), rampPicture(kWidth, kHeight));
        FSSpec jpeg{};
        ASSERT_EQ(myMakeFSSpecFromPath(images() / (name + ".jpg"), &jpeg), noErr);
        writePicture(images() / (name + ".png"), getGWorldFromFileSpec(jpeg));
        for (const char* extension : {".jpg", ".png"}) {
            FSSpec spec{};
            ASSERT_EQ(myMakeFSSpecFromPath(images() / (name + extension), &spec), noErr);
            if (record) {
                tImageProperties stored = *record;
                ASSERT_EQ(savePropertiesToFile(spec, &stored), noErr);
            }
        }
    }
    // Takes the picture over and disposes of it; the inner block ends the pixel lock first.
    static void writeJpeg(const fs::path& file, GWorldPtr picture) {
        {
            vorn::CLockedPixels pixels(picture);
            const vorn::tPixelView& v = pixels.view();
            fs::create_directories(file.parent_path());
            vorn::tWriteOptions options;
            ASSERT_TRUE(
                vorn::writeImageFile(file, vorn::tWriteFormat::jpeg, {v.base, v.rowBytes, v.width, v.height}, options));
        }
        myDisposeGWorld(picture);
    }
    struct tPrinted {
        vorn::tOwnedOffscreen page;
        Point pictureRead{}; // (height, width) of the picture the slot was drawn from
    };
    // The page with one slot of `file` drawn by the new renderer; `adjust` sets the slot up.
    tPrinted print(const std::string& file, const std::function<void(TImageObject&)>& adjust) {
        DisposeCurrentImageGWorldPtr();
        fPage = whitePage(144, 144);
        fJob.file.objects.clear();
        TImageObject& slot = addSlot(36, 36, 108, 108, file);
        adjust(slot);
        fView.SetJob(&fJob, images());
        EXPECT_TRUE(draw(slot)) << file;
        tPrinted printed;
        FSSpec spec{};
        EXPECT_EQ(myMakeFSSpecFromPath(images() / file, &spec), noErr);
        tImageProperties record;
        // The cache is asked with the values the slot was drawn with: the colour adjustment of the
        // file's record where there is one, otherwise the slot's own. The size then found is that
        // of the picture just used; if none is found it stays 0 x 0.
        const myImageColorAdjustInfo color =
            loadPropertiesFromFile(spec, &record) ? record.colorAdjust : slot.fColorAdjust;
        if (GWorldPtr read = GetCurrentImageGWorldPtr(spec, slot.fRotation, color, slot.fImageSize)) {
            Rect r;
            GetPortBounds(read, &r);
            printed.pictureRead = {SInt16(r.bottom - r.top), SInt16(r.right - r.left)};
        }
        // The page is handed to the result and fPage is left empty. The next print() makes a new
        // one, so both pages of a pair can be kept and compared.
        printed.page = std::move(fPage);
        return printed;
    }
    PerImageRecordPolicy fOldPolicy{};
};

// A zoom set in a view of the record's reference width is in that view's pixels with or without a
// shift: a zoom alone prints as the same zoom shifted by one pixel, not as a slighter zoom.
TEST_F(SpoolerReducedReadTest, AZoomWithoutAShiftPrintsAsTheSameZoomShifted) {
    // A different name for each call gives every record a picture of its own, so no record saved
    // earlier affects a later page.
    const auto printedWith = [this](const std::string& name, Point shift, SInt16 zoom) {
        tImageProperties record;
        record.shift = shift;
        record.zoom = zoom;
        record.previewSize = Point{0, 200};
        resetJob();
        fJob.file.header.resizeWord1 = fJob.file.header.resizeWord2 = 2;
        writePair(name, record);
        return print(name + ".png", [](TImageObject&) {}).page;
    };
    const auto plain = printedWith("Plain", Point{0, 0}, 0);
    const auto zoomed = printedWith("Zoomed", Point{0, 0}, 40);
    const auto shifted = printedWith("ZoomedShifted", Point{0, 1}, 40);
    // The difference between no zoom and the zoom serves as the yardstick. It has to be clearly
    // above 0, or the next check, which allows a quarter of it, would mean nothing.
    const double framing = pictureDifference(plain.get(), shifted.get()).mean;
    EXPECT_GT(framing, 4) << "the zoom shows";
    EXPECT_LT(pictureDifference(zoomed.get(), shifted.get()).mean, framing / 4);
}

TEST_F(SpoolerReducedReadTest, ReducedReadsOfEveryFormatPrintAlikeAndOnlyWhereFramingScales) {
    const auto withRecord = [](Point shift, SInt16 zoom, SInt16 referenceWidth) {
        tImageProperties record;
        record.shift = shift;
        record.zoom = zoom;
        record.previewSize = Point{0, referenceWidth};
        return std::optional(record);
    };
    struct Case {
        const char* name;
        std::optional<tImageProperties> record;
        std::function<void(tSpoolerJob&, TImageObject&)> setUp;
        // Whether a read smaller than the natural size is expected. A shift or zoom without a
        // reference width counts in the picture's own pixels, so in a picture of half the size it
        // would act twice as strongly; such pictures are read whole. So is one at a free angle.
        bool reduced;
    };
    const auto none = [](tSpoolerJob&, TImageObject&) {};
    const Case cases[] = {
        {"plain fill", std::nullopt, none, true},
        {"fit", std::nullopt, [](tSpoolerJob&, TImageObject& s) { s.fResizeMode = 0; }, true},
        {"8x10 crop from the left", std::nullopt,
         [](tSpoolerJob& job, TImageObject&) {
             job.file.header.cropMode = 2;
             job.file.header.cropWhere = 2;
         },
         true},
        {"zoomed in and shifted, reference width known", withRecord({6, -10}, 40, 200), none, true},
        {"shifted, reference width known", withRecord({-8, 12}, 0, 100), none, true},
        {"zoomed in without a shift, reference width known", withRecord({0, 0}, 40, 200), none, true},
        {"zoomed in without a reference width", withRecord({0, 0}, 40, 0), none, false},
        {"shifted without a reference width", withRecord({6, -10}, 0, 0), none, false},
        {"turned by the slot", std::nullopt, [](tSpoolerJob&, TImageObject& s) { s.fRotation = 90; }, true},
        {"turned to the slot's orientation", std::nullopt,
         [](tSpoolerJob& job, TImageObject& s) {
             job.file.header.matchRotationForPrint = 1;
             job.file.header.rotationForPrint = 1;
             // Replaces the square slot with an upright one, 84 high and 44 wide, so that the
             // landscape picture has to be turned to match it.
             placed(s, 30, 50, 114, 94);
         },
         true},
        {"free angle", std::nullopt,
         [](tSpoolerJob&, TImageObject& s) {
             s.fFreeAngle = true;
             s.fAngle = 10;
             s.fAngleDirection = 2;
         },
         false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetJob();
        fJob.file.header.resizeWord1 = fJob.file.header.resizeWord2 = 2;
        // A new name for each case keeps the records saved for earlier cases away from this one.
        const std::string name = "Ramps" + std::to_string(++index);
        writePair(name, c.record);
        // Runs twice per case, once for each format, since print() builds a new slot each time.
        // The changes to the job are plain assignments, so repeating them does no harm.
        const auto setUp = [&](TImageObject& slot) { c.setUp(fJob, slot); };
        const tPrinted fromPng = print(name + ".png", setUp);
        const tPrinted fromJpeg = print(name + ".jpg", setUp);
        EXPECT_EQ(fromJpeg.pictureRead, fromPng.pictureRead) << "both formats are read to one size";
        if (c.reduced) {
            // The longer side is compared because a turned picture has its width and height
            // swapped; read whole, that side is 800 either way.
            EXPECT_LT(std::max(fromJpeg.pictureRead.h, fromJpeg.pictureRead.v), kWidth)
                << "read " << fromJpeg.pictureRead.h << " wide";
        } else {
            EXPECT_EQ(std::max(fromJpeg.pictureRead.h, fromJpeg.pictureRead.v), kWidth) << "read whole";
        }
        // Three limits work together: the mean catches a general shift in framing or tone, the six
        // sampled points a local one, and the worst pixel a single stray edge. They allow for the
        // two ways of reducing, which do not round alike.
        const tPictureDifference difference = pictureDifference(fromJpeg.page.get(), fromPng.page.get());
        EXPECT_LE(difference.mean, 1.5) << "mean difference per pixel";
        for (const auto& [x, y] : {std::pair{40, 40}, {72, 72}, {104, 40}, {40, 104}, {104, 104}, {60, 90}})
            EXPECT_LE(near(rgbAt(fromJpeg.page.get(), x, y), rgbAt(fromPng.page.get(), x, y)), 6) << x << ", " << y;
        EXPECT_LE(difference.worst, 24) << "no pixel far off";
    }
}
