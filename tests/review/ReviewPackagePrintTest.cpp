// The review window's package prints on a sitting ready to print: a package for each image or
// for each marked one, one package with the image of the session queue, and nothing asked or
// printed when no image is marked.

#include "review/ReviewPrinting.h"

#include "imaging/Offscreen.h"
#include "printing/request/GeneralPrintHandler.h"
#include "printing/request/PackageCanvases.h"
#include "printing/request/PrintSittingFixture.h"
#include "settings/Packages.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

class ReviewPackagePrintTest : public PrintSittingTest {
protected:
    void SetUp() override {
        PrintSittingTest::SetUp();
        // Package 1: one print of a one-slot canvas that takes the image it is given.
        writeTemplate("One Slot", 1, false);
        fCanvas.imageSource = 1;
        fCanvas.minimumMarkedImages = 0;
        fCanvas.templateFileName.assign("One Slot");
        fTable = getThePrinterCanvas(1);
        ASSERT_NE(fTable, nullptr);
        fSavedSlot = fTable[0];
        fTable[0] = fCanvas;
        tPrintPackage package;
        package.name = Str31("Single");
        package.itemCount = 1;
        package.items[0] = {1, 1, 1, {}};
        ASSERT_TRUE(writePackage(&package, 1, true));
        fSitting.MarkAllImages(false, false);
        fInstallations.Install(gPackageValidationHooks, static_cast<MPackageValidationHooks*>(&fCanvases));
    }
    void TearDown() override {
        fInstallations.Restore();
        DeletePackage(1);
        fTable[0] = fSavedSlot;
        PrintSittingTest::TearDown();
    }
    // The sitting's images the spooled jobs show, by their names.
    std::vector<std::string> imagesSpooled() const {
        std::vector<std::string> images;
        for (const std::string& name : spooledImages())
            for (const char* image : {"IMG_0001", "IMG_0002", "IMG_0003"})
                if (name.find(image) != std::string::npos)
                    images.emplace_back(image);
        std::sort(images.begin(), images.end());
        return images;
    }

    ShownMessages fMessages;
    TPackageCanvases fCanvases;
    vorn::CInstallations fInstallations;
    tNewCanvasSizesVersion14* fTable = nullptr;
    tNewCanvasSizesVersion14 fSavedSlot;
};

TEST_F(ReviewPackagePrintTest, ThePackageForEveryImageOrEveryMarkedOnePrintsEachOfThemOnce) {
    struct tCase {
        const char* name;
        bool markedOnly;
        std::initializer_list<short> marked;
        std::vector<std::string> printed;
    };
    const tCase cases[] = {
        {"every image", false, {2}, {"IMG_0001", "IMG_0002", "IMG_0003"}},
        {"the marked ones", true, {1, 3}, {"IMG_0001", "IMG_0003"}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(disk() / "Spool");
        ASSERT_EQ(chooseSpoolFolder(diskRefNum(), makeFolder("Spool")), noErr);
        fSitting.MarkAllImages(false, false);
        mark(c.marked);
        EXPECT_EQ(runPackageForEveryImage(c.markedOnly, 1), kPrintDone) << fMessages.texts().size();
        EXPECT_EQ(jobNames().size(), c.printed.size());
        EXPECT_EQ(imagesSpooled(), c.printed);
    }
}

// With nothing marked the operator hears why, and is asked no quantity for a print of nothing.
TEST_F(ReviewPackagePrintTest, ThePackageForTheMarkedImagesWithNoneMarkedStopsAtTheMessage) {
    getMyPrintingPrefs()->askQuantity = 1;
    fHost.fNumberAnswer = 1;
    EXPECT_EQ(runPackageForEveryImage(true, 1), kPrintCancelled);
    EXPECT_TRUE(fHost.fPrompts.empty());
    EXPECT_TRUE(jobNames().empty());
    ASSERT_FALSE(fMessages.texts().empty());
    EXPECT_EQ(fMessages.texts().back(), "Please mark at least one image!");
}

TEST_F(ReviewPackagePrintTest, OnePackagePrintsTheImageItIsGivenOrGoesToTheSessionQueue) {
    class TSessionHost : public TScriptedPrintHost {
    public:
        bool IsSessionPrinting() override { return fSession; }
        void AddToSessionQueue(short image, short package) override { fQueued.emplace_back(image, package); }
        bool fSession = false;
        std::vector<std::pair<short, short>> fQueued;
    } host;
    gPrintRequestHost.install(&host);
    EXPECT_EQ(runPackagePrint({1, true, false, false, 2}), kPrintDone);
    EXPECT_EQ(imagesSpooled(), std::vector<std::string>{"IMG_0002"});
    host.fSession = true;
    EXPECT_EQ(runPackagePrint({1, true, false, false, 3}), kPrintDone);
    EXPECT_EQ(host.fQueued, (std::vector<std::pair<short, short>>{{3, 1}}));
    EXPECT_EQ(jobNames().size(), 1u) << "the queue prints it later";
    EXPECT_EQ(runPackagePrint({0, true, false, false, 3}), kPrintCancelled) << "no package, no print";
    gPrintRequestHost.install(&fHost);
}

// A host that counts the pages printed through the system and previewed.
class TChooserHost : public TScriptedPrintHost {
public:
    bool PrintThroughSystem(GWorldPtr page, SystemPrintKind) override {
        fSystemPages += page != nullptr;
        return true;
    }
    short ShowPreview(GWorldPtr page) override {
        fPreviews += page != nullptr;
        myDisposeGWorld(page);
        return 0;
    }
    int fSystemPages = 0;
    int fPreviews = 0;
};

// The current canvas printed without a job file reaches the system printer or the preview with
// its page; without a current canvas the operator is told and nothing is drawn.
TEST_F(ReviewPackagePrintTest, ACanvasPrintedWithoutAJobFileNeedsTheCurrentCanvas) {
    TChooserHost host;
    gPrintRequestHost.install(&host);
    tNewCanvasSizesVersion14* const current = getCurrentCanvas();
    setMyPrinterType(1);
    struct tCase {
        const char* name;
        tNewCanvasSizesVersion14* canvas;
        bool preview;
        bool printed;
        int systemPages;
        int previews;
    };
    const tCase cases[] = {
        {"through the system printer", &fTable[0], false, true, 1, 0},
        {"previewed", &fTable[0], true, true, 0, 1},
        {"no current canvas", nullptr, false, false, 0, 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        host.fSystemPages = host.fPreviews = 0;
        SetCurrentCanvas(c.canvas);
        EXPECT_EQ(runChooserPrint(c.preview, false, 2), c.printed);
        EXPECT_EQ(host.fSystemPages, c.systemPages);
        EXPECT_EQ(host.fPreviews, c.previews);
    }
    EXPECT_EQ(fMessages.texts().back(), "There is no current canvas to print.");
    SetCurrentCanvas(current);
    gPrintRequestHost.install(&fHost);
}

} // namespace
