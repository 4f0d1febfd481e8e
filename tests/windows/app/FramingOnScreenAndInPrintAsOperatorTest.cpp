// A picture framed by the operator in its node is printed framed as the screen shows it, in every
// place where a node is framed: an order cell's Adjust editor, the node of the chroma-key pages
// (review modes 5 and 6), a slot of the drag-and-drop page (mode 3) and the crop frame of the
// one-up view (mode 4), whose framing the demo keeps in no image record. The operator zooms,
// shifts, holds the arrows until they cancel out, turns the image (and zooms), or draws a junk
// mask round a part of the subject (and turns the image after it); the page the spooler prints
// from the print's job (for the Adjust editor: the job of the cell's order) shows the node's part
// as the screen does, and nothing of the picture past the node's edges. What is given a picture
// on one chroma-key page is kept with the image: the other page's node and the order's cell show
// it, and print it, as given.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"
#include "PrintSittingKinds.h"

#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "review/PreviewFraming.h"
#include "road/InProcessSpooler.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileObject.h"
#include "support/PrintedPage.h"
#include "support/WindowTestKit.h"
#include "chromakey/MaskSelection.h"
#include "windows/chromakey/MaskEditor.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/framework/Widgets.h"
#include "windows/review/OneUpPreviewView.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QScrollArea>
#include <QTransform>
#include <QWidget>

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kPrintOptions = fourCC("pop4");
constexpr OSType kCanvasPopup = fourCC("size");
constexpr OSType kZoomIn = fourCC("zmin");
constexpr OSType kRight = fourCC("righ");
constexpr OSType kLeft = fourCC("left");
constexpr OSType kReset = fourCC("rshz");
// Pages large enough to show a picture past its node, small enough to key quickly.
constexpr short kResolution = 100;
// How far round the node the page is looked at for the picture spilt past it: a share of the
// node's size, less than the least margin of the pages here.
constexpr double kAround = 0.03;
// The mean colour difference below which two pictures of a node show the same.
constexpr double kAlike = 6.0;
// More of the node showing the backdrop unkeyed than this share is a block of backdrop kept.
constexpr double kSomeBackdrop = 0.01;

// The ways to frame a picture, as the operator clicks them: a junk mask drawn round a part of the
// subject first, then a quarter turn from the image's menu, then Zoom In, then ▸ clicks, or ▸
// held and ◂ clicked until the shift is none again. The masked rows come first, on the picture as
// it comes; the mask stays with the image for the rows after them.
enum class ETriedIn { everyPlace, nodes, keyedNodes };
struct tFraming {
    const char* name;
    bool turned;
    int zoomIns;
    int rights;
    bool holdsCancelOut;
    bool masked = false;
    ETriedIn triedIn = ETriedIn::everyPlace;
};
const tFraming kFramings[] = {
    {"junk mask", false, 0, 0, false, true, ETriedIn::keyedNodes},
    {"turn after a junk mask", true, 0, 0, false, true, ETriedIn::keyedNodes},
    {"zoom only", false, 20, 0, false},
    {"zoom and shift", false, 20, 3, false},
    {"holds that cancel out", false, 20, 0, true},
    {"turn given on the node", true, 0, 0, false, false, ETriedIn::nodes},
    {"rotation with zoom", true, 20, 0, false},
};

// A page as a picture, and where on it (fractions of its width and height) the node lies.
struct tNodeOnPage {
    QImage page;
    QRectF node;
};

QImage imageOfPrinted(const TPrintedPage& printed) {
    QImage image(printed.fWidth, printed.fHeight, QImage::Format_RGB32);
    for (int y = 0; y < printed.fHeight; ++y)
        for (int x = 0; x < printed.fWidth; ++x)
            image.setPixel(x, y, 0xFF000000u | printed.fPixels[size_t(y) * size_t(printed.fWidth) + size_t(x)]);
    return image;
}

QImage imageOfOffscreen(GWorldPtr world) {
    Rect bounds{};
    GetPortBounds(world, &bounds);
    const QSize whole(bounds.width(), bounds.height());
    return vorn::makeScreenPart(world, whole, QRect(QPoint(0, 0), whole)).convertToFormat(QImage::Format_RGB32);
}

// That part of the page, at one size; none where it lies wholly off the page.
QImage partOf(const QImage& page, const QRectF& part, QSize size) {
    const QRect area = QRect(int(part.left() * page.width() + 0.5), int(part.top() * page.height() + 0.5),
                             int(part.width() * page.width() + 0.5), int(part.height() * page.height() + 0.5))
                           .intersected(page.rect());
    if (area.isEmpty())
        return {};
    return page.copy(area).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The screen's page and the spooled page at one height, side by side.
QImage sideBySide(const QImage& screen, const QImage& printed) {
    const QImage scaled = printed.scaledToHeight(screen.height(), Qt::SmoothTransformation);
    QImage both(screen.width() + 8 + scaled.width(), screen.height(), QImage::Format_RGB32);
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawImage(0, 0, screen);
    painter.drawImage(screen.width() + 8, 0, scaled);
    return both;
}

// The share of a picture's pixels that show the green backdrop.
double backdropShare(const QImage& picture) {
    long green = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            green += isBackdropGreen(c.red(), c.green(), c.blue());
        }
    return picture.isNull() ? 0 : double(green) / (double(picture.width()) * picture.height());
}

// The node's part of the page at one size, and the four bands just outside its edges.
struct tSeen {
    QImage inside;
    std::array<QImage, 4> around;
};
tSeen seen(const tNodeOnPage& shown) {
    const QRectF& n = shown.node;
    const double h = n.width() * kAround, v = n.height() * kAround;
    return {partOf(shown.page, n, QSize(60, 80)),
            {partOf(shown.page, QRectF(n.left(), n.top() - v, n.width(), v), QSize(60, 4)),
             partOf(shown.page, QRectF(n.left(), n.bottom(), n.width(), v), QSize(60, 4)),
             partOf(shown.page, QRectF(n.left() - h, n.top(), h, n.height()), QSize(4, 80)),
             partOf(shown.page, QRectF(n.right(), n.top(), h, n.height()), QSize(4, 80))}};
}

// The page the in-process spooler prints from the one job the print left waiting.
QImage spooledPage(COperatorSession& vornX, CInProcessSpooler& spooler) {
    const tSpoolerPass pass = spooler.PrintWaitingJobs();
    EXPECT_EQ(pass.printed, 1) << "one job printed";
    const std::vector<std::filesystem::path> printed = printedPagesIn(vornX.demo().printedPages);
    TPrintedPage page;
    EXPECT_EQ(printed.size(), 1u);
    if (printed.empty() || !page.Read(printed.back()))
        return {};
    for (const std::filesystem::path& file : printed)
        std::filesystem::remove(file);
    return imageOfPrinted(page);
}

// Where a place frames its node, as the operator reaches it: `frame` frames the picture by the
// way given and answers the screen's page; `print` prints it and answers the page printed, with
// the node where the screen's page has it unless `printedAsShown` lays the page out as the
// screen shows it. A place whose node is keyed (`keyed`) keeps what it is given with the image,
// junk masks among them; the one-up view has no node (`node` false).
struct tPlace {
    std::function<tNodeOnPage(const tFraming&)> frame;
    std::function<QImage()> print;
    std::function<tNodeOnPage(const QImage& printed, const tNodeOnPage& shown)> printedAsShown;
    bool node = true;
    bool keyed = false;
};

// Finds the node framed (a view that may be made anew).
using tNodeFinder = std::function<TDropPreviewImage*()>;
// The shift and zoom the screen shows the picture with; none without the picture.
using tShownFraming = std::function<std::optional<tShiftAndZoom>()>;

tShownFraming framingOfNode(const tNodeFinder& node) {
    return [node]() -> std::optional<tShiftAndZoom> {
        TDropPreviewImage* shown = node();
        if (!shown)
            return std::nullopt;
        tShiftAndZoom framing;
        shown->GetPicture().GetOffset(framing.shift);
        framing.zoom = shown->GetPicture().Zoom();
        return framing;
    };
}

// The framing clicked in the shift-and-zoom buttons of `tools`, on the picture shown; `zoomStep`
// is how much one click of Zoom In zooms it.
void frameWith(COperatorSession& vornX, OSType tools, const tShownFraming& shown, const tFraming& framing,
               short zoomStep = 1) {
    vornX.click(tools, kReset);
    for (int step = 0; step < framing.zoomIns; ++step)
        vornX.click(tools, kZoomIn);
    for (int step = 0; step < framing.rights; ++step)
        vornX.click(tools, kRight);
    const auto shift = [&shown] { return shown().value_or(tShiftAndZoom{}).shift; };
    if (framing.holdsCancelOut) {
        vornX.hold(tools, kRight, std::chrono::milliseconds(300));
        EXPECT_GT(shift().h, 0) << "held, it moved";
        for (int step = 0; step < 200 && shift().h > 0; ++step)
            vornX.click(tools, kLeft);
    }
    const Point left = shift();
    if (framing.rights == 0)
        EXPECT_TRUE(left.h == 0 && left.v == 0) << "zoomed, not shifted";
    ASSERT_TRUE(shown().has_value());
    EXPECT_EQ(shown()->zoom, framing.zoomIns * zoomStep);
}

tNodeOnPage pageShown(COperatorSession& vornX, TDropPreviewImage* node) {
    vornX.settle();
    TDropView* page = node ? node->GetDropView() : nullptr;
    if (!page || !page->GetDrawOffscreen())
        return {};
    return {imageOfOffscreen(page->GetDrawOffscreen()), nodeOnPage(node->GetFrame(), page->GetDrawOffscreen())};
}

// A quarter turn of the image on the review window's node, from the image's menu there.
void turnTheImage(COperatorSession& vornX, const tNodeFinder& node) {
    TDropPreviewImage* shown = node();
    ASSERT_NE(shown, nullptr);
    vornX.chooseInContextMenu(kReview, kPageView, onChromaNode(*shown, QPoint(40, 120)), "Rotate 90°");
}

constexpr OSType kJunkMaskDialog = fourCC("jmsk");
constexpr OSType kMaskPicture = fourCC("view");

// A part of the picture (in its pixels) that shows the subject alone, a quarter of its width and
// height, chosen where the same part of the picture turned clockwise by a quarter shows the most
// backdrop: a junk mask there keeps no backdrop whole while it turns with the picture, and a
// block of it where it stays put. Empty when no part shows the subject alone.
Rect subjectOnlyArea(GWorldPtr picture) {
    Rect bounds{};
    GetPortBounds(picture, &bounds);
    const int w = bounds.width(), h = bounds.height();
    const std::vector<unsigned char> pixels = chromaPixelsOf(picture);
    if (pixels.size() < size_t(w) * size_t(h) * 4)
        return {};
    const auto backdrop = [&](int x, int y) {
        const unsigned char* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return isBackdropGreen(p[1], p[2], p[3]);
    };
    const int cw = w / 4, ch = h / 4;
    Rect best{};
    double mostBackdrop = 0;
    for (int top = 0; top + ch <= h; top += h / 20)
        for (int left = 0; left + cw <= w; left += w / 20) {
            bool subjectOnly = true;
            for (int y = top; y < top + ch && subjectOnly; y += 2)
                for (int x = left; x < left + cw && subjectOnly; x += 2)
                    subjectOnly = !backdrop(x, y);
            // Turned clockwise, the picture is h wide: its pixel (x, y) is (y, h - 1 - x) here.
            if (!subjectOnly || left + cw > h || top + ch > w)
                continue;
            long seen = 0, green = 0;
            for (int y = top; y < top + ch; y += 2)
                for (int x = left; x < left + cw; x += 2, ++seen)
                    green += backdrop(y, h - 1 - x);
            if (double(green) / double(seen) > mostBackdrop) {
                mostBackdrop = double(green) / double(seen);
                best = Rect{SInt16(top), SInt16(left), SInt16(top + ch), SInt16(left + cw)};
            }
        }
    return best;
}

// A junk mask round a part of the subject alone, drawn as the operator draws it: Keying, Junk
// Masks…, a rectangle dragged on the picture, OK; then Done keeps it with the image.
void drawJunkMask(COperatorSession& vornX, OSType tools, const tNodeFinder& node) {
    TDropPreviewImage* shown = node();
    ASSERT_NE(shown, nullptr);
    GWorldPtr picture = shown->GetPicture().Preview();
    ASSERT_NE(picture, nullptr);
    Rect bounds{};
    GetPortBounds(picture, &bounds);
    const Rect area = subjectOnlyArea(picture);
    ASSERT_FALSE(area.isEmpty()) << "a part of the picture shows the subject alone";
    vornX.chooseTab(tools, fourCC("stab"), "Keying");
    bool posed = false;
    vornX.whenPosed(kJunkMaskDialog, [&] {
        posed = true;
        TWindow* dialog = findWindowByIdentifier(kJunkMaskDialog);
        auto* view = dialog ? dynamic_cast<TCompositeMaskPicture*>(dialog->FindSubView(kMaskPicture)) : nullptr;
        ASSERT_NE(view, nullptr);
        const Rect& fitted = view->Fit().fitted;
        const auto at = [&](int x, int y) {
            return QPoint(fitted.left + x * fitted.width() / bounds.width(), fitted.top + y * fitted.height() / bounds.height());
        };
        vornX.dragAt(kJunkMaskDialog, kMaskPicture, at(area.left, area.top), at(area.right, area.bottom));
        vornX.click(kJunkMaskDialog, fourCC("ok  "));
    });
    vornX.click(tools, fourCC("rdrw"));
    EXPECT_TRUE(posed) << "Junk Masks… opens the mask dialog";
    EXPECT_FALSE(isEmptyMask(shown->GetJunkMaskData()[1])) << "the node keeps the mask drawn";
    vornX.click(tools, fourCC("done"));
}

// The page's node framed in `tools` (opened by `openTools` where they are away).
void frameOnPage(COperatorSession& vornX, OSType tools, const tNodeFinder& node, const std::function<void()>& openTools,
                 const tFraming& framing) {
    if (framing.masked) {
        if (!vornX.isShown(tools))
            openTools();
        drawJunkMask(vornX, tools, node);
    }
    if (framing.turned)
        turnTheImage(vornX, node);
    if (!vornX.isShown(tools))
        openTools();
    frameWith(vornX, tools, framingOfNode(node), framing);
}

// The review window's page in a mode, its node framed in `tools` (opened by `openTools` again
// where a print put them away), printed through the spooler.
tPlace reviewPage(COperatorSession& vornX, CInProcessSpooler& spooler, OSType tools, const tNodeFinder& node,
                  const std::function<void()>& openTools) {
    tPlace place;
    place.frame = [&vornX, tools, node, openTools](const tFraming& framing) {
        frameOnPage(vornX, tools, node, openTools, framing);
        return pageShown(vornX, node());
    };
    place.print = [&vornX, &spooler] {
        vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
        return spooledPage(vornX, spooler);
    };
    return place;
}

// The cell of the green-screen sample in the Chroma-Key Orders window; none without it.
TCKView* greenScreenCell() {
    T_NUPCKViewWindow* orders = openedChromaKeyOrderWindow();
    const std::vector<TCKView*> cells = orders ? orders->Cells() : std::vector<TCKView*>{};
    return cells.size() >= size_t(kDemoGreenScreenSample) ? cells[size_t(kDemoGreenScreenSample - 1)] : nullptr;
}

// A control of the green screen's cell clicked, scrolled to as the operator scrolls the cells.
void clickInCell(COperatorSession& vornX, OSType control) {
    TCKView* cell = greenScreenCell();
    TView* view = cell ? cell->FindSubView(control) : nullptr;
    QWidget* button = view ? widgetOf(*view) : nullptr;
    ASSERT_NE(button, nullptr) << "the green screen's cell shows its " << control;
    if (auto* scroller = button->window()->findChild<QScrollArea*>())
        scroller->ensureWidgetVisible(button);
    vornX.clickInWindow(kOrderWindow, button->mapTo(button->window(), button->rect().center()));
}

// The green screen's order of one package, printed with Print All Orders through the spooler.
QImage printAllOrders(COperatorSession& vornX, CInProcessSpooler& spooler) {
    TCKView* cell = greenScreenCell();
    if (cell && !cell->HasPackagesSelected())
        clickInCell(vornX, fourCC("qup0"));
    vornX.answerAlert(kConfirmOrdersAlert, "OK");
    vornX.click(kOrderWindow, fourCC("pral"));
    return spooledPage(vornX, spooler);
}

// The cell of the green-screen sample in the Chroma-Key Orders window: the Adjust editor opened
// from the cell's Edit, framed with its own buttons and OK'd; the cell's order printed.
tPlace adjustEditor(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    const auto clickInCell = [&vornX](OSType control) { ::clickInCell(vornX, control); };
    place.frame = [&vornX, clickInCell](const tFraming& framing) {
        if (framing.turned)
            turnTheImage(vornX, chromaPageNode);
        tNodeOnPage shown;
        bool posed = false;
        vornX.whenPosed(kAdjustEditor, [&] {
            posed = true;
            const std::vector<TDropPreviewImage*> nodes = adjustEditorNodes();
            ASSERT_FALSE(nodes.empty());
            TDropPreviewImage* node = nodes.back();
            EXPECT_EQ(node->GetNode().ImagePosition(), kDemoGreenScreenSample);
            frameWith(vornX, kAdjustEditor, framingOfNode([node] { return node; }), framing);
            shown = pageShown(vornX, node);
            vornX.screenshotOfDisplay(std::string("framing-adjust-editor-") + framing.name);
            vornX.click(kAdjustEditor, fourCC("ok  "));
        });
        clickInCell(fourCC("edit"));
        EXPECT_TRUE(posed) << "the cell's Edit opens the Adjust editor";
        return shown;
    };
    place.print = [&vornX, &spooler] { return printAllOrders(vornX, spooler); };
    return place;
}

constexpr OSType kModeFiveTools = fourCC("ckto");
constexpr OSType kModeSixTools = fourCC("natw");

OSType chromaPageTools(bool five) { return five ? kModeFiveTools : kModeSixTools; }

// The tool window of a chroma-key page opened on its node as the operator opens it: a click on the
// node, then Edit.
std::function<void()> chromaPageToolsOpener(COperatorSession& vornX, bool five) {
    return [&vornX, five] {
        TDropPreviewImage* shown = chromaPageNode();
        ASSERT_NE(shown, nullptr);
        const OSType tools = chromaPageTools(five);
        vornX.clickAt(kReview, kPageView, onChromaNode(*shown, QPoint(40, 200)));
        vornX.click(kReview, fourCC("edit"));
        ASSERT_TRUE(vornX.waitForWindow(tools));
        vornX.chooseTab(tools, fourCC("stab"), five ? "Shift and Zoom" : "Shift, Zoom and Colour");
    };
}

// The framing given on the node of the New One-Up page (`five`) or the Chroma-Key Page, kept with
// the image by Done.
void frameOnChromaPage(COperatorSession& vornX, bool five, const tFraming& framing) {
    const OSType tools = chromaPageTools(five);
    frameOnPage(vornX, tools, chromaPageNode, chromaPageToolsOpener(vornX, five), framing);
    vornX.click(tools, fourCC("done"));
}

// The review window on a chroma-key page, the green-screen sample on its node, the One-Up 4x6
// canvas chosen.
void showChromaPage(COperatorSession& vornX, bool five) {
    vornX.choose(kToolbar, fourCC("mode"), five ? "New One-Up" : "Chroma-Key Page");
    showSampleOnPage(vornX, kDemoGreenScreenSample);
    EXPECT_TRUE(vornX.runUntil([] {
        const TDropPreviewImage* node = chromaPageNode();
        return node && node->GetNode().ImagePosition() == kDemoGreenScreenSample && node->GetPicture().Preview();
    }));
    vornX.choose(kToolbar, kCanvasPopup, "One-Up 4x6");
}

// The picture framed on one chroma-key page's node, then the other page chosen: its node shows
// the image as it was given, and prints it so through the spooler.
tPlace otherChromaPage(COperatorSession& vornX, CInProcessSpooler& spooler, bool givenOnFive) {
    tPlace place;
    place.frame = [&vornX, givenOnFive](const tFraming& framing) {
        showChromaPage(vornX, givenOnFive);
        frameOnChromaPage(vornX, givenOnFive, framing);
        showChromaPage(vornX, !givenOnFive);
        return pageShown(vornX, chromaPageNode());
    };
    place.print = [&vornX, &spooler] {
        vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
        return spooledPage(vornX, spooler);
    };
    place.keyed = true;
    return place;
}

// The green screen's cell in the Chroma-Key Orders window, redrawn after the picture was framed on
// the New One-Up page's node; the cell's order printed. The cell shows the whole page.
tPlace ordersCell(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    place.frame = [&vornX](const tFraming& framing) -> tNodeOnPage {
        frameOnChromaPage(vornX, true, framing);
        clickInCell(vornX, fourCC("updt"));
        vornX.settle();
        TCKView* cell = greenScreenCell();
        auto* picture = cell ? findSubViewAs<TOffscreenPicture>(*cell, ckCellPictureId(kDemoGreenScreenSample)) : nullptr;
        if (!picture || !picture->GetOffscreen())
            return {};
        return {imageOfOffscreen(picture->GetOffscreen()), QRectF(0, 0, 1, 1)};
    };
    place.print = [&vornX, &spooler] { return printAllOrders(vornX, spooler); };
    place.keyed = true;
    return place;
}

constexpr OSType kOneUpPicture = fourCC("cpic"); // the review window's one-up view
constexpr OSType kReviewTools = fourCC("ckto");   // the tool window the review window's Edit opens
// What the one-up view shows round its crop frame.
const QColor kOneUpBackground(211, 211, 211);

TOneUpPreviewView* oneUpView() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TView* main = review ? review->GetPreviewMainView(kOneUpReviewMode) : nullptr;
    return main ? findSubViewAs<TOneUpPreviewView>(*main, kOneUpPicture) : nullptr;
}

std::optional<tShiftAndZoom> oneUpFraming() {
    const TOneUpPreviewView* view = oneUpView();
    return view ? std::optional<tShiftAndZoom>(view->GetShiftAndZoom()) : std::nullopt;
}

bool oneUpShows(long sample) {
    const TOneUpPreviewView* view = oneUpView();
    const TImageFileObject* image = view ? view->GetImage() : nullptr;
    return image && image->GetFileName().toUtf8() == demoPictureName(int(sample)) && view->GetOffscreen();
}

// The one-up view as the screen shows it; its node is the crop frame.
tNodeOnPage oneUpShown(COperatorSession& vornX) {
    vornX.settle();
    TOneUpPreviewView* view = oneUpView();
    QWidget* widget = view ? widgetOf(*view) : nullptr;
    if (!widget || !view->GetOffscreen())
        return {};
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Rect preview{};
    GetPortBounds(view->GetOffscreen(), &preview);
    const Rect whole{0, 0, SInt16(shown.height()), SInt16(shown.width())};
    const Rect frame = placeOneUp(Rect{0, 0, SInt16(preview.height()), SInt16(preview.width())}, whole,
                                  view->GetCropMarks(), view->GetShiftAndZoom())
                           .cropArea;
    return {shown, QRectF(double(frame.left) / shown.width(), double(frame.top) / shown.height(),
                          double(frame.width()) / shown.width(), double(frame.height()) / shown.height())};
}

// The page of a one-image canvas laid where the screen shows the crop frame, turned back where
// the print turned the picture to the page's orientation.
tNodeOnPage oneUpPrintedAsShown(const QImage& printed, const tNodeOnPage& shown) {
    const QSizeF size = shown.page.size();
    const QRectF frame(shown.node.left() * size.width(), shown.node.top() * size.height(),
                       shown.node.width() * size.width(), shown.node.height() * size.height());
    QImage page = printed;
    if ((frame.width() > frame.height()) != (page.width() > page.height()))
        page = page.transformed(QTransform().rotate(getMyPreviewPrefs()->matchRotation == 1 ? 90 : -90));
    QImage laid(shown.page.size(), QImage::Format_RGB32);
    laid.fill(kOneUpBackground);
    QPainter painter(&laid);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, page);
    return {laid, shown.node};
}

// The review window's one-up view, framed in the tool window its Edit opens (again where a
// print put it away), printed through the spooler.
tPlace oneUpPlace(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    const auto openTools = [&vornX] {
        vornX.click(kReview, fourCC("edit"));
        ASSERT_TRUE(vornX.waitForWindow(kReviewTools));
        vornX.chooseTab(kReviewTools, fourCC("stab"), "Shift and Zoom");
    };
    place.frame = [&vornX, openTools](const tFraming& framing) {
        // P turns the image shown; the view shows the turn once the tool window lets it go.
        if (framing.turned) {
            if (vornX.isShown(kReviewTools))
                vornX.closeBox(kReviewTools);
            vornX.activate(kReview);
            vornX.key(Qt::Key_P);
        }
        if (!vornX.isShown(kReviewTools))
            openTools();
        const TOneUpPreviewView* view = oneUpView();
        frameWith(vornX, kReviewTools, oneUpFraming, framing, view ? zoomStep(view->GetResolution()) : 1);
        return oneUpShown(vornX);
    };
    place.print = [&vornX, &spooler] {
        vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
        return spooledPage(vornX, spooler);
    };
    place.printedAsShown = oneUpPrintedAsShown;
    place.node = false;
    return place;
}

// The canvases of the printer and the one chosen, as they were when the test began.
class CKeptCanvases {
public:
    CKeptCanvases()
        : fTable(getThePrinterCanvas(getMyPrinterType())), fCurrent(getCurrentCanvas()),
          fNumber(getCurrentCanvasNumber()) {
        if (fTable)
            fSaved.assign(fTable, fTable + kCanvasSlotCount);
    }
    ~CKeptCanvases() {
        std::copy(fSaved.begin(), fSaved.end(), fTable);
        SetCurrentCanvas(fCurrent);
        setCurrentCanvasNumber(fNumber);
    }
    CKeptCanvases(const CKeptCanvases&) = delete;
    CKeptCanvases& operator=(const CKeptCanvases&) = delete;

    // Every canvas prints at the resolution.
    void PrintAt(short resolution) {
        for (int slot = 0; fTable && slot < kCanvasSlotCount; ++slot)
            fTable[slot].resolution = resolution;
    }

private:
    tNewCanvasSizesVersion14* fTable;
    tNewCanvasSizesVersion14* fCurrent;
    SInt16 fNumber;
    std::vector<tNewCanvasSizesVersion14> fSaved;
};

enum class EPlace {
    adjustEditor,
    ordersCell,
    newOneUp,
    chromaKeyPage,
    newOneUpAfterChromaKeyPage,
    chromaKeyPageAfterNewOneUp,
    dropPage,
    oneUp
};
const char* nameOf(EPlace place) {
    switch (place) {
    case EPlace::adjustEditor:
        return "the Adjust editor";
    case EPlace::ordersCell:
        return "the orders cell";
    case EPlace::newOneUpAfterChromaKeyPage:
        return "the mode-5 node after the mode-6 node";
    case EPlace::chromaKeyPageAfterNewOneUp:
        return "the mode-6 node after the mode-5 node";
    case EPlace::newOneUp:
        return "the mode-5 node";
    case EPlace::chromaKeyPage:
        return "the mode-6 node";
    case EPlace::dropPage:
        return "the drag-and-drop page's slot";
    case EPlace::oneUp:
        return "the one-up view";
    }
    return "";
}

// The place opened as the operator opens it: the demo sitting, the green-screen sample on the
// node; the chroma-key pages print the One-Up 4x6 canvas, whose one slot is the whole page, as the
// single package does.
tPlace openPlace(COperatorSession& vornX, CInProcessSpooler& spooler, EPlace where) {
    switch (where) {
    case EPlace::adjustEditor:
    case EPlace::ordersCell:
        greenScreenOnPage(vornX, "New One-Up");
        vornX.activate(kReview);
        vornX.chooseMenu("Review", "Chroma-Key Orders");
        EXPECT_TRUE(vornX.waitForWindow(kOrderWindow));
        return where == EPlace::ordersCell ? ordersCell(vornX, spooler) : adjustEditor(vornX, spooler);
    case EPlace::newOneUp:
    case EPlace::chromaKeyPage: {
        const bool five = where == EPlace::newOneUp;
        greenScreenOnPage(vornX, five ? "New One-Up" : "Chroma-Key Page");
        markOnlyTheGreenScreen(vornX);
        vornX.choose(kToolbar, kCanvasPopup, "One-Up 4x6");
        tPlace place =
            reviewPage(vornX, spooler, chromaPageTools(five), chromaPageNode, chromaPageToolsOpener(vornX, five));
        place.keyed = true;
        return place;
    }
    case EPlace::newOneUpAfterChromaKeyPage:
    case EPlace::chromaKeyPageAfterNewOneUp: {
        const bool givenOnFive = where == EPlace::chromaKeyPageAfterNewOneUp;
        greenScreenOnPage(vornX, givenOnFive ? "New One-Up" : "Chroma-Key Page");
        markOnlyTheGreenScreen(vornX);
        return otherChromaPage(vornX, spooler, givenOnFive);
    }
    case EPlace::dropPage: {
        EXPECT_TRUE(vornX.waitForWindow(kReview));
        EXPECT_EQ(vornX.feedCaptures(), kDemoPictureCount);
        vornX.choose(kToolbar, kCanvasPopup, "Two-Up 6x4");
        vornX.choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
        TPreviewImageWindow* review = findPreviewImageWindow();
        TDropView* page = review ? review->GetDropPage() : nullptr;
        if (!page || page->GetPage().GetNumberNodes() < 2) {
            ADD_FAILURE() << "the drop page has two slots";
            return {};
        }
        // The second slot, as the fault was seen in.
        putOnPageNode(vornX, *page, 1, kDemoGreenScreenSample);
        constexpr OSType tools = fourCC("ddtw");
        EXPECT_TRUE(vornX.waitForWindow(tools));
        vornX.choose(tools, fourCC("opti"), "Shift and Zoom");
        const tNodeFinder second = [] {
            TPreviewImageWindow* review = findPreviewImageWindow();
            TDropView* shown = review ? review->GetDropPage() : nullptr;
            vorn::TDropNode* node = shown ? shown->GetPage().Node(1) : nullptr;
            return node ? dynamic_cast<TDropPreviewImage*>(shown->ViewOfNode(node)) : nullptr;
        };
        const auto openTools = [&vornX, second] {
            TDropPreviewImage* shown = second();
            ASSERT_NE(shown, nullptr);
            vornX.clickAt(kReview, kPageView, onChromaNode(*shown, QPoint(40, 120)));
            ASSERT_TRUE(vornX.waitForWindow(tools));
            vornX.choose(tools, fourCC("opti"), "Shift and Zoom");
        };
        return reviewPage(vornX, spooler, tools, second, openTools);
    }
    case EPlace::oneUp:
        EXPECT_TRUE(vornX.waitForWindow(kReview));
        EXPECT_EQ(vornX.feedCaptures(), kDemoPictureCount);
        vornX.choose(kToolbar, fourCC("mode"), "One-Up");
        showSampleOnPage(vornX, kDemoGreenScreenSample);
        EXPECT_TRUE(vornX.runUntil([] { return oneUpShows(kDemoGreenScreenSample); }));
        markOnlyTheGreenScreen(vornX);
        vornX.choose(kToolbar, kCanvasPopup, "One-Up 4x6");
        return oneUpPlace(vornX, spooler);
    }
    return {};
}

// Each way to frame a picture, in each place a node is framed: the node's part of the spooled
// page, scaled to the screen's, shows what the screen shows (set against how far the framing
// moves the picture at all), and the bands just outside the node show on the page what they show
// on the screen: nothing of the picture spills past the node.
TEST(FramingOnScreenAndInPrintAsOperator, EachWayToFrameAPictureIsPrintedAsTheScreenShowsIt) {
    for (const EPlace where : {EPlace::adjustEditor, EPlace::ordersCell, EPlace::newOneUp, EPlace::chromaKeyPage,
                               EPlace::newOneUpAfterChromaKeyPage, EPlace::chromaKeyPageAfterNewOneUp,
                               EPlace::dropPage, EPlace::oneUp}) {
        SCOPED_TRACE(nameOf(where));
        COperatorSession vornX;
        const vorn::test::print_paths::CSingleImagePackage package;
        ASSERT_TRUE(package.Ready());
        CKeptCanvases canvases;
        canvases.PrintAt(kResolution);
        const std::optional<std::filesystem::path> spool = spoolFolderPath();
        ASSERT_TRUE(spool);
        CInProcessSpooler spooler;
        ASSERT_TRUE(spooler.Open(*spool)) << spooler.Problem();
        const tPlace place = openPlace(vornX, spooler, where);
        if (HasFatalFailure() || !place.frame)
            return;
        const auto printed = [&place](const tNodeOnPage& shown) {
            const QImage page = place.print();
            return place.printedAsShown ? place.printedAsShown(page, shown) : tNodeOnPage{page, shown.node};
        };

        // The picture as it comes, for the scale of a difference of framing.
        tFraming none{"none", false, 0, 0, false};
        const tNodeOnPage plainShown = place.frame(none);
        const tNodeOnPage plain = printed(plainShown);
        ASSERT_FALSE(plain.page.isNull());

        for (const tFraming& framing : kFramings) {
            if ((framing.triedIn == ETriedIn::keyedNodes && !place.keyed) ||
                (framing.triedIn == ETriedIn::nodes && !place.node))
                continue;
            SCOPED_TRACE(framing.name);
            const tNodeOnPage shown = place.frame(framing);
            ASSERT_FALSE(shown.page.isNull());
            const tNodeOnPage print = printed(shown);
            ASSERT_FALSE(print.page.isNull());
            const tSeen onScreen = seen(shown), inPrint = seen(print);
            const std::string name = std::string(nameOf(where)) + "-" + framing.name;
            // The screen's page and the spooled page side by side, for a look.
            sideBySide(shown.page, print.page)
                .save(QString::fromStdString((vorn::test::screenshotFolder() / ("framing-" + name + ".png")).string()));
            const double moved = meanPictureDifference(seen(plain).inside, inPrint.inside);
            const double off = meanPictureDifference(onScreen.inside, inPrint.inside);
            if (framing.turned || framing.zoomIns > 0 || framing.rights > 0)
                EXPECT_LT(off, moved / 3) << "the print frames the picture as the screen (framing itself: " << moved << ")";
            else // a mask round the subject alone changes nothing to be seen
                EXPECT_LT(off, kAlike) << "the print shows the picture as the screen";
            if (place.keyed) {
                EXPECT_LT(backdropShare(onScreen.inside), backdropShare(seen(plainShown).inside) + kSomeBackdrop)
                    << "the screen keys the node, the junk mask keeping no backdrop whole";
                EXPECT_LT(backdropShare(inPrint.inside), backdropShare(seen(plain).inside) + kSomeBackdrop)
                    << "the print keys the node, the junk mask keeping no backdrop whole";
            }
            const char* sides[] = {"above", "below", "left of", "right of"};
            for (size_t side = 0; side < onScreen.around.size(); ++side) {
                if (onScreen.around[side].isNull())
                    continue; // the screen's page ends at the node there
                EXPECT_LT(meanPictureDifference(onScreen.around[side], inPrint.around[side]), 24.0)
                    << "the print shows " << sides[side] << " the node what the screen does";
            }
        }
    }
}

} // namespace
