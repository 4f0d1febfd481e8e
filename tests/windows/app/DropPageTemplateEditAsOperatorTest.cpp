// The drag-and-drop page after its template is edited in the designer, as the operator edits it:
// the page's Edit > Edit Template…, the text object's settings window, Layout > Save Layout and
// the designer closed. Back on the page, the page shows and prints the template as saved, with
// the images the operator had put on it, each in the slot it was put in; and a caption wider
// than its box is laid out alike in the designer, on the page and in the page the spooler prints.

#include "support/OperatorSession.h"
#include "support/WindowTestKit.h"

#include "ChromaKeyPageSession.h"
#include "DropPageTemplates.h"
#include "PagesComparedAsPictures.h"
#include "SpooledJobImages.h"
#include "WaitingJobs.h"
#include "road/InProcessSpooler.h"
#include "support/PrintedPage.h"

#include "app/CurrentInputHandler.h"
#include "demo/DemoCanvases.h"
#include "layout/files/TemplateSaving.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/files/FileSpecs.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/jobs/JobFileReader.h"
#include "settings/CanvasModel.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"
#include "windows/review/PreviewImageWindow.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::imagesOfJob;
using vorn::test::sittingImageName;
using vorn::test::waitingJobs;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;
using vorn::test::compared_pages::inkOf;
using namespace vorn::test::drop_templates;

constexpr OSType kDesigner = kTemplateDesignerWindowID;
constexpr OSType kSpoolerPrintOptions = fourCC("pop4");
constexpr OSType kEditPopup = fourCC("pop6");
constexpr OSType kTextField = fourCC("txtf");
constexpr OSType kSizeField = fourCC("Size");

CLongRect_AC points(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
    return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}

// Where the caption lies, in points: across the page under the slots.
const CLongRect_AC kWideCaption = points(232, 9, 279, 423);

// The demo's two-up template as an operator made it over: the two slots above a caption, a text
// object that still says what the designer gave it.
void writeTwoUpWithCaption(COperatorSession& vornX, const CLongRect_AC& captionBox = kWideCaption) {
    tLayoutObjectList objects;
    objects.push_back(TImageObject::New(points(9, 9, 220, 211)));
    objects.push_back(TImageObject::New(points(9, 221, 220, 423)));
    auto caption = TTextObject::New(captionBox);
    ASSERT_EQ(std::string(caption->fText.text()), "test String");
    objects.push_back(std::move(caption));
    saveFirstCanvasTemplateWith(vornX, std::move(objects));
}

// The page's caption: its text, and how it shows on the page.
struct tCaption {
    std::string text;
    QImage shown;
};
tCaption captionOf(COperatorSession& vornX, TDropView& page) {
    vornX.settle();
    for (TDropSubview* view : page.GetDropSubviews())
        if (auto* text = dynamic_cast<const TBaseTextObject*>(view->GetObject())) {
            const Rect frame = view->GetFrame();
            const QRect area(page.GetPageFrame().topLeft() + QPoint(frame.left, frame.top),
                             QSize(frame.width(), frame.height()));
            return {std::string(text->fText.text()), widgetOf(page)->grab(area).toImage()};
        }
    return {};
}

// The texts of the job's text objects.
std::vector<std::string> printedTexts(const std::filesystem::path& file) {
    tJobFile job;
    EXPECT_EQ(readJobFile(file, job), kJobReadOK);
    std::vector<std::string> texts;
    for (const tJobObject& object : job.objects)
        if (auto* text = dynamic_cast<const TBaseTextObject*>(object.object.get()))
            texts.push_back(std::string(text->fText.text()));
    return texts;
}

// How each image slot of the job frames its image, slot by slot.
struct tSlotFraming {
    float rotation;
    Point offset;
    short insetSteps;
    bool operator==(const tSlotFraming& other) const {
        return rotation == other.rotation && offset.h == other.offset.h && offset.v == other.offset.v &&
               insetSteps == other.insetSteps;
    }
};
std::vector<tSlotFraming> printedFraming(const std::filesystem::path& file) {
    tJobFile job;
    EXPECT_EQ(readJobFile(file, job), kJobReadOK);
    std::vector<tSlotFraming> framing;
    for (const tJobObject& object : job.objects)
        if (auto* slot = dynamic_cast<const TImageObject*>(object.object.get()))
            framing.push_back({slot->fRotation, slot->fOffset, slot->fInsetSteps});
    return framing;
}

// The page printed through the spooler: its one job.
std::filesystem::path spooledPage(COperatorSession& vornX) {
    for (const std::filesystem::path& job : waitingJobs())
        std::filesystem::remove(job);
    vornX.choose(kToolbar, kSpoolerPrintOptions, "Print through the Spooler");
    const std::vector<std::filesystem::path> jobs = waitingJobs();
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.empty() ? std::filesystem::path() : jobs.front();
}

// How each node frames its image on the page: its shift, zoom and the turns given it.
std::vector<std::tuple<short, short, short, short>> shownFraming(TDropView& page) {
    std::vector<std::tuple<short, short, short, short>> framing;
    for (const vorn::TDropNode* node : page.GetPage().Nodes()) {
        const vorn::TDropImagePicture& picture = node->Image();
        framing.emplace_back(picture.Shift().h, picture.Shift().v, picture.GetZoomValue(), picture.TurnGiven());
    }
    return framing;
}

// The second slot framed as the operator frames it: selected, Zoom In clicked 30 times and ▸
// twice in the drag-and-drop tools' Shift and Zoom; the first slot's image, selected, turned
// from its menu (the image's own turn).
void frameTheSlots(COperatorSession& vornX, TDropView& page) {
    constexpr OSType tools = fourCC("ddtw");
    auto* first = dynamic_cast<TDropPreviewImage*>(page.ViewOfNode(page.GetPage().Node(0)));
    auto* second = dynamic_cast<TDropPreviewImage*>(page.ViewOfNode(page.GetPage().Node(1)));
    ASSERT_TRUE(first && second);
    vornX.clickAt(kReview, kPageView, onChromaNode(*first, QPoint(40, 120)));
    vornX.chooseInContextMenu(kReview, kPageView, onChromaNode(*first, QPoint(40, 120)), "Rotate 90°");
    vornX.clickAt(kReview, kPageView, onChromaNode(*second, QPoint(40, 120)));
    ASSERT_TRUE(vornX.waitForWindow(tools));
    vornX.choose(tools, fourCC("opti"), "Shift and Zoom");
    for (int step = 0; step < 30; ++step)
        vornX.click(tools, fourCC("zmin"));
    for (int step = 0; step < 2; ++step)
        vornX.click(tools, fourCC("righ"));
    vornX.settle();
    ASSERT_GT(page.GetPage().Node(1)->Image().GetZoomValue(), 0) << "the second slot is zoomed";
    const TVORNFileHandler* handler = getCurrentInputHandler();
    const TImageFileObject* turned = handler ? handler->GetImage(page.GetPage().Node(0)->ImagePosition()) : nullptr;
    ASSERT_TRUE(turned && turned->GetRotation() != 0) << "the first slot's image is turned";
}

// The page's Edit > Edit Template…, a click on the caption in the designer and, in its settings
// window, the words typed (and the size, when given) and applied. The designer stays open; null
// when it did not come.
TLayoutView* editCaptionInDesigner(COperatorSession& vornX, std::string_view words, std::string_view size = {}) {
    vornX.choose(kToolbar, kEditPopup, "Edit Template");
    if (!vornX.waitForWindow(kDesigner)) {
        ADD_FAILURE() << "the designer opens";
        return nullptr;
    }
    auto* designer = dynamic_cast<TDesignWindow*>(findWindowByIdentifier(kDesigner));
    TLayoutView& view = *designer->GetLayoutView();
    TLayoutObject* caption = view.GetLayoutObjects().back().get();
    vornX.clickAt(kDesigner, kLayoutViewID, view.ViewRect(caption->Bounds()).center());
    TWindow* settings = view.GetObjectSettingsWindow();
    if (!settings) {
        ADD_FAILURE() << "a click on the caption opens its settings";
        return nullptr;
    }
    {
        vorn::test::CWindowKit kit(*settings);
        kit.type(kTextField, "");
        kit.key(Qt::Key_A, Qt::ControlModifier);
        kit.type(kTextField, words);
        if (!size.empty()) {
            kit.type(kSizeField, "");
            kit.key(Qt::Key_A, Qt::ControlModifier);
            kit.type(kSizeField, size);
        }
        kit.click(fourCC("appl"));
    }
    vornX.settle();
    EXPECT_EQ(std::string(static_cast<const TBaseTextObject&>(*caption).fText.text()), words);
    return &view;
}

// Layout > Save Layout, then File > Close Window: back on the page.
void saveAndCloseDesigner(COperatorSession& vornX, const TLayoutView& view) {
    vornX.chooseMenu("Layout", "Save Layout");
    EXPECT_FALSE(view.IsChanged()) << "saved";
    vornX.chooseMenu("File", "Close Window");
    ASSERT_TRUE(vornX.runUntil([] { return findWindowByIdentifier(kDesigner) == nullptr; }));
    ASSERT_TRUE(vornX.waitForWindow(kReview));
}

// The caption edited in the designer, the layout saved from the Layout menu and the designer
// closed with nothing more to save: back on the page the caption shows and prints as saved, and
// the two samples stay in the slots the operator put them in, though not in the sitting's order,
// each framed (zoom, shift, turn) as the operator framed it, on screen and in print.
TEST(DropPageTemplateEditAsOperator, ACaptionEditedAndSavedInTheDesignerIsShownAndPrintedByThePage) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    writeTwoUpWithCaption(vornX);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_GE(vornX.feedCaptures(), 3);
    vornX.choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
    TDropView* page = &shownDropPage();
    ASSERT_EQ(page->GetPage().GetNumberNodes(), 2);
    putOnPageNode(vornX, *page, 0, 3);
    putOnPageNode(vornX, *page, 1, 2);
    frameTheSlots(vornX, *page);
    if (testing::Test::HasFatalFailure())
        return;
    const auto framedOnScreen = shownFraming(*page);
    const std::vector<tSlotFraming> framedInPrint = printedFraming(spooledPage(vornX));
    ASSERT_EQ(framedInPrint.size(), 2u);
    const tCaption before = captionOf(vornX, *page);
    ASSERT_EQ(before.text, "test String");

    TLayoutView* designer = editCaptionInDesigner(vornX, "EDITED TEXT");
    ASSERT_NE(designer, nullptr);
    saveAndCloseDesigner(vornX, *designer);
    if (testing::Test::HasFatalFailure())
        return;

    page = &shownDropPage();
    const tCaption after = captionOf(vornX, *page);
    EXPECT_EQ(after.text, "EDITED TEXT") << "the page holds the template as saved";
    EXPECT_NE(after.shown, before.shown) << "the page shows the caption edited";
    EXPECT_EQ(page->GetPage().Node(0)->ImagePosition(), 3) << "each image stays in the slot it was put in";
    EXPECT_EQ(page->GetPage().Node(1)->ImagePosition(), 2);
    EXPECT_EQ(shownFraming(*page), framedOnScreen) << "each image keeps the framing it was given";
    vornX.screenshot(kReview, "drop-page-after-template-edit");

    const std::filesystem::path job = spooledPage(vornX);
    ASSERT_FALSE(job.empty());
    EXPECT_EQ(printedTexts(job), std::vector<std::string>{"EDITED TEXT"}) << "the page prints as saved";
    EXPECT_EQ(imagesOfJob(job), (std::vector<std::string>{sittingImageName(3), sittingImageName(2)}))
        << "and prints each image in its slot";
    EXPECT_TRUE(printedFraming(job) == framedInPrint) << "framed as before the edit";
}

// --- A caption wider than its box ---

// A caption too narrow for its words at 36 points in one line, and lower than two lines.
const CLongRect_AC kNarrowCaption = points(232, 9, 279, 189);

// The caption's box cut from a printed page of `resolution` pixels per inch.
QImage captionPrinted(const TPrintedPage& page, const CLongRect_AC& box, short resolution) {
    const auto at = [resolution](Fixed value) { return int(FixedToInt(value) * resolution / 72); };
    const QRect area(QPoint(at(box.left), at(box.top)), QPoint(at(box.right) - 1, at(box.bottom) - 1));
    QImage picture(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            picture.setPixel(x, y,
                             page.fPixels[size_t(area.top() + y) * size_t(page.fWidth) + size_t(area.left() + x)]);
    return picture;
}

// "EDITED TEXT" at 36 points typed into a caption too narrow for it: the designer and the page
// show it as the spooled page prints it, the words shrunk to one line in the box, not broken
// at the box and cut. The captions are compared by where their ink lies in the box.
TEST(DropPageTemplateEditAsOperator, ACaptionWiderThanItsBoxIsLaidOutAlikeOnScreenAndInTheSpooledPage) {
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    ASSERT_TRUE(spool);
    CInProcessSpooler spooler;
    ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
    writeTwoUpWithCaption(vornX, kNarrowCaption);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_GE(vornX.feedCaptures(), 2);
    vornX.choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
    putOnPageNode(vornX, shownDropPage(), 0, 1);

    TLayoutView* designer = editCaptionInDesigner(vornX, "EDITED TEXT", "36");
    ASSERT_NE(designer, nullptr);
    const TLayoutObject& caption = *designer->GetLayoutObjects().back();
    ASSERT_EQ(static_cast<const TBaseTextObject&>(caption).fStyle.size, 36);
    // A click beside the objects takes the selection's frame off the caption.
    vornX.clickAt(kDesigner, kLayoutViewID, designer->ViewRect(points(250, 300, 251, 301)).center());
    vornX.settle();
    const QImage inDesigner = widgetOf(*designer)->grab(designer->ViewRect(caption.Bounds())).toImage();
    vornX.screenshot(kDesigner, "designer-caption-wider-than-its-box");
    saveAndCloseDesigner(vornX, *designer);
    if (testing::Test::HasFatalFailure())
        return;
    const tCaption onPage = captionOf(vornX, shownDropPage());
    vornX.screenshot(kReview, "drop-page-caption-wider-than-its-box");

    for (const std::filesystem::path& old : printedPagesIn(vornX.demo().printedPages))
        std::filesystem::remove(old);
    vornX.choose(kToolbar, kSpoolerPrintOptions, "Print through the Spooler");
    EXPECT_EQ(spooler.PrintWaitingJobs().printed, 1);
    const std::vector<std::filesystem::path> printed = printedPagesIn(vornX.demo().printedPages);
    ASSERT_EQ(printed.size(), 1u);
    TPrintedPage spooled;
    ASSERT_TRUE(spooled.Read(printed[0]));
    const short resolution = getCurrentCanvas()->resolution;
    ASSERT_EQ(spooled.fWidth, 6 * resolution) << "the demo's page, 6 inches wide";
    const QRectF inPrint = inkOf(captionPrinted(spooled, kNarrowCaption, resolution));
    ASSERT_FALSE(inPrint.isEmpty()) << "the spooled page prints the caption";
    EXPECT_GT(inPrint.width(), 0.8) << "the words fill the box's width in one line";
    EXPECT_LT(inPrint.bottom(), 0.95) << "and are not cut at its foot";

    for (const auto& [where, picture] : {std::pair{"designer", &inDesigner}, {"page", &onPage.shown}}) {
        SCOPED_TRACE(where);
        const QRectF shown = inkOf(*picture);
        for (const auto& [edge, a, b] : {std::tuple{"left", shown.left(), inPrint.left()},
                                         {"right", shown.right(), inPrint.right()},
                                         {"top", shown.top(), inPrint.top()},
                                         {"bottom", shown.bottom(), inPrint.bottom()}})
            EXPECT_NEAR(a, b, 0.08) << "the ink's " << edge << " edge lies where the print has it";
    }
}

} // namespace
