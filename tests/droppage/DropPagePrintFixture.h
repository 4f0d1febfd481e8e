#pragma once
// A sitting of three images, each one solid colour, and a drop page template with two slots
// (the first keyed) and a node object whose definition holds two slots side by side; the page
// built from it and filled by drags. The current canvas prints it at a low resolution through
// print to file. Pages printed or rendered are probed for each slot's colour.

#include "DropPageFakes.h"
#include "droppage/DropPage.h"
#include "imaging/LockedPixels.h"
#include "imaging/OwnedOffscreen.h"
#include "preferences/general/ResizeSettings.h"
#include "printing/counts/PrintCounts.h"
#include "printing/request/PrintSittingFixture.h"
#include "sittings/PerImageRecordFiles.h"
#include "spooler/app/SpoolerStartup.h"
#include "support/PrintedOffscreen.h"
#include "support/PrintedPage.h"

#include <string>
#include <vector>

inline constexpr short kResolution = 40;

struct tColour {
    RGBColor rgb;
    UInt32 probe; // 0xRRGGBB
};
// Images 1 to 3 of the sitting, each one solid colour far from the others and from white.
inline const tColour kImageColours[] = {
    {{0xFFFF, 0, 0}, 0xFF0000},
    {{0, 0, 0xFFFF}, 0x0000FF},
    {{0xFFFF, 0xFFFF, 0}, 0xFFFF00},
};

class DropPagePrintFixture : public PrintSittingTest {
protected:
    void SetUp() override {
        PrintSittingTest::SetUp();
        for (size_t i = 0; i < std::size(kImageColours); ++i) {
            const Rect bounds{0, 0, 30, 40};
            vorn::tOwnedOffscreen picture(myNewColoredGWorld(&bounds, kImageColours[i].rgb));
            const FSSpec file = specIn("Sitting", ("IMG_000" + std::to_string(i + 1) + ".jpg").c_str());
            ASSERT_EQ(writeGWorldToImageFile(picture.get(), &file, kFileTypeJPEG, 72), noErr);
        }
        fCanvas.imageSource = kFillChosenImage;
        fCanvas.minimumMarkedImages = 0;
        fCanvas.resolution = kResolution;
        fCanvas.templateFileName.assign("Drop Page");
        // The station's resampling, which every job names.
        fSavedResize = *getMyResizePrefs();
        setMyResizePrefToFactoryDefaults(getMyResizePrefs());
        fSavedCanvas = getCurrentCanvas();
        SetCurrentCanvas(&fCanvas);
        setMyPrinterType(kPrintToFilePrinterType);
        writeDropTemplate();
    }
    void TearDown() override {
        SetCurrentCanvas(fSavedCanvas);
        *getMyResizePrefs() = fSavedResize;
        PrintSittingTest::TearDown();
    }

    // Two slots of the page, the first keyed, and a node whose definition holds two slots side
    // by side.
    static constexpr int kNodeTop = 300, kNodeLeft = 50;
    const std::vector<Rect> kSlots = {
        {20, 20, 160, 200},                                                // the keyed slot
        {20, 300, 160, 480},                                               // the plain slot
        {kNodeTop + 10, kNodeLeft + 10, kNodeTop + 90, kNodeLeft + 90},    // the node's first
        {kNodeTop + 10, kNodeLeft + 110, kNodeTop + 90, kNodeLeft + 190},  // the node's second
    };
    void writeDropTemplate() {
        tTemplateLayout node;
        node.layoutType = kNodeFileType;
        node.pageHeight = 100;
        node.pageWidth = 200;
        node.objects.push_back(TImageObject::New(pointsRect(10, 10, 90, 90)));
        node.objects.push_back(TImageObject::New(pointsRect(10, 110, 90, 190)));
        const tBytes nodeBytes = writtenTemplate(node);
        writeFile("App/Nodes/Pair", std::string(nodeBytes.begin(), nodeBytes.end()));

        tTemplateLayout layout = letterPage();
        for (int i = 0; i < 2; ++i) {
            const Rect& r = kSlots[size_t(i)];
            auto slot = TImageObject::New(pointsRect(r.top, r.left, r.bottom, r.right));
            slot->fComposite = i == 0;
            layout.objects.push_back(std::move(slot));
        }
        FSSpec nodeFile;
        nodeFile.name.assign("Pair");
        layout.objects.push_back(TNodeViewObject::New(pointsRect(kNodeTop, kNodeLeft, kNodeTop + 100, kNodeLeft + 200), nodeFile));
        const tBytes bytes = writtenTemplate(layout);
        writeFile("App/Templates/Drop Page", std::string(bytes.begin(), bytes.end()));
    }

    // The page built from the template, filled as the operator drags: image 1 onto the keyed
    // slot (the first drag, which fill mode 1 copies to every node), then 2 onto the plain slot
    // and 3 onto the node's first image; the node's second keeps image 1.
    void buildAndDrag(vorn::TDropPage& page, vorn::MDropPictureSource& pictures) {
        FSSpec file;
        file.name.assign("Drop Page");
        ASSERT_EQ(page.DrawViews(file), noErr);
        ASSERT_EQ(page.GetNumberNodes(), 4);
        page.SetCanvas({kFillChosenImage, false});
        const auto drag = [&](short node, short image) {
            page.Node(node)->PreviewImage(image, pictures);
            page.CheckFirstDrag(page.Node(node));
        };
        drag(0, 1);
        drag(1, 2);
        drag(2, 3);
        ASSERT_EQ((std::vector<short>{page.Node(0)->ImagePosition(), page.Node(1)->ImagePosition(),
                                      page.Node(2)->ImagePosition(), page.Node(3)->ImagePosition()}),
                  (std::vector<short>{1, 2, 3, 1}));
    }

    std::filesystem::path jobsFolder() const { return disk() / "Spool" / std::string(kSpoolJobsFolderName); }

    tNewCanvasSizesVersion14* fSavedCanvas = nullptr;
    tResizePrefStruct fSavedResize;
};

inline int pixels(int points, int resolution = kResolution) { return points * resolution / 72; }

// Which of the three images fills the middle of each rectangle (points at `resolution`): the
// image whose colour covers nine tenths of it, 0 when none does, -1 when another image shows
// there too.
inline std::vector<int> imagesIn(const TPrintedPage& page, const std::vector<Rect>& slots, int resolution = kResolution) {
    std::vector<int> found;
    for (const Rect& r : slots) {
        const int h = r.bottom - r.top, w = r.right - r.left;
        const int top = pixels(r.top + h / 4, resolution), left = pixels(r.left + w / 4, resolution);
        const int bottom = pixels(r.bottom - h / 4, resolution), right = pixels(r.right - w / 4, resolution);
        const long area = long(bottom - top) * long(right - left);
        int image = 0;
        for (int candidate = 1; candidate <= 3; ++candidate) {
            const long near = page.CountNear(kImageColours[candidate - 1].probe, top, left, bottom, right, 40);
            if (near > area * 9 / 10)
                image = image == 0 ? candidate : -1;
            else if (near > 0)
                image = -1;
        }
        found.push_back(image);
    }
    return found;
}

// Runs the spooler's job loop once, as the spooler program, over the spool folder; the one job
// waiting must print, into `printedPage`.
inline void printWaitingJobInSpooler(const std::filesystem::path& spool, const std::filesystem::path& prints,
                                     TPrintedPage& printedPage) {
    const tCountingProgram counting = setCountingProgram(tCountingProgram::spooler);
    const PerImageRecordPolicy records = setPerImageRecordPolicy(PerImageRecordPolicy::spooler);
    tSpoolerSession session;
    const tStartupResult opened = openSpoolFolder(spool, session);
    const tOnceRunResult run = opened == tStartupResult::ready ? runJobsOnce(session, 100000) : tOnceRunResult{};
    setPerImageRecordPolicy(records);
    setCountingProgram(counting);
    ASSERT_EQ(opened, tStartupResult::ready);
    EXPECT_EQ(run.printed, 1);
    EXPECT_EQ(run.bad, 0);

    const std::vector<std::filesystem::path> printed = printedPagesIn(prints);
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_TRUE(printedPage.Read(printed[0]));
}
