// The drop page rendered by itself: printed directly and previewed, finished as the canvas asks,
// stopped by the operator, a node's own page, the chroma-key template with one image, and the
// page as a picture.

#include "DropPagePrintFixture.h"
#include "layout/drawing/DrawingTestSupport.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/PrintSituation.h"
#include "layout/objects/NodeViewObject.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/graphics/Pictures.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/ProgressIndicator.h"

namespace {

using vorn::tOwnedOffscreen;

class DropPageRenderingTest : public DropPagePrintFixture {
protected:
    void SetUp() override {
        DropPagePrintFixture::SetUp();
        fSavedPreview = *getMyPreviewPrefs();
        fSavedSepia = *getMySepiatonePrefs();
        setMySepiatonePrefToFactoryDefaults(getMySepiatonePrefs());
    }
    void TearDown() override {
        getTMyProgressIndicator()->ClearStopRequest();
        *getMyPreviewPrefs() = fSavedPreview;
        *getMySepiatonePrefs() = fSavedSepia;
        DropPagePrintFixture::TearDown();
    }

    // The colour (0xRRGGBB) at a point of the page given in points.
    static UInt32 colourAt(const TPrintedPage& page, int v, int h, int resolution = kResolution) {
        return page.fPixels[size_t(pixels(v, resolution)) * size_t(page.fWidth) + size_t(pixels(h, resolution))];
    }

    vorn::CCurrentDropSitting fDropSitting;
    TCountingPictures fPictures;
    tPreviewPrefStruct fSavedPreview;
    tSepiatonePrefs fSavedSepia;
};

int red(UInt32 c) { return int(c >> 16 & 0xFF); }
int green(UInt32 c) { return int(c >> 8 & 0xFF); }
int blue(UInt32 c) { return int(c & 0xFF); }

TEST_F(DropPageRenderingTest, PrintedDirectlyEachSlotShowsItsPictureAtTheCanvasOrPreviewResolution) {
    vorn::TDropPage page(fDropSitting, fPictures);
    buildAndDrag(page, fPictures);
    struct tCase {
        const char* name;
        bool preview;
        SInt16 usePrintResolution;
        int resolution;
    };
    const tCase cases[] = {
        {"print", false, 0, kResolution},
        {"preview", true, 0, 72},
        {"preview at the preview settings' print resolution", true, 1, 30},
    };
    getMyPreviewPrefs()->systemPrintResolution = 30;
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        getMyPreviewPrefs()->useSetPrintResolution = c.usePrintResolution;
        const tOwnedOffscreen world(page.Draw4Printing(c.preview));
        ASSERT_TRUE(world);
        if (!c.preview)
            writePageForReview(world.get(), "drop-page-printed");
        const TPrintedPage printed = printedPageOf(world.get());
        EXPECT_EQ(printed.fWidth, pixels(612, c.resolution));
        EXPECT_EQ(printed.fHeight, pixels(792, c.resolution));
        EXPECT_EQ(imagesIn(printed, kSlots, c.resolution), (std::vector<int>{1, 2, 3, 1}));
    }
}

// The canvas mirrors the page, then greys it, then tones it: a mirrored page shows the keyed
// slot's red picture on the other side, grey loses its colour, and a toned page is warm
// whatever came before.
TEST_F(DropPageRenderingTest, TheCanvasMirrorsGreysAndTonesThePageInThatOrder) {
    vorn::TDropPage page(fDropSitting, fPictures);
    buildAndDrag(page, fPictures);
    struct tCase {
        const char* name;
        bool mirror;
        bool colour;
        SInt16 layoutCode;
    };
    const tCase cases[] = {
        {"as it is", false, true, 1},
        {"mirrored", true, true, 1},
        {"grey", false, false, 1},
        {"sepia", false, true, 99},
        {"mirrored, grey and sepia", true, false, 99},
    };
    constexpr int kV = 90, kH = 110, kMirroredH = 612 - 110; // the keyed slot's middle
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        fCanvas.mirror = c.mirror;
        fCanvas.color = c.colour;
        fCanvas.layoutCode = c.layoutCode;
        getTMyProgressIndicator()->SetStatus(Str255());
        const tOwnedOffscreen world(page.Draw4CKPrinting(kResolution));
        ASSERT_TRUE(world);
        if (c.mirror && c.layoutCode == 99)
            writePageForReview(world.get(), "drop-page-mirrored-grey-sepia");
        const TPrintedPage printed = printedPageOf(world.get());
        const UInt32 picture = colourAt(printed, kV, c.mirror ? kMirroredH : kH);
        EXPECT_EQ(colourAt(printed, kV, c.mirror ? kH : kMirroredH), 0xFFFFFFu) << "nothing on the other side";
        if (c.layoutCode == 99) {
            EXPECT_GT(red(picture), blue(picture) + 8) << std::hex << picture;
            EXPECT_GT(green(picture), 16) << std::hex << picture << " is no longer red";
            EXPECT_EQ(getTMyProgressIndicator()->Text(4).toUtf8(), "Converting to SepiaTone\u2026");
        } else if (!c.colour) {
            EXPECT_NEAR(red(picture), green(picture), 2) << std::hex << picture;
            EXPECT_NEAR(green(picture), blue(picture), 2) << std::hex << picture;
            EXPECT_LT(red(picture), 200) << std::hex << picture;
        } else {
            EXPECT_GT(red(picture), 200) << std::hex << picture;
            EXPECT_LT(green(picture) + blue(picture), 60) << std::hex << picture;
        }
    }
}

// A file-name stamp shows the image drawn before it: nothing before any image or after an
// empty slot of the page, "No File" after an empty slot of a node's own page. It prints those
// words, not the name of whichever image the station made current last.
TEST_F(DropPageRenderingTest, AFileNameStampTakesTheImageDrawnBeforeIt) {
    class TStaleImageSituation : public MPrintSituation {
    public:
        Str255 CurrentImageFileName() const override { return Str255("IMG_0009.jpg"); }
    } stale;
    const auto previous = gPrintSituation.install(&stale);
    struct tCase {
        const char* name;
        bool stampFirst;
        short image; // of the slot; 0 for none
        std::string stamp;
    };
    const tCase cases[] = {
        {"after the image", false, 2, "IMG_0002.jpg"},
        {"before any image", true, 2, ""},
        {"after an empty slot", false, 0, ""},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestDropPage page(fDropSitting, fPictures);
        page.fPageWidthPoints = 200;
        page.fPageHeightPoints = 200;
        auto stamp = TStampObject::New(pointsRect(150, 0, 170, 200));
        stamp->fKind = kFileNameStampKind;
        stamp->SetFileName(Str255("stale"));
        TStampObject* stampObject = stamp.get();
        if (c.stampFirst)
            page.AddObject(std::move(stamp));
        page.AddObject(TImageObject::New(pointsRect(0, 0, 100, 100)));
        if (!c.stampFirst)
            page.AddObject(std::move(stamp));
        page.BuildSubviews();
        if (c.image)
            page.Node(0)->PreviewImage(c.image, fPictures);
        const tOwnedOffscreen world(page.Draw4CKPrinting(20));
        EXPECT_TRUE(world);
        EXPECT_EQ(stampObject->fStampText.toUtf8(), c.stamp);
        EXPECT_EQ(stampObject->GetStringToDraw4Printing().toUtf8(), c.stamp);
    }
    gPrintSituation.install(previous);

    // A node's page: its empty slot leaves "No File" for the stamp after it.
    tTemplateLayout node;
    node.layoutType = kNodeFileType;
    node.pageHeight = 100;
    node.pageWidth = 100;
    node.objects.push_back(TImageObject::New(pointsRect(0, 0, 50, 100)));
    auto nodeStamp = TStampObject::New(pointsRect(60, 0, 80, 100));
    nodeStamp->fKind = kFileNameStampKind;
    node.objects.push_back(std::move(nodeStamp));
    const tBytes bytes = writtenTemplate(node);
    writeFile("App/Nodes/Stamped", std::string(bytes.begin(), bytes.end()));
    TTestDropPage page(fDropSitting, fPictures);
    FSSpec nodeFile;
    nodeFile.name.assign("Stamped");
    page.AddObject(TNodeViewObject::New(pointsRect(0, 0, 100, 100), nodeFile));
    page.Objects().front()->SetConstants();
    page.BuildSubviews();
    const TLayoutObject& nodeObject = *page.Objects().front();
    tLayoutObjectList* own = page.NodePageOf(nodeObject);
    ASSERT_NE(own, nullptr);
    const tOwnedOffscreen world(page.Draw4DragAndDropPrinting(nodeObject, nullptr, 20, Rect{}, false));
    ASSERT_TRUE(world);
    auto& drawnStamp = static_cast<TStampObject&>(*own->back());
    EXPECT_EQ(drawnStamp.fStampText.toUtf8(), "No File");
    EXPECT_EQ(drawnStamp.GetStringToDraw4Printing().toUtf8(), "No File");
}

// On screen a node object draws its own page's texts as the page keeps them: a database text
// of its definition shows the student's field the page put there, not the text stored in the
// node file (empty here), whichever way the node is turned.
TEST_F(DropPageRenderingTest, ANodesDatabaseTextShowsTheStudentOnScreen) {
    tTemplateLayout node;
    node.layoutType = kNodeFileType;
    node.pageHeight = 100;
    node.pageWidth = 200;
    node.objects.push_back(TImageObject::New(pointsRect(0, 0, 50, 200)));
    auto field = TDatabaseObject::New(pointsRect(60, 0, 100, 200));
    field->fText = Str255();
    field->fStyle.size = 24;
    node.objects.push_back(std::move(field));
    const tBytes bytes = writtenTemplate(node);
    writeFile("App/Nodes/Student", std::string(bytes.begin(), bytes.end()));
    FSSpec nodeFile;
    nodeFile.name.assign("Student");
    for (const short rotation : {0, 4}) {
        SCOPED_TRACE(rotation);
        TTestDropPage page(fDropSitting, fPictures);
        page.fPageWidthPoints = 200;
        page.fPageHeightPoints = 100;
        page.AddObject(TNodeViewObject::New(pointsRect(0, 0, 100, 200), nodeFile));
        auto& nodeObject = static_cast<TNodeViewObject&>(*page.Objects().front());
        nodeObject.fRotationCode = rotation;
        nodeObject.SetConstants();
        page.BuildSubviews();
        tLayoutObjectList* own = page.NodePageOf(nodeObject);
        ASSERT_NE(own, nullptr);
        // What the page's loading steps put there for a student with a record.
        static_cast<TDatabaseObject&>(*own->back()).fText = Str255("MMMMMMMM");

        const tOwnedOffscreen screen = whitePage(200, 100);
        page.DrawNodePreview(nodeObject, screen.get(), 72);
        // The text's band: the lower part of the node, or the upper part once turned half round.
        const int top = rotation == 4 ? 0 : 60, bottom = rotation == 4 ? 40 : 100;
        long ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 200; ++x)
                if ((rgbAt(screen.get(), x, y) & 0xFF) < 128)
                    ++ink;
        EXPECT_GT(ink, 50) << "the student's field is not drawn";
    }
}

// A stop asks alert 1035 with the progress's action: its first item gives no page, the other
// goes on to the whole page with the stop forgotten.
TEST_F(DropPageRenderingTest, AStopIsConfirmedOrDeclinedInAlert1035) {
    vorn::TDropPage page(fDropSitting, fPictures);
    buildAndDrag(page, fPictures);
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    for (const short answer : {1, 2}) {
        SCOPED_TRACE(answer);
        THeadlessAlerts::shared().clearShown();
        progress.SetStatus(Str255("Printing the page"));
        progress.RequestStop();
        THeadlessAlerts::shared().queueAnswer(1035, answer);
        const tOwnedOffscreen world(page.Draw4CKPrinting(kResolution));
        ASSERT_EQ(THeadlessAlerts::shared().shown().size(), 1u);
        EXPECT_EQ(THeadlessAlerts::shared().shown()[0].alertID, 1035);
        EXPECT_EQ(fMessages.texts().back(), "Printing the page");
        if (answer == 1) {
            EXPECT_FALSE(world);
        } else {
            ASSERT_TRUE(world);
            EXPECT_FALSE(progress.StopRequested());
            EXPECT_EQ(imagesIn(printedPageOf(world.get()), kSlots), (std::vector<int>{1, 2, 3, 1}));
        }
        progress.ClearStopRequest();
    }
}

// A node's page holds the node's images in its own coordinates, drawn over the part of the
// page under the node when asked, else over white.
TEST_F(DropPageRenderingTest, ANodesPageIsDrawnOverWhatLiesUnderTheNode) {
    vorn::TDropPage page(fDropSitting, fPictures);
    buildAndDrag(page, fPictures);
    const TLayoutObject& node = *page.Objects()[2];
    const Rect pageBounds{0, 0, SInt16(pixels(792)), SInt16(pixels(612))};
    const tOwnedOffscreen parent(myNewColoredGWorld(&pageBounds, RGBColor{0, 0x8000, 0}));
    const Rect under = truncatedPrintRect(node, kResolution);
    for (const bool withParent : {true, false}) {
        SCOPED_TRACE(withParent);
        const tOwnedOffscreen world(page.Draw4DragAndDropPrinting(node, parent.get(), kResolution, under, withParent));
        ASSERT_TRUE(world);
        const TPrintedPage drawn = printedPageOf(world.get());
        EXPECT_EQ(drawn.fWidth, under.right - under.left);
        EXPECT_EQ(drawn.fHeight, under.bottom - under.top);
        EXPECT_EQ(imagesIn(drawn, {{10, 10, 90, 90}, {10, 110, 90, 190}}), (std::vector<int>{3, 1}));
        const UInt32 margin = drawn.fPixels[size_t(pixels(4)) * size_t(drawn.fWidth) + size_t(pixels(4))];
        EXPECT_EQ(margin, withParent ? 0x008000u : 0xFFFFFFu) << std::hex << margin;
    }
}

// A chroma-key template is found where its specification names it or in the chroma-key
// mode's folder of the chroma-key templates, by the page and by the one-image preview alike.
TEST_F(DropPageRenderingTest, AChromaKeyTemplateIsFoundInTheModesFolderForThePageAndThePreview) {
    gTemplateFSSpec2 = folderForm("App/CK Templates");
    const auto previous = gChromaKeyTemplateFolderNameSource.install([] { return Str255("Studio"); });
    tTemplateLayout layout = letterPage();
    layout.objects.push_back(TImageObject::New(pointsRect(20, 20, 160, 200)));
    auto stamp = TStampObject::New(pointsRect(200, 20, 220, 200));
    stamp->fKind = kFileNameStampKind;
    layout.objects.push_back(std::move(stamp));
    const tBytes bytes = writtenTemplate(layout);
    writeFile("App/CK Templates/Studio/Green", std::string(bytes.begin(), bytes.end()));

    struct tCase {
        const char* name;
        FSSpec spec;
        bool found;
    };
    FSSpec byName;
    byName.name.assign("Green");
    FSSpec missing;
    missing.name.assign("Blue");
    const tCase cases[] = {
        {"by its name in the mode's folder", byName, true},
        {"in the folder its FSSpec names", specIn("App/CK Templates/Studio", "Green"), true},
        {"nowhere", missing, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::TDropPage shown(fDropSitting, fPictures);
        EXPECT_EQ(shown.DrawViews(c.spec, true) == noErr, c.found);
        for (const bool high : {false, true}) {
            vorn::TDropPage preview(fDropSitting, fPictures);
            const tOwnedOffscreen world(preview.DrawPreviewForCKWithImage(c.spec, 2, Str255("Smith"), true, high));
            EXPECT_EQ(bool(world), c.found);
            if (!world) {
                EXPECT_EQ(fMessages.texts().back(), "Could not find template\u2026");
                continue;
            }
            const int resolution = high ? 300 : 72;
            const TPrintedPage drawn = printedPageOf(world.get());
            EXPECT_EQ(drawn.fWidth, pixels(612, resolution));
            EXPECT_EQ(imagesIn(drawn, {{20, 20, 160, 200}}, resolution), (std::vector<int>{2}));
            EXPECT_EQ(static_cast<const TStampObject&>(*preview.Objects().back()).fStampText.toUtf8(), "Smith");
        }
    }
    gChromaKeyTemplateFolderNameSource.install(previous);
}

TEST_F(DropPageRenderingTest, ThePageAsAPictureIsThePageAt72Dpi) {
    vorn::TDropPage page(fDropSitting, fPictures);
    buildAndDrag(page, fPictures);
    const PicHandle picture = page.AsPict();
    ASSERT_NE(picture, nullptr);
    Rect frame{};
    GetPictureFrame(picture, &frame);
    EXPECT_EQ(frame.right - frame.left, 612);
    EXPECT_EQ(frame.bottom - frame.top, 792);
    KillPicture(picture);
}

} // namespace
