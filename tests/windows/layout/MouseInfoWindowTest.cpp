/*
 * Drives the layout view with menu commands and mouse events, and reads back the texts that the
 * mouse info window shows for the selection. Each test gets the window open first, by the menu
 * command or by a double click on the palette's arrow. The mouse events go through the fixture's
 * kit at the layout view, and the window is looked up afresh for each reading. Readings are taken
 * while the button is down as well as after it is released, because the distance dragged is shown
 * only during a drag.
 */
#include "windows/layout/MouseInfoWindow.h"

#include "windows/layout/LayoutViewFixture.h"
#include "windows/layout/ToolPalette.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

class MouseInfoWindowTest : public LayoutViewTest {
protected:
    void TearDown() override { freeToolPalette(); }

    TMouseInfoWindow& openInfo() {
        fView->DoMenuCommand(cShowInfo);
        TMouseInfoWindow* info = mouseInfoWindow(false);
        EXPECT_NE(info, nullptr);
        return *info;
    }
    // What the window shows: left, top, width, height, across, down, and the unit.
    std::vector<std::string> shown() {
        std::vector<std::string> texts;
        // The ids are four characters long, so the space in "top " belongs to it. The order is the
        // order of the expected lists, and index 2 is the width.
        for (const char* field : {"left", "top ", "widt", "heig", "hdel", "vdel", "unit"})
            texts.push_back(findSubViewAs<TStaticText>(*mouseInfoWindow(false), fourCCFromString(field))->GetText());
        return texts;
    }
};

using Texts = std::vector<std::string>;

TEST_F(MouseInfoWindowTest, ShowsTheSelectionAndWhatADragReachesInTheUnitChosen) {
    TMouseInfoWindow& info = openInfo();
    EXPECT_TRUE(info.IsShown());
    clickAt(middleOf(fPhoto));
    EXPECT_EQ(shown(), (Texts{"1", "1", "6.5", "5", "0", "0", "Inches"}));

    // Dragged half an inch right and a quarter down: the place reached and the way come, while
    // the mouse is still down.
    const QPoint from = middleOf(fPhoto);
    fKit->press(kLayoutViewID, from);
    fKit->moveMouse(kLayoutViewID, from + QPoint(18, 9));
    // The way is measured from the press, not from the last move: the second step alone would be
    // only 0.25 across and 0.125 down.
    fKit->moveMouse(kLayoutViewID, from + QPoint(36, 18));
    EXPECT_EQ(shown(), (Texts{"1.5", "1.25", "6.5", "5", "0.5", "0.25", "Inches"}));
    fKit->release(kLayoutViewID, from + QPoint(36, 18));
    EXPECT_EQ(shown(), (Texts{"1.5", "1.25", "6.5", "5", "0", "0", "Inches"})) << "moved: no change left";

    fView->DoMenuCommand(cUnitsPixels);
    // At 72 pixels to the inch, 1.5 becomes 108, 1.25 becomes 90 and 6.5 becomes 468.
    EXPECT_EQ(shown(), (Texts{"108", "90", "468", "360", "0", "0", "Pixels"}));

    // The bottom-right handle pulled 36 pixels right and up: the new size, and the corner's way.
    const QRect rect = fView->ViewRect(fPhoto->Bounds());
    fKit->press(kLayoutViewID, rect.bottomRight());
    fKit->moveMouse(kLayoutViewID, rect.bottomRight() + QPoint(36, -36));
    // The top left stays put while 468 + 36 gives 504 and 360 - 36 gives 324. Up counts as
    // negative.
    EXPECT_EQ(shown(), (Texts{"108", "90", "504", "324", "36", "-36", "Pixels"}));
    fKit->release(kLayoutViewID, rect.bottomRight() + QPoint(36, -36));

    // Nothing selected shows zeros.
    fView->SelectAll(false);
    EXPECT_EQ(shown(), (Texts{"0", "0", "0", "0", "0", "0", "Pixels"}));
    vorn::test::CWindowKit(info).screenshot("layout-designer-mouse-info");
}

TEST_F(MouseInfoWindowTest, AToolDrawingShowsTheNewObjectsSizeInCentimetres) {
    openInfo();
    fView->DoMenuCommand(cUnitsCentimetres);
    fView->SetCurrentTool(fourCC("text"));
    // 72 points are 2.54 cm.
    fKit->press(kLayoutViewID, {300, 450});
    fKit->moveMouse(kLayoutViewID, {372, 486});
    // The left edge is 300 / 72 x 2.54 = 10.58 and the top is 450 / 72 x 2.54 = 15.875, shown as
    // 15.88.
    EXPECT_EQ(shown(), (Texts{"10.58", "15.88", "2.54", "1.27", "2.54", "1.27", "Centimetres"}));
    fKit->release(kLayoutViewID, {372, 486});
}

TEST_F(MouseInfoWindowTest, ADoubleClickOnThePalettesArrowOpensIt) {
    TToolPaletteWindow* palette = toolPalette();
    ASSERT_NE(palette, nullptr);
    vorn::test::CWindowKit tools(*palette);
    // Selected before the window exists, so the window has to read the selection as it opens.
    fView->SelectObject(fCaption, true);
    tools.doubleClick(kArrowTool, tools.widget(kArrowTool).rect().center());
    ASSERT_NE(mouseInfoWindow(false), nullptr);
    EXPECT_TRUE(mouseInfoWindow(false)->IsShown());
    EXPECT_EQ(shown()[2], "6.5") << "it shows the front designer's selection at once";
    EXPECT_EQ(palette->GetCurrentTool(), kArrowTool);
}

} // namespace
