// An editor the operator opens from a floating window stands over that window and in front of
// every floating window, on a real display with a window manager (openbox, the orders window
// maximised by a double click on its title bar) and without one (a kiosk's). Real clicks through
// the virtual display.

#include "StationOnDisplay.h"

#include "windows/app/ChromaKeyPageSession.h"

#include "platform/toolbox/FourCharCode.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace editor_over_its_window {

using vorn::test::COperatorSession;
namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

class EditorOverItsWindowOnDisplay : public StationWithOrWithoutAWindowManager {};

// The shown floating windows the editor stands behind on the display, by name, with the display's
// stacking; empty when it stands in front of them all.
std::string windowsInFrontOf(const QWidget& editor) {
    const std::vector<unsigned long> stacking = vorn::test::stackingOnTheDisplay();
    const auto levelOf = [&](const QWidget& top) {
        return std::find(stacking.begin(), stacking.end(), top.winId()) - stacking.begin();
    };
    if (levelOf(editor) >= std::ptrdiff_t(stacking.size()))
        return " (the editor is not stacked)";
    std::string inFront;
    for (TWindow* window : windowsFrontToBack())
        if (const QWidget* top = widgetOf(*window);
            top && top != &editor && top->isVisible() && top->windowType() == Qt::Tool && levelOf(*top) > levelOf(editor) &&
            levelOf(*top) < std::ptrdiff_t(stacking.size()))
            inFront += " " + fourCCToString(window->GetIdentifier());
    return inFront;
}

// On the chroma-key page with the Chroma-Key Orders window open (maximised, under a window
// manager), a cell's Adjust... opens its editor over the orders window and in front of every
// floating window.
TEST_P(EditorOverItsWindowOnDisplay, AdjustOpensItsEditorInFrontOfTheOrdersWindow) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    greenScreenOnPage(vornX, "Chroma-Key Page");
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
    QWidget* orders = shownWidget(kOrderWindow);
    ASSERT_NE(orders, nullptr);
    if (withWindowManager()) {
        ASSERT_TRUE(vornX.runUntil([&] { return orders->frameGeometry().top() < orders->geometry().top(); }, kBound))
            << "the orders window is not framed";
        vornX.settle();
        // Over the station's whole display. On a loaded machine the window manager may take the two
        // clicks, or a click sent while the framed window was placed again, for single ones: the
        // operator then double-clicks again, as the test does.
        const auto isMaximised = [&] { return orders->width() >= 1360 && orders->height() >= 700; };
        bool maximised = false;
        for (int tries = 0; tries < 3 && !maximised; ++tries) {
            const int titleBar = orders->geometry().top() - orders->frameGeometry().top();
            ASSERT_TRUE(realInput::doubleClick(*orders, QPoint(orders->width() / 3, -titleBar / 2)));
            maximised = vornX.runUntil(isMaximised, kBound / 3);
        }
        vorn::test::screenshotOfVirtualDisplay(shot("orders-maximised"));
        ASSERT_TRUE(maximised) << "not maximised: " << orders->width() << " x " << orders->height();
    }
    vornX.settle();
    QWidget* adjust = shownWidget(kOrderWindow, fourCC("edit"));
    ASSERT_NE(adjust, nullptr);
    std::string inFront = "the editor never opened";
    vornX.whenPosed(kAdjustEditor, [&] {
        // Once the display stacks and shows it.
        if (QWidget* editor = shownWidget(kAdjustEditor)) {
            vornX.runUntil(
                [&] {
                    return std::ranges::count(vorn::test::stackingOnTheDisplay(), editor->winId()) > 0 &&
                           editor->windowHandle() && editor->windowHandle()->isExposed();
                },
                kBound);
            vornX.settle();
            inFront = windowsInFrontOf(*editor);
        }
        vorn::test::screenshotOfVirtualDisplay(shot("adjust-editor-over-the-orders"));
        vornX.click(kAdjustEditor, fourCC("ok  "));
    });
    ASSERT_TRUE(realInput::click(*adjust));
    ASSERT_TRUE(vornX.runUntil([&] { return !vornX.isShown(kAdjustEditor) && inFront != "the editor never opened"; },
                               kBound));
    EXPECT_TRUE(inFront.empty()) << "in front of the Adjust editor:" << inFront;
}

// Escape cancels the Adjust editor as it opens and after a click into its picture, which gives the
// keys to the page's node (that nudges the picture with the arrows).
TEST_P(EditorOverItsWindowOnDisplay, EscapeCancelsTheAdjustEditorWhereverItsKeysAre) {
    COperatorSession& vornX = StationOnDisplay::vornX();
    greenScreenOnPage(vornX, "Chroma-Key Page");
    vornX.chooseMenu("Review", "Chroma-Key Orders");
    ASSERT_TRUE(vornX.waitForWindow(kOrderWindow));
    vornX.settle();
    QWidget* adjust = shownWidget(kOrderWindow, fourCC("edit"));
    ASSERT_NE(adjust, nullptr);
    for (const bool clickIntoThePicture : {false, true}) {
        SCOPED_TRACE(clickIntoThePicture ? "after a click into the picture" : "as it opens");
        bool escaped = false;
        vornX.whenPosed(kAdjustEditor, [&] {
            QWidget* editor = shownWidget(kAdjustEditor);
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(vornX.runUntil([&] { return QApplication::activeWindow() == editor; }, kBound))
                << "the editor never took the keys";
            if (clickIntoThePicture) {
                QWidget* picture = shownWidget(kAdjustEditor, fourCC("view"));
                ASSERT_NE(picture, nullptr);
                ASSERT_TRUE(realInput::click(*picture));
                ASSERT_TRUE(vornX.runUntil([&] { return picture->hasFocus() || picture->isAncestorOf(QApplication::focusWidget()); }, kBound))
                    << "the click left the keys elsewhere";
            }
            ASSERT_TRUE(realInput::pressKeys("Escape"));
            const TWindow* posed = findWindowByIdentifier(kAdjustEditor);
            escaped = vornX.runUntil([&] { return !posed || !isPosingModally(*posed); }, kBound);
            vorn::test::screenshotOfVirtualDisplay(shot(clickIntoThePicture ? "adjust-escape-after-click" : "adjust-escape"));
            if (!escaped)
                vornX.click(kAdjustEditor, fourCC("canc"));
        });
        ASSERT_TRUE(realInput::click(*adjust));
        ASSERT_TRUE(vornX.runUntil([&] { return !vornX.isShown(kAdjustEditor); }, kBound));
        EXPECT_TRUE(escaped) << "Escape left the editor up";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, EditorOverItsWindowOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace editor_over_its_window
