/*
 * Checks which menus the bar holds, whether it is shown and what its observers hear, using the
 * program's own menu resources. The bar and the loaded menus outlive a single test, so the fixture
 * disposes of them on both sides of each one.
 */
#include "platform/framework/MenuBar.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the program's own bar and leaves it shown.
class MenuBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        DisposeAllMenus();
        LoadMenuBar();
        ShowMenuBar();
    }
    void TearDown() override {
        ShowMenuBar();
        DisposeAllMenus();
    }
};

TEST_F(MenuBarTest, TheProgramsBarLoadsItsMenusWithTheirCommands) {
    const std::vector<SInt16> menus = MenuBarMenus();
    ASSERT_FALSE(menus.empty());
    for (SInt16 menuID : menus)
        EXPECT_NE(GetMenuHandle(menuID), nullptr) << menuID;
    // Edit's first item is Undo.
    EXPECT_EQ(CommandOfMenuItem(129, 1), cUndo);
    // An item past the end and a menu that does not exist both answer cNoCommand.
    EXPECT_EQ(CommandOfMenuItem(129, 99), cNoCommand);
    EXPECT_EQ(CommandOfMenuItem(4321, 1), cNoCommand);
}

TEST_F(MenuBarTest, InstallingAMissingMenuFailsAndLeavesTheBar) {
    const std::vector<SInt16> before = MenuBarMenus();
    try {
        InstallNewMenu(4321);
        FAIL() << "a missing menu was installed";
    } catch (const TFailure& failure) {
        EXPECT_EQ(failure.GetError(), resNotFound);
    }
    // A bar that cannot be loaded must fail before the current one is touched, as the comparison
    // below requires.
    EXPECT_THROW(LoadMenuBar(4321), TFailure);
    EXPECT_EQ(MenuBarMenus(), before);
}

TEST_F(MenuBarTest, ObserversFollowEveryChangeOnce) {
    int seen = 0;
    const int key = AddMenuBarObserver([&] { ++seen; });
    HideMenuBar();
    HideMenuBar(); // no change
    EXPECT_FALSE(IsMenuBarShown());
    ShowMenuBar();
    RemoveMenuFromBar(129);
    InstallNewMenu(129);
    InstallNewMenu(129); // there already
    EXPECT_EQ(MenuBarMenus().back(), 129);
    RemoveMenuBarObserver(key);
    ClearMenuBar();
    // The four are the first hide, the show, the removal and the first install. ClearMenuBar comes
    // after the observer was removed.
    EXPECT_EQ(seen, 4);
}

TEST_F(MenuBarTest, AMenuMadeByCodeIsNotReplacedByItsResource) {
    // SetUp has already loaded menu 129 from its resource, so it must go first. The count of 0
    // then shows that GetMenu added no resource items.
    DisposeAllMenus();
    MenuRef mine = NewMenu(129, Str255("Mine"));
    EXPECT_EQ(GetMenu(129), mine);
    EXPECT_EQ(GetMenu(129)->countItems(), 0);
}

} // namespace
