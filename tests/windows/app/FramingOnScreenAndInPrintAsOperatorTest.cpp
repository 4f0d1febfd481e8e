// What the operator gives a picture is printed as the screen shows it, in every place where it is
// given: an order cell's Adjust editor, the node of the chroma-key pages (review modes 5 and 6), a
// slot of the drag-and-drop page (mode 3), the Single Image view (mode 1) and the crop frame of
// the one-up view (mode 4, alone and with a second image marked), whose framing the demo keeps in
// no image record. The operator zooms, shifts, holds the arrows until they cancel out, turns the
// image by a quarter, a half or three quarters, or adjusts its colour; each page printed (the
// spooler's from the print's job, for the Adjust editor the job of the cell's order, and the
// station's own Print to File) shows the node's part as the screen does, and nothing of the
// picture past the node's edges. A mark click leaves the framing as it was, and an image marked
// but never framed prints unframed. On the keyed nodes the operator also draws a junk mask round a
// part of the subject (and turns the image after it); what is given a picture on one chroma-key
// page is kept with the image: the other page's node and the order's cell show it, and print it,
// as given.
//
// A way to give a picture is a row of kFramings. A place is a value of EPlace with its row in
// kPlaces (a case of its own), opened in openPlace, whose tPlace says how it gives the picture,
// the prints it makes and the rows it offers.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"
#include "PagesComparedAsPictures.h"
#include "PrintSittingKinds.h"

#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "review/PreviewFraming.h"
#include "road/InProcessSpooler.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "settings/ReviewWindowModes.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "support/PrintedPage.h"
#include "support/WindowTestKit.h"
#include "chromakey/MaskSelection.h"
#include "windows/chromakey/MaskEditor.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "utilities/naming/FileTypeExtension.h"
#include "windows/framework/Widgets.h"
#include "windows/review/OneUpPreviewView.h"
#include "windows/review/PreviewColourWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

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
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::compared_pages::imageOfPrinted;
using vorn::test::compared_pages::sideBySide;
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

// The ways to give a picture its look, as the operator clicks them: on a keyed node, a junk mask
// drawn round a part of the subject first (`masked`; the masked rows come first, on the picture as
// it comes, and the mask stays with the image for the rows after them), then the image turned from
// its menu (in the review window's image views to `turn` degrees from the picture as it came;
// on a node by a quarter), then its colour adjusted (Review > Colour Adjustment…, red up and
// blue down to the ends), then Zoom In, then ▸ clicks, or ▸ held and ◂ clicked until the shift
// is none again. `onNodes`: the nodes take it as well as the review window's image views.
struct tFraming {
    const char* name;
    int turn;
    int zoomIns;
    int rights;
    bool holdsCancelOut;
    bool colour;
    bool onNodes;
    bool masked = false;
};
const tFraming kFramings[] = {
    {"junk mask", 0, 0, 0, false, false, true, true},
    {"turn after a junk mask", 90, 0, 0, false, false, true, true},
    {"zoom only", 0, 20, 0, false, false, true},
    {"zoom and shift", 0, 20, 3, false, false, true},
    {"holds that cancel out", 0, 20, 0, true, false, true},
    {"turn given on the node", 90, 0, 0, false, false, true},
    {"rotation with zoom", 90, 20, 0, false, false, true},
    {"a quarter turn", 90, 0, 0, false, false, false},
    {"a half turn", 180, 0, 0, false, false, false},
    {"three quarters", 270, 0, 0, false, false, false},
    {"three quarters with a shift", 270, 20, 3, false, false, false},
    {"colour adjustment", 0, 0, 0, false, true, false},
};
bool framesPicture(const tFraming& framing) {
    return framing.zoomIns != 0 || framing.rights != 0 || framing.holdsCancelOut;
}
// Whether the way changes what is seen of the picture as it comes (a mask round the subject alone
// does not).
bool changesLook(const tFraming& framing) { return framing.turn != 0 || framesPicture(framing) || framing.colour; }

// A page as a picture, and where on it (fractions of its width and height) the node lies.
struct tNodeOnPage {
    QImage page;
    QRectF node;
};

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

// The pages the in-process spooler prints from the jobs the print left waiting (one for each
// image the print took), in the order printed.
std::vector<QImage> spooledPages(COperatorSession& vornX, CInProcessSpooler& spooler, int jobs) {
    const tSpoolerPass pass = spooler.PrintWaitingJobs();
    EXPECT_EQ(pass.printed, jobs) << "a job for each image";
    std::vector<QImage> pages;
    for (const std::filesystem::path& file : printedPagesIn(vornX.demo().printedPages)) {
        TPrintedPage page;
        if (page.Read(file))
            pages.push_back(imageOfPrinted(page));
        std::filesystem::remove(file);
    }
    EXPECT_EQ(pages.size(), size_t(jobs));
    return pages;
}

// The page the in-process spooler prints from the one job the print left waiting.
QImage spooledPage(COperatorSession& vornX, CInProcessSpooler& spooler) {
    const std::vector<QImage> pages = spooledPages(vornX, spooler, 1);
    return pages.empty() ? QImage() : pages.back();
}

// The page the station draws itself with the toolbar's Print to File, into the file the
// operator names.
QImage printedToFile(COperatorSession& vornX) {
    const std::string extension(fileTypeExtension(getMyOutputPrefs()->printToFileType));
    const std::filesystem::path saved = vornX.demo().folder / ("printed to file" + extension);
    vornX.answerFileDialog(saved);
    vornX.choose(kToolbar, kPrintOptions, "Print to File");
    TPrintedPage page;
    const bool read = page.Read(saved);
    EXPECT_TRUE(read) << "Print to File wrote " << saved;
    std::filesystem::remove(saved);
    return read ? imageOfPrinted(page) : QImage();
}

// One way a place prints: the page it answers.
struct tPrint {
    const char* name;
    std::function<QImage()> page;
};

// Where a place gives its picture a look, as the operator reaches it: `frame` gives it by the
// way given and answers the screen's page; each of `prints` prints it and answers the page
// printed, with the node where the screen's page has it unless `printedAsShown` lays the page
// out as the screen shows it. `offers` says which ways the place takes (all without it). Where
// the print takes a second image the operator never framed, `unframedPage` answers that image's
// page of the last print. A place whose node is keyed (`keyed`) takes junk masks and keeps them
// with the image.
struct tPlace {
    std::function<tNodeOnPage(const tFraming&)> frame;
    std::vector<tPrint> prints;
    std::function<tNodeOnPage(const QImage& printed, const tNodeOnPage& shown)> printedAsShown;
    std::function<bool(const tFraming&)> offers;
    std::function<QImage()> unframedPage;
    bool keyed = false;
};

bool onNodes(const tFraming& framing) { return framing.onNodes; }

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
    if (framing.turn != 0)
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
    place.prints = {{"the spooled page", [&vornX, &spooler] {
                         vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
                         return spooledPage(vornX, spooler);
                     }}};
    place.offers = onNodes;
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
    place.frame = [&vornX](const tFraming& framing) {
        if (framing.turn != 0)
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
        clickInCell(vornX, fourCC("edit"));
        EXPECT_TRUE(posed) << "the cell's Edit opens the Adjust editor";
        return shown;
    };
    place.offers = onNodes;
    place.prints = {{"the spooled order", [&vornX, &spooler] { return printAllOrders(vornX, spooler); }}};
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
    place.prints = {{"the spooled page", [&vornX, &spooler] {
                         vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
                         return spooledPage(vornX, spooler);
                     }}};
    place.offers = onNodes;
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
    place.prints = {{"the spooled order", [&vornX, &spooler] { return printAllOrders(vornX, spooler); }}};
    place.offers = onNodes;
    place.keyed = true;
    return place;
}

constexpr OSType kImageView = fourCC("cpic"); // the image view of Single Image and One-Up
constexpr OSType kReviewTools = fourCC("ckto");  // the tool window the review window's Edit opens
// The sample marked beside the green screen, never framed.
constexpr long kSecondMarked = 1;

TPreviewImageView* shownImageView(SInt16 mode) {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TView* main = review ? review->GetPreviewMainView(mode) : nullptr;
    return main ? findSubViewAs<TPreviewImageView>(*main, kImageView) : nullptr;
}

TOneUpPreviewView* oneUpView() { return dynamic_cast<TOneUpPreviewView*>(shownImageView(kOneUpReviewMode)); }

std::optional<tShiftAndZoom> oneUpFraming() {
    const TOneUpPreviewView* view = oneUpView();
    return view ? std::optional<tShiftAndZoom>(view->GetShiftAndZoom()) : std::nullopt;
}

bool viewShows(SInt16 mode, long sample) {
    const TPreviewImageView* view = shownImageView(mode);
    const TImageFileObject* image = view ? view->GetImage() : nullptr;
    return image && image->GetFileName().toUtf8() == demoPictureName(int(sample)) && view->GetOffscreen();
}

// The image view as the screen shows it; its node is the crop frame (the whole picture fitted
// where no crop mark is shown), with the view's shift and zoom in one-up.
tNodeOnPage viewShown(COperatorSession& vornX, SInt16 mode) {
    vornX.settle();
    TPreviewImageView* view = shownImageView(mode);
    QWidget* widget = view ? widgetOf(*view) : nullptr;
    if (!widget || !view->GetOffscreen())
        return {};
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Rect preview{};
    GetPortBounds(view->GetOffscreen(), &preview);
    const Rect whole{0, 0, SInt16(shown.height()), SInt16(shown.width())};
    const auto* oneUp = dynamic_cast<const TOneUpPreviewView*>(view);
    const Rect frame = placeOneUp(Rect{0, 0, SInt16(preview.height()), SInt16(preview.width())}, whole,
                                  view->GetCropMarks(), oneUp ? oneUp->GetShiftAndZoom() : tShiftAndZoom{})
                           .cropArea;
    return {shown, QRectF(double(frame.left) / shown.width(), double(frame.top) / shown.height(),
                          double(frame.width()) / shown.width(), double(frame.height()) / shown.height())};
}

// The page of a one-image canvas laid over the screen where it shows the crop frame, turned back
// where the print turned the picture to the page's orientation.
tNodeOnPage printedOverTheFrame(const QImage& printed, const tNodeOnPage& shown) {
    const QSizeF size = shown.page.size();
    const QRectF frame(shown.node.left() * size.width(), shown.node.top() * size.height(),
                       shown.node.width() * size.width(), shown.node.height() * size.height());
    QImage page = printed;
    if ((frame.width() > frame.height()) != (page.width() > page.height()))
        page = page.transformed(QTransform().rotate(getMyPreviewPrefs()->matchRotation == 1 ? 90 : -90));
    QImage laid = shown.page.copy();
    QPainter painter(&laid);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, page);
    return {laid, shown.node};
}

// The image shown turned to `degrees` from the picture as it came, from the image's menu on the
// view; a tool window editing the view lets it go first, as the view keeps its image until then.
void turnShownImageTo(COperatorSession& vornX, SInt16 mode, int degrees) {
    TPreviewImageView* view = shownImageView(mode);
    ASSERT_TRUE(view && view->GetImage());
    const auto turned = [mode] {
        const TPreviewImageView* shown = shownImageView(mode);
        return shown && shown->GetImage() ? int(shown->GetImage()->GetRotation()) : -1;
    };
    const int by = ((degrees - turned()) % 360 + 360) % 360;
    if (by == 0)
        return;
    if (vornX.isShown(kReviewTools))
        vornX.closeBox(kReviewTools);
    const QWidget* widget = widgetOf(*view);
    ASSERT_NE(widget, nullptr);
    vornX.chooseInContextMenu(kReview, kImageView, widget->rect().center(),
                              "Rotate " + std::to_string(by) + "\xC2\xB0");
    EXPECT_TRUE(vornX.runUntil([&] { return turned() == degrees && shownImageView(mode)->GetOffscreen(); }))
        << "turned to " << degrees;
}

// A slider of the colour window dragged by its handle from the middle to an end.
void dragSliderToItsEnd(COperatorSession& vornX, OSType slider, bool up) {
    TWindow* window = findWindowByIdentifier(kPreviewColourWindowID);
    TView* view = window ? window->FindSubView(slider) : nullptr;
    const QWidget* widget = view ? widgetOf(*view) : nullptr;
    ASSERT_NE(widget, nullptr);
    const QPoint middle = widget->rect().center();
    vornX.dragAt(kPreviewColourWindowID, slider, middle, QPoint(up ? widget->width() - 1 : 0, middle.y()));
}

// Review > Colour Adjustment…: red up to its end and blue down to its end.
void colourTheShownImage(COperatorSession& vornX, SInt16 mode) {
    vornX.activate(kReview);
    vornX.chooseMenu("Review", "Colour Adjustment");
    ASSERT_TRUE(vornX.waitForWindow(kPreviewColourWindowID));
    dragSliderToItsEnd(vornX, fourCC("red "), true);
    dragSliderToItsEnd(vornX, fourCC("blue"), false);
    const TPreviewImageView* view = shownImageView(mode);
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->GetColorAdjust().red, 0);
    EXPECT_LT(view->GetColorAdjust().blue, 0);
    vornX.closeBox(kPreviewColourWindowID);
}

// The print toolbar's prints of a single image: through the spooler, and the station's own
// Print to File.
std::vector<tPrint> spooledAndToFile(COperatorSession& vornX, CInProcessSpooler& spooler) {
    return {{"the spooled page",
             [&vornX, &spooler] {
                 vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
                 return spooledPage(vornX, spooler);
             }},
            {"Print to File", [&vornX] { return printedToFile(vornX); }}};
}

// The Single Image view: turned and coloured (it has no shift or zoom).
tPlace singleImagePlace(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    place.frame = [&vornX](const tFraming& framing) {
        turnShownImageTo(vornX, kSingleImageReviewMode, framing.turn);
        if (framing.colour)
            colourTheShownImage(vornX, kSingleImageReviewMode);
        return viewShown(vornX, kSingleImageReviewMode);
    };
    place.prints = spooledAndToFile(vornX, spooler);
    place.printedAsShown = printedOverTheFrame;
    place.offers = [](const tFraming& framing) { return !framesPicture(framing); };
    return place;
}

void openReviewTools(COperatorSession& vornX) {
    vornX.click(kReview, fourCC("edit"));
    ASSERT_TRUE(vornX.waitForWindow(kReviewTools));
    vornX.chooseTab(kReviewTools, fourCC("stab"), "Shift and Zoom");
}

// The one-up view given its look: turned from its menu, coloured, then framed in the tool window
// its Edit opens (again where a turn or a print put it away).
tNodeOnPage lookOfOneUp(COperatorSession& vornX, const tFraming& framing) {
    turnShownImageTo(vornX, kOneUpReviewMode, framing.turn);
    if (framing.colour)
        colourTheShownImage(vornX, kOneUpReviewMode);
    if (!vornX.isShown(kReviewTools))
        openReviewTools(vornX);
    const TOneUpPreviewView* view = oneUpView();
    frameWith(vornX, kReviewTools, oneUpFraming, framing, view ? zoomStep(view->GetResolution()) : 1);
    return viewShown(vornX, kOneUpReviewMode);
}

// The review window's one-up view, printed through the spooler and to a file.
tPlace oneUpPlace(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    place.frame = [&vornX](const tFraming& framing) { return lookOfOneUp(vornX, framing); };
    place.prints = spooledAndToFile(vornX, spooler);
    place.printedAsShown = printedOverTheFrame;
    return place;
}

// A click on the mark box of the sample's thumbnail in the strip.
void clickMarkBox(COperatorSession& vornX, long sample) {
    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* thumbnail = strip ? strip->FindThumbnail(sample) : nullptr;
    TView* slot = thumbnail ? thumbnail->GetSuperView() : nullptr;
    TView* box = slot ? slot->FindSubView(fourCC("mark")) : nullptr;
    QWidget* widget = box ? widgetOf(*box) : nullptr;
    ASSERT_NE(widget, nullptr) << "the thumbnail of sample " << sample << " has a mark box";
    vornX.clickInWindow(kThumbnailStripWindowID, widget->mapTo(widget->window(), widget->rect().center()));
}

// The one-up view with the green screen and a second sample marked: each framing is followed, the
// tool window put away, by mark clicks (Images > Mark All, then the other thumbnails' mark
// boxes), which leave the view's framing and picture as they were; the print makes a page for
// each, the second never framed.
tPlace twoMarkedPlace(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    auto unframed = std::make_shared<QImage>();
    place.frame = [&vornX](const tFraming& framing) {
        const tNodeOnPage framed = lookOfOneUp(vornX, framing);
        const std::optional<tShiftAndZoom> before = oneUpFraming();
        // The view no longer edited shows what any show of the image brings.
        vornX.closeBox(kReviewTools);
        vornX.activate(kReview);
        vornX.chooseMenu("Images", "Mark All");
        for (long sample = 1; sample <= kDemoPictureCount; ++sample)
            if (sample != kDemoGreenScreenSample && sample != kSecondMarked)
                clickMarkBox(vornX, sample);
        TVORNFileHandler* handler = getCurrentInputHandler();
        for (long sample = 1; handler && sample <= kDemoPictureCount; ++sample)
            EXPECT_EQ(handler->GetImage(short(sample))->IsImageMarked(),
                      sample == kDemoGreenScreenSample || sample == kSecondMarked)
                << "sample " << sample << " as the clicks marked it";
        const std::optional<tShiftAndZoom> after = oneUpFraming();
        EXPECT_TRUE(before && after && before->shift.h == after->shift.h && before->shift.v == after->shift.v &&
                    before->zoom == after->zoom)
            << "the mark clicks leave the framing";
        const tNodeOnPage shown = viewShown(vornX, kOneUpReviewMode);
        EXPECT_LT(meanPictureDifference(seen(framed).inside, seen(shown).inside), 4.0)
            << "the mark clicks leave the picture as it was";
        return shown;
    };
    place.prints = {{"the spooled page of the image shown", [&vornX, &spooler, unframed] {
                         vornX.choose(kToolbar, kPrintOptions, "Print through the Spooler");
                         const std::vector<QImage> pages = spooledPages(vornX, spooler, 2);
                         *unframed = QImage();
                         if (pages.size() != 2)
                             return QImage();
                         // The pages come as the jobs were written, in the order of the images.
                         const bool shownFirst = kDemoGreenScreenSample < kSecondMarked;
                         *unframed = pages[shownFirst ? 1 : 0];
                         return pages[shownFirst ? 0 : 1];
                     }}};
    place.printedAsShown = printedOverTheFrame;
    place.unframedPage = [unframed] { return *unframed; };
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
    singleImage,
    oneUp,
    oneUpTwoMarked
};
// Each place a case of its own: the case's name, and the name its screenshots take.
struct tPlaceCase {
    EPlace place;
    const char* caseName;
    const char* name;
};
const tPlaceCase kPlaces[] = {
    {EPlace::adjustEditor, "AdjustEditor", "the Adjust editor"},
    {EPlace::ordersCell, "OrdersCell", "the orders cell"},
    {EPlace::newOneUp, "NewOneUpNode", "the mode-5 node"},
    {EPlace::chromaKeyPage, "ChromaKeyPageNode", "the mode-6 node"},
    {EPlace::newOneUpAfterChromaKeyPage, "NewOneUpNodeAfterChromaKeyPageNode", "the mode-5 node after the mode-6 node"},
    {EPlace::chromaKeyPageAfterNewOneUp, "ChromaKeyPageNodeAfterNewOneUpNode", "the mode-6 node after the mode-5 node"},
    {EPlace::dropPage, "DropPageSlot", "the drag-and-drop page's slot"},
    {EPlace::singleImage, "SingleImage", "the Single Image view"},
    {EPlace::oneUp, "OneUp", "the one-up view"},
    {EPlace::oneUpTwoMarked, "OneUpWithTwoMarked", "the one-up view with two marked"},
};
void PrintTo(const tPlaceCase& place, std::ostream* out) { *out << place.name; }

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
    case EPlace::singleImage:
    case EPlace::oneUp:
    case EPlace::oneUpTwoMarked: {
        const SInt16 mode = where == EPlace::singleImage ? kSingleImageReviewMode : kOneUpReviewMode;
        EXPECT_TRUE(vornX.waitForWindow(kReview));
        EXPECT_EQ(vornX.feedCaptures(), kDemoPictureCount);
        vornX.choose(kToolbar, fourCC("mode"), mode == kOneUpReviewMode ? "One-Up" : "Single Image");
        showSampleOnPage(vornX, kDemoGreenScreenSample);
        EXPECT_TRUE(vornX.runUntil([mode] { return viewShows(mode, kDemoGreenScreenSample); }));
        markOnlyTheGreenScreen(vornX);
        vornX.choose(kToolbar, kCanvasPopup, "One-Up 4x6");
        // The canvas takes the marked images, a page each.
        if (where == EPlace::oneUpTwoMarked)
            getCurrentCanvas()->imageSource = kFillMarkedImages;
        if (where == EPlace::singleImage)
            return singleImagePlace(vornX, spooler);
        return where == EPlace::oneUp ? oneUpPlace(vornX, spooler) : twoMarkedPlace(vornX, spooler);
    }
    }
    return {};
}

// Each way to give a picture its look, in each place it is given: the node's part of each page
// printed, scaled to the screen's, shows what the screen shows (set against how far the look
// moves the picture at all), and the bands just outside the node show on the page what they
// show on the screen: nothing of the picture spills past the node. An image the print takes
// beside it, never framed, prints as it did before anything was given.
class FramingOnScreenAndInPrintAsOperator : public ::testing::TestWithParam<tPlaceCase> {};

TEST_P(FramingOnScreenAndInPrintAsOperator, EachWayToFrameAPictureIsPrintedAsTheScreenShowsIt) {
    const EPlace where = GetParam().place;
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
    const auto printed = [&place](const tPrint& print, const tNodeOnPage& shown) {
        const QImage page = print.page();
        return place.printedAsShown ? place.printedAsShown(page, shown) : tNodeOnPage{page, shown.node};
    };
    const auto unframedNow = [&place] {
        const QImage page = place.unframedPage ? place.unframedPage() : QImage();
        return page.isNull() ? QImage() : page.scaled(QSize(60, 90), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };

    // The picture as it comes, for the scale of a difference of look.
    const tFraming none{"none", 0, 0, 0, false, false, true};
    const tNodeOnPage plainShown = place.frame(none);
    std::vector<tNodeOnPage> plain;
    for (const tPrint& print : place.prints) {
        plain.push_back(printed(print, plainShown));
        ASSERT_FALSE(plain.back().page.isNull()) << print.name;
    }
    const QImage unframedPlain = unframedNow();

    for (const tFraming& framing : kFramings) {
        if ((place.offers && !place.offers(framing)) || (framing.masked && !place.keyed))
            continue;
        SCOPED_TRACE(framing.name);
        const tNodeOnPage shown = place.frame(framing);
        ASSERT_FALSE(shown.page.isNull());
        for (size_t way = 0; way < place.prints.size(); ++way) {
            const tPrint& print = place.prints[way];
            SCOPED_TRACE(print.name);
            const tNodeOnPage page = printed(print, shown);
            ASSERT_FALSE(page.page.isNull());
            const tSeen onScreen = seen(shown), inPrint = seen(page);
            const std::string name =
                std::string(GetParam().name) + "-" + framing.name + (way == 0 ? "" : std::string("-") + print.name);
            // The screen's page and the page printed side by side, for a look.
            sideBySide(shown.page, page.page)
                .save(QString::fromStdString(
                    (vorn::test::screenshotFolder() / ("framing-" + name + ".png")).string()));
            const double moved = meanPictureDifference(seen(plain[way]).inside, inPrint.inside);
            const double off = meanPictureDifference(onScreen.inside, inPrint.inside);
            if (changesLook(framing))
                EXPECT_LT(off, moved / 3) << "the print shows the picture as the screen (the look itself: " << moved
                                          << ")";
            else // a mask round the subject alone changes nothing to be seen
                EXPECT_LT(off, kAlike) << "the print shows the picture as the screen";
            if (place.keyed) {
                EXPECT_LT(backdropShare(onScreen.inside), backdropShare(seen(plainShown).inside) + kSomeBackdrop)
                    << "the screen keys the node, the junk mask keeping no backdrop whole";
                EXPECT_LT(backdropShare(inPrint.inside), backdropShare(seen(plain[way]).inside) + kSomeBackdrop)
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
        if (!unframedPlain.isNull())
            EXPECT_LT(meanPictureDifference(unframedPlain, unframedNow()), 8.0)
                << "the marked image never framed prints unframed";
    }
}

// A case each, so that one ends well within a loaded machine's time.
INSTANTIATE_TEST_SUITE_P(EveryPlace, FramingOnScreenAndInPrintAsOperator, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<tPlaceCase>& place) {
                             return std::string(place.param.caseName);
                         });

} // namespace
