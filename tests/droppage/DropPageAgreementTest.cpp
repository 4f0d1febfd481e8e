// One drop page, three renderings that agree: the screen (each node's picture as its view
// draws it), the print preview and the spooled job printed by the spooler's own reader and
// renderer. A node is zoomed, shifted, turned, recoloured and keyed by the operator from samples
// of a green-screen picture; the three show it alike, and each shows it unlike the same page
// left as it was.

#include "DropPagePrintFixture.h"
#include "chromakey/KeyerManager.h"
#include "imaging/CropGeometry.h"
#include "layout/drawing/ChromaKeyPreview.h"
#include "layout/drawing/DrawingTestSupport.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/SlotDrawingSupport.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/Dependencies.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "droppage/DropPagePrinter.h"
#include "printing/handlers/PrintHandlerFactory.h"
#include "printing/jobs/JobFileReader.h"
#include "printing/request/GeneralPrintHandler.h"
#include "review/ReviewPicture.h"
#include "settings/ReviewWindowModes.h"
#include "spooler/loop/PrintToFileFolderSetting.h"
#include "support/TempDir.h"

#include <fstream>
#include <functional>

#include <cmath>
#include <cstring>

namespace fs = std::filesystem;

namespace {

using vorn::tOwnedOffscreen;

// The green screen of image 1: a landscape file, its subject red left of centre with a blue mark
// low on the right, so that a turn, a zoom or a shift moves them and a key takes the green.
constexpr int kScreenWidth = 160, kScreenHeight = 120;
tOwnedOffscreen greenScreenPicture() {
    const Rect bounds{0, 0, kScreenHeight, kScreenWidth};
    tOwnedOffscreen picture(myNewColoredGWorld(&bounds, RGBColor{0, 0xFFFF, 0}));
    const vorn::CLockedPixels pixels(picture.get());
    const auto paint = [&](int top, int left, int bottom, int right, UInt8 r, UInt8 g, UInt8 b) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                UInt8* p = pixels.view().pixel(y, x);
                p[1] = r, p[2] = g, p[3] = b;
            }
    };
    paint(30, 40, 90, 80, 220, 30, 30);
    paint(80, 110, 105, 145, 30, 30, 220);
    return picture;
}

// The pictures the page shows, as the station's page reads them: each image's file reduced to
// the room of a preview.
class TPreviewSizedPictures : public vorn::MDropPictureSource {
public:
    vorn::tDropPicture LoadPicture(short position) override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        TImageFileObject* image = handler ? handler->GetImage(position) : nullptr;
        if (!image)
            return nullptr;
        return vorn::adoptDropPicture(loadReviewPicture(image->GetFileSpec(), 0, Point{60, 80}).release());
    }
};

// The page as the screen shows its nodes: each node's prepared picture (keyed over what lies
// beneath for a keyed node) drawn into its frame on a white page, as the node's view draws. The
// node object's two slots lie inside it (its top left at `nodeOrigin`, points), unturned.
tOwnedOffscreen screenOf(vorn::TDropPage& page, short resolution, Point nodeOrigin) {
    const Rect bounds{0, 0, SInt16(pixels(792, resolution)), SInt16(pixels(612, resolution))};
    tOwnedOffscreen world(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
    for (short index = 0; index < page.GetNumberNodes(); ++index) {
        vorn::TDropNode& node = *page.Node(index);
        vorn::TDropImagePicture& picture = node.Image();
        Rect frame = slotPrintRect(*node.Slot(), resolution);
        if (index >= 2)
            OffsetRect(frame, SInt16(pixels(nodeOrigin.h, resolution)), SInt16(pixels(nodeOrigin.v, resolution)));
        if (!(picture.Frame() == frame))
            picture.SetFrame(frame);
        (void)picture.Prepare4Drawing();
        GWorldPtr shown = picture.ViewWorld();
        if (picture.IsComposite())
            if (GWorldPtr composite = picture.KeyOverPage(world.get(), frame))
                shown = composite;
        const Rect from{0, 0, SInt16(frame.height()), SInt16(frame.width())};
        EXPECT_TRUE(shown && copyGWorldToGWorld(shown, world.get(), &from, &frame));
    }
    return world;
}

// The slot's pixels at `resolution`, two pixels in from its edges where resamplings differ most.
Rect innerPixels(const Rect& points, int resolution) {
    return Rect{SInt16(pixels(points.top, resolution) + 2), SInt16(pixels(points.left, resolution) + 2),
                SInt16(pixels(points.bottom, resolution) - 2), SInt16(pixels(points.right, resolution) - 2)};
}

// The mean difference of two renderings over the rectangle, per channel (0 to 255).
double meanDifference(const TPrintedPage& a, const TPrintedPage& b, const Rect& r) {
    return ::meanDifference(a, b, r.top, r.left, r.bottom, r.right);
}

long greenIn(const TPrintedPage& page, const Rect& r) {
    return page.CountNear(0x00FF00, r.top, r.left, r.bottom, r.right, 70);
}

// Three pages side by side, for a look.
void writeSideBySide(const std::vector<const TPrintedPage*>& pages, const std::string& name) {
    const int width = pages[0]->fWidth, height = pages[0]->fHeight, gap = 8;
    const Rect bounds{0, 0, SInt16(height), SInt16(int(pages.size()) * (width + gap))};
    tOwnedOffscreen world(myNewColoredGWorld(&bounds, RGBColor{0x4000, 0x4000, 0x4000}));
    const vorn::CLockedPixels out(world.get());
    for (size_t i = 0; i < pages.size(); ++i)
        for (int y = 0; y < std::min(height, pages[i]->fHeight); ++y)
            for (int x = 0; x < std::min(width, pages[i]->fWidth); ++x) {
                const UInt32 c = pages[i]->fPixels[size_t(y) * size_t(pages[i]->fWidth) + size_t(x)];
                UInt8* p = out.view().pixel(y, int(i) * (width + gap) + x);
                p[0] = 255, p[1] = UInt8(c >> 16), p[2] = UInt8(c >> 8), p[3] = UInt8(c);
            }
    writePageForReview(world.get(), name);
}

// The review window in a mode: the preview it would show is kept, and Print to File saves where
// the test says.
class TChromaKeyPageHost : public TScriptedPrintHost {
public:
    explicit TChromaKeyPageHost(short mode) : fMode(mode) {}
    bool IsReviewWindowOpen() override { return true; }
    short ReviewWindowMode() override { return fMode; }
    short ShowPreview(GWorldPtr page) override {
        fPreview = printedPageOf(page);
        myDisposeGWorld(page);
        return 0;
    }
    bool ChooseOutputFile(FSSpec& file) override {
        file = fOutputFile;
        return true;
    }

    TPrintedPage fPreview;
    FSSpec fOutputFile{};

private:
    short fMode;
};

constexpr double kAgree = 16;  // mean difference per channel where the renderings agree
constexpr double kDiffer = 30; // ... and where the adjusted node must show otherwise

class DropPageAgreementTest : public DropPagePrintFixture {
protected:
    void SetUp() override {
        DropPagePrintFixture::SetUp();
        const FSSpec file = specIn("Sitting", "IMG_0001.jpg");
        ASSERT_EQ(writeGWorldToImageFile(greenScreenPicture().get(), &file, kFileTypeJPEG, 72), noErr);
        fSavedPreview = *getMyPreviewPrefs();
        // The preview at the canvas's resolution, so that it can be laid over the print; and
        // set to turn pictures to their slots' orientation, which a drop page never does.
        getMyPreviewPrefs()->useSetPrintResolution = 1;
        getMyPreviewPrefs()->systemPrintResolution = kResolution;
        getMyPreviewPrefs()->matchOrientation = 1;
        // Crops anchored at the top or left: the screen's nodes crop where the prints do.
        getMyPreviewPrefs()->cropPosition = 2;
        fPrints = disk() / "Prints";
        fs::create_directories(fPrints);
        fSavedOutput = *getMyOutputPrefs();
        getMyOutputPrefs()->printToFileType = kSaveAsJPEG; // what Print to File saves
    }
    void TearDown() override {
        *getMyOutputPrefs() = fSavedOutput;
        *getMyPreviewPrefs() = fSavedPreview;
        DropPagePrintFixture::TearDown();
    }

    // The keyed slot's node (image 1, the green screen) as the operator leaves it: turned a
    // quarter, zoomed in, shifted, bluer, and keyed from a sample of its backdrop.
    void adjustAndKey(vorn::TDropPage& page) {
        vorn::TDropImagePicture& picture = page.Node(0)->Image();
        picture.SetDoComposite(true); // as the slot's view configures a keyed slot
        picture.Rotate(1151);
        picture.SetZoomValue(6);
        picture.SetOffset(Point{3, -2});
        myImageColorAdjustInfo bluer;
        bluer.blue = 28;
        picture.RedrawImageWithNewColorSettings(bluer, true);
        // The first keying sets the manager up on the picture; the sample then shapes its key.
        const tOwnedOffscreen beneath = screenOf(page, kResolution, Point{kNodeTop, kNodeLeft});
        TKeyerMgr2* manager = picture.GetChromaKeyMgr();
        ASSERT_NE(manager, nullptr);
        manager->SetOperationMode(kKeySelectBackground);
        // A sample of the backdrop, low on the right of the frame.
        const Rect frame = picture.Frame();
        ASSERT_TRUE(manager->Reshape(SInt16(frame.width() - 3), SInt16(frame.height() - 3), true));
        picture.Keying().InvalidateComposite();
    }

    // The canvas printed in the mode: the drop page itself in mode 3; in modes 5 and 6 a canvas
    // whose one slot is the whole page, which takes the page as its sub-job.
    void useCanvasOfMode(short mode) {
        if (mode == ::kDropPageReviewMode) {
            fCanvas.templateFileName.assign("Drop Page");
            return;
        }
        tTemplateLayout canvas = letterPage();
        canvas.objects.push_back(TImageObject::New(pointsRect(0, 0, 792, 612)));
        const tBytes bytes = writtenTemplate(canvas);
        writeFile("App/Templates/Canvas", std::string(bytes.begin(), bytes.end()));
        fCanvas.templateFileName.assign("Canvas");
    }

    // The page printed as the print toolbar prints it with the review window in the mode: one
    // print request of the current canvas, given the page as the review window gives it, and
    // in modes 5 and 6 the page known as the composed page. Preview, Print to File or spooled
    // and printed by the spooler's own reader and renderer.
    enum class EOutput { preview, file, spooled };
    void printAsTheToolbar(vorn::TDropPage& page, short mode, EOutput output, TPrintedPage& printed) {
        for (const fs::path& old : printedPagesIn(fPrints))
            fs::remove(old);
        const CPrintToFileFolderSetting folder(fPrints);
        page.SetWindowMode(mode);
        TChromaKeyPageHost host(mode);
        host.fNumberAnswer = 1;
        host.fOutputFile = specIn("Prints", "Saved.jpg");
        vorn::CInstallations installations;
        installations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&host));
        if (mode != ::kDropPageReviewMode)
            installations.Install(gComposedSubJobSource, static_cast<MComposedSubJobSource*>(&page));
        vorn::CDropPagePrinter printer(page);
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_Canvas, output == EOutput::spooled, false);
        request.SetCanvasToPrint(&fCanvas, kPrintToFilePrinterType);
        request.SetPrintPreview(output == EOutput::preview);
        request.SetSaveToFile(output == EOutput::file);
        request.SetDragAndDropView(&printer);
        ASSERT_EQ(request.Print(), kPrintDone) << ::testing::PrintToString(fMessages.texts());
        switch (output) {
        case EOutput::preview:
            printed = host.fPreview;
            ASSERT_GT(printed.fWidth, 0) << "no preview shown";
            break;
        case EOutput::file:
            ASSERT_TRUE(printed.Read(fPrints / "Saved.jpg")) << "the page saved to the file";
            break;
        case EOutput::spooled:
            printWaitingJobInSpooler(disk() / "Spool", fPrints, printed);
            break;
        }
    }

    // The renderings of the page.
    struct tRenderings {
        TPrintedPage screen, preview, file, spooled;
    };
    void render(vorn::TDropPage& page, short mode, tRenderings& out) {
        out.screen = printedPageOf(screenOf(page, kResolution, Point{kNodeTop, kNodeLeft}).get());
        useCanvasOfMode(mode);
        for (const auto& [output, printed] : {std::pair{EOutput::preview, &out.preview}, {EOutput::file, &out.file},
                                              {EOutput::spooled, &out.spooled}}) {
            printAsTheToolbar(page, mode, output, *printed);
            if (HasFatalFailure())
                return;
        }
        fCanvas.templateFileName.assign("Drop Page");
    }
    // A page of the template, filled as the operator drags, changed by `change` and rendered.
    void renderChanged(short mode, const std::function<void(vorn::TDropPage&)>& change, tRenderings& out) {
        vorn::CCurrentDropSitting sitting;
        TPreviewSizedPictures pictures;
        vorn::TDropPage page(sitting, pictures);
        buildAndDrag(page, pictures);
        if (HasFatalFailure())
            return;
        change(page);
        if (HasFatalFailure())
            return;
        render(page, mode, out);
    }

    tPreviewPrefStruct fSavedPreview;
    tOutputPrefStruct fSavedOutput;
    fs::path fPrints;
};

// In every mode that prints the drop page the adjusted, keyed node shows alike on the screen,
// in the print toolbar's Preview, in its Print to File and in the spooled print: its green keyed
// away, its turn, zoom, shift and colour the same. The same page left as it was differs there,
// and only there.
TEST_F(DropPageAgreementTest, TheScreenThePreviewAndTheSpooledPrintAgreeOnAnAdjustedKeyedNode) {
    const Rect keyedSlot = innerPixels(kSlots[0], kResolution);
    const Rect plainSlot = innerPixels(kSlots[1], kResolution);
    // The node object's second slot shows the green screen unadjusted, from a picture read reduced.
    const Rect nodeSlot = innerPixels(kSlots[3], kResolution);
    for (short mode : {::kDropPageReviewMode, ::kNewOneUpReviewMode, ::kChromaKeyTemplateReviewMode}) {
        SCOPED_TRACE(mode);
        tRenderings plain, adjusted;
        renderChanged(
            mode, [](vorn::TDropPage&) {}, plain);
        if (HasFatalFailure())
            return;
        renderChanged(
            mode, [this](vorn::TDropPage& page) { adjustAndKey(page); }, adjusted);
        if (HasFatalFailure())
            return;
        writeSideBySide({&adjusted.screen, &adjusted.preview, &adjusted.file, &adjusted.spooled},
                        "drop-page-screen-preview-file-print-mode-" + std::to_string(mode));

        for (const auto& [name, rendering] :
             {std::pair{"preview", &adjusted.preview}, {"file", &adjusted.file}, {"spooled", &adjusted.spooled}}) {
            SCOPED_TRACE(name);
            EXPECT_LT(meanDifference(adjusted.screen, *rendering, keyedSlot), kAgree);
            EXPECT_LT(meanDifference(adjusted.screen, *rendering, plainSlot), kAgree);
            EXPECT_LT(meanDifference(adjusted.screen, *rendering, nodeSlot), kAgree);
        }
        for (const auto& [name, before, after] :
             {std::tuple{"screen", &plain.screen, &adjusted.screen}, {"preview", &plain.preview, &adjusted.preview},
              {"file", &plain.file, &adjusted.file}, {"spooled", &plain.spooled, &adjusted.spooled}}) {
            SCOPED_TRACE(name);
            EXPECT_GT(meanDifference(*before, *after, keyedSlot), kDiffer);
            EXPECT_LT(meanDifference(*before, *after, plainSlot), kAgree);
            // Keyed by the operator, the node's green is gone; the node without a key of its own
            // (and no stored default key) shows its backdrop as it always did.
            const long area = long(keyedSlot.width()) * keyedSlot.height();
            EXPECT_LT(greenIn(*after, keyedSlot), area / 50);
            EXPECT_GT(greenIn(*before, keyedSlot), area / 3);
        }
    }
}

// A chroma-key node whose record gives it its own crop place (the bottom, where the job crops at
// the top) prints cropped where the screen shows it, in the preview and the spooled print alike.
TEST_F(DropPageAgreementTest, ANodesOwnCropPlacePrintsWhereTheScreenShowsIt) {
    const Rect keyedSlot = innerPixels(kSlots[0], kResolution);
    for (short mode : {::kNewOneUpReviewMode, ::kChromaKeyTemplateReviewMode}) {
        SCOPED_TRACE(mode);
        tRenderings byJob, byNode;
        renderChanged(
            mode, [this](vorn::TDropPage& page) { adjustAndKey(page); }, byJob);
        if (HasFatalFailure())
            return;
        renderChanged(
            mode,
            [this](vorn::TDropPage& page) {
                page.Node(0)->Image().SetCropPlacement(kCropBottomOrRight);
                adjustAndKey(page);
            },
            byNode);
        if (HasFatalFailure())
            return;
        if (mode == ::kNewOneUpReviewMode)
            writeSideBySide({&byNode.screen, &byNode.preview, &byNode.file, &byNode.spooled}, "drop-page-own-crop-place");
        EXPECT_GT(meanDifference(byJob.screen, byNode.screen, keyedSlot), kDiffer) << "the place shows on the screen";
        for (const auto& [name, rendering] :
             {std::pair{"preview", &byNode.preview}, {"file", &byNode.file}, {"spooled", &byNode.spooled}}) {
            SCOPED_TRACE(name);
            EXPECT_LT(meanDifference(byNode.screen, *rendering, keyedSlot), kAgree);
        }
    }
}

// The job carries the node's look on its slot's record, in the pixels of the file it names (the
// screen's picture is half its size here), and the key the operator made after it; the page's
// own slot keeps the template's values for the next print.
TEST_F(DropPageAgreementTest, TheJobCarriesTheNodesLookAndItsOwnKey) {
    vorn::CCurrentDropSitting sitting;
    TPreviewSizedPictures pictures;
    vorn::TDropPage page(sitting, pictures);
    buildAndDrag(page, pictures);
    adjustAndKey(page);
    if (HasFatalFailure())
        return;
    TInputHandlerJobImages images(&fSitting);
    const tJobWriteResult written = page.FillInImageFSSpec4BGPrinting(fCanvas, tPrintSettings{}, false, images);
    ASSERT_TRUE(written.ok());
    tJobFile read;
    ASSERT_EQ(readJobFile(written.job, read), kJobReadOK);
    ASSERT_GE(read.objects.size(), 2u);
    const auto& keyed = static_cast<const TImageObject&>(*read.objects[0].object);
    EXPECT_FLOAT_EQ(keyed.fRotation, 90);
    EXPECT_EQ(keyed.fInsetSteps, 12) << "zoom 6 on a picture half the file's size";
    EXPECT_EQ(keyed.fOffset, (Point{6, -4}));
    EXPECT_EQ(keyed.fColorAdjust.blue, 28);
    ASSERT_TRUE(keyed.fComposite && keyed.fHasCKSettings);
    tChromaKeySettings carried;
    ASSERT_TRUE(slotOwnKeyingSettings(keyed, &carried));
    const fixcoef& made = *page.Node(0)->Image().GetChromaKeyMgr()->GetParameters();
    EXPECT_EQ(std::memcmp(&carried.parameters, &made, sizeof made), 0) << "the node's own key, not a default";
    const auto& plain = static_cast<const TImageObject&>(*read.objects[1].object);
    EXPECT_FLOAT_EQ(plain.fRotation, 0);
    EXPECT_EQ(plain.fInsetSteps, 0);
    EXPECT_FALSE(plain.fComposite);
    const auto& own = static_cast<const TImageObject&>(*page.Objects()[0]);
    EXPECT_FLOAT_EQ(own.fRotation, 0);
    EXPECT_EQ(own.fInsetSteps, 0);
    EXPECT_FALSE(own.fHasCKSettings);
}

// The order window's pictures of one image: its preview (what the Adjust editor and the order
// cells work on) and its full picture, four times larger, which the printed order reads.
constexpr int kPreviewWidth = 150, kPreviewHeight = 100, kFullFactor = 4;
class TPreviewAndFullSource : public TFakePictureSource {
public:
    void SetCurrentImage(long position) override { current = position; }
    float GetScalingFactor() override { return kFullFactor; }
    GWorldPtr ReadPicture(short sizeCode, float, float& scaling) override {
        const bool preview = sizeCode == 1;
        scaling = preview ? 1.f : float(kFullFactor);
        const int factor = preview ? 1 : kFullFactor;
        return rampPicture(kPreviewWidth * factor, kPreviewHeight * factor);
    }
};

class AdjustEditorOrderPrint : public PrintDrawingTest {
protected:
    void SetUp() override {
        PrintDrawingTest::SetUp();
        const std::filesystem::path path = fDir / "order.jpg";
        std::ofstream(path).put('x');
        ASSERT_EQ(myMakeFSSpecFromPath(path, &fFile), noErr);
        fSource.images.push_back({fFile, [] { return rampPicture(kPreviewWidth, kPreviewHeight); }});
        fInstallations.Install(gSlotPictureSource, static_cast<MSlotPictureSource*>(&fSource));
        fOneUp = *getMyNewOneUpPrefs();
        getMyNewOneUpPrefs()->keepCKPropertiesInImage = 1;
    }
    void TearDown() override {
        *getMyNewOneUpPrefs() = fOneUp;
        fInstallations.Restore();
        PrintDrawingTest::TearDown();
    }

    // The order's slot drawn at 36 dpi from the picture of `sizeCode`: the cell (1, the preview)
    // or the print (0, the full picture).
    tOwnedOffscreen drawOrder(short sizeCode) {
        auto slot = TImageObject::New(pointsRect(0, 0, 1, 1));
        placed(*slot, 0, 0, 144, 216);
        slot->fResizeMode = 1;
        slot->fImageSize = sizeCode;
        tOwnedOffscreen page(myNewColoredGWorld(&kCell, kWhite));
        EXPECT_EQ(Draw4CKPreview(*slot, page.get(), 1, 36), kCKPreviewDrawn);
        return page;
    }

    const Rect kCell{0, 0, 72, 108}; // the slot at 36 dpi
    TempDir fDir;
    FSSpec fFile{};
    TPreviewAndFullSource fSource;

private:
    vorn::CInstallations fInstallations;
    tNewOneUpPrefStruct fOneUp;
};

// The zoom and shift chosen in the Adjust editor are kept with the image in the pixels of the
// picture its node shows, which the record names by its size: the preview's, or a larger one
// (the editor's nodes decode the image larger than the preview). The order cell, drawn from the
// preview, and the printed order, drawn from the full picture, show the picture framed as the
// editor showed it, not zoomed several times more.
TEST_F(AdjustEditorOrderPrint, TheEditorsZoomAndShiftShowAlikeInTheCellAndThePrint) {
    struct tCase {
        const char* name;
        int editorFactor; // the editor's picture over the preview
        bool sizeKept;    // the record names the editor picture's size
    };
    const tCase cases[] = {{"set on the preview", 1, false}, {"set on a picture three times the preview", 3, true}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::TDropImagePicture editor;
        editor.SetResizeMode(vorn::kDropResizeFill);
        editor.SetFrame(kCell);
        const int width = kPreviewWidth * c.editorFactor, height = kPreviewHeight * c.editorFactor;
        editor.SetPicture(vorn::adoptDropPicture(rampPicture(width, height)));
        tCKImageProperties unframed;
        ASSERT_EQ(saveCKPropertiesToFile(fFile, &unframed), noErr);
        const tOwnedOffscreen before = drawOrder(1);
        for (int step = 0; step < 2 * c.editorFactor; ++step)
            editor.ZoomIn();
        editor.SetOffset(Point{SInt16(5 * c.editorFactor), SInt16(-8 * c.editorFactor)});
        tCKImageProperties stored;
        stored.imageProperties.shift = editor.Shift();
        stored.imageProperties.zoom = editor.Zoom();
        if (c.sizeKept)
            stored.imageProperties.previewSize = Point{SInt16(height), SInt16(width)};
        ASSERT_EQ(saveCKPropertiesToFile(fFile, &stored), noErr);
        ASSERT_NE(editor.ViewWorld(), nullptr);

        const tOwnedOffscreen cell = drawOrder(1);
        const tOwnedOffscreen print = drawOrder(0);
        EXPECT_LT(pictureDifference(editor.ViewWorld(), cell.get()).mean, 6) << "the cell shows the editor's framing";
        EXPECT_LT(pictureDifference(editor.ViewWorld(), print.get()).mean, 6) << "the print shows the editor's framing";
        EXPECT_GT(pictureDifference(before.get(), cell.get()).mean, 12) << "the framing shows at all";
    }
}

} // namespace
