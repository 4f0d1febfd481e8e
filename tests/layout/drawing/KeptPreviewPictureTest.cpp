// The print preview's slots drawn from the preview picture the station keeps on disk for each
// image: where it holds the slot, never for a printed page, never cached for a print, and made
// in the background for the next preview where the image has none yet.

#include "imaging/ImageCache.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/PrefetchedReads.h"
#include "imaging/PreviewPictureFiles.h"
#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotDrawingSupport.h"
#include "layout/objects/ImageObject.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "support/KeptPreviewCounting.h"
#include "support/TempDir.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/ShownMessages.h"
#include "utilities/startup/CacheFileHandler.h"

#include <fstream>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool keptTestGreen(const tPixelRGB& c) { return c.g > 200 && c.r < 60 && c.b < 60; }
bool keptTestRed(const tPixelRGB& c) { return c.r > 200 && c.g < 60 && c.b < 60; }

bool writeSolidJpeg(const fs::path& path, int width, int height, const RGBColor& color) {
    std::ofstream(path).put('x');
    FSSpec spec;
    if (myMakeFSSpecFromPath(path, &spec) != noErr)
        return false;
    vorn::tOwnedOffscreen world(solidPicture(width, height, color));
    return world && writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 72) == noErr;
}

class KeptPreviewPicture : public testing::Test {
protected:
    void SetUp() override {
        fInstallations.Install(gSlotPictureSource, &fSource);
        usePlainSlotPrintSettings();
        DisposeCurrentImageGWorldPtr();
        fs::create_directories(fDir / "misc");
        ASSERT_EQ(directoryIdForPath(fDir / "misc", &gMiscellaneousFolder.vRefNum, &gMiscellaneousFolder.parID), noErr);
        createCacheFileHandler();
        ASSERT_FALSE(vorn::previewPictureFolder().empty());
        // A green 2400 x 1800 photograph; its kept picture is 1600 x 1200.
        fPath = fDir / "photo.jpg";
        ASSERT_TRUE(writeSolidJpeg(fPath, 2400, 1800, kGreen));
        ASSERT_EQ(myMakeFSSpecFromPath(fPath, &fFile), noErr);
        fImage.IImageFileObject(std::make_unique<CFileObject>(fFile), 0);
        fList.InsertLast(&fImage);
        fSource.SetCurrentImage(1);
    }
    void TearDown() override {
        vorn::waitForPreviewPictures();
        DisposeCurrentImageGWorldPtr();
        fList.AtDelete(1);
        deleteCacheFileHandler();
        gMiscellaneousFolder = fMiscellaneousBefore;
        fInstallations.Restore();
        *getMyPreviewPrefs() = fPreview;
        *getMyResizePrefs() = fResize;
    }

    fs::path keptFile() const { return vorn::previewPictureFile(vorn::previewPictureFolder(), fPath); }

    // Makes the kept picture, then paints it red: what a slot draws from it tells itself apart
    // from what it draws from the (green) file.
    void keepRedPicture() {
        ASSERT_TRUE(vorn::makePreviewPicture(fPath, vorn::previewPictureFolder()));
        ASSERT_TRUE(writeSolidJpeg(keptFile(), 1600, 1200, kRed));
    }

    // The page of one slot of `width` x `height` points at `dpi`, turned by `rotation`.
    vorn::tOwnedOffscreen drawPage(int width, int height, short dpi, float rotation, bool readAhead = true) {
        const Rect page{0, 0, SInt16(height * dpi / 72 + 2), SInt16(width * dpi / 72 + 2)};
        vorn::tOwnedOffscreen p(myNewGWorld(&page));
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        placed(*slot, 0, 0, height, width);
        slot->fImageSize = kSlotFullSize;
        slot->fRotation = rotation;
        vorn::CPrefetchedReads reads;
        if (readAhead) {
            slot->ReadAhead4Printing(reads, dpi);
            reads.readAll();
        }
        if (!slot->Draw4Printing(p.get(), dpi, nullptr))
            return nullptr;
        return p;
    }

    TempDir fDir;
    ShownMessages fMessages;
    TImageFileList fList;
    CKeptPreviewCountingSource fSource{&fList};
    TImageFileObject fImage;
    fs::path fPath;
    FSSpec fFile{};

private:
    vorn::CInstallations fInstallations;
    FSSpec fMiscellaneousBefore = gMiscellaneousFolder;
    tPreviewPrefStruct fPreview = *getMyPreviewPrefs();
    tResizePrefStruct fResize = *getMyResizePrefs();
};

struct tKeptSlotCase {
    const char* name;
    bool preview;
    int width, height; // points
    short dpi;
    float rotation;
    bool readAhead;
    bool fromKept;
};

const tKeptSlotCase kKeptSlots[] = {
    {"a preview slot the kept picture holds", true, 200, 150, 72, 0, true, true},
    {"the same drawn without reading ahead", true, 200, 150, 72, 0, false, true},
    {"a preview slot turned a quarter", true, 150, 200, 72, 90, true, true},
    {"a preview slot turned half", true, 200, 150, 72, 180, true, true},
    {"a preview slot larger than the kept picture", true, 432, 324, 300, 0, true, false},
    {"a printed slot the kept picture would hold", false, 200, 150, 72, 0, true, false},
    {"a printed slot at print resolution", false, 200, 150, 300, 0, true, false},
};

TEST_F(KeptPreviewPicture, PreviewSlotsDrawFromTheKeptPictureOnlyWhereItHoldsThem) {
    keepRedPicture();
    for (const tKeptSlotCase& c : kKeptSlots) {
        DisposeCurrentImageGWorldPtr();
        fSource.SetDrawsPreview(c.preview);
        fSource.fromKept = 0;
        const vorn::tOwnedOffscreen page = drawPage(c.width, c.height, c.dpi, c.rotation, c.readAhead);
        ASSERT_TRUE(page) << c.name;
        const tPixelRGB drawn = pixelAt(page.get(), c.width * c.dpi / 72 / 2, c.height * c.dpi / 72 / 2);
        EXPECT_EQ(keptTestRed(drawn), c.fromKept) << c.name << ": " << drawn;
        EXPECT_EQ(keptTestGreen(drawn), !c.fromKept) << c.name << ": " << drawn;
        EXPECT_EQ(fSource.fromKept, c.fromKept ? 1 : 0) << c.name;
        // Only what was read from the file is cached: a print after the preview reads its own.
        EXPECT_EQ(GetCurrentImageGWorldPtr(fFile, c.rotation, myImageColorAdjustInfo{}, 0) != nullptr, !c.fromKept)
            << c.name;
    }
    // The image's own state is left alone: no thumbnail made, the current image unchanged.
    EXPECT_EQ(fImage.GetOffscreen(), nullptr);
    EXPECT_EQ(fSource.GetCurrentImageNumber(), 1);
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(KeptPreviewPicture, PrintedPageIsTheSameWithOrWithoutKeptPictures) {
    for (short dpi : {short(72), short(300)}) {
        DisposeCurrentImageGWorldPtr();
        const vorn::tOwnedOffscreen without = drawPage(200, 150, dpi, 90);
        keepRedPicture();
        DisposeCurrentImageGWorldPtr();
        const vorn::tOwnedOffscreen with = drawPage(200, 150, dpi, 90);
        ASSERT_TRUE(without && with) << dpi;
        const Rect bounds = boundsAtOrigin(with.get());
        for (int y = 0; y < bounds.height(); y += 7)
            for (int x = 0; x < bounds.width(); x += 7)
                ASSERT_EQ(pixelAt(with.get(), x, y), pixelAt(without.get(), x, y)) << dpi << " at " << x << ", " << y;
        fs::remove(keptFile());
    }
}

TEST_F(KeptPreviewPicture, FirstPreviewReadsTheFileAndHasThePictureMadeForTheNext) {
    fSource.SetDrawsPreview(true);
    ASSERT_FALSE(fs::exists(keptFile()));
    // Without reading ahead: the one look for the picture comes before its making can end.
    const vorn::tOwnedOffscreen first = drawPage(200, 150, 72, 0, false);
    ASSERT_TRUE(first);
    EXPECT_TRUE(keptTestGreen(pixelAt(first.get(), 100, 75)));
    EXPECT_EQ(fSource.fromKept, 0);
    vorn::waitForPreviewPictures();
    ASSERT_TRUE(fs::exists(keptFile()));
    DisposeCurrentImageGWorldPtr();
    const vorn::tOwnedOffscreen next = drawPage(200, 150, 72, 0);
    ASSERT_TRUE(next);
    EXPECT_TRUE(keptTestGreen(pixelAt(next.get(), 100, 75))) << pixelAt(next.get(), 100, 75);
    EXPECT_EQ(fSource.fromKept, 1);
}

TEST_F(KeptPreviewPicture, ChangedImageIsNeverDrawnFromTheOldPicture) {
    keepRedPicture();
    const fs::path old = keptFile();
    // A new photograph under the same name (another length, so it is another file even within
    // the file system's time stamp granularity).
    ASSERT_TRUE(writeSolidJpeg(fPath, 2400, 1700, kBlue));
    EXPECT_NE(keptFile(), old);
    fSource.SetDrawsPreview(true);
    const vorn::tOwnedOffscreen page = drawPage(200, 150, 72, 0);
    ASSERT_TRUE(page);
    EXPECT_FALSE(keptTestRed(pixelAt(page.get(), 100, 75))) << pixelAt(page.get(), 100, 75);
    EXPECT_EQ(fSource.fromKept, 0);
}

TEST_F(KeptPreviewPicture, KeptPictureOfAnotherSizeIsNotDrawn) {
    ASSERT_TRUE(vorn::makePreviewPicture(fPath, vorn::previewPictureFolder()));
    // A damaged or foreign picture under the kept name would place the slot's crop wrongly.
    ASSERT_TRUE(writeSolidJpeg(keptFile(), 1600, 1600, kRed));
    fSource.SetDrawsPreview(true);
    const vorn::tOwnedOffscreen page = drawPage(200, 150, 72, 0);
    ASSERT_TRUE(page);
    EXPECT_TRUE(keptTestGreen(pixelAt(page.get(), 100, 75)));
    EXPECT_EQ(fSource.fromKept, 0);
}

} // namespace
