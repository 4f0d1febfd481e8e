// The window in front as the operator sees it, on a real display: Tab over the review's floating
// windows leaves the keys with the review, a thumbnail dropped on the Print Queue lands in the
// queue wherever the review was activated last, a Graphics Category entry shows its balloon, and
// Ctrl+Q and Ctrl+W act from every window that holds the keys (with a window manager too, as the
// quit question is posed and the designer opens over a file dialog). Real clicks, keys, drags and
// pointer rests through the virtual display; on the offscreen platform every one of these passes
// whatever the station does.

#include "StationOnDisplay.h"

#include "windows/app/ChromaKeyPageSession.h"

#include "app/CurrentInputHandler.h"
#include "layout/objects/LayoutGeometry.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "layout/graphics/GraphicsFolder.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/FourCharCode.h"
#include "printing/queue/PrintQueue.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "windows/framework/DataDrag.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/WindowWidgets.h"
#include "windows/framework/Widgets.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutView.h"
#include "windows/review/PreviewImageWindow.h"
#include "windows/review/ThumbnailStripWindow.h"

#include <QColor>
#include <QImage>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace front_window {

using vorn::test::COperatorSession;
namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
namespace chroma = vorn::test::chroma_page;

constexpr OSType kUtilitiesWindow = fourCC("utwn");
constexpr OSType kSlideControls = fourCC("slid");
constexpr OSType kPrintQueue = fourCC("pque");
constexpr OSType kGraphicsCategory = fourCC("slow");
constexpr OSType kPageTools = fourCC("ddtw");
constexpr OSType kPageView = fourCC("view");
constexpr OSType kColourTuning = fourCC("cotu");
constexpr short kHotFolderQuestion = 1054;

// The review's floating windows that Tab hides and shows: all but the thumbnail strip.
size_t floatingWindowsShown() {
    size_t shown = 0;
    for (TWindow* window : windowsFrontToBack())
        if (const QWidget* widget = widgetOf(*window); widget && widget->isVisible() &&
                                                        widget->windowType() == Qt::Tool &&
                                                        window->GetIdentifier() != kThumbnailStripWindowID)
            ++shown;
    return shown;
}

class FrontWindowOnDisplay : public StationOnDisplay {
protected:
    // The review with the demo's captures, its keys held: a sitting started again when Ctrl+Q
    // left it for the main window.
    void toReviewWithTheKeys() {
        vornX().answerEveryAlert(kHotFolderQuestion, "The camera hot folder still holds images", "Keep");
        if (!vornX().isShown(kReview)) {
            ASSERT_TRUE(vornX().waitForWindow(kMain, kBound));
            vornX().click(kMain, fourCC("stsi"));
        }
        ASSERT_TRUE(vornX().waitForWindow(kReview, kBound));
        if (!findThumbnailStrip() || !findThumbnailStrip()->FindThumbnail(1))
            ASSERT_GE(vornX().feedCaptures(), 1);
        ASSERT_TRUE(vornX().waitForWindow(kThumbnailStripWindowID, kBound));
        vornX().activate(kReview);
        ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound))
            << "the review does not hold the keys";
    }

    // A real click where the window shows nothing to press (its top-left corner), once it is framed.
    void clickInto(OSType window) {
        QWidget* widget = shownWidget(window);
        ASSERT_NE(widget, nullptr) << fourCCToString(window) << " is not shown";
        ASSERT_TRUE(untilFramed(*widget)) << fourCCToString(window) << " was not framed; " << windowManagerState();
        ASSERT_TRUE(realInput::click(*widget, QPoint(2, 2)));
    }

    // Ctrl+W pressed on the keyboard closes `holder`, the window holding the keys, and leaves
    // `under` (0: nothing to look at).
    void expectCtrlWCloses(OSType holder, OSType under) {
        ASSERT_TRUE(realInput::pressKeys("ctrl+w"));
        const bool closed = vornX().runUntil([&] { return !vornX().isShown(holder); }, kBound);
        vorn::test::screenshotOfVirtualDisplay(shot("ctrl-w-from-" + fourCCToString(holder)));
        EXPECT_TRUE(closed) << "Ctrl+W left '" << fourCCToString(holder) << "', which holds the keys, open";
        if (under)
            EXPECT_TRUE(vornX().waitForWindow(under, kBound)) << "Ctrl+W closed more than the window";
    }

    // A category of the graphics folder with one graphic in it, made before the window lists them.
    std::string graphicInCategory(const std::string& category, const std::string& name) {
        std::filesystem::path graphics;
        EXPECT_EQ(pathForFolder(gOverlayFilesFSSpec.vRefNum, gOverlayFilesFSSpec.parID, &graphics), noErr);
        std::filesystem::create_directories(graphics / category);
        QImage star(96, 96, QImage::Format_ARGB32);
        star.fill(QColor(230, 180, 20, 200));
        EXPECT_TRUE(star.save(QString::fromStdString((graphics / category / name).string()), "PNG"));
        return name;
    }
};

// With the slide show's controls open (a floating window that takes the keys as it opens), each
// Tab typed in the review hides the floating windows or shows them again, and the keys stay with
// the review: shown again, the controls do not take them.
TEST_F(FrontWindowOnDisplay, TabHidesAndShowsTheFloatingWindowsEachTimeWithTheSlideShowControlsOpen) {
    toReviewWithTheKeys();
    vornX().chooseMenu("Review", "Slide Show");
    ASSERT_TRUE(vornX().waitForWindow(kSlideControls, kBound));
    QWidget* review = shownWidget(kReview);
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(realInput::click(*review, QPoint(review->width() / 2, review->height() / 2)));
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound))
        << "the click left the keys with '" << fourCCToString(vornX().activeWindow()) << "'";
    const size_t shown = floatingWindowsShown();
    ASSERT_GE(shown, 2u) << "the toolbar and the controls float over the review";

    for (int tab = 1; tab <= 4; ++tab) {
        SCOPED_TRACE("Tab " + std::to_string(tab));
        const size_t expected = tab % 2 == 1 ? 0 : shown;
        ASSERT_TRUE(realInput::pressKeys("Tab"));
        const bool toggled = vornX().runUntil([&] { return floatingWindowsShown() == expected; }, kBound);
        vornX().settle();
        vorn::test::screenshotOfVirtualDisplay("on-display-tab-with-slide-controls-" + std::to_string(tab));
        EXPECT_TRUE(toggled) << floatingWindowsShown() << " floating windows shown, " << expected << " expected";
        EXPECT_EQ(vornX().activeWindow(), kReview)
            << "the keys went to '" << fourCCToString(vornX().activeWindow()) << "'";
    }
    EXPECT_TRUE(vornX().isShown(kSlideControls)) << "a key typed in the review closed the controls";
}

// A marked thumbnail of the strip dragged onto the Print Queue after Tab, Tab (the review activated
// again under the queue) is queued: the drop goes to the window in front under the pointer.
TEST_F(FrontWindowOnDisplay, AThumbnailDraggedOntoThePrintQueueAfterTabTabIsQueued) {
    toReviewWithTheKeys();
    vornX().chooseMenu("Print", "Print Queue");
    ASSERT_TRUE(vornX().waitForWindow(kPrintQueue, kBound));
    vornX().activate(kReview);
    ASSERT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == kReview; }, kBound));
    const size_t shown = floatingWindowsShown();
    ASSERT_TRUE(realInput::pressKeys("Tab"));
    ASSERT_TRUE(vornX().runUntil([&] { return floatingWindowsShown() == 0; }, kBound));
    ASSERT_TRUE(realInput::pressKeys("Tab"));
    ASSERT_TRUE(vornX().runUntil([&] { return floatingWindowsShown() == shown; }, kBound));
    vornX().settle();

    TThumbnailStripWindow* strip = findThumbnailStrip();
    TThumbnailView* first = strip ? strip->FindThumbnail(1) : nullptr;
    QWidget* thumbnail = first ? widgetOf(*first) : nullptr;
    QWidget* queue = shownWidget(kPrintQueue, fourCC("queu"));
    ASSERT_TRUE(thumbnail && queue) << "the strip's first thumbnail or the queue's list is not shown";
    const short before = getPrintQueue().CountEntries();
    // The canvas prints marked images only.
    TVORNFileHandler* handler = getCurrentInputHandler();
    ASSERT_TRUE(handler && handler->GetImage(1));
    handler->GetImage(1)->MarkImage(true);

    ASSERT_TRUE(realInput::pressAndHold(*thumbnail));
    const bool dragging =
        vornX().runUntil([] { return dynamic_cast<TDataDragger*>(currentTracker()) != nullptr; }, kBound);
    if (!dragging)
        realInput::letGo();
    ASSERT_TRUE(dragging) << "the thumbnail held did not start a drag";
    const QPoint middle = queue->rect().center();
    ASSERT_TRUE(realInput::moveHeldTo(*queue, middle - QPoint(12, 12)));
    ASSERT_TRUE(realInput::moveHeldTo(*queue, middle));
    vorn::test::screenshotOfVirtualDisplay("on-display-thumbnail-over-the-print-queue");
    ASSERT_TRUE(realInput::letGo());
    EXPECT_TRUE(vornX().runUntil([&] { return getPrintQueue().CountEntries() == before + 1; }, kBound))
        << "the thumbnail let go over the queue was not queued";
}

// The pointer resting on an entry of the Graphics Category window shows the graphic's name.
TEST_F(FrontWindowOnDisplay, APointerRestingOnAGraphicsCategoryEntryShowsItsBalloon) {
    toReviewWithTheKeys();
    graphicInCategory("BORDERS", "GOLD FRAME.PNG");
    vornX().chooseMenu("Review", "Graphics Category");
    ASSERT_TRUE(vornX().waitForWindow(kGraphicsCategory, kBound));
    vornX().choose(kGraphicsCategory, fourCC("fold"), "BORDERS");
    QWidget* entry = shownWidget(kGraphicsCategory, fourCC("pi01"));
    ASSERT_NE(entry, nullptr) << "the category's first entry is not shown";

    ASSERT_TRUE(realInput::restPointer(*entry));
    const bool shown = vornX().runUntil(
        [&] { return QToolTip::isVisible() && QToolTip::text().contains(QStringLiteral("GOLD FRAME")); }, kBound);
    vorn::test::screenshotOfVirtualDisplay("on-display-graphics-category-balloon");
    EXPECT_TRUE(shown) << "no balloon over the entry; shown: \"" << QToolTip::text().toStdString() << "\"";
}

// The command keys from the windows that hold them, with a window manager (which stacks and
// focuses the windows and the quit question itself) and without one.
class CommandKeysOnDisplay : public WithOrWithoutAWindowManager<FrontWindowOnDisplay> {};

// Every floating window and tool window of the review that the operator opens and clicks into:
// the click gives it the keys (unless it never takes them), Ctrl+W then closes the window holding
// them and leaves the review, and Ctrl+Q asks whether to quit. Utilities, from the main window,
// the same; the drag-and-drop page's Image Tools open with a click on the page's node.
TEST_P(CommandKeysOnDisplay, CtrlWAndCtrlQActFromEveryWindowThatHoldsTheKeys) {
    enum class tFrom { menu, mainWindow, pageNode };
    struct tRow {
        tFrom from;
        const char* menu;
        const char* item;
        OSType window;
    };
    const tRow rows[] = {
        {tFrom::menu, "Review", "Colour Values", fourCC("rgbw")},
        {tFrom::menu, "Review", "Colour Adjustment", fourCC("pclr")},
        {tFrom::menu, "Review", "File Information", fourCC("fiin")},
        {tFrom::menu, "Review", "Slide Show", kSlideControls},
        {tFrom::menu, "Review", "Package Buttons", fourCC("pabu")},
        {tFrom::menu, "Review", "Graphics Category", kGraphicsCategory},
        {tFrom::menu, "Review", "Chroma-Key Orders", fourCC("nupc")},
        {tFrom::menu, "Print", "Print Queue", kPrintQueue},
        {tFrom::menu, "Print", "Session Print Queue", fourCC("sssn")},
        {tFrom::mainWindow, nullptr, "Utilities", kUtilitiesWindow},
        {tFrom::pageNode, nullptr, "Image Tools", kPageTools},
    };
    // A click on a node of the page that is not selected: each opening takes the next node, as
    // a click on the node selected already opens nothing.
    size_t pageOpenings = 0;
    const auto openPageTools = [&] {
        toReviewWithTheKeys();
        vornX().choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
        TPreviewImageWindow* review = findPreviewImageWindow();
        TDropView* page = review ? review->GetDropPage() : nullptr;
        std::vector<TDropPreviewImage*> nodes;
        for (TView* view : page ? page->GetSubViews() : std::vector<TView*>{})
            if (auto* node = dynamic_cast<TDropPreviewImage*>(view))
                nodes.push_back(node);
        ASSERT_FALSE(nodes.empty()) << "the page shows no node";
        const TDropPreviewImage& node = *nodes[pageOpenings++ % nodes.size()];
        const QPoint inNode = page->GetPageFrame().topLeft() + QPoint(node.GetFrame().left, node.GetFrame().top);
        vornX().clickAt(kReview, kPageView, inNode + QPoint(40, 60));
    };
    const auto open = [&](const tRow& row) {
        switch (row.from) {
        case tFrom::menu:
            toReviewWithTheKeys();
            vornX().chooseMenu(row.menu, row.item);
            break;
        case tFrom::mainWindow:
            if (vornX().isShown(kReview)) {
                vornX().chooseMenu("File", "Return to Main Window");
                ASSERT_TRUE(vornX().waitForWindow(kMain, kBound));
            }
            vornX().click(kMain, fourCC("util"));
            break;
        case tFrom::pageNode:
            openPageTools();
            break;
        }
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(vornX().waitForWindow(row.window, kBound));
        clickInto(row.window);
        const QWidget* widget = shownWidget(row.window);
        ASSERT_NE(widget, nullptr);
        if (widget->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            return;
        const bool took = vornX().runUntil([&] { return vornX().activeWindow() == row.window; }, kBound);
        if (!took)
            vorn::test::screenshotOfVirtualDisplay(shot("click-into-" + fourCCToString(row.window) + "-left-the-keys"));
        EXPECT_TRUE(took) << "the click left the keys with '" << fourCCToString(vornX().activeWindow()) << "'";
    };
    for (const tRow& row : rows) {
        SCOPED_TRACE(row.item);
        open(row);
        if (HasFatalFailure())
            return;
        const OSType holder = vornX().activeWindow();
        ASSERT_NE(holder, OSType(0)) << "no window holds the keys";
        expectCtrlWCloses(holder, holder == kReview ? 0 : holder == kUtilitiesWindow ? kMain : kReview);
        if (HasFatalFailure())
            return;

        open(row);
        if (HasFatalFailure())
            return;
        expectCtrlQAsksToQuit(shot("ctrl-q-from-" + fourCCToString(row.window)));
    }
}

// Every window of the designer the operator works in: the settings window of each kind, opened by
// a click on its object on the page and clicked into, the information windows of the View menu,
// clicked into, and the designer itself, which holds the keys as it opens. Ctrl+W closes the window
// holding the keys and leaves the designer (the designer's own closes it, back to Utilities).
// Ctrl+Q is Quit from the designer, which closes the designer and leaves the program running, back
// in Utilities: from each of its windows alike, asking nothing of a layout without changes.
TEST_P(CommandKeysOnDisplay, CtrlWAndCtrlQActFromEveryWindowOfTheDesigner) {
    constexpr OSType designer = kTemplateDesignerWindowID;
    struct tRow {
        const char* name;
        OSType window; // a settings window's is its object's kind
        const char* viewItem; // the View menu's item that opens it; null: a click on its object
    };
    const tRow rows[] = {
        {"image slot settings", fourCC("imag"), nullptr},
        {"text settings", fourCC("text"), nullptr},
        {"stamp settings", fourCC("stmp"), nullptr},
        {"graphic settings", fourCC("fovl"), nullptr},
        {"Info", fourCC("minf"), "Show Info"},
        {"Layout Size", fourCC("lszw"), "Layout Size"},
        {"Object List", fourCC("obls"), "Object List"},
        {"the designer", designer, nullptr},
    };
    // The demo's two-up with a text, a stamp and a graphic added down its left edge as it opens,
    // its changes marked saved, so that closing the designer asks nothing.
    const auto designerWithEveryKind = [&]() -> TLayoutView* {
        const bool opening = !vornX().isShown(designer);
        TLayoutView* view = openTheTwoUpInTheDesigner();
        if (!view || !opening)
            return view;
        const auto at = [](int top) {
            return CLongRect_AC{IntToFixed(top), IntToFixed(12), IntToFixed(top + 48), IntToFixed(60)};
        };
        view->AddObject(TTextObject::New(at(12)));
        view->AddObject(TStampObject::New(at(72)));
        view->AddObject(TFileOverlayObject::New(at(132)));
        view->SetChanged(false);
        return view;
    };
    const auto open = [&](const tRow& row) {
        TLayoutView* view = designerWithEveryKind();
        ASSERT_NE(view, nullptr) << "the designer did not open the two-up";
        if (row.viewItem) {
            vornX().chooseMenu("View", row.viewItem);
        } else if (row.window != designer) {
            TLayoutObject* object = nullptr;
            for (TLayoutObject* each : view->ObjectOrder())
                if (each->GetTypeCode() == row.window)
                    object = each;
            QWidget* page = widgetOf(*view);
            ASSERT_TRUE(object && page) << "the page holds no object of the kind";
            ASSERT_TRUE(realInput::click(*page, view->ViewRect(object->Bounds()).center()));
        }
        ASSERT_TRUE(vornX().waitForWindow(row.window, kBound));
        if (row.window != designer)
            clickInto(row.window);
        EXPECT_TRUE(vornX().runUntil([&] { return vornX().activeWindow() == row.window; }, kBound))
            << "the keys are with '" << fourCCToString(vornX().activeWindow()) << "'";
    };
    for (const tRow& row : rows) {
        SCOPED_TRACE(row.name);
        open(row);
        if (HasFatalFailure())
            return;
        expectCtrlWCloses(row.window, row.window == designer ? kUtilitiesWindow : designer);
        if (HasFatalFailure())
            return;

        open(row);
        if (HasFatalFailure())
            return;
        const size_t asked = vornX().alertsShown().size();
        ASSERT_TRUE(realInput::pressKeys("ctrl+q"));
        const bool left = vornX().runUntil([&] { return !vornX().isShown(designer); }, kBound);
        vorn::test::screenshotOfVirtualDisplay(shot("ctrl-q-from-designer-" + fourCCToString(row.window)));
        EXPECT_TRUE(left) << "Ctrl+Q did not close the designer";
        EXPECT_TRUE(vornX().waitForWindow(kUtilitiesWindow, kBound)) << "Ctrl+Q did not go back to Utilities";
        EXPECT_FALSE(vornX().isShown(row.window));
        vornX().settle();
        EXPECT_EQ(vornX().alertsShown().size(), asked) << "Ctrl+Q asked: " << vornX().alertsShown().back();
        EXPECT_FALSE(vornX().hasQuit());
    }
}

// A window posed modally (Settings, the tasks of Utilities, the designer's Object Size and Page
// Size) holds the keys until its OK or Cancel:
// the menus of the window beneath serve no command key meanwhile, so Ctrl+Q quits nothing and
// Ctrl+W closes nothing beneath it; Ctrl+W is the posed window's own close box, its Cancel. The
// keys are typed where the window put them as it opened, and for Settings also with its list of
// panels clicked (a control whose type-ahead would take the chord).
// Posed windows run with a window manager (which stacks and focuses them itself) and without one.
class PosedWindowKeysOnDisplay : public WithOrWithoutAWindowManager<FrontWindowOnDisplay> {};

TEST_P(PosedWindowKeysOnDisplay, InAWindowPosedModallyCtrlWCancelsItAndCtrlQQuitsNothing) {
    // Where the window is posed from, the window left beneath it.
    enum class tFrom { mainMenu, utilities, designerMenu };
    struct tRow {
        const char* name;
        tFrom from;
        const char* item; // the menu item (Edit of the main window, Layout of the designer)
        OSType opener;    // the button of Utilities
        OSType window;
        OSType clicked; // the control clicked before the keys; 0: none
    };
    const tRow rows[] = {
        {"Settings", tFrom::mainMenu, "Preferences", 0, fourCC("pref"), 0},
        {"Settings, its list of panels clicked", tFrom::mainMenu, "Preferences", 0, fourCC("pref"), fourCC("cate")},
        {"Import Images", tFrom::utilities, nullptr, fourCC("imov"), fourCC("impw"), 0},
        {"Backup, Convert and Delete", tFrom::utilities, nullptr, fourCC("bckp"), fourCC("bkup"), 0},
        {"Delete Sitting Folders", tFrom::utilities, nullptr, fourCC("dels"), fourCC("fdel"), 0},
        {"Packages", tFrom::utilities, nullptr, fourCC("pckw"), fourCC("pkwn"), 0},
        {"the designer's Object Size", tFrom::designerMenu, "Object Size", 0, fourCC("osiz"), 0},
        {"the designer's Page Size", tFrom::designerMenu, "Page Size", 0, fourCC("lsiz"), 0},
    };
    vornX().answerEveryAlert(kHotFolderQuestion, "The camera hot folder still holds images", "Keep");
    if (vornX().isShown(kReview)) {
        vornX().chooseMenu("File", "Return to Main Window");
        ASSERT_TRUE(vornX().waitForWindow(kMain, kBound));
    }
    // Posed, the window takes the keys and `keys` are typed there; whatever they leave posed,
    // Escape ends (the act is over before the posed window closes).
    const auto typeIn = [&](const tRow& row, const std::string& keys) {
        bool endedByThem = false;
        vornX().whenPosed(row.window, [&] {
            TWindow* posed = findWindowByIdentifier(row.window);
            if (!vornX().runUntil([&] { return vornX().activeWindow() == row.window; }, kBound))
                ADD_FAILURE() << "the posed window does not hold the keys";
            if (row.clicked)
                vornX().click(row.window, row.clicked);
            if (!posed || !realInput::pressKeys(keys))
                return;
            const auto ended = [&] { return !isPosingModally(*posed); };
            endedByThem = keys == "ctrl+w" ? vornX().runUntil(ended, kBound) : (vornX().settle(), ended());
            vorn::test::screenshotOfVirtualDisplay(shot("posed-" + keys + "-" + fourCCToString(row.window)));
            if (!ended())
                realInput::pressKeys("Escape");
            EXPECT_TRUE(vornX().runUntil(ended, kBound)) << "Escape did not end the pose";
        });
        switch (row.from) {
        case tFrom::mainMenu:
            vornX().chooseMenu("Edit", row.item);
            break;
        case tFrom::utilities:
            if (!vornX().isShown(kUtilitiesWindow))
                vornX().click(kMain, fourCC("util"));
            if (vornX().waitForWindow(kUtilitiesWindow, kBound))
                vornX().click(kUtilitiesWindow, row.opener);
            break;
        case tFrom::designerMenu:
            // Object Size sizes the selection: the first slot.
            if (TLayoutView* view = openTheTwoUpInTheDesigner(); view && !view->ObjectOrder().empty()) {
                view->SelectAll(false);
                view->SelectObject(view->ObjectOrder().front(), true);
                vornX().chooseMenu("Layout", row.item);
            } else {
                ADD_FAILURE() << "the designer did not open the two-up";
            }
            break;
        }
        EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(row.window); }, kBound)) << "the pose did not end";
        return endedByThem;
    };
    for (const tRow& row : rows) {
        SCOPED_TRACE(row.name);
        const OSType beneath = row.from == tFrom::mainMenu  ? kMain
                               : row.from == tFrom::utilities ? kUtilitiesWindow
                                                              : kTemplateDesignerWindowID;
        EXPECT_TRUE(typeIn(row, "ctrl+w")) << "Ctrl+W left the posed window open";
        if (HasFatalFailure())
            return;
        vornX().settle();
        EXPECT_TRUE(vornX().isShown(beneath)) << "Ctrl+W closed the window beneath";

        const size_t asked = vornX().alertsShown().size();
        EXPECT_FALSE(typeIn(row, "ctrl+q")) << "Ctrl+Q ended the pose";
        if (HasFatalFailure())
            return;
        vornX().settle();
        EXPECT_EQ(vornX().alertsShown().size(), asked) << "Ctrl+Q asked something: " << vornX().alertsShown().back();
        EXPECT_FALSE(vornX().hasQuit());
        EXPECT_TRUE(vornX().isShown(beneath)) << "Ctrl+Q left the window beneath";
    }
}

// The colour tuning window takes the keys as it opens over the page: Escape, the first key the
// operator types, closes it as its Cancel does, with no click into it first.
TEST_F(FrontWindowOnDisplay, EscapeClosesTheColourTuningWindowAsItOpens) {
    constexpr OSType keyingTools = fourCC("ckto");
    TDropPreviewImage& node = chroma::greenScreenOnPage(vornX(), "New One-Up");
    chroma::keyTheNode(vornX(), node, keyingTools);
    if (HasFatalFailure())
        return;
    vornX().click(keyingTools, fourCC("rad4")); // Fine Tune
    vornX().clickAt(kReview, kPageView, chroma::onChromaNode(node, QPoint(40, 200)));
    ASSERT_TRUE(vornX().waitForWindow(kColourTuning, kBound)) << "no colour tuning window";
    const bool holds = vornX().runUntil([&] { return vornX().activeWindow() == kColourTuning; }, kBound);
    vorn::test::screenshotOfVirtualDisplay("on-display-colour-tuning-as-it-opens");
    EXPECT_TRUE(holds) << "the keys are with '" << fourCCToString(vornX().activeWindow()) << "'";

    ASSERT_TRUE(realInput::pressKeys("Escape"));
    EXPECT_TRUE(vornX().runUntil([&] { return !vornX().isShown(kColourTuning); }, kBound))
        << "Escape left the colour tuning window open";
    EXPECT_TRUE(vornX().isShown(kReview));
}


INSTANTIATE_TEST_SUITE_P(WindowManager, CommandKeysOnDisplay, ::testing::Bool(), windowManagerCaseName);
INSTANTIATE_TEST_SUITE_P(WindowManager, PosedWindowKeysOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace front_window
