// The chroma-key pages (review modes 5 and 6) as an operator works them in vorn-x
// (support/OperatorSession.h): the demo's chroma-key template and its green-screen sample, the
// chroma-key tool window opened from the node, keying clicks on the node, the template chooser
// when the default template is missing, and the order window of the page's template.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"

#include "chromakey/KeyerManager.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "windows/chromakey/KeyScreenPicture.h"
#include "windows/chromakey/ChromaKeyWindow.h"
#include "demo/DemoPictures.h"
#include "droppage/DropPage.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/files/TemplateFile.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/PerImageRecordFiles.h"
#include "support/KeptRecord.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <Qt>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorn::test::CKeptRecord;
using vorn::test::COperatorSession;

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kCKToolWindow = fourCC("ckto");
constexpr OSType kTemplateChooser = fourCC("ckts");
constexpr const char* kDemoCKTemplate = "Default ChromaKey Template";

// The demo sitting with its samples, the review window in New One-Up on the green-screen sample.
TDropPreviewImage& greenScreenOnNewOneUp(COperatorSession& vornX) {
    TDropPreviewImage& node = greenScreenOnPage(vornX, "New One-Up");
    EXPECT_EQ(findPreviewImageWindow()->GetMode(), kNewOneUpReviewMode);
    return node;
}

// New One-Up starts on the demo's chroma-key template, the default one; the operator selects the
// node with a click, opens the chroma-key tool window with the page's edit button and keys there:
// a click on the backdrop with Select Background changes the node's composite.
TEST(ChromaKeyPagesAsOperator, TheNodeIsKeyedInTheChromaKeyToolWindowOpenedFromThePage) {
    COperatorSession vornX;
    TDropPreviewImage& node = greenScreenOnNewOneUp(vornX);
    EXPECT_NE(vornX.titleOf(kReview).find(kDemoCKTemplate), std::string::npos) << vornX.titleOf(kReview);
    ASSERT_TRUE(node.GetPicture().IsComposite()) << "the template's slot keys its picture";

    vornX.clickAt(kReview, kPageView, onChromaNode(node, QPoint(40, 200)));
    EXPECT_TRUE(node.IsSelected());
    vornX.click(kReview, fourCC("edit"));
    ASSERT_TRUE(vornX.waitForWindow(kCKToolWindow));
    EXPECT_EQ(vornX.textOf(kCKToolWindow, fourCC("file")), demoPictureName(kDemoGreenScreenSample));
    vornX.chooseTab(kCKToolWindow, fourCC("stab"), "Keying");
    vornX.click(kCKToolWindow, fourCC("rad1")); // Select Background
    const std::vector<unsigned char> before = chromaPixelsOf(node.GetPicture().CompositeWorld());
    // The backdrop beside the person's head.
    vornX.clickAt(kReview, kPageView, onChromaNode(node, QPoint(12, 12)));
    EXPECT_TRUE(vornX.isShown(kCKToolWindow)) << "keying leaves the tool window up";
    const std::vector<unsigned char> after = chromaPixelsOf(node.GetPicture().CompositeWorld());
    ASSERT_FALSE(after.empty());
    EXPECT_NE(after, before) << "the click keyed the backdrop anew";
    vornX.screenshot(kReview, "operator-new-one-up-keying");
    vornX.screenshot(kCKToolWindow, "operator-new-one-up-ck-tools");
}

// A template renamed as the file manager does, its file type going with it.
void renameCKTemplate(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::rename(from, to);
    tFinderInfo info;
    info.type = kChromaKeyTemplateFileType;
    info.creator = kPhotoStationCreator;
    ASSERT_EQ(writeFinderInfo(to, info), noErr);
}

// The node's own popup opens the chroma-key tool window on it too; Done closes it, the node kept.
TEST(ChromaKeyPagesAsOperator, TheNodesPopupOpensTheChromaKeyToolWindow) {
    COperatorSession vornX;
    TDropPreviewImage& node = greenScreenOnNewOneUp(vornX);
    vornX.chooseInContextMenu(kReview, kPageView, onChromaNode(node, QPoint(40, 200)), "Chroma-Key Tools");
    ASSERT_TRUE(vornX.waitForWindow(kCKToolWindow));
    EXPECT_TRUE(node.IsSelected());
    EXPECT_EQ(vornX.textOf(kCKToolWindow, fourCC("file")), demoPictureName(kDemoGreenScreenSample));
    vornX.click(kCKToolWindow, fourCC("done"));
    EXPECT_FALSE(vornX.isShown(kCKToolWindow));
    EXPECT_EQ(node.GetNode().ImagePosition(), kDemoGreenScreenSample);
}

// The first template of the chooser's category, clicked in its list, then Open.
void openFirstTemplateOfTheChooser(COperatorSession& vornX) {
    TWindow* chooser = findWindowByIdentifier(kTemplateChooser);
    auto* list = chooser ? widgetOf<QTableView>(*chooser->FindSubView(fourCC("layo"))) : nullptr;
    ASSERT_NE(list, nullptr);
    // The category lists its templates as they are read.
    ASSERT_TRUE(vornX.runUntil([&] { return list->model()->rowCount() >= 1; }));
    const QRect cell = list->visualRect(list->model()->index(0, 1));
    QWidget* port = list->viewport();
    vornX.clickInWindow(kTemplateChooser, port->mapTo(port->window(), cell.center()));
    vornX.click(kTemplateChooser, fourCC("ok  "));
}

// How many pixels of the preview cell of the chooser's first template (its list 'layo') differ,
// in the screenshot, from the list's blank background: none while the list shows the name only.
int chooserPreviewPixels(const std::filesystem::path& screenshot) {
    TWindow* chooser = findWindowByIdentifier(kTemplateChooser);
    QWidget* window = chooser ? widgetOf(*chooser) : nullptr;
    auto* list = chooser ? widgetOf<QTableView>(*chooser->FindSubView(fourCC("layo"))) : nullptr;
    const QImage shot(QString::fromStdString(screenshot.string()));
    if (!window || !list || list->model()->rowCount() < 1 || shot.isNull()) {
        ADD_FAILURE() << "no chooser list with a template, or no screenshot";
        return 0;
    }
    const QRect cell = list->visualRect(list->model()->index(0, 0));
    const QPoint corner = list->viewport()->mapTo(window, cell.topLeft());
    const double scale = double(shot.width()) / window->width();
    const QRect shown(QPoint(int(corner.x() * scale), int(corner.y() * scale)), cell.size() * scale);
    const QColor blank = list->viewport()->palette().color(QPalette::Base);
    int pixels = 0;
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x)
            pixels += shot.rect().contains(x, y) && shot.pixelColor(x, y).rgb() != blank.rgb();
    return pixels;
}

// Whether the menu offers the item (as shown); fails when it is not there.
bool chromaMenuOffers(COperatorSession& vornX, std::string_view menu, std::string_view item) {
    for (const vorn::test::tShownMenuItem& shown : vornX.menuItems(menu))
        if (shown.text == item)
            return shown.enabled;
    ADD_FAILURE() << "\"" << menu << "\" > \"" << item << "\" is not on the menu";
    return false;
}

// The demo's chroma-key template lets the operator carry out the page's chroma-key commands end
// to end: the three masks of the keyed green-screen sample, each saved where the Save dialog is
// told (the dialog opening in the sitting's folder, beside the image), and the marked images saved
// as composites into the folder chosen.
TEST(ChromaKeyPagesAsOperator, TheMasksAndTheCompositesOfTheDemoTemplateAreSaved) {
    COperatorSession vornX;
    const char* composites = "Save the Marked Images as Chroma-Key Composites";
    const std::vector<const char*> masks = {"Save the Mask", "Save the Image with Its Mask",
                                            "Save the Composite with Its Mask"};
    TDropPreviewImage& node = greenScreenOnNewOneUp(vornX);
    ASSERT_TRUE(node.IsKeyed());
    EXPECT_FALSE(chromaMenuOffers(vornX, "Review", composites)) << "nothing marked";

    const std::filesystem::path saved = vornX.demo().folder / "saved by the operator";
    std::filesystem::create_directories(saved);
    for (size_t index = 0; index < masks.size(); ++index) {
        SCOPED_TRACE(masks[index]);
        ASSERT_TRUE(chromaMenuOffers(vornX, "Review", masks[index])) << "the page shows a keyed image";
        const std::filesystem::path file = saved / ("mask " + std::to_string(index + 1) + ".psd");
        vornX.answerFileDialog(file);
        vornX.chooseMenu("Review", masks[index]);
        ASSERT_FALSE(vornX.fileDialogsShown().empty());
        EXPECT_EQ(std::filesystem::path(vornX.fileDialogsShown().back().folder), vornX.sittingFolder())
            << "the dialog opens beside the keyed image";
        EXPECT_TRUE(std::filesystem::is_regular_file(file));
        EXPECT_GT(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0u, 1000u);
    }

    vornX.chooseMenu("Images", "Mark All");
    ASSERT_TRUE(chromaMenuOffers(vornX, "Review", composites));
    const std::filesystem::path folder = saved / "composites";
    std::filesystem::create_directories(folder);
    vornX.answerFileDialog(folder);
    vornX.chooseMenu("Review", composites);
    // Each named by its image and the template's first letters.
    const std::string byTemplate = "_" + std::string(kDemoCKTemplate).substr(0, 5) + ".jpg";
    size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        written += entry.is_regular_file() && !entry.path().filename().string().starts_with(".") &&
                   entry.path().filename().string().ends_with(byTemplate);
    EXPECT_EQ(written, size_t(kDemoPictureCount)) << "one composite per marked image";
    vornX.screenshot(kReview, "operator-composed-page-with-demo-template");
}

// The template chooser 2142 of the chroma-key pages, step after step of one session: the default
// template taken without a question; missing, chosen, and asked again at every change as the
// operator says, even with the default back, and cancelled (the page empty); chosen and made the
// default, after which the default is taken again without a question.
TEST(ChromaKeyPagesAsOperator, TheTemplateChooserComesWhenTheDefaultIsMissingOrTheOperatorAsks) {
    CKeptRecord oneUp(getMyNewOneUpPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_EQ(vornX.feedCaptures(), kDemoPictureCount);
    const std::filesystem::path category = vornX.demo().chromaKeyTemplates / "Default ChromaKey Folder";
    const std::filesystem::path standing = category / kDemoCKTemplate;
    const std::filesystem::path other = category / "Studio Blue";
    enum class eChooser { kNone, kPick, kCancel };
    struct tStep {
        const char* name;
        std::function<void()> before;
        eChooser chooser;
        const char* keep; // the answer to alert 1083 after a pick
        const char* shownTemplate; // after "Image Preview Window - "
        const char* defaultAfter;
    };
    const auto moveTemplate = [](const std::filesystem::path& from, const std::filesystem::path& to) {
        return [from, to] { renameCKTemplate(from, to); };
    };
    const std::vector<tStep> steps = {
        {"default present", [] {}, eChooser::kNone, nullptr, kDemoCKTemplate, kDemoCKTemplate},
        {"missing, chosen, asked each time", moveTemplate(standing, other), eChooser::kPick, "Ask Each Time",
         "Studio Blue", kDemoCKTemplate},
        {"asked again with the default back, cancelled", moveTemplate(other, standing), eChooser::kCancel, nullptr, "",
         kDemoCKTemplate},
        {"asked again, chosen as the default", [] {}, eChooser::kPick, "Make It the Default", kDemoCKTemplate,
         kDemoCKTemplate},
        {"the default taken again", [] {}, eChooser::kNone, nullptr, kDemoCKTemplate, kDemoCKTemplate},
    };
    bool shot = false;
    for (const tStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        vornX.choose(kToolbar, fourCC("mode"), "One-Up");
        bool posed = false;
        if (step.chooser != eChooser::kNone)
            vornX.whenPosed(kTemplateChooser, [&] {
                posed = true;
                // The template's preview shows with its name as the chooser opens.
                if (!shot)
                    EXPECT_GT(chooserPreviewPixels(vornX.screenshot(kTemplateChooser, "operator-ck-template-chooser")),
                              400);
                shot = true;
                if (step.chooser == eChooser::kCancel) {
                    vornX.click(kTemplateChooser, fourCC("canc"));
                    return;
                }
                openFirstTemplateOfTheChooser(vornX);
            });
        if (step.keep)
            vornX.answerAlert(1083, step.keep);
        vornX.choose(kToolbar, fourCC("mode"), "New One-Up");
        EXPECT_EQ(posed, step.chooser != eChooser::kNone);
        EXPECT_EQ(vornX.titleOf(kReview), std::string("Image Preview Window - ") + step.shownTemplate);
        const TDropView* page = findPreviewImageWindow()->GetDropPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->GetPage().GetNumberOfCertainObject(fourCC("imag")), step.chooser == eChooser::kCancel ? 0 : 1);
        EXPECT_EQ(vornX.isEnabled(kReview, fourCC("edit")), step.chooser != eChooser::kCancel);
        EXPECT_EQ(std::string(getMyNewOneUpPrefs()->defaultCKTemplateName.text()), step.defaultAfter);
        EXPECT_FALSE(vornX.isShown(kTemplateChooser));
    }
}

// The order window opened on New One-Up shows the page's template in its cells, also when it is
// a template chosen in place of a missing default.
TEST(ChromaKeyPagesAsOperator, TheOrderWindowOfNewOneUpShowsThePagesTemplate) {
    CKeptRecord oneUp(getMyNewOneUpPrefs());
    COperatorSession vornX;
    ASSERT_TRUE(vornX.waitForWindow(kReview));
    ASSERT_EQ(vornX.feedCaptures(), kDemoPictureCount);
    const std::filesystem::path category = vornX.demo().chromaKeyTemplates / "Default ChromaKey Folder";
    renameCKTemplate(category / kDemoCKTemplate, category / "Studio Blue");
    vornX.whenPosed(kTemplateChooser, [&] { openFirstTemplateOfTheChooser(vornX); });
    vornX.answerAlert(1083, "This Time Only");
    vornX.choose(kToolbar, fourCC("mode"), "New One-Up");
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
    T_NUPCKViewWindow* orders = openedChromaKeyOrderWindow();
    ASSERT_NE(orders, nullptr);
    for (long image = 1; image <= kDemoPictureCount; ++image)
        EXPECT_EQ(std::string(orders->GetTemplateForImageNumber(image).name.text()), "Studio Blue") << image;
    vornX.screenshot(kOrderWindow, "operator-ck-order-window-new-one-up");
}

// The order window opened from New One-Up showing the green-screen sample.
void ordersOfTheGreenScreenPage(COperatorSession& vornX) {
    greenScreenOnNewOneUp(vornX);
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    if (!vornX.waitForWindow(kOrderWindow))
        throw std::runtime_error("the order window did not open");
}

// The Adjust editor of an order cell is modal and edits with its own tools: a click on its node
// keeps the node selected and brings no page tool window, whose buttons could change nothing
// there; the editor's own Zoom In acts on the node.
TEST(ChromaKeyPagesAsOperator, TheAdjustEditorBringsNoPageToolWindow) {
    COperatorSession vornX;
    ordersOfTheGreenScreenPage(vornX);
    bool posed = false;
    vornX.whenPosed(kAdjustEditor, [&] {
        posed = true;
        auto* editor = dynamic_cast<TModalPreviewImageWindow*>(findWindowByIdentifier(kAdjustEditor));
        const std::vector<TDropPreviewImage*> nodes = editor ? editor->ImageNodes() : std::vector<TDropPreviewImage*>{};
        ASSERT_FALSE(nodes.empty());
        EXPECT_FALSE(vornX.isShown(kPageTools)) << "the page's tools came with the editor";
        vornX.clickAt(kAdjustEditor, kPageView, onChromaNode(*nodes.front(), QPoint(40, 120)));
        vornX.settle();
        EXPECT_FALSE(vornX.isShown(kPageTools)) << "a click on the node brought the page's tools";
        EXPECT_TRUE(nodes.front()->GetNode().IsSelected());
        const short zoom = nodes.back()->GetPicture().Zoom();
        vornX.click(kAdjustEditor, fourCC("zmin"));
        EXPECT_GT(nodes.back()->GetPicture().Zoom(), zoom) << "the editor's own tools act";
        vornX.screenshotOfDisplay("operator-adjust-editor-without-page-tools");
        vornX.click(kAdjustEditor, fourCC("canc"));
    });
    vornX.click(kOrderWindow, fourCC("edit"));
    EXPECT_TRUE(posed);
    EXPECT_FALSE(vornX.isShown(kAdjustEditor));
    EXPECT_FALSE(vornX.isShown(kPageTools));
}

// The Adjust editor of an order cell (2207), worked through its own buttons: each arrow moves the
// picture its way by a click and further while held, Zoom In ten times enlarges it, and after OK
// the cell and the order's print show the picture framed as the editor showed it.
TEST(ChromaKeyPagesAsOperator, TheAdjustEditorsButtonsFrameThePictureAsTheCellAndThePrintShowIt) {
    COperatorSession vornX;
    ordersOfTheGreenScreenPage(vornX);
    T_NUPCKViewWindow* orders = openedChromaKeyOrderWindow();
    ASSERT_NE(orders, nullptr);
    short image = 0;
    QRectF where;
    QImage edited;
    vornX.whenPosed(kAdjustEditor, [&] {
        auto* editor = dynamic_cast<TModalPreviewImageWindow*>(findWindowByIdentifier(kAdjustEditor));
        const std::vector<TDropPreviewImage*> nodes = editor ? editor->ImageNodes() : std::vector<TDropPreviewImage*>{};
        ASSERT_FALSE(nodes.empty());
        TDropPreviewImage& node = *nodes.back();
        image = node.GetNode().ImagePosition();
        const auto shift = [&node] {
            Point shown{};
            node.GetPicture().GetOffset(shown);
            return shown;
        };
        const auto readouts = [&vornX] {
            return vornX.textOf(kAdjustEditor, fourCC("hshi")) + " " + vornX.textOf(kAdjustEditor, fourCC("vshi")) +
                   " " + vornX.textOf(kAdjustEditor, fourCC("zmvl"));
        };
        // Zoomed in first, so that the picture has room to move every way.
        for (int step = 0; step < 10; ++step)
            vornX.click(kAdjustEditor, fourCC("zmin"));
        EXPECT_EQ(node.GetPicture().Zoom(), 10);
        struct tArrow {
            const char* name;
            OSType button;
            int h, v; // the way it moves
        };
        const tArrow arrows[] = {{"right", fourCC("righ"), 1, 0},
                                 {"left", fourCC("left"), -1, 0},
                                 {"down", fourCC("down"), 0, 1},
                                 {"up", fourCC("up  "), 0, -1}};
        for (const tArrow& arrow : arrows) {
            SCOPED_TRACE(arrow.name);
            const Point before = shift();
            vornX.click(kAdjustEditor, arrow.button);
            const Point clicked = shift();
            const int step = (clicked.h - before.h) * arrow.h + (clicked.v - before.v) * arrow.v;
            EXPECT_GT(step, 0) << "a click moves it";
            EXPECT_EQ(clicked.h != before.h, arrow.h != 0);
            EXPECT_EQ(clicked.v != before.v, arrow.v != 0);
            EXPECT_EQ(readouts(), std::to_string(clicked.h) + " " + std::to_string(clicked.v) + " 10");
            vornX.hold(kAdjustEditor, arrow.button, std::chrono::milliseconds(400));
            const Point held = shift();
            EXPECT_GT((held.h - clicked.h) * arrow.h + (held.v - clicked.v) * arrow.v, step)
                << "held, it goes on moving";
            EXPECT_FALSE(node.GetPicture().IsDragging()) << "let go, it is drawn at full quality";
        }
        // The holds' repeats may cancel out and leave the picture zoomed but unshifted: the cell and
        // the print frame it as the editor all the same.
        vornX.screenshotOfDisplay("operator-adjust-editor-zoomed-and-moved");
        TDropView* page = editor->GetDropView();
        ASSERT_TRUE(page && page->GetDrawOffscreen());
        where = nodeOnPage(node.GetFrame(), page->GetDrawOffscreen());
        edited = partOfPage(page->GetDrawOffscreen(), where);
        vornX.click(kAdjustEditor, fourCC("ok  "));
    });
    vornX.click(kOrderWindow, fourCC("edit"));
    ASSERT_GT(image, 0);
    ASSERT_FALSE(edited.isNull());
    vornX.screenshot(kOrderWindow, "operator-ck-order-cell-after-adjust");

    // The cell and the order's print (the keyed template a print takes while the window is open)
    // draw the whole template page: the node's part of each against the editor's.
    auto* cell = dynamic_cast<TOffscreenPicture*>(orders->FindSubView(ckCellPictureId(image)));
    ASSERT_TRUE(cell && cell->GetOffscreen());
    const vorn::tOwnedOffscreen printed(orders->RenderKeyTemplate(image));
    ASSERT_NE(printed.get(), nullptr);
    const QImage inCell = partOfPage(cell->GetOffscreen(), where);
    const QImage inPrint = partOfPage(printed.get(), where);
    // Unzoomed and unmoved, for the scale of a difference of framing.
    const SInt16 keep = std::exchange(getMyNewOneUpPrefs()->keepCKPropertiesInImage, SInt16(0));
    const vorn::tOwnedOffscreen plain(orders->RenderKeyTemplate(image));
    getMyNewOneUpPrefs()->keepCKPropertiesInImage = keep;
    ASSERT_NE(plain.get(), nullptr);
    const double framing = meanPictureDifference(edited, partOfPage(plain.get(), where));
    const double cellOff = meanPictureDifference(edited, inCell), printOff = meanPictureDifference(edited, inPrint);
    EXPECT_LT(cellOff, framing / 3) << "the cell shows the editor's framing (framing itself: " << framing << ")";
    EXPECT_LT(printOff, framing / 3) << "the print shows the editor's framing (framing itself: " << framing << ")";
    for (const auto& [name, picture] : {std::pair{"editor", edited}, std::pair{"cell", inCell},
                                        std::pair{"print", inPrint}})
        picture.save(QString::fromStdString((vorn::test::screenshotFolder() /
                                             (std::string("adjust-editor-framing-") + name + ".png")).string()));
}

// The all-tools window's setup mode edits the template's defaults only: a zoom changed there and
// answered Don't Save on leaving it is kept nowhere. The image's record, which the station reads
// when it starts again, holds what the image had before once the image leaves the page.
TEST(ChromaKeyPagesAsOperator, ASetupModeZoomAnsweredDontSaveIsNotKeptWithTheImage) {
    const OSType allTools = fourCC("natw");
    COperatorSession vornX;
    greenScreenOnNewOneUp(vornX);
    vornX.choose(kToolbar, fourCC("mode"), "Chroma-Key Page");
    showSampleOnPage(vornX, kDemoGreenScreenSample);
    TDropPreviewImage* node = chromaPageNode();
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->GetNode().ImagePosition(), kDemoGreenScreenSample);
    vornX.clickAt(kReview, kPageView, onChromaNode(*node, QPoint(40, 200)));
    vornX.click(kReview, fourCC("edit"));
    ASSERT_TRUE(vornX.waitForWindow(allTools));
    vornX.click(allTools, fourCC("zmin"));
    const short own = node->GetPicture().Zoom();

    vornX.click(allTools, fourCC("setu"));
    for (int step = 0; step < 4; ++step)
        vornX.click(allTools, fourCC("zmin"));
    EXPECT_EQ(node->GetPicture().Zoom(), own + 4);
    vornX.answerAlert(1040, "Don't Save");
    vornX.click(allTools, fourCC("setu"));
    EXPECT_EQ(node->GetPicture().Zoom(), own) << "the image's own zoom again";
    vornX.screenshotOfDisplay("operator-setup-mode-left-without-saving");

    // Another image onto the page: the sample's record is saved as it leaves.
    showSampleOnPage(vornX, kDemoGreenScreenSample == 1 ? 2 : 1);
    ASSERT_NE(chromaPageNode()->GetNode().ImagePosition(), kDemoGreenScreenSample);
    FSSpec image{};
    ASSERT_EQ(myMakeFSSpecFromPath(vornX.sittingFolder() / demoPictureName(kDemoGreenScreenSample), &image), noErr);
    tCKImageProperties stored;
    ASSERT_TRUE(loadCKPropertiesFromFile(image, &stored));
    EXPECT_EQ(stored.imageProperties.zoom, own);
}

// The node keyed on the page shows keyed in the order window's cell too: the cell draws the image
// from the record the page keeps with it, the key the operator made on the page.
TEST(ChromaKeyPagesAsOperator, TheOrderCellShowsTheImageKeyedAsThePageDoes) {
    COperatorSession vornX;
    TDropPreviewImage& node = greenScreenOnNewOneUp(vornX);
    vornX.clickAt(kReview, kPageView, onChromaNode(node, QPoint(40, 200)));
    vornX.click(kReview, fourCC("edit"));
    ASSERT_TRUE(vornX.waitForWindow(kCKToolWindow));
    vornX.chooseTab(kCKToolWindow, fourCC("stab"), "Keying");
    vornX.click(kCKToolWindow, fourCC("rad1")); // Select Background
    vornX.clickAt(kReview, kPageView, onChromaNode(node, QPoint(12, 12)));
    TKeyerMgr2* manager = node.GetPicture().Keying().ExistingManager();
    ASSERT_NE(manager, nullptr);
    const fixcoef keyed = *manager->GetParameters();
    EXPECT_LT(backdropGreenShare(node.GetPicture().CompositeWorld()), 0.02) << "the page shows the node keyed";

    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
    T_NUPCKViewWindow* orders = openedChromaKeyOrderWindow();
    ASSERT_NE(orders, nullptr);
    auto* cell = dynamic_cast<TOffscreenPicture*>(orders->FindSubView(ckCellPictureId(kDemoGreenScreenSample)));
    ASSERT_TRUE(cell && cell->GetOffscreen());
    EXPECT_LT(backdropGreenShare(cell->GetOffscreen()), 0.02) << "the cell shows the image keyed";
    FSSpec image{};
    ASSERT_EQ(myMakeFSSpecFromPath(vornX.sittingFolder() / demoPictureName(kDemoGreenScreenSample), &image), noErr);
    tCKImageProperties stored;
    ASSERT_TRUE(loadCKPropertiesFromFile(image, &stored));
    EXPECT_EQ(std::memcmp(&stored.keyParameters, &keyed, sizeof keyed), 0) << "the cell keys with the page's key";
    vornX.screenshot(kOrderWindow, "operator-ck-order-cell-keyed");
}

// In New One-Up the chroma-key template strip and the thumbnail strip are both bars along the top
// of the display: opened together, the template strip lies under the thumbnails, which the
// operator still takes onto the page.
TEST(ChromaKeyPagesAsOperator, TheTemplateStripLeavesTheThumbnailsInReach) {
    COperatorSession vornX;
    greenScreenOnNewOneUp(vornX);
    const OSType templateStrip = fourCC("cktw");
    vornX.click(kReview, fourCC("chtm"));
    ASSERT_TRUE(vornX.waitForWindow(templateStrip));
    ASSERT_TRUE(vornX.isShown(kThumbnailStripWindowID));
    QWidget* thumbnails = widgetOf(*findWindowByIdentifier(kThumbnailStripWindowID));
    QWidget* templates = widgetOf(*findWindowByIdentifier(templateStrip));
    ASSERT_TRUE(thumbnails && templates);
    EXPECT_FALSE(thumbnails->frameGeometry().intersects(templates->frameGeometry()))
        << "thumbnails at y " << thumbnails->frameGeometry().top() << " to " << thumbnails->frameGeometry().bottom()
        << ", templates from " << templates->frameGeometry().top();
    // Another sample taken from the strip onto the page while both are open.
    TThumbnailView* first = findThumbnailStrip()->FindThumbnail(1);
    ASSERT_NE(first, nullptr);
    QWidget* picture = widgetOf(*first);
    vornX.clickInWindow(kThumbnailStripWindowID, picture->mapTo(picture->window(), picture->rect().center()));
    TDropPreviewImage* node = chromaPageNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetNode().ImagePosition(), 1);
    vornX.screenshotOfDisplay("operator-new-one-up-both-strips");
}

constexpr OSType kStandAloneEditor = fourCC("cked");

// The stand-alone editor from the Tools menu, its foreground (the green-screen sample) and its
// background read from a folder of pictures, as the operator does; null when it is not up.
TChromaKeyWindow* standAloneEditorOnDemoPictures(COperatorSession& vornX) {
    const std::filesystem::path pictures = vornX.demo().folder / "editor pictures";
    std::filesystem::create_directories(pictures);
    EXPECT_EQ(writeDemoPictureIfMissing(kDemoGreenScreenSample, pictures), noErr);
    EXPECT_EQ(writeDemoPictureIfMissing(1, pictures), noErr);
    vornX.chooseMenu("Tools", "Chroma-Key Test");
    vornX.answerFileDialog(pictures / demoPictureName(kDemoGreenScreenSample));
    vornX.click(kStandAloneEditor, fourCC("butf"));
    vornX.answerFileDialog(pictures / demoPictureName(1));
    vornX.click(kStandAloneEditor, fourCC("butb"));
    return dynamic_cast<TChromaKeyWindow*>(findWindowByIdentifier(kStandAloneEditor));
}

// The stand-alone editor from the Tools menu: a sample click changes the key and Ctrl+Z in the
// editor's window gives back the key from before it.
TEST(ChromaKeyPagesAsOperator, CtrlZInTheStandAloneEditorUndoesTheSample) {
    COperatorSession vornX;
    constexpr OSType kEditor = kStandAloneEditor;
    TChromaKeyWindow* editor = standAloneEditorOnDemoPictures(vornX);
    ASSERT_NE(editor, nullptr);
    TChromaKeyView* view = editor->GetKeyView();
    ASSERT_TRUE(view && view->GetManager() && view->GetForeground() && view->GetBackground());
    // The key's own values: the triangles' terms and planes are worked out from them afresh.
    const auto blockBytes = [view] {
        fixcoef block = *view->GetManager()->GetParameters();
        for (float* derived : {block.a_in, block.a_mid, block.a_out, block.b_in, block.b_mid, block.b_out})
            std::fill_n(derived, kKeyTriangleCount, 0.0f);
        for (tKeyPlane* planes : {block.pl_in, block.pl_mid, block.pl_out})
            std::fill_n(planes, kKeyTriangleCount, tKeyPlane{});
        const auto* bytes = reinterpret_cast<const unsigned char*>(&block);
        return std::vector<unsigned char>(bytes, bytes + sizeof block);
    };
    const std::vector<unsigned char> before = blockBytes();
    vornX.clickAt(kEditor, fourCC("comp"), QPoint(4, 4));
    ASSERT_NE(blockBytes(), before) << "the sample changes the key";
    vornX.screenshot(kEditor, "operator-stand-alone-key-editor-sampled");
    vornX.activate(kEditor);
    vornX.key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(blockBytes(), before);
    vornX.screenshot(kEditor, "operator-stand-alone-key-editor-undone");
    vornX.closeBox(kEditor);
}

// The stand-alone editor's key files are saved and read in the chroma-key items folder, not in
// the folder the pictures were read from; the saved block file reads back.
TEST(ChromaKeyPagesAsOperator, TheStandAloneEditorsKeyFilesAreInTheChromaKeyItemsFolder) {
    COperatorSession vornX;
    const std::filesystem::path items =
        vornX.demo().folder / "VORN MISCELLANEOUS FOLDER \xC6\x92" / "VORN CHROMAKEY FOLDER \xC6\x92";
    ASSERT_TRUE(std::filesystem::is_directory(items)) << "made at start-up";
    ASSERT_NE(standAloneEditorOnDemoPictures(vornX), nullptr);
    const struct {
        OSType button;
        const char* file;
    } acts[] = {{fourCC("wrky"), "studio key"}, {fourCC("wrk2"), "studio key as text"}, {fourCC("rdky"), "studio key"}};
    for (const auto& act : acts) {
        SCOPED_TRACE(fourCCToString(act.button));
        const size_t shownBefore = vornX.fileDialogsShown().size();
        vornX.answerFileDialog(items / act.file);
        vornX.click(kStandAloneEditor, act.button);
        const std::vector<vorn::test::tShownFileDialog> shown = vornX.fileDialogsShown();
        ASSERT_EQ(shown.size(), shownBefore + 1);
        EXPECT_EQ(std::filesystem::path(shown.back().folder), items);
        EXPECT_TRUE(std::filesystem::is_regular_file(items / act.file));
    }
    vornX.closeBox(kStandAloneEditor);
}

} // namespace
