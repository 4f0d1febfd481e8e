#include "windows/layout/OverlayWindows.h"

#include "imaging/Offscreen.h"
#include "windows/layout/OverlayFixture.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/Widgets.h"
#include "preferences/general/GraphicsFolderSettings.h"

#include <QTableView>
#include <QTest>

namespace {

TEST(OverlayStripDocking, AStripDocksAlongTheBottomOrTopOfItsOwnDisplay) {
    const tGlobalRect window{300, 500, 420, 900}; // 120 high
    const struct {
        const char* name;
        tGlobalRect display;
        bool atBottom;
        tGlobalRect docked;
    } cases[] = {
        {"main display, bottom", {0, 0, 768, 1024}, true, {644, 4, 764, 1021}},
        {"main display, top", {0, 0, 768, 1024}, false, {15, 4, 135, 1021}},
        {"second display to the right, bottom", {0, 1024, 1080, 2944}, true, {956, 1028, 1076, 2941}},
        {"second display above, top", {-900, 0, 0, 1440}, false, {-885, 4, -765, 1437}},
    };
    for (const auto& c : cases) {
        const tGlobalRect docked = dockedStripFrame(c.display, window, c.atBottom);
        EXPECT_EQ(docked.top, c.docked.top) << c.name;
        EXPECT_EQ(docked.left, c.docked.left) << c.name;
        EXPECT_EQ(docked.bottom, c.docked.bottom) << c.name;
        EXPECT_EQ(docked.right, c.docked.right) << c.name;
    }
}

class OverlayWindowsTest : public OverlayCategoriesTest {
protected:
    void clickCell(QTableView* table, short column) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(0, column - 1)).center());
        vorn::test::runPostedCommands();
    }
};

TEST_F(OverlayWindowsTest, TheStripWindowChoosesACategoryAppliesClearsAndEmptiesWithNoGraphic) {
    CFakeOverlayTarget target; // outlives the strip, as the overlay view outlives its strip window
    vorn::test::CWindowKit kit(kOverlayStripWindowID);
    ASSERT_EQ(kit.window().GetIdentifier(), fourCC("ouol"));
    auto& strip = kit.viewAs<TFolderOverlayList>(fourCC("smpc"));
    auto& popup = kit.viewAs<TPopup>(fourCC("fold"));
    EXPECT_EQ(popup.GetItemTexts(), (std::vector<std::string>{kNoGraphicCategory, "BORDERS", "LOGOS"}));
    strip.SetOverlayView(&target);

    kit.choose(fourCC("fold"), itemOf(popup, "BORDERS"));
    strip.LoadPictures();
    ASSERT_EQ(strip.GetNumberOfColumns(), 2);
    clickCell(strip.GetTable(), 2);
    EXPECT_TRUE(kit.isEnabled(fourCC("appl")));
    kit.click(fourCC("appl"));
    EXPECT_EQ(target.fGiven, 1);
    EXPECT_NE(target.fOffscreen, nullptr);
    EXPECT_EQ(target.fObject->fGraphicFile.name, Str63("OVAL.PNG"));
    EXPECT_FALSE(kit.isEnabled(fourCC("appl")));
    kit.screenshot("overlay-strip-window");

    // Clear takes the graphic away and leaves nothing selected for a later Apply.
    kit.click(fourCC("clea"));
    EXPECT_EQ(target.fOffscreen, nullptr);
    EXPECT_TRUE(target.fObject->fGraphicFile.name.empty());
    EXPECT_EQ(strip.GetSelectedColumn(), 0);
    const int given = target.fGiven;
    strip.SetNewOverlaySettings(2);
    EXPECT_EQ(target.fGiven, given) << "an Apply after Clear applies nothing";

    // "Don't Use Any Graphic" empties the strip and clears the overlay.
    kit.choose(fourCC("fold"), itemOf(popup, "LOGOS"));
    ASSERT_EQ(strip.GetNumberOfColumns(), 1);
    clickCell(strip.GetTable(), 1);
    kit.click(fourCC("appl"));
    ASSERT_EQ(target.fObject->fGraphicFile.name, Str63("STAR.PNG"));
    kit.choose(fourCC("fold"), 1);
    EXPECT_EQ(strip.GetNumberOfColumns(), 0);
    EXPECT_TRUE(target.fObject->fGraphicFile.name.empty());
    EXPECT_EQ(target.fOffscreen, nullptr);

    kit.click(fourCC("done"));
    EXPECT_TRUE(target.fDone);
    EXPECT_FALSE(kit.window().IsShown());
}

// Two overlays of the same graphic: the popup shows the same name twice, the picture tells them
// apart.
TEST_F(OverlayWindowsTest, ThePickerShowsEachOverlaysGraphicAndAnswersTheOneChosen) {
    CFakeOverlayTarget first, second;
    for (CFakeOverlayTarget* target : {&first, &second}) {
        target->fObject->SetNewFile(FSSpec{0, 0, Str63("OVAL.PNG")}, Str31("BORDERS"));
        target->SetOffscreen(getGraphicOnOffscreen(Str255("OVAL.PNG"), Str255("BORDERS"), true), 10);
        ASSERT_NE(target->fOffscreen, nullptr);
    }
    vorn::test::CWindowKit kit(kPickOverlayWindowID);
    auto& picker = dynamic_cast<TPickOverlayWindow&>(kit.window());
    picker.SetAttributes({&first, &second});
    EXPECT_EQ(kit.viewAs<TPopup>(fourCC("pick")).GetItemTexts(), (std::vector<std::string>{"OVAL.PNG", "OVAL.PNG"}));
    auto& picture = kit.viewAs<TOffscreenPicture>(fourCC("pict"));
    EXPECT_EQ(picture.GetOffscreen(), first.fOffscreen);
    kit.choose(fourCC("pick"), 2);
    EXPECT_EQ(picture.GetOffscreen(), second.fOffscreen);
    EXPECT_EQ(picker.GetChosenOverlay(), &second);
    kit.screenshot("overlay-picker");
    picture.ShowOffscreen(nullptr);
}

TEST_F(OverlayWindowsTest, PickingPosesThePickerAndCancelChoosesNothing) {
    CFakeOverlayTarget first, second;
    first.fObject->SetNewFile(FSSpec{0, 0, Str63("OVAL.PNG")}, Str31("BORDERS"));
    second.fObject->SetNewFile(FSSpec{0, 0, Str63("BANNER.PNG")}, Str31("BORDERS"));
    vorn::test::whilePosed(fourCC("piov"), [](TWindow& window) {
        findSubViewAs<TPopup>(window, fourCC("pick"))->Choose(2);
        findSubViewAs<TButton>(window, fourCC("ok  "))->Press();
    });
    EXPECT_EQ(pickOverlayToChange({&first, &second}), &second);
    vorn::test::whilePosed(fourCC("piov"), [](TWindow& window) {
        findSubViewAs<TButton>(window, fourCC("canc"))->Press();
    });
    EXPECT_EQ(pickOverlayToChange({&first, &second}), nullptr);
}

} // namespace
