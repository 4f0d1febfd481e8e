// The picture size codes of an image slot over a sitting's image list: which read each code
// makes, and the kept thumbnail lent without a copy when thumbnails are at their largest.

#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/ImageFileWriting.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotDrawingSupport.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/FileSpecs.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/ImageObjectHost.h"
#include "support/TempDir.h"
#include "utilities/operator/ShownMessages.h"

#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Gives a red thumbnail, so that a picture drawn from the kept thumbnail tells itself apart from
// one read from the (green) file.
class TRedThumbnailHost : public MImageObjectHost {
public:
    TImageFileList* GetImageList() override { return &fList; }
    void SetCurrentImage(long) override {}
    void SetHandlerRotation(float) override {}
    // Each call makes a new offscreen. The file size is given height first and agrees with the 640
    // x 480 JPEG of the fixture, so this thumbnail is a quarter of it each way.
    GWorldPtr GetThumbnail(Point* fileSize) override {
        *fileSize = Point{480, 640};
        const Rect bounds{0, 0, 120, 160};
        return myNewColoredGWorld(&bounds, kRed);
    }
    GWorldPtr GetFullSizeImage() override { return nullptr; }
    Point GetFileSize(const FSSpec&) override { return {}; }
    void SetCurrentFileSpec(const FSSpec&) override {}
    void RemoveImageFromList(TImageFileObject*) override {}

    TImageFileList fList;
};

// The limits leave room for the small colour errors of JPEG compression and resampling.
bool isGreenish(const tPixelRGB& c) { return c.g > 200 && c.r < 60 && c.b < 60; }
bool isReddish(const tPixelRGB& c) { return c.r > 200 && c.g < 60 && c.b < 60; }

// Sets up one sitting image backed by a real JPEG, with the host, the picture source and the
// settings that slot drawing reads globally. A test can thus ask the source directly or print a
// slot, and tell from colour and size where the picture came from: green from the file, red from
// the kept thumbnail.
class SlotPictureSize : public testing::Test {
protected:
    void SetUp() override {
        // The host installed before is handed back here and must be put back in TearDown, as fHost
        // ends with the test.
        fHostBefore = gImageObjectHost.install(&fHost);
        fInstallations.Install(gSlotPictureSource, &fSource);
        usePlainSlotPrintSettings();
        getMyPreviewPrefs()->thumbnailSize = 2;
        DisposeCurrentImageGWorldPtr();
        // A green 640 x 480 JPEG: reduced reads of it are told apart by their size.
        const fs::path path = fDir / "green.jpg";
        // The temporary stream closes at the end of this statement, so the file is already on disk
        // when its spec is made.
        std::ofstream(path).put('x');
        ASSERT_EQ(myMakeFSSpecFromPath(path, &fFile), noErr);
        const Rect bounds{0, 0, 480, 640};
        vorn::tOwnedOffscreen green(myNewColoredGWorld(&bounds, kGreen));
        ASSERT_EQ(writeGWorldToImageFile(green.get(), &fFile, kFileTypeJPEG, 72), noErr);
        ASSERT_EQ(myMakeFSSpecFromPath(path, &fFile), noErr);
        fImage.IImageFileObject(std::make_unique<CFileObject>(fFile), 0);
        fHost.fList.InsertLast(&fImage);
        // Positions in the list count from 1.
        fSource.SetCurrentImage(1);
    }
    void TearDown() override {
        DisposeCurrentImageGWorldPtr();
        // The list holds a plain pointer to fImage, which is destroyed before fHost because it is
        // declared after it; taking it out here leaves no dangling entry.
        fHost.fList.AtDelete(1);
        fInstallations.Restore();
        gImageObjectHost.install(fHostBefore);
        *getMyPreviewPrefs() = fPreview;
        *getMyResizePrefs() = fResize;
    }

    // Makes the image keep its thumbnail in memory (red, 80 x 60), as the thumbnail views do.
    GWorldPtr keepThumbnail() {
        // Drawing into a scratch port is what makes the image build and keep its thumbnail. The
        // port is dropped on return, while the offscreen returned still belongs to fImage and must
        // not be disposed by the test.
        const Rect area{0, 0, 60, 80};
        vorn::tOwnedOffscreen port(myNewGWorld(&area));
        fImage.DrawContents(port.get(), area, 1);
        return fImage.GetOffscreen();
    }

    static Rect boundsOf(GWorldPtr world) { return boundsAtOrigin(world); }

    TempDir fDir;
    ShownMessages fMessages;
    TRedThumbnailHost fHost;
    // Points into fHost, so it has to be declared after it.
    TImageListPictureSource fSource{&fHost.fList};
    TImageFileObject fImage;
    FSSpec fFile;

private:
    MImageObjectHost* fHostBefore = nullptr;
    vorn::CInstallations fInstallations;
    // Copied while the fixture is being built, before SetUp changes the settings, so these are the
    // values TearDown has to put back.
    tPreviewPrefStruct fPreview = *getMyPreviewPrefs();
    tResizePrefStruct fResize = *getMyResizePrefs();
};

struct tSizeCase {
    const char* name;
    short sizeCode;
    short previewFactor; // the image's preview-to-full factor, 0 for none
    float rotation;
    Rect expected;
    // Width read over the width of the default preview, 640 / 4 = 160: the full size gives 640 /
    // 160 = 4, the thumbnail code (640 / 3) / 160 = 4/3.
    float expectedScaling; // preview picture to the one read
};

// The thumbnail size is 160 x 120, and the fit of 640 x 480 into it reduces by 3.
const tSizeCase kSizes[] = {
    {"full size", 0, 0, 0, {0, 0, 480, 640}, 4},
    {"preview at the default factor", 1, 0, 0, {0, 0, 120, 160}, 1},
    {"preview at the image's own factor", 1, 2, 0, {0, 0, 240, 320}, 1},
    {"thumbnail", 2, 0, 0, {0, 0, 160, 213}, 4.f / 3},
    {"preview turned a quarter", 1, 0, 90, {0, 0, 160, 120}, 1},
    {"unknown code reads the whole file", 7, 0, 0, {0, 0, 480, 640}, 4},
};

TEST_F(SlotPictureSize, EachSizeCodeReadsItsOwnSize) {
    // The sizes in the table hold only for this thumbnail setting, so a different one stops the
    // test here.
    ASSERT_EQ(getThumbnailSize(), (Point{120, 160}));
    for (const tSizeCase& c : kSizes) {
        fImage.SetScalingFactor(c.previewFactor);
        // No case expects -1, so a scaling that ReadPicture leaves unset is noticed.
        float scaling = -1;
        // The caller owns the picture it gets, and the wrapper disposes it at the end of each
        // round.
        vorn::tOwnedOffscreen picture(fSource.ReadPicture(c.sizeCode, c.rotation, scaling));
        ASSERT_TRUE(picture) << c.name;
        EXPECT_EQ(boundsOf(picture.get()), c.expected) << c.name;
        if (c.previewFactor == 0) {
            EXPECT_FLOAT_EQ(scaling, c.expectedScaling) << c.name;
        }
        EXPECT_TRUE(isGreenish(pixelAt(picture.get(), 5, 5))) << c.name;
    }
}

TEST_F(SlotPictureSize, PrintedSlotCachesThePictureOfItsSizeCode) {
    const Rect page{0, 0, 300, 300};
    vorn::tOwnedOffscreen p(myNewGWorld(&page));
    for (short code : {0, 1, 2}) {
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        // 72 points are one inch, so at 300 dpi the slot covers the whole 300 x 300 page and (150,
        // 150) is its centre.
        placed(*slot, 0, 0, 72, 72);
        slot->fImageSize = code;
        ASSERT_TRUE(slot->Draw4Printing(p.get(), 300, nullptr)) << code;
        // The cache is not emptied between codes, so the widths below show that each round stored
        // a picture of its own size. The pointer is only borrowed from the cache.
        GWorldPtr cached = GetCurrentImageGWorldPtr(fFile, 0, myImageColorAdjustInfo{}, code);
        ASSERT_TRUE(cached) << code;
        const SInt16 widths[] = {640, 160, 213};
        EXPECT_EQ(boundsOf(cached).width(), widths[code]) << code;
        EXPECT_TRUE(isGreenish(pixelAt(p.get(), 150, 150))) << code;
    }
    EXPECT_TRUE(fMessages.texts().empty());
}

struct tLendCase {
    const char* name;
    SInt16 thumbnailSize;
    float slotRotation;
    myImageColorAdjustInfo color;
    // True where the drawing must come out red; otherwise the green file was read.
    bool fromKeptThumbnail;
    bool cached; // what is lent as it is stays the source's
};

const tLendCase kLends[] = {
    {"largest thumbnails: drawn from the kept one", 3, 0, {}, true, false},
    {"smaller thumbnails: read from the file", 2, 0, {}, false, true},
    {"a slot turned further: read from the file", 3, 90, {}, false, true},
    {"colour adjusted: from a copy of the kept one", 3, 0, {-20, 0, 0, 0, 0, 0}, true, true},
};

TEST_F(SlotPictureSize, LargestThumbnailsAreDrawnFromTheKeptPictureWithoutChangingIt) {
    GWorldPtr kept = keepThumbnail();
    ASSERT_TRUE(kept);
    ASSERT_EQ(boundsOf(kept), (Rect{0, 0, 60, 80}));
    for (const tLendCase& c : kLends) {
        // Without this a picture cached by an earlier case could be drawn again, or be taken below
        // for one this case had stored.
        DisposeCurrentImageGWorldPtr();
        getMyPreviewPrefs()->thumbnailSize = c.thumbnailSize;
        fImage.SetColorAdjustValue(&c.color);
        const Rect page{0, 0, 300, 300};
        vorn::tOwnedOffscreen p(myNewGWorld(&page));
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        placed(*slot, 0, 0, 72, 72);
        slot->fImageSize = 2;
        slot->fRotation = c.slotRotation;
        ASSERT_TRUE(slot->Draw4Printing(p.get(), 300, nullptr)) << c.name;
        const tPixelRGB drawn = pixelAt(p.get(), 150, 150);
        EXPECT_EQ(isReddish(drawn), c.fromKeptThumbnail) << c.name << ": " << drawn;
        // The same pointer shows that drawing neither replaced the image's thumbnail nor took it
        // over.
        EXPECT_EQ(fImage.GetOffscreen(), kept) << c.name;
        EXPECT_EQ(pixelAt(kept, 40, 30), rgbOf(kRed)) << c.name << ": the kept thumbnail is never changed";
        if (c.color.red) {
            // The kept red is 255, so a lower value shows that the adjustment reached the page,
            // while the check above shows that it did not reach the kept picture.
            EXPECT_LT(drawn.r, 250) << c.name << ": the copy is adjusted";
        }
        // The key needs the slot's own rotation and the case's colour, or a stored picture would
        // not be found.
        const bool cached = GetCurrentImageGWorldPtr(fFile, c.slotRotation, c.color, 2) != nullptr;
        EXPECT_EQ(cached, c.cached) << c.name;
    }
    myImageColorAdjustInfo none;
    fImage.SetColorAdjustValue(&none);
}

TEST_F(SlotPictureSize, UnreadableFileGivesNoPicture) {
    FSSpec missing = fFile;
    // Only the name differs from the real file's spec, so the folder exists but nothing of that
    // name was written to it.
    missing.name.assign("gone.jpg");
    TImageFileObject gone;
    gone.IImageFileObject(std::make_unique<CFileObject>(missing), 0);
    fHost.fList.InsertLast(&gone);
    fSource.SetCurrentImage(2);
    for (short code : {0, 1, 2}) {
        float scaling = 1;
        EXPECT_EQ(fSource.ReadPicture(code, 0, scaling), nullptr) << code;
    }
    // The entry must go before the local image it points to is destroyed; TearDown then removes
    // the first one.
    fHost.fList.AtDelete(2);
}

} // namespace
