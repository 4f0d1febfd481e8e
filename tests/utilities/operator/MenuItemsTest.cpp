/*
 * Tests adding items to a menu and filling a menu from a colon-separated path. Each test gets a
 * fresh menu, changes it through the calls under test, and compares the item texts in order.
 * Tables list the results for guarded and unguarded texts and for paths; single tests cover a null
 * menu, a full one and one that does not exist.
 */
#include "utilities/operator/MenuItems.h"

#include "platform/toolbox/PascalString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// PathToMenu is given this number and not the menu itself, so SetUp must create the menu under the
// same one.
constexpr SInt16 kPathMenu = 2017;

class MenuItemsTest : public testing::Test {
protected:
    void SetUp() override { fMenu = NewMenu(kPathMenu, Str255("Path")); }
    void TearDown() override { DisposeMenu(fMenu); }

    Texts items() const { return fMenu->itemTexts(); }

    MenuRef fMenu = nullptr;
};

TEST_F(MenuItemsTest, GuardTextsAreFixed) {
    EXPECT_EQ(std::string(kDashItemText), std::string(23, '='));
    EXPECT_EQ(std::string(kEmptyItemText), "== Empty Item String ==");
}

// With guard set, a text that starts with a dash is replaced by the row of equals signs, and an
// empty one by the empty-item text. Insertion differs from appending: it drops an empty text
// whether guarded or not.
struct AddCase {
    const char* name;
    std::string text;
    bool guard;
    Texts appended; // after myAppendMenu to a menu holding "first"
    Texts inserted; // after myInsertMenu to a menu holding "first"
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the table row to the existing fixture, so these tests share its menu
// handling.
class MenuItemsAdd : public MenuItemsTest, public testing::WithParamInterface<AddCase> {};

TEST_P(MenuItemsAdd, AppendAndInsert) {
    const AddCase& c = GetParam();
    myAppendMenu(fMenu, Str255("first"), false);
    myAppendMenu(fMenu, Str255(c.text), c.guard);
    EXPECT_EQ(items(), c.appended);

    // Starts again from an empty menu, so the insert result does not contain what was appended
    // above.
    fMenu->deleteAllItems();
    myAppendMenu(fMenu, Str255("first"), false);
    myInsertMenu(fMenu, Str255(c.text), c.guard);
    EXPECT_EQ(items(), c.inserted);
}

const std::string kDashes(23, '=');

INSTANTIATE_TEST_SUITE_P(
    Cases, MenuItemsAdd,
    testing::Values(AddCase{"plain", "Photos", false, {"first", "Photos"}, {"Photos", "first"}},
                    AddCase{"dashGuarded", "-Draft", true, {"first", kDashes}, {kDashes, "first"}},
                    AddCase{"dashLiteral", "-Draft", false, {"first", "-Draft"}, {"-Draft", "first"}},
                    AddCase{"emptyGuarded", "", true, {"first", "== Empty Item String =="}, {"first"}},
                    AddCase{"emptyUnguarded", "", false, {"first", ""}, {"first"}},
                    AddCase{"syntaxCharactersStayText",
                            "Open;(Save/S!",
                            false,
                            {"first", "Open;(Save/S!"},
                            {"Open;(Save/S!", "first"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MenuItemsTest, NullMenuIsIgnored) {
    myAppendMenu(nullptr, Str255("x"), true);
    myInsertMenu(nullptr, Str255("x"), true);
    EXPECT_TRUE(items().empty());
}

// The last component comes first: "Disk:Photos:Sitting 12:" gives "Sitting 12", "Photos", "Disk",
// and the closing colon adds no item. The two-character path "ab" gives no items at all.
struct PathCase {
    const char* name;
    std::string path;
    Texts items;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PathToMenuCases : public MenuItemsTest, public testing::WithParamInterface<PathCase> {};

TEST_P(PathToMenuCases, ReplacesTheItems) {
    // This item must be gone afterwards, even for the path that yields nothing.
    myAppendMenu(fMenu, Str255("stale"), false);
    PathToMenu(Str255(GetParam().path), kPathMenu);
    EXPECT_EQ(items(), GetParam().items);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathToMenuCases,
    testing::Values(PathCase{"folderPath", "Disk:Photos:Sitting 12:", {"Sitting 12", "Photos", "Disk"}},
                    PathCase{"filePath", "Disk:Photos:IMG_1.jpg", {"IMG_1.jpg", "Photos", "Disk"}},
                    PathCase{"twoComponents", "Disk:Photos", {"Photos", "Disk"}}, PathCase{"tooShort", "ab", {}},
                    PathCase{"emptyComponentsSkipped", "Disk::Photos", {"Photos", "Disk"}},
                    PathCase{"dashComponentUnguarded", "Disk:-old", {"-old", "Disk"}},
                    PathCase{"noColon", "Volume", {"Volume"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MenuItemsTest, FullMenuKeepsItsItems) {
    // Fills the model directly up to its limit, so that both calls below meet a full menu.
    while (size_t(CountMenuItems(fMenu)) < TMenuModel::kMaxItems)
        fMenu->appendItem("item");
    myInsertMenu(fMenu, Str255("one more"), false);
    myAppendMenu(fMenu, Str255("one more"), false);
    EXPECT_EQ(size_t(CountMenuItems(fMenu)), TMenuModel::kMaxItems);
    EXPECT_EQ(fMenu->item(1).fText, "item") << "a refused insert must not rename the first item";
    // Items count from 1, so the count is also the number of the last item; its old text shows
    // that the refused append changed nothing.
    EXPECT_EQ(fMenu->item(CountMenuItems(fMenu)).fText, "item");
}

TEST_F(MenuItemsTest, PathToMenuOfAMissingMenuDoesNothing) {
    // No menu has this number. The fixture's menu must not be filled in its place.
    PathToMenu(Str255("Disk:Photos"), 9999);
    EXPECT_TRUE(items().empty());
}

} // namespace
