// The photo station's slots read a picture reduced where the slot needs fewer pixels. Each case
// prints one JPEG twice: read reduced by its decoder, and read whole (the source's plain read), so
// the two pages differ only by the reduced read, and by no more than the resampler's rounding of
// the other source pixels.

#include "imaging/ImageFileReading.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotDrawingSupport.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/InputSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <cmath>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 800, kHeight = 600;
constexpr short kDpi = 150;
constexpr int kPageSide = 300; // 2 x 2 inches

bool writeFile(const fs::path& file, vorn::tWriteFormat format, GWorldPtr picture) {
    vorn::tOwnedOffscreen owned(picture);
    vorn::CLockedPixels pixels(owned.get());
    const vorn::tPixelView& v = pixels.view();
    return bool(vorn::writeImageFile(file, format, {v.base, v.rowBytes, v.width, v.height}, vorn::tWriteOptions{}));
}

// The review window in one-up mode, so the images' stored framing counts; with `wholeReads`
// every picture is read whole.
class TOneUpSource : public TImageListPictureSource {
public:
    using TImageListPictureSource::TImageListPictureSource;
    short GetAppMode() override { return oneUp ? 4 : 3; }
    GWorldPtr ReadPictureAtLeast(short sizeCode, float rotation, float& scaling, const tSlotPictureNeed& need,
                                 Point& turnedNatural) override {
        if (wholeReads)
            return MSlotPictureSource::ReadPictureAtLeast(sizeCode, rotation, scaling, need, turnedNatural);
        return TImageListPictureSource::ReadPictureAtLeast(sizeCode, rotation, scaling, need, turnedNatural);
    }
    bool oneUp = false;
    bool wholeReads = false;
};

class SlotReducedRead : public PrintDrawingTest {
protected:
    void SetUp() override {
        PrintDrawingTest::SetUp();
        fKeepBefore = getMyInputPrefs()->keepImageProperties;
        getMyInputPrefs()->keepImageProperties = 1;
        fInstallations.Install(gSlotPictureSource, &fOneUp);
        ASSERT_TRUE(writeFile(fDir / "ramps.jpg", vorn::tWriteFormat::jpeg, rampPicture(kWidth, kHeight)));
        ASSERT_EQ(myMakeFSSpecFromPath(fDir / "ramps.jpg", &fJpeg), noErr);
        auto image = std::make_unique<TImageFileObject>();
        image->IImageFileObject(std::make_unique<CFileObject>(fJpeg), 0);
        fList.InsertLast(image.get());
        fImages.push_back(std::move(image));
        fOneUp.SetCurrentImage(1);
    }
    void TearDown() override {
        while (fList.GetSize() > 0)
            fList.AtDelete(1);
        fInstallations.Restore();
        getMyInputPrefs()->keepImageProperties = fKeepBefore;
        PrintDrawingTest::TearDown();
    }

    struct tPrinted {
        vorn::tOwnedOffscreen page;
        Rect read; // the picture the slot was drawn from
    };
    // A 2 x 2 inch page with one slot of the JPEG, read whole or as the source reads it.
    tPrinted print(bool whole, const std::function<void(TImageObject&)>& adjust) {
        DisposeCurrentImageGWorldPtr();
        fOneUp.wholeReads = whole;
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        placed(*slot, 36, 36, 108, 108);
        adjust(*slot);
        tPrinted printed{whitePage(kPageSide, kPageSide), {}};
        EXPECT_TRUE(slot->Draw4Printing(printed.page.get(), kDpi, nullptr)) << whole;
        tSlotImage image;
        fOneUp.GetImage(1, image);
        const float angle = std::fmod(slot->fRotation + image.rotation, 360.f);
        if (GWorldPtr read = GetCurrentImageGWorldPtr(image.file, angle, image.color, slot->fImageSize))
            printed.read = boundsAtOrigin(read);
        return printed;
    }

    TempDir fDir;
    ShownMessages fMessages;
    TImageFileList fList;
    std::vector<std::unique_ptr<TImageFileObject>> fImages;

public:
    // What the cases set up.
    TOneUpSource fOneUp{&fList};
    FSSpec fJpeg{};

private:
    vorn::CInstallations fInstallations;
    SInt16 fKeepBefore = 0;
};

struct tReadCase {
    const char* name;
    std::function<void(SlotReducedRead&, TImageObject&)> setUp;
    bool reduced;
};

const tReadCase kReads[] = {
    {"plain fill", [](SlotReducedRead&, TImageObject&) {}, true},
    {"fit", [](SlotReducedRead&, TImageObject& s) { s.fResizeMode = 0; }, true},
    {"8 x 10 crop marks from the left",
     [](SlotReducedRead&, TImageObject&) {
         getMyPreviewPrefs()->cropMarkMode = 2;
         getMyPreviewPrefs()->cropPosition = 2;
     },
     true},
    {"turned by the slot", [](SlotReducedRead&, TImageObject& s) { s.fRotation = 90; }, true},
    {"turned to the slot's orientation",
     [](SlotReducedRead&, TImageObject& s) {
         getMyPreviewPrefs()->matchOrientation = 1;
         placed(s, 20, 50, 124, 94);
     },
     true},
    {"one-up shift and zoom of the image's record",
     [](SlotReducedRead& t, TImageObject&) {
         t.fOneUp.oneUp = true;
         tImageProperties record;
         record.shift = Point{3, -5};
         record.zoom = 12;
         ASSERT_EQ(savePropertiesToFile(t.fJpeg, &record), noErr);
     },
     true},
    {"free angle: the masks and the turn work in the picture's pixels",
     [](SlotReducedRead&, TImageObject& s) {
         s.fFreeAngle = true;
         s.fAngle = 10;
         s.fAngleDirection = 2;
     },
     false},
    {"a selection mask: read whole",
     [](SlotReducedRead&, TImageObject& s) {
         s.fMasks[1] = tJunkMaskStructure{10, 10, 500, 700, 0};
     },
     false},
};

TEST_F(SlotReducedRead, ReducedReadPrintsAsTheFullOneWithinTheResamplersRounding) {
    const tPreviewPrefStruct start = *getMyPreviewPrefs();
    for (const tReadCase& c : kReads) {
        SCOPED_TRACE(c.name);
        const auto setUp = [&](TImageObject& slot) { c.setUp(*this, slot); };
        const tPrinted full = print(true, setUp);
        const tPrinted fromJpeg = print(false, setUp);
        ASSERT_EQ(std::max(full.read.width(), full.read.height()), kWidth) << "read whole";
        if (c.reduced) {
            EXPECT_LT(fromJpeg.read.width(), full.read.width());
            EXPECT_LT(fromJpeg.read.height(), full.read.height());
        } else {
            EXPECT_EQ(fromJpeg.read, full.read);
        }
        const tPictureDifference difference = pictureDifference(fromJpeg.page.get(), full.page.get());
        EXPECT_LE(difference.mean, 1.5) << "mean difference per pixel";
        EXPECT_LE(difference.worst, 24) << "no pixel far off";
        *getMyPreviewPrefs() = start;
        fOneUp.oneUp = false;
    }
    EXPECT_TRUE(fMessages.texts().empty());
}

// The cache keeps one picture: read reduced for a small slot, it is read again for a slot that
// needs more of it, and that larger one serves the small slot after it.
TEST_F(SlotReducedRead, ACachedReducedPictureServesOnlySlotsItHoldsEnoughFor) {
    const auto cachedAfter = [&](int sidePoints) {
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        placed(*slot, 0, 0, sidePoints, sidePoints);
        vorn::tOwnedOffscreen page = whitePage(kPageSide, kPageSide);
        EXPECT_TRUE(slot->Draw4Printing(page.get(), kDpi, nullptr)) << sidePoints;
        return GetCurrentImageGWorldPtr(fJpeg, 0, myImageColorAdjustInfo{}, kSlotFullSize);
    };
    GWorldPtr small = cachedAfter(34);
    ASSERT_TRUE(small);
    EXPECT_EQ(boundsAtOrigin(small).width(), kWidth / 8) << "a slot 71 pixels high needs 71 of the 600";
    GWorldPtr large = cachedAfter(140);
    ASSERT_TRUE(large);
    EXPECT_EQ(boundsAtOrigin(large).width(), kWidth / 2) << "a slot 292 pixels high needs 292";
    EXPECT_EQ(cachedAfter(34), large) << "the larger picture serves the small slot as it is";
    EXPECT_TRUE(fMessages.texts().empty());
}

// The one-up view decodes a preview for its own size, seldom the kept preview's: the shift and
// zoom it gave the image reach the whole picture by that preview's size, so that the print frames
// the picture as the screen does.
using OneUpPrintFraming = SlotReducedRead;

TEST_F(OneUpPrintFraming, TheViewsShiftAndZoomAreScaledByThePreviewTheyWereMadeOn) {
    ASSERT_EQ(fOneUp.GetScalingFactor(), float(kDefaultPreviewReduction)) << "the kept preview: 200 wide";
    constexpr Point kShift{3, -5};
    constexpr SInt16 kZoom = 12;
    struct tCase {
        const char* name;
        bool keptByImage; // else from the image's record
        Point previewSize;
        int toWhole;
    };
    // The image keeps its framing from the first it is given on: its case comes last.
    const tCase cases[] = {
        {"the record, made on a view 160 x 120", false, Point{120, 160}, 5},
        {"the record, made on a view of the image turned, 120 x 160", false, Point{160, 120}, 5},
        {"a record of no view: the kept preview's", false, Point{0, 0}, kDefaultPreviewReduction},
        {"the image's own, made on a view 160 x 120, before a record of another", true, Point{120, 160}, 5},
    };
    fOneUp.oneUp = true;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        tImageProperties record;
        record.previewSize = c.keptByImage ? Point{0, 0} : c.previewSize;
        record.shift = kShift;
        record.zoom = kZoom;
        ASSERT_EQ(savePropertiesToFile(fJpeg, &record), noErr);
        if (c.keptByImage)
            fImages.front()->KeepFraming(tImageFraming{kShift, kZoom, c.previewSize});
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        ASSERT_TRUE(giveSlotTheCurrentImageLook(*slot, fOneUp));
        EXPECT_EQ(slot->fOffset.v, kShift.v * c.toWhole);
        EXPECT_EQ(slot->fOffset.h, kShift.h * c.toWhole);
        EXPECT_EQ(slot->fInsetSteps, kZoom * c.toWhole);
    }
    // Out of one-up review neither counts.
    fOneUp.oneUp = false;
    auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
    ASSERT_TRUE(giveSlotTheCurrentImageLook(*slot, fOneUp));
    EXPECT_EQ(slot->fOffset.h, 0);
    EXPECT_EQ(slot->fInsetSteps, 0);
}

// A job's slot goes out with its image's turn added to its own and with the image's colour, as
// the station's own print draws it, in every review mode.
using JobSlotLook = SlotReducedRead;

TEST_F(JobSlotLook, TheSlotTakesTheImagesTurnAndColour) {
    struct tCase {
        const char* name;
        float slotTurn;
        float imageTurn;
        float written;
    };
    const tCase cases[] = {
        {"an unturned slot, the image 270", 0, 270, 270},
        {"an unturned slot, the image 180", 0, 180, 180},
        {"a slot of 90, the image 90", 90, 90, 180},
        {"a slot of 270, the image 90: a whole turn", 270, 90, 0},
    };
    myImageColorAdjustInfo colour;
    colour.red = 31;
    fImages.front()->KeepColour(colour);
    for (const bool oneUp : {false, true})
        for (const tCase& c : cases) {
            SCOPED_TRACE(c.name);
            fOneUp.oneUp = oneUp;
            fImages.front()->SetRotation(c.imageTurn);
            auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
            slot->fRotation = c.slotTurn;
            ASSERT_TRUE(giveSlotTheCurrentImageLook(*slot, fOneUp));
            EXPECT_EQ(slot->fRotation, c.written);
            EXPECT_EQ(slot->fColorAdjust.red, 31);
        }
}

} // namespace
