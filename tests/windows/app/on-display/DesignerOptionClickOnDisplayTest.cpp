// The designer's Option-clicks by real presses, with a window manager and without: the zoom tool
// steps out, and an Option-double-click on a node opens its definition. A window manager takes an
// Alt-press on a window for a move, so there the Option key is Shift+Alt; without one Alt is too.

#include "StationOnDisplay.h"

#include "support/OneSlotNode.h"

#include "layout/design/DesignTools.h"
#include "layout/design/ZoomScale.h"
#include "layout/objects/NodeViewObject.h"
#include "sittings/MainImagesFolder.h"
#include "utilities/files/FolderGlobals.h"
#include "windows/framework/ViewResources.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace designer_option_click {

namespace realInput = vorn::test::realInput;

constexpr OSType kPalette = fourCC("tpal");
constexpr OSType kPageOfNodes = fourCC("nupg");
constexpr OSType kNodeDesigner = fourCC("dswd");

class DesignerOptionClickOnDisplay : public StationWithOrWithoutAWindowManager {
protected:
    // The designer's page, its window framed where a window manager frames it.
    QWidget* pageOf(TLayoutView& view) {
        QWidget* page = widgetOf(view);
        if (!page || !untilFramed(*page->window()))
            return nullptr;
        return page;
    }
};

// The zoom tool zooms in by a click and out by an Option-click, each a real press on the page.
TEST_P(DesignerOptionClickOnDisplay, TheZoomToolStepsOutByARealOptionClick) {
    TLayoutView* view = openTheTwoUpInTheDesigner();
    ASSERT_NE(view, nullptr) << "the designer did not open";
    vornX().click(kPalette, kZoomTool);
    QWidget* page = pageOf(*view);
    ASSERT_NE(page, nullptr) << windowManagerState();
    for (const tOptionPress& press : optionPresses()) {
        SCOPED_TRACE(press.name);
        // Where the page shows in its scroller, zoomed in or not.
        const QPoint shown = page->visibleRegion().boundingRect().center();
        const short fitted = view->Zoom().Level();
        ASSERT_TRUE(realInput::click(*page, shown));
        ASSERT_TRUE(vornX().runUntil([&] { return view->Zoom().Level() > fitted; }, kBound)) << "no zoom in";
        const short zoomedIn = view->Zoom().Level();
        ASSERT_TRUE(realInput::click(*page, page->visibleRegion().boundingRect().center(), press.held));
        const bool out = vornX().runUntil([&] { return view->Zoom().Level() < zoomedIn; }, kBound);
        vorn::test::screenshotOfVirtualDisplay(shot(std::string("designer-zoomed-out-by-") + press.name));
        EXPECT_TRUE(out) << "the Option-click did not zoom out: " << windowManagerState();
    }
}

// Page of Nodes places nodes; an Option-double-click on one opens its definition in the node
// designer (an Option-click alone does nothing).
TEST_P(DesignerOptionClickOnDisplay, AnOptionDoubleClickOnANodeOpensItsDefinition) {
    const std::filesystem::path nodes = folderFormPath(gNodeFSSpec);
    ASSERT_FALSE(nodes.empty());
    const std::filesystem::path nodePath = nodes / "Inch Node";
    ASSERT_TRUE(vorn::test::saveOneSlotNode(nodePath, 72));
    for (const tOptionPress& press : optionPresses()) {
        SCOPED_TRACE(press.name);
        TLayoutView* view = openTheTwoUpInTheDesigner();
        ASSERT_NE(view, nullptr) << "the designer did not open";
        vornX().answerFileDialog(nodePath);
        vornX().whenPosed(kPageOfNodes, [&] { vornX().click(kPageOfNodes, fourCC("ok  ")); });
        vornX().chooseMenu("Layout", "Page of Nodes… (Alt: Automatic Node…)");
        const TNodeViewObject* node = nullptr;
        for (TLayoutObject* object : view->ObjectOrder())
            if (auto* placed = dynamic_cast<TNodeViewObject*>(object); placed && !node)
                node = placed;
        ASSERT_NE(node, nullptr) << "Page of Nodes placed no node";
        QWidget* page = pageOf(*view);
        ASSERT_NE(page, nullptr) << windowManagerState();
        const QPoint onNode = view->ViewRect(node->Bounds()).center();
        ASSERT_TRUE(realInput::click(*page, onNode, press.held));
        vornX().settle();
        EXPECT_FALSE(vornX().isShown(kNodeDesigner)) << "a single Option-click opened the node";
        ASSERT_TRUE(realInput::doubleClick(*page, onNode, press.held));
        const bool opened = vornX().runUntil([&] { return vornX().isShown(kNodeDesigner); }, kBound);
        vorn::test::screenshotOfVirtualDisplay(shot(std::string("designer-node-opened-by-") + press.name));
        EXPECT_TRUE(opened) << "the Option-double-click did not open the node: " << windowManagerState();
        // Both designers go, unsaved, before the next press.
        closeTheDesigners();
    }
}

INSTANTIATE_TEST_SUITE_P(WindowManager, DesignerOptionClickOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace designer_option_click
