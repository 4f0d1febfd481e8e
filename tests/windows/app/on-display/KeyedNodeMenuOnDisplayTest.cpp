// The menu of a keyed node on the Chroma-Key Page, reached by a real right-click while All Tools
// shows its Keying tab (where a left click samples the key): the press that opens the menu
// samples nothing, so the key, the backdrop colour and the keyed picture stay as they were, and
// Rotate 90° chosen from the menu by a real click turns the picture keyed with the same key.
// With a window manager and without one, as the menu is a window of its own.

#include "StationOnDisplay.h"

#include "windows/app/ChromaKeyPageSession.h"

#include "app/CurrentInputHandler.h"
#include "chromakey/ChromaKeySettings.h"
#include "chromakey/KeyerManager.h"
#include "demo/DemoPictures.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "windows/droppage/DropPreviewImage.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keyed_node_menu {

using vorn::test::COperatorSession;
namespace realInput = vorn::test::realInput;
using namespace vorn::test::station;
using namespace vorn::test::chroma_page;

constexpr OSType kAllTools = fourCC("natw");

std::vector<unsigned char> keyOf(const TDropPreviewImage& node) {
    TKeyerMgr2* manager = node.GetChromaKeyMgr();
    return manager ? fixcoefStoredBytes(*manager->GetParameters()) : std::vector<unsigned char>{};
}

float turnOfTheGreenScreen() {
    TVORNFileHandler* sitting = getCurrentInputHandler();
    const TImageFileObject* image = sitting ? sitting->GetImage(kDemoGreenScreenSample) : nullptr;
    return image ? image->GetRotation() : -1;
}

QAction* itemOf(QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions())
        if (!action->isSeparator() && action->text().remove('&') == title)
            return action;
    return nullptr;
}

using KeyedNodeMenuOnDisplay = StationWithOrWithoutAWindowManager;

TEST_P(KeyedNodeMenuOnDisplay, ARightClickOpensTheNodesMenuAndLeavesTheKeyAsItWas) {
    COperatorSession& vornX = this->vornX();
    TDropPreviewImage& node = greenScreenOnPage(vornX, "Chroma-Key Page");
    keyTheNode(vornX, node, kAllTools);
    if (HasFatalFailure())
        return;
    QWidget* tools = shownWidget(kAllTools);
    QWidget* page = shownWidget(kReview, kPageView);
    ASSERT_TRUE(tools && page);
    ASSERT_TRUE(untilFramed(*tools->window()));
    const std::vector<unsigned char> key = keyOf(node);
    const RGBColor backdrop = node.GetKeying().BackdropColor();
    const bool picked = node.GetKeying().BackdropPicked();
    ASSERT_FALSE(key.empty());

    // On the person, where a sample would key the face out.
    const Rect& frame = node.GetFrame();
    ASSERT_TRUE(realInput::rightClick(*page, onChromaNode(node, QPoint(frame.width() / 2, frame.height() / 3))));
    QMenu* menu = nullptr;
    const bool opened = vornX.runUntil(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, kBound);
    vorn::test::screenshotOfVirtualDisplay(shot("keyed-node-menu"));
    ASSERT_TRUE(opened) << "the right-click opened no menu";
    vornX.settle();
    EXPECT_EQ(keyOf(node), key) << "the press that opened the menu sampled the key";
    EXPECT_EQ(node.GetKeying().BackdropPicked(), picked) << "the press picked the backdrop colour";

    QAction* rotate = itemOf(*menu, QStringLiteral("Rotate 90°"));
    ASSERT_NE(rotate, nullptr) << "the node's menu offers Rotate 90°";
    ASSERT_TRUE(rotate->isEnabled());
    ASSERT_TRUE(realInput::click(*menu, menu->actionGeometry(rotate).center()));
    EXPECT_TRUE(vornX.runUntil([] { return turnOfTheGreenScreen() == 90; }, kBound)) << "Rotate 90° turned nothing";
    vornX.settle();
    vorn::test::screenshotOfVirtualDisplay(shot("keyed-node-turned-from-its-menu"));

    EXPECT_EQ(keyOf(node), key) << "the key changed";
    const RGBColor backdropNow = node.GetKeying().BackdropColor();
    EXPECT_TRUE(backdropNow.red == backdrop.red && backdropNow.green == backdrop.green &&
                backdropNow.blue == backdrop.blue)
        << "the backdrop colour changed";
    EXPECT_LT(backdropGreenShare(node.GetPicture().CompositeWorld()), 0.02) << "the turned node is keyed";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, KeyedNodeMenuOnDisplay, ::testing::Bool(), windowManagerCaseName);

} // namespace keyed_node_menu
