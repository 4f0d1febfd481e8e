#include "FramingPlaceParts.h"

#include "ChromaKeyPageSession.h"

#include "app/CurrentInputHandler.h"
#include "chromakey/MaskSelection.h"
#include "demo/DemoPictures.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "review/PreviewFraming.h"
#include "settings/ReviewWindowModes.h"
#include "support/WindowTestKit.h"
#include "windows/chromakey/MaskEditor.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QScrollArea>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace framing_table {

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

namespace {

bool onNodes(const tFraming& framing) { return framing.onNodes; }

// Finds the node framed (a view that may be made anew).
using tNodeFinder = std::function<TDropPreviewImage*()>;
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

// Where a mask's pixel (x, y) of a picture w wide and h high lands on the picture that is seen
// when the mask has not followed a turn; none where that lies off the picture.
using tLanding = std::function<std::optional<QPoint>(int x, int y, int w, int h)>;
std::optional<QPoint> within(QPoint p, int w, int h) {
    return p.x() >= 0 && p.y() >= 0 && p.x() < w && p.y() < h ? std::optional<QPoint>(p) : std::nullopt;
}
// The picture turned clockwise by a quarter under a mask that stayed put: the turned picture is h
// wide, and its pixel (x, y) is (y, h - 1 - x) of the picture.
std::optional<QPoint> underAMaskLeftBehind(int x, int y, int w, int h) {
    if (x >= h || y >= w)
        return std::nullopt;
    return within(QPoint(y, h - 1 - x), w, h);
}
// The mask turned with the picture by a clockwise quarter, then the picture seen unturned again
// (the sitting opened again) under the mask as turned: it lands on (h - 1 - y, x).
std::optional<QPoint> underAMaskTurnedAlone(int x, int y, int w, int h) { return within(QPoint(h - 1 - y, x), w, h); }

// A part of the picture (in its pixels) that shows the subject alone, a quarter of its width and
// height, chosen where the mask would land on the most backdrop if it did not follow the picture
// (`landing`): a junk mask there keeps no backdrop whole while it follows the picture, and a
// block of it where it does not. Empty when no part shows the subject alone.
Rect subjectOnlyArea(GWorldPtr picture, const tLanding& landing) {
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
            bool subjectOnly = true, lands = true;
            long seen = 0, green = 0;
            for (int y = top; y < top + ch && subjectOnly && lands; y += 2)
                for (int x = left; x < left + cw && subjectOnly && lands; x += 2, ++seen) {
                    subjectOnly = !backdrop(x, y);
                    const std::optional<QPoint> under = landing(x, y, w, h);
                    lands = under.has_value();
                    green += lands && backdrop(under->x(), under->y());
                }
            if (!subjectOnly || !lands)
                continue;
            if (double(green) / double(seen) > mostBackdrop) {
                mostBackdrop = double(green) / double(seen);
                best = Rect{SInt16(top), SInt16(left), SInt16(top + ch), SInt16(left + cw)};
            }
        }
    return best;
}

// A junk mask round a part of the subject alone, drawn as the operator draws it: Keying, Junk
// Masks…, a rectangle dragged on the picture, OK; then Done keeps it with the image.
void drawJunkMask(COperatorSession& vornX, OSType tools, const tNodeFinder& node, const tLanding& landing) {
    TDropPreviewImage* shown = node();
    ASSERT_NE(shown, nullptr);
    GWorldPtr picture = shown->GetPicture().Preview();
    ASSERT_NE(picture, nullptr);
    Rect bounds{};
    GetPortBounds(picture, &bounds);
    const Rect area = subjectOnlyArea(picture, landing);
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
        drawJunkMask(vornX, tools, node, framing.reopened ? underAMaskTurnedAlone : underAMaskLeftBehind);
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
    place.prints = {spooledPrint(vornX, spooler)};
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
    place.prints = {spooledOrder(vornX, spooler)};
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

// The sitting kept and opened again as the operator does it: Done, File > Return to Main Window
// (the hot folder's captures kept), Review Images on the sitting's folder; then the chroma-key page
// shown again as the place was opened, the green-screen sample alone marked. The page shown.
tNodeOnPage chromaPageOpenedAgain(COperatorSession& vornX, bool five) {
    constexpr short kHotFolderQuestion = 1054;
    const OSType tools = chromaPageTools(five);
    if (vornX.isShown(tools))
        vornX.click(tools, fourCC("done"));
    const std::filesystem::path folder = vornX.sittingFolder();
    vornX.answerEveryAlert(kHotFolderQuestion, "", "Keep");
    vornX.activate(kReview);
    vornX.chooseMenu("File", "Return to Main Window");
    if (!vornX.waitForWindow(kMain)) {
        ADD_FAILURE() << "the sitting ended";
        return {};
    }
    vornX.answerFileDialog(folder);
    vornX.click(kMain, fourCC("prim"));
    if (!vornX.waitForWindow(kReview)) {
        ADD_FAILURE() << "Review Images opened the sitting's folder";
        return {};
    }
    const TVORNFileHandler* sitting = getCurrentInputHandler();
    const TImageFileObject* sample = sitting ? sitting->GetImage(kDemoGreenScreenSample) : nullptr;
    EXPECT_TRUE(sample && std::string(sample->GetFileName().text()) == demoPictureName(kDemoGreenScreenSample))
        << "the green-screen sample keeps its place in the sitting";
    showChromaPage(vornX, five);
    markOnlyTheGreenScreen(vornX);
    return pageShown(vornX, chromaPageNode());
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
    place.prints = {spooledPrint(vornX, spooler)};
    place.offers = onNodes;
    place.keyed = true;
    return place;
}

// The green screen's cell in the Chroma-Key Orders window, redrawn after the picture was framed on
// the New One-Up page's node; the cell's order printed.
tPlace ordersCell(COperatorSession& vornX, CInProcessSpooler& spooler) {
    tPlace place;
    place.frame = [&vornX](const tFraming& framing) {
        frameOnChromaPage(vornX, true, framing);
        return redrawnCell(vornX);
    };
    place.prints = {spooledOrder(vornX, spooler)};
    place.offers = onNodes;
    place.keyed = true;
    return place;
}

// The drag-and-drop page, the green-screen sample on its second slot.
tPlace dropPagePlace(COperatorSession& vornX, CInProcessSpooler& spooler) {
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

} // namespace

tNodeOnPage redrawnCell(COperatorSession& vornX) {
    clickInCell(vornX, fourCC("updt"));
    vornX.settle();
    TCKView* cell = greenScreenCell();
    auto* picture = cell ? findSubViewAs<TOffscreenPicture>(*cell, ckCellPictureId(kDemoGreenScreenSample)) : nullptr;
    if (!picture || !picture->GetOffscreen())
        return {};
    return {imageOfOffscreen(picture->GetOffscreen()), QRectF(0, 0, 1, 1)};
}

tPrint spooledOrder(COperatorSession& vornX, CInProcessSpooler& spooler) {
    return {"the spooled order", [&vornX, &spooler] {
                TCKView* cell = greenScreenCell();
                if (cell && !cell->HasPackagesSelected())
                    clickInCell(vornX, fourCC("qup0"));
                vornX.answerAlert(kConfirmOrdersAlert, "OK");
                vornX.click(kOrderWindow, fourCC("pral"));
                return spooledPage(vornX, spooler);
            }};
}

tPlace nodePlace(COperatorSession& vornX, CInProcessSpooler& spooler, EPlace where) {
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
        place.reopen = [&vornX, five] { return chromaPageOpenedAgain(vornX, five); };
        // A sitting opened from its folder unmarks what it printed: the sample is marked again, as
        // the operator marks it, before each print.
        place.prints = {{"the spooled page", [&vornX, &spooler] {
                             const TVORNFileHandler* sitting = getCurrentInputHandler();
                             if (sitting && sitting->GetNumberOfMarkedImages() == 0)
                                 markOnlyTheGreenScreen(vornX);
                             return spooledPrint(vornX, spooler).page();
                         }}};
        return place;
    }
    case EPlace::newOneUpAfterChromaKeyPage:
    case EPlace::chromaKeyPageAfterNewOneUp: {
        const bool givenOnFive = where == EPlace::chromaKeyPageAfterNewOneUp;
        greenScreenOnPage(vornX, givenOnFive ? "New One-Up" : "Chroma-Key Page");
        markOnlyTheGreenScreen(vornX);
        return otherChromaPage(vornX, spooler, givenOnFive);
    }
    case EPlace::dropPage:
        return dropPagePlace(vornX, spooler);
    default:
        ADD_FAILURE() << "a place on a node";
        return {};
    }
}

} // namespace framing_table
