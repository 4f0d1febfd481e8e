// The page modes' tool windows as the operator opens them, at the two screen sizes the station
// runs on: the drag-and-drop page with its tools, New One-Up with the chroma-key tools, the
// chroma-key page with its template strip and all-tools window. Each lies wholly on the screen and
// covers neither the thumbnail strip's nor the print toolbar's controls, the menu bar, the review
// window's buttons nor the node being keyed; a top bar shares the strip's band along the top.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"

#include "platform/framework/Views.h"
#include "windows/droppage/ChromaKeyTemplatePreviewWindow.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMenuBar>
#include <QWidget>
#include <QtTest/QTest>

#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::tSessionStart;

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kStrip = fourCC("tnwd");

QWidget* shownWindowWidget(OSType identifier) {
    TWindow* window = findWindowByIdentifier(identifier);
    QWidget* widget = window ? widgetOf(*window) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

QRect onScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

struct tInUse {
    std::string name;
    QRect area;
    bool inTheStrip = false;
};

// What the operator works with on a page: the strip's and the toolbar's controls, the review
// window's menu bar and buttons, and the node shown on the page.
std::vector<tInUse> controlsOfThePage() {
    std::vector<tInUse> controls;
    for (const auto& [id, name] : {std::pair{kStrip, "the thumbnail strip"}, {kToolbar, "the print toolbar"}})
        if (const QWidget* window = shownWindowWidget(id))
            for (const QWidget* control : window->findChildren<QWidget*>())
                if (control->isVisible() && control->focusPolicy() != Qt::NoFocus && !control->isWindow())
                    controls.push_back({std::string(name) + "'s '" + control->objectName().toStdString() + "'",
                                        onScreen(*control), id == kStrip});
    if (const QWidget* review = shownWindowWidget(kReview)) {
        if (const auto* bar = review->findChild<QMenuBar*>(); bar && bar->isVisible())
            controls.push_back({"the menu bar", onScreen(*bar)});
        for (const char* name : {"rtrn", "colr", "chtm", "bhld", "edit", "addg"})
            if (const auto* button = review->findChild<QWidget*>(name); button && button->isVisible())
                controls.push_back({std::string("the review window's '") + name + "'", onScreen(*button)});
    }
    if (const TDropPreviewImage* node = chromaPageNode(); node && node->GetNode().HasImage()) {
        const QWidget* page = nullptr;
        if (TWindow* review = findWindowByIdentifier(kReview))
            if (auto* view = review->FindSubView(kPageView))
                page = widgetOf(*view);
        if (page && page->isVisible()) {
            const QPoint topLeft = page->mapToGlobal(onChromaNode(*node, QPoint(0, 0)));
            const Rect frame = node->GetFrame();
            controls.push_back({"the node on the page", QRect(topLeft, QSize(frame.right - frame.left,
                                                                             frame.bottom - frame.top))});
        }
    }
    return controls;
}

// The shown tool windows but the strip and the toolbar: each wholly on the screen, and those named
// in `clear` over none of the controls. Answers the names of the windows shown.
std::vector<std::string> checkToolWindows(QSize display, const std::string& when, const std::vector<std::string>& clear) {
    const QRect screen(QPoint(0, 0), display);
    const std::vector<tInUse> controls = controlsOfThePage();
    std::vector<std::string> checked;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowType() != Qt::Tool || top == shownWindowWidget(kStrip) ||
            top == shownWindowWidget(kToolbar))
            continue;
        const std::string name = "'" + top->objectName().toStdString() + "' (" + when + ")";
        checked.push_back(top->objectName().toStdString());
        const QRect frame(QPoint(top->geometry().left(), top->frameGeometry().top()), top->geometry().bottomRight());
        EXPECT_TRUE(screen.contains(frame)) << name << " lies off the screen: " << frame.x() << ", " << frame.y()
                                            << " " << frame.width() << " x " << frame.height();
        bool mustBeClear = false;
        for (const std::string& named : clear)
            mustBeClear = mustBeClear || named == top->objectName().toStdString();
        if (!mustBeClear)
            continue;
        const bool topBar = top->property(kTopBarProperty).toBool();
        for (const tInUse& control : controls)
            EXPECT_FALSE(frame.intersects(control.area) && !(topBar && control.inTheStrip))
                << name << " covers " << control.name << " at " << control.area.x() << ", " << control.area.y();
    }
    return checked;
}

std::string sizeName(QSize display) { return std::to_string(display.width()) + "x" + std::to_string(display.height()); }

bool holds(const std::vector<std::string>& names, const char* name) {
    for (const std::string& shown : names)
        if (shown == name)
            return true;
    return false;
}

// The drag-and-drop page chosen on the print toolbar, captures fed; its first node (null without).
TDropPreviewImage* dragAndDropPageNode(COperatorSession& vornX) {
    EXPECT_TRUE(vornX.waitForWindow(kReview));
    vornX.feedCaptures();
    vornX.choose(kToolbar, fourCC("mode"), "Drag & Drop Page");
    return chromaPageNode();
}

// Every tool window of the page modes lies wholly on the screen at both sizes, clear of every
// control and of the node: the page's tools and the all-tools window in a margin beside the page,
// the mode-6 template strip in the column the review window leaves it, and the chroma-key tools a
// bar along the top, in the strip's band and no taller than it, whichever of its tabs is shown.
TEST(PageToolWindowsAsOperator, EachPageModesToolWindowsLieOnTheScreenClearOfItsControlsAndTheNode) {
    const std::vector<std::string> kPageTools{"ddtw"}, kKeyingBar{"ckto"}, kStripAndAllTools{"cktw", "natw"};
    constexpr int kStripBand = 142;
    for (const QSize display : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(display));
        {
            SCOPED_TRACE("the drag-and-drop page");
            tSessionStart start;
            start.display = display;
            COperatorSession vornX(start);
            TDropPreviewImage* node = dragAndDropPageNode(vornX);
            ASSERT_NE(node, nullptr);
            // A click on a node of the page brings the page's tools.
            vornX.clickAt(kReview, kPageView, onChromaNode(*node, QPoint(40, 120)));
            ASSERT_TRUE(vornX.waitForWindow(fourCC("ddtw")));
            vornX.settle();
            const std::vector<std::string> shown = checkToolWindows(display, "mode 3", kPageTools);
            EXPECT_TRUE(holds(shown, "ddtw")) << "the page's tools are up";
            vornX.screenshotOfDisplay("page-tools-mode-3-" + sizeName(display));
        }
        {
            SCOPED_TRACE("New One-Up");
            tSessionStart start;
            start.display = display;
            COperatorSession vornX(start);
            TDropPreviewImage& node = greenScreenOnPage(vornX, "New One-Up");
            vornX.clickAt(kReview, kPageView, onChromaNode(node, QPoint(40, 200)));
            vornX.click(kReview, fourCC("edit"));
            ASSERT_TRUE(vornX.waitForWindow(fourCC("ckto")));
            vornX.settle();
            for (const char* tab : {"Shift and Zoom", "Keying", "Colour"}) {
                SCOPED_TRACE(tab);
                vornX.chooseTab(fourCC("ckto"), fourCC("stab"), tab);
                vornX.settle();
                const std::vector<std::string> shown = checkToolWindows(display, "mode 5", kKeyingBar);
                EXPECT_TRUE(holds(shown, "ckto")) << "the chroma-key tools are up";
                if (const QWidget* bar = shownWindowWidget(fourCC("ckto")))
                    EXPECT_LE(bar->frameGeometry().bottom(), kStripBand) << "a bar in the strip's band";
                vornX.screenshotOfDisplay("page-tools-mode-5-" + sizeName(display) +
                                          (std::string(tab) == "Shift and Zoom" ? "" : "-" + std::string(tab)));
            }
        }
        {
            SCOPED_TRACE("the chroma-key page");
            tSessionStart start;
            start.display = display;
            COperatorSession vornX(start);
            TDropPreviewImage& node = greenScreenOnPage(vornX, "Chroma-Key Page");
            vornX.clickAt(kReview, kPageView, onChromaNode(node, QPoint(40, 200)));
            vornX.click(kReview, fourCC("edit"));
            ASSERT_TRUE(vornX.waitForWindow(fourCC("natw")));
            vornX.settle();
            const std::vector<std::string> shown = checkToolWindows(display, "mode 6", kStripAndAllTools);
            EXPECT_TRUE(holds(shown, "natw")) << "the all-tools window is up";
            EXPECT_TRUE(holds(shown, "cktw")) << "the template strip is up";
            vornX.screenshotOfDisplay("page-tools-mode-6-" + sizeName(display));
        }
    }
}

// An order cell's Adjust editor at both sizes: a click on its picture brings none of the page's
// tools (the editor has its own), and the editor's tools and buttons lie wholly on the screen.
TEST(PageToolWindowsAsOperator, TheAdjustEditorKeepsItsOwnToolsOnTheScreenAndNoneOfThePages) {
    for (const QSize display : {QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(sizeName(display));
        tSessionStart start;
        start.display = display;
        COperatorSession vornX(start);
        greenScreenOnPage(vornX, "New One-Up");
        vornX.activate(kReview);
        vornX.chooseMenu("Review", "Chroma-Key Orders");
        ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
        bool posed = false;
        vornX.whenPosed(kAdjustEditor, [&] {
            posed = true;
            auto* editor = dynamic_cast<TModalPreviewImageWindow*>(findWindowByIdentifier(kAdjustEditor));
            const std::vector<TDropPreviewImage*> nodes =
                editor ? editor->ImageNodes() : std::vector<TDropPreviewImage*>{};
            ASSERT_FALSE(nodes.empty());
            vornX.clickAt(kAdjustEditor, kPageView, onChromaNode(*nodes.front(), QPoint(40, 120)));
            vornX.settle();
            EXPECT_FALSE(vornX.isShown(kPageTools)) << "the page's tools came over the editor";
            const QRect screen(QPoint(0, 0), display);
            for (const char* control : {"imtl", "ok  ", "canc"}) {
                const auto* used = widgetOf(*editor)->findChild<QWidget*>(control);
                ASSERT_NE(used, nullptr) << control;
                EXPECT_TRUE(used->isVisible() && screen.contains(onScreen(*used))) << "the editor's '" << control
                                                                                   << "' in sight";
            }
            vornX.screenshotOfDisplay("adjust-editor-own-tools-" + sizeName(display));
            vornX.click(kAdjustEditor, fourCC("canc"));
        });
        vornX.click(kOrderWindow, fourCC("edit"));
        EXPECT_TRUE(posed);
    }
}

// The page's tools stay up, and the node the operator clicked stays selected, as the operator
// picks a panel from the panel popup. The press on the popup may be handled before the window
// manager's activation of the tools reaches the program (so in some tries): the popup's list then
// takes the keys from the node, which is no click off the node.
TEST(PageToolWindowsAsOperator, ThePanelPopupKeepsThePageToolsUpAndTheNodeSelected) {
    tSessionStart start;
    start.display = QSize(1366, 768);
    COperatorSession vornX(start);
    TDropPreviewImage* node = dragAndDropPageNode(vornX);
    ASSERT_NE(node, nullptr);
    vornX.clickAt(kReview, kPageView, onChromaNode(*node, QPoint(40, 120)));
    ASSERT_TRUE(vornX.waitForWindow(kPageTools));
    vornX.settle();
    ASSERT_TRUE(node->GetNode().IsSelected());
    {
        SCOPED_TRACE("pressed before the tools are activated");
        vornX.activate(kReview);
        TView* popup = findWindowByIdentifier(kPageTools)->FindSubView(fourCC("opti"));
        auto* combo = popup ? qobject_cast<QComboBox*>(widgetOf(*popup)) : nullptr;
        ASSERT_NE(combo, nullptr);
        ASSERT_FALSE(widgetOf(*findWindowByIdentifier(kPageTools))->isActiveWindow());
        QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
        QApplication::processEvents();
        ASSERT_TRUE(combo->view() && combo->view()->isVisible()) << "the popup's list is open";
        QTest::keyClick(combo->view(), Qt::Key_Down);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        vornX.settle();
        EXPECT_NE(shownWindowWidget(kPageTools), nullptr) << "the page's tools are up";
        EXPECT_TRUE(node->GetNode().IsSelected()) << "the node is still selected";
        EXPECT_FALSE(combo->view()->isVisible()) << "the popup's list closed";
    }
    for (const char* panel : {"Zoom", "Node Information", "Rotation", "Shift and Zoom"}) {
        SCOPED_TRACE(panel);
        vornX.activate(kReview);
        vornX.choose(kPageTools, fourCC("opti"), panel);
        EXPECT_NE(shownWindowWidget(kPageTools), nullptr) << "the page's tools are up";
        EXPECT_TRUE(node->GetNode().IsSelected()) << "the node is still selected";
    }
}

} // namespace
