/*
 * Checks the menu registry, which finds menus by id, and the calls that insert, change, delete and
 * enable their items. Items are numbered from 1, and 0 stands for the top of the menu or the menu
 * as a whole. Most tests build a small menu and compare its texts after each call, with numbers
 * outside the menu and null menus among the cases.
 */
#include "platform/framework/Menus.h"

#include "platform/toolbox/PascalString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

class MenusTest : public testing::Test {
protected:
    // The registry is shared by all tests, and most of them reuse id 1 without disposing of their
    // menu.
    void TearDown() override { DisposeAllMenus(); }
};

TEST_F(MenusTest, RegistryFindsMenusById) {
    MenuRef printers = NewMenu(1008, Str255("Printers"));
    MenuRef fonts = NewMenu(4000, Str255("Fonts"));
    EXPECT_EQ(GetMenuHandle(1008), printers);
    EXPECT_EQ(GetMenuRef(4000), fonts);
    EXPECT_EQ(printers->title(), "Printers");
    EXPECT_EQ(GetMenuHandle(2017), nullptr);
    DisposeMenu(printers);
    EXPECT_EQ(GetMenuHandle(1008), nullptr);
    EXPECT_EQ(GetMenuHandle(4000), fonts);
}

TEST_F(MenusTest, NewMenuReplacesOneOfTheSameId) {
    NewMenu(2019, Str255("Old"));
    MenuRef fresh = NewMenu(2019, Str255("Packages"));
    EXPECT_EQ(GetMenuHandle(2019), fresh);
    // The count is 0 because the new menu starts empty, whatever the old one held.
    EXPECT_EQ(CountMenuItems(fresh), 0);
}

// One place to insert into a menu that holds a and b, with the texts expected afterwards.
struct InsertCase {
    const char* name;
    SInt16 afterItem;
    Texts expected;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const InsertCase& c, std::ostream* os) { *os << c.name; }

class MenusInsert : public MenusTest, public testing::WithParamInterface<InsertCase> {};

TEST_P(MenusInsert, Position) {
    MenuRef menu = NewMenu(1, nullptr);
    AppendMenuItemText(menu, Str255("a"));
    AppendMenuItemText(menu, Str255("b"));
    InsertMenuItemText(menu, Str255("new"), GetParam().afterItem);
    EXPECT_EQ(menu->itemTexts(), GetParam().expected);
}

// Positions outside the menu are pulled to its nearest end: with two items, 9 acts like 2 and -1
// like 0. The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MenusInsert,
                         testing::Values(InsertCase{"top", 0, {"new", "a", "b"}},
                                         InsertCase{"middle", 1, {"a", "new", "b"}},
                                         InsertCase{"end", 2, {"a", "b", "new"}},
                                         InsertCase{"pastTheEnd", 9, {"a", "b", "new"}},
                                         InsertCase{"negative", -1, {"new", "a", "b"}}),
                         [](const auto& info) { return info.param.name; });

// In the classic Menu Manager's AppendMenu, a leading hyphen makes a divider, a semicolon starts a
// new item and a slash sets a command key. Here they must stay plain text, so two calls give
// exactly two items.
TEST_F(MenusTest, ItemTextsAreLiteral) {
    MenuRef menu = NewMenu(1, nullptr);
    AppendMenuItemText(menu, Str255("-"));
    AppendMenuItemText(menu, Str255("Save;Open/O"));
    EXPECT_EQ(menu->itemTexts(), (Texts{"-", "Save;Open/O"}));
}

TEST_F(MenusTest, TextGetAndSet) {
    MenuRef menu = NewMenu(1, nullptr);
    AppendMenuItemText(menu, Str255("placeholder"));
    SetMenuItemText(menu, 1, Str255("Sitting 12"));
    // Starts with some text so that a call that leaves it untouched would be noticed.
    Str255 text("x");
    GetMenuItemText(menu, 1, text);
    EXPECT_EQ(text.text(), "Sitting 12");
    GetMenuItemText(menu, 2, text);
    EXPECT_TRUE(text.empty()) << "an item that does not exist reads as empty";
    SetMenuItemText(menu, 2, Str255("ignored"));
    EXPECT_EQ(CountMenuItems(menu), 1);
}

TEST_F(MenusTest, DeleteItems) {
    MenuRef menu = NewMenu(1, nullptr);
    for (const char* t : {"a", "b", "c", "d"})
        AppendMenuItemText(menu, Str255(t));
    DeleteMenuItem(menu, 2);
    EXPECT_EQ(menu->itemTexts(), (Texts{"a", "c", "d"}));
    // Neither 0 nor 9 names an item, so the count stays at 3.
    DeleteMenuItem(menu, 0);
    DeleteMenuItem(menu, 9);
    EXPECT_EQ(CountMenuItems(menu), 3);
    // The count may run past the end: from item 2 of three, 10 removes just the last two.
    DeleteMenuItems(menu, 2, 10);
    EXPECT_EQ(menu->itemTexts(), (Texts{"a"}));
    DeleteMenuItems(menu, 1, CountMenuItems(menu));
    EXPECT_EQ(CountMenuItems(menu), 0);
}

TEST_F(MenusTest, EnableFlags) {
    MenuRef menu = NewMenu(1, nullptr);
    AppendMenuItemText(menu, Str255("a"));
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
    DisableMenuItem(menu, 1);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 1));
    EnableMenuItem(menu, 1);
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
    // The flag of the whole menu is kept apart from those of its items, so item 1 still reads as
    // enabled below.
    DisableMenuItem(menu, 0);
    EXPECT_FALSE(IsMenuItemEnabled(menu, 0)) << "item 0 is the whole menu";
    EXPECT_TRUE(IsMenuItemEnabled(menu, 1));
    // An item that does not exist reads as disabled.
    EXPECT_FALSE(IsMenuItemEnabled(menu, 5));
}

TEST_F(MenusTest, NullMenuIsQuiet) {
    AppendMenuItemText(nullptr, Str255("a"));
    InsertMenuItemText(nullptr, Str255("a"), 0);
    DeleteMenuItems(nullptr, 1, 1);
    EnableMenuItem(nullptr, 1);
    DisposeMenu(nullptr);
    EXPECT_EQ(CountMenuItems(nullptr), 0);
    EXPECT_FALSE(IsMenuItemEnabled(nullptr, 1));
    Str255 text("x");
    GetMenuItemText(nullptr, 1, text);
    // A null menu clears the caller's text too, just as a missing item does.
    EXPECT_TRUE(text.empty());
}

} // namespace
