// An order cell's Adjust editor on a real display, with a window manager and without: opened by a
// real click on Adjust… or a double-click on the cell, and its picture clicked, it edits with its
// own tools; the drop page's tool window ("Image Tools"), which could change nothing there, stays
// away.

#include "StationOnDisplay.h"

#include "../ChromaKeyPageSession.h"

#include "demo/DemoPictures.h"
#include "windows/droppage/ChromaKeyOrderWindow.h"
#include "windows/framework/OffscreenPicture.h"

#include <QScrollArea>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace adjust_editor {

namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

class AdjustEditorOnDisplay : public StationWithOrWithoutAWindowManager {};

TEST_P(AdjustEditorOnDisplay, TheAdjustEditorBringsNoPageTools) {
    greenScreenOnPage(vornX(), "New One-Up");
    vornX().activate(kReview);
    vornX().chooseMenu("Review", "Chroma-Key Orders");
    ASSERT_TRUE(vornX().waitForWindow(kOrderWindow, kBound));
    T_NUPCKViewWindow* orders = openedChromaKeyOrderWindow();
    ASSERT_NE(orders, nullptr);
    // A control of the orders window scrolled into sight, as the operator scrolls to it: under a
    // window manager the frame takes room and a cell's lower part lies out of sight at first.
    const auto inSight = [orders](QWidget* control) -> QWidget* {
        if (control)
            if (auto* scroller = widgetOf(*orders)->findChild<QScrollArea*>())
                scroller->ensureWidgetVisible(control);
        return control;
    };
    const auto cell = [orders, inSight]() -> QWidget* {
        auto* picture = dynamic_cast<TOffscreenPicture*>(orders->FindSubView(ckCellPictureId(kDemoGreenScreenSample)));
        return inSight(picture ? widgetOf(*picture) : nullptr);
    };
    const struct {
        const char* name;
        std::function<bool()> open;
    } rows[] = {
        {"Adjust", [&] {
             QWidget* adjust = inSight(shownWidget(kOrderWindow, fourCC("edit")));
             return adjust && realInput::click(*adjust);
         }},
        {"a double-click on the cell", [&] {
             QWidget* cellWidget = cell();
             return cellWidget && realInput::doubleClick(*cellWidget);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* orderWindow = shownWidget(kOrderWindow);
        ASSERT_TRUE(orderWindow && untilFramed(*orderWindow)) << windowManagerState();
        bool posed = false;
        std::vector<std::string> toolsShown;
        vornX().whenPosed(kAdjustEditor, [&] {
            posed = true;
            QWidget* editor = shownWidget(kAdjustEditor);
            const std::vector<TDropPreviewImage*> nodes = adjustEditorNodes();
            ASSERT_TRUE(editor && !nodes.empty());
            ASSERT_TRUE(untilFramed(*editor)) << windowManagerState();
            vornX().settle();
            if (vornX().isShown(kPageTools))
                toolsShown.push_back("as it opened");
            QWidget* page = shownWidget(kAdjustEditor, kPageView);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(realInput::click(*page, onChromaNode(*nodes.front(), QPoint(40, 120))));
            vornX().settle();
            if (vornX().isShown(kPageTools))
                toolsShown.push_back("after a click on its picture");
            vorn::test::screenshotOfVirtualDisplay(shot(std::string("adjust-editor-by-") + row.name));
            vornX().click(kAdjustEditor, fourCC("canc"));
        });
        ASSERT_TRUE(row.open());
        ASSERT_TRUE(vornX().runUntil([&] { return posed && !vornX().isShown(kAdjustEditor); }, kBound))
            << "the Adjust editor did not come and go: " << windowManagerState();
        EXPECT_TRUE(toolsShown.empty()) << "the page's tool window showed " << toolsShown.front();
        EXPECT_FALSE(vornX().isShown(kPageTools)) << "the page's tool window stayed after the editor";
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, AdjustEditorOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace adjust_editor
