// The review window's modes with the floating windows the operator opens in them, at the two
// screen sizes the station runs on: each floating window stays off what the operator works on in
// that mode. Two images side by side keep both their labels in sight; the drag-and-drop page's
// tools keep off the review window's bar whatever panel they show; on the composed pages (New
// One-Up, the chroma-key page) the package buttons and the chroma-key orders keep off the picture
// being framed, and off the template window's buttons.

#include "support/OperatorSession.h"

#include "ChromaKeyPageSession.h"

#include "platform/framework/Views.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <string>
#include <vector>

namespace {

using vorn::test::COperatorSession;
using vorn::test::tSessionStart;

using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kCaptureStatus = fourCC("cams");
constexpr OSType kPackageButtons = fourCC("pabu");
constexpr OSType kTemplateWindow = fourCC("cktw");

const QSize kDisplays[] = {QSize(1366, 768), QSize(1920, 1080)};

std::string sizeName(QSize display) { return std::to_string(display.width()) + "x" + std::to_string(display.height()); }

QWidget* shownWidget(OSType identifier) {
    TWindow* window = findWindowByIdentifier(identifier);
    QWidget* widget = window ? widgetOf(*window) : nullptr;
    return widget && widget->isVisible() ? widget : nullptr;
}

QRect onScreen(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }

std::string describe(const QRect& area) {
    return std::to_string(area.x()) + ", " + std::to_string(area.y()) + " " + std::to_string(area.width()) + " x " +
           std::to_string(area.height());
}

struct tInUse {
    std::string name;
    QRect area;
};

// The shown controls of that name in a window (a view resource may repeat a name: the two images'
// labels).
std::vector<tInUse> shownControls(OSType window, const char* name, const std::string& says) {
    std::vector<tInUse> controls;
    if (const QWidget* top = shownWidget(window))
        for (const QWidget* control : top->findChildren<QWidget*>(name))
            if (control->isVisible())
                controls.push_back({says + " ('" + name + "')", onScreen(*control)});
    return controls;
}

// The window's frame as the operator sees it cover things (its inside and its title bar): on the
// screen, over none of the things in use.
void expectOnScreenOffAll(OSType window, QSize display, const std::vector<tInUse>& inUse, const std::string& when) {
    const QWidget* top = shownWidget(window);
    const std::string name = "'" + fourCCToString(window) + "' (" + when + ")";
    ASSERT_NE(top, nullptr) << name << " is not shown";
    const QRect frame(QPoint(top->geometry().left(), top->frameGeometry().top()), top->geometry().bottomRight());
    EXPECT_TRUE(QRect(QPoint(0, 0), display).contains(frame)) << name << " lies off the screen at " << describe(frame);
    for (const tInUse& used : inUse)
        EXPECT_FALSE(frame.intersects(used.area))
            << name << " at " << describe(frame) << " covers " << used.name << " at " << describe(used.area);
}

// The review window's bar of buttons.
std::vector<tInUse> reviewBar() {
    std::vector<tInUse> bar;
    for (const char* button : {"colr", "chtm", "rtrn", "bhld"})
        for (const tInUse& control : shownControls(kReview, button, "the review window's bar"))
            bar.push_back(control);
    return bar;
}

// The chroma-key template list's Settings…, Done and Apply.
std::vector<tInUse> templateWindowButtons() {
    std::vector<tInUse> buttons;
    for (const char* button : {"setp", "done", "appl"})
        for (const tInUse& control : shownControls(kTemplateWindow, button, "the template window's button"))
            buttons.push_back(control);
    return buttons;
}

tSessionStart startOn(QSize display) {
    tSessionStart start;
    start.display = display;
    return start;
}

// The sitting's captures under review in the mode the print toolbar's View popup names.
bool reviewInMode(COperatorSession& vornX, const char* mode) {
    if (!vornX.waitForWindow(kReview))
        return false;
    vornX.feedCaptures();
    vornX.choose(kToolbar, fourCC("mode"), mode);
    return true;
}

// Two images side by side: the capture status opened from the Camera menu leaves both images'
// labels and the Full Screen Pair button in sight.
TEST(ReviewModesFloatingWindowsAsOperator, TheCaptureStatusLeavesBothImagesLabelsInSightSideBySide) {
    for (const QSize display : kDisplays) {
        SCOPED_TRACE(sizeName(display));
        COperatorSession vornX(startOn(display));
        ASSERT_TRUE(reviewInMode(vornX, "Two Side by Side"));
        vornX.chooseMenu("Camera", "Camera Status");
        vornX.settle();
        std::vector<tInUse> inUse = shownControls(kReview, "file", "an image's label");
        ASSERT_EQ(inUse.size(), 2u) << "both images' labels are shown";
        for (const tInUse& button : shownControls(kReview, "2upb", "the Full Screen Pair button"))
            inUse.push_back(button);
        expectOnScreenOffAll(kCaptureStatus, display, inUse, "two side by side");
        vornX.screenshotOfDisplay("review-modes-mode-2-capture-status-" + sizeName(display));
    }
}

// The drag-and-drop page's tools, brought by a click on a node: whatever panel they show, chosen
// from their popup or left by their Done, they keep off the review window's bar.
TEST(ReviewModesFloatingWindowsAsOperator, TheDragAndDropPagesToolsKeepOffTheReviewBarOnEveryPanelAndAfterDone) {
    constexpr OSType kPageTools = fourCC("ddtw");
    for (const QSize display : kDisplays) {
        SCOPED_TRACE(sizeName(display));
        COperatorSession vornX(startOn(display));
        ASSERT_TRUE(reviewInMode(vornX, "Drag & Drop Page"));
        TDropPreviewImage* node = chromaPageNode();
        ASSERT_NE(node, nullptr);
        vornX.clickAt(kReview, kPageView, onChromaNode(*node, QPoint(40, 120)));
        ASSERT_TRUE(vornX.waitForWindow(kPageTools));
        showSampleOnPage(vornX, 1);
        vornX.settle();
        for (const char* panel : {"Node Information", "Shift and Zoom", "Shift", "Zoom", "Colour", "Rotation", "Node Information"}) {
            vornX.choose(kPageTools, fourCC("opti"), panel);
            vornX.settle();
            expectOnScreenOffAll(kPageTools, display, reviewBar(), std::string("panel ") + panel);
        }
        vornX.choose(kPageTools, fourCC("opti"), "Shift and Zoom");
        vornX.click(kPageTools, fourCC("done"));
        vornX.settle();
        if (shownWidget(kPageTools))
            expectOnScreenOffAll(kPageTools, display, reviewBar(), "after Done");
        vornX.screenshotOfDisplay("review-modes-mode-3-page-tools-" + sizeName(display));
    }
}

// The shown node's area on the screen, named for a failure's message.
tInUse nodeInUse() {
    const TDropPreviewImage* node = chromaPageNode();
    return {"the picture being framed", node ? node->AreaOnScreen() : QRect()};
}

// On the composed pages the package buttons, opened from the Review menu on that page or on the
// one before, keep off the picture being framed and off the template window's Settings…, Done
// and Apply.
TEST(ReviewModesFloatingWindowsAsOperator, ThePackageButtonsKeepOffThePictureAndTheTemplateWindowsButtons) {
    struct tCase {
        const char* openedIn;
        const char* page;
        const char* shot;
    };
    const tCase cases[] = {
        {"New One-Up", "New One-Up", "mode-5"},
        {"Chroma-Key Page", "Chroma-Key Page", "mode-6"},
        {"New One-Up", "Chroma-Key Page", "mode-6-after-mode-5"},
    };
    for (const tCase& opening : cases)
        for (const QSize display : kDisplays) {
            const std::string when = std::string(opening.page) + " (opened in " + opening.openedIn + ")";
            SCOPED_TRACE(when + " at " + sizeName(display));
            COperatorSession vornX(startOn(display));
            greenScreenOnPage(vornX, opening.openedIn);
            vornX.chooseMenu("Review", "Package Buttons");
            ASSERT_TRUE(vornX.waitForWindow(kPackageButtons));
            if (std::string(opening.page) != opening.openedIn) {
                vornX.choose(kToolbar, fourCC("mode"), opening.page);
                showSampleOnPage(vornX, kDemoGreenScreenSample);
            }
            vornX.settle();
            std::vector<tInUse> inUse{nodeInUse()};
            ASSERT_FALSE(inUse.front().area.isEmpty());
            for (const tInUse& button : templateWindowButtons())
                inUse.push_back(button);
            expectOnScreenOffAll(kPackageButtons, display, inUse, when);
            vornX.screenshotOfDisplay(std::string("review-modes-package-buttons-") + opening.shot + "-" +
                                      sizeName(display));
        }
}

// The chroma-key orders opened on the chroma-key page, or in the one-up view before the page is
// chosen: the orders window keeps off the node being keyed, and off the template list's buttons
// and the review window's bar. At 1366 x 768 no place beside the node holds the orders window's
// row of buttons: there it may cover the node, never a control.
TEST(ReviewModesFloatingWindowsAsOperator, TheChromaKeyOrdersKeepOffTheNodeOnTheChromaKeyPage) {
    for (const char* openedIn : {"Chroma-Key Page", "One-Up"})
        for (const QSize display : kDisplays) {
            const std::string when = std::string("opened in ") + openedIn;
            SCOPED_TRACE(when + " at " + sizeName(display));
            COperatorSession vornX(startOn(display));
            ASSERT_TRUE(reviewInMode(vornX, openedIn));
            vornX.chooseMenu("Review", "Chroma-Key Orders");
            ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
            if (std::string(openedIn) != "Chroma-Key Page")
                vornX.choose(kToolbar, fourCC("mode"), "Chroma-Key Page");
            showSampleOnPage(vornX, kDemoGreenScreenSample);
            vornX.settle();
            ASSERT_TRUE(vornX.isShown(kOrderWindow));
            std::vector<tInUse> inUse = templateWindowButtons();
            for (const tInUse& button : reviewBar())
                inUse.push_back(button);
            const tInUse node = nodeInUse();
            ASSERT_FALSE(node.area.isEmpty());
            if (display.width() >= 1920)
                inUse.push_back(node);
            expectOnScreenOffAll(kOrderWindow, display, inUse, when);
            vornX.screenshotOfDisplay("review-modes-mode-6-orders-" +
                                      std::string(openedIn == std::string("One-Up") ? "after-mode-4-" : "") +
                                      sizeName(display));
        }
}

} // namespace
