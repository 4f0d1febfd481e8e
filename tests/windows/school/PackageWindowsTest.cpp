// The package windows: a package made, edited and deleted through them as the operator does,
// the store written only on OK, items added within the ten and only with a template, several
// items removed at once, and package numbers that orders rely on kept.

#include "windows/school/PackageWindows.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "school/PackagesOnHand.h"
#include "windows/school/SchoolViewClasses.h"
#include "settings/PrinterTypes.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ShownMessages.h"

#include <QTableView>
#include <QTest>

#include <set>

namespace {

using vorn::test::CWindowKit;

// The package window's list and the editor's item grid share this ID, so which one is found
// depends on the window the kit holds.
constexpr OSType kList = fourCC("pack");
constexpr const char* kNoTemplate = "This canvas does not have a valid template file associated with it\u2026";

// Canvases of printer type 1: every slot but 3 has its template file.
class CTemplates : public MPackageValidationHooks {
public:
    // The printer type is ignored, so slot 3 lacks its template whichever type the editor asks
    // about.
    tPackageItemCanvas canvasOfItem(SInt16, SInt16 slot) override { return {true, slot != 3, 1, 1}; }
    short numberOfMarkedImages() override { return 0; }
};

class PackageWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSchoolViewClasses();
        // The cast gives the pointer the base type that the hook variable holds.
        fInstallations.Install(gPackageValidationHooks, static_cast<MPackageValidationHooks*>(&fTemplates));
        // The printer type is a setting shared beyond this test, so the old one is kept here for
        // TearDown to put back.
        fOldPrinterType = getMyPrinterType();
        setMyPrinterType(1);
        fPackages.canvas(1, "Portrait 8x10");
        fPackages.canvas(2, "Wallets");
        fPackages.canvas(3, "No Template");
        // A canvas named "-" is a separator in the editor's popup, but it still takes up slot 4.
        fPackages.canvas(4, "-");
        fPackages.canvas(5, "Panorama");
        // Each pair is a canvas slot and a quantity: P3 costs 3.00 and holds three of slot 1 and
        // two of slot 2.
        for (short n = 1; n <= 5; ++n)
            fPackages.package(n, ("P" + std::to_string(n)).c_str(), float(n), {{1, n}, {2, 2}});
    }
    void TearDown() override { setMyPrinterType(fOldPrinterType); }

    static std::string nameOf(short n) { return GetMyPackageName(n).toUtf8(); }
    static tPrintPackage stored(short n) {
        tPrintPackage package;
        // ASSERT cannot be used in a function that returns a value. If the package is not found,
        // the test is marked failed and goes on with what the struct then holds.
        EXPECT_TRUE(GetPackage(n, &package));
        return package;
    }

    // A click on a grid row as the operator makes it (Control extends the selection).
    static void clickRow(CWindowKit& kit, OSType grid, short row, Qt::KeyboardModifiers modifiers = {}) {
        auto& view = dynamic_cast<TGridView&>(kit.view(grid));
        // The click goes to the table's viewport, which is the widget that takes the mouse in a Qt
        // item view. Cells are given as row and column, both from 1.
        QTest::mouseClick(view.GetTable()->viewport(), Qt::LeftButton, modifiers, view.GetCellRect({row, 1}).center());
        vorn::test::processEvents();
    }
    static void doubleClickRow(CWindowKit& kit, OSType grid, short row) {
        auto& view = dynamic_cast<TGridView&>(kit.view(grid));
        const QPoint at = view.GetCellRect({row, 1}).center();
        // A plain click comes first at the same point, so the row is selected by the time the
        // double click arrives, as it is for an operator.
        QTest::mouseClick(view.GetTable()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.GetTable()->viewport(), Qt::LeftButton, {}, at);
        vorn::test::processEvents();
    }

    ShownMessages fMessages;
    PackagesOnHand fPackages;
    CTemplates fTemplates;
    vorn::CInstallations fInstallations;
    SInt16 fOldPrinterType = 0;
};

TEST_F(PackageWindowsTest, ANewPackageIsNumberedAfterTheLastAndStoredOnlyOnOK) {
    CWindowKit kit(kPackageWindowViewID);
    auto& list = dynamic_cast<TPackageListView&>(kit.view(kList));
    ASSERT_EQ(list.GetNumberOfRows(), 5);
    EXPECT_EQ(list.GetText(3, 1), "P3");
    EXPECT_FALSE(kit.isEnabled(fourCC("edpc"))) << "nothing selected";
    EXPECT_FALSE(kit.isEnabled(fourCC("dlpc")));
    kit.screenshot("school-package-window");
    clickRow(kit, kList, 1);
    kit.key(Qt::Key_Up);
    EXPECT_EQ(list.GetSelectedItem(), 1) << "the arrows stop at the first package";
    // Four presses reach row 5 from row 1; the other two must change nothing.
    for (int i = 0; i < 6; ++i)
        kit.key(Qt::Key_Down);
    EXPECT_EQ(list.GetSelectedItem(), 5) << "and at the last";
    EXPECT_TRUE(kit.isEnabled(fourCC("edpc"))) << "a package chosen by the keys can be edited";

    // The handler is set before 'nwpc' is clicked, since the editor is posed and answered within
    // that click.
    vorn::test::whilePosed(fourCC("pked"), [](TWindow& editor) {
        CWindowKit ed(editor);
        EXPECT_EQ(ed.textOf(fourCC("name")), "Package 6");
        // An item is added before the cancel, so there is a real change for Cancel to throw away.
        ed.click(fourCC("addi"));
        ed.click(fourCC("canc"));
    });
    kit.click(fourCC("nwpc"));
    EXPECT_EQ(GetNumberOfPackages(), 5) << "cancel adds nothing";
    EXPECT_EQ(list.GetNumberOfRows(), 5);

    vorn::test::whilePosed(fourCC("pked"), [](TWindow& editor) {
        CWindowKit ed(editor);
        auto& name = dynamic_cast<TEditText&>(ed.view(fourCC("name")));
        // The field opens with the suggested "Package 6", and emptying it makes the typed name the
        // whole text. The price is treated the same way.
        name.SetText("");
        ed.type(fourCC("name"), "Class Set");
        auto& price = dynamic_cast<TFloatText&>(ed.view(fourCC("pric")));
        price.SetText("");
        ed.type(fourCC("pric"), "12.5");
        ed.type(fourCC("upcc"), "01234567890123456789");
        // Slot 5 is added before slot 2, so the check on the stored items also shows that they
        // keep the order of adding and are not sorted by slot.
        ed.choose(fourCC("size"), 5);
        ed.click(fourCC("addi"));
        ed.choose(fourCC("size"), 2);
        ed.click(fourCC("addi"));
        ed.screenshot("school-package-editor");
        ed.click(fourCC("ok  "));
    });
    kit.click(fourCC("nwpc"));
    ASSERT_EQ(GetNumberOfPackages(), 6);
    // The package is read from the store, not from the editor, so the checks cover what OK really
    // wrote.
    const tPrintPackage made = stored(6);
    EXPECT_EQ(made.name.toUtf8(), "Class Set");
    EXPECT_FLOAT_EQ(made.price, 12.5f);
    EXPECT_EQ(made.upc.toUtf8(), "01234567890123") << "the store keeps 14 characters";
    ASSERT_EQ(made.itemCount, 2);
    EXPECT_EQ(made.items[0].canvasSlot, 5);
    // A new item starts with a quantity of 1.
    EXPECT_EQ(made.items[0].quantity, 1);
    EXPECT_EQ(made.items[1].canvasSlot, 2);
    EXPECT_EQ(made.cdFlag, 0) << "nothing comes over from the package read last";
    EXPECT_EQ(list.GetNumberOfRows(), 6);
    EXPECT_EQ(list.GetSelectedItem(), 6);
    EXPECT_TRUE(kit.isEnabled(fourCC("edpc")));
}

TEST_F(PackageWindowsTest, TheEditorChangesItemsAndWritesThemOnlyOnOK) {
    fPackages.package(6, "Three", 20.0f, {{1, 1}, {2, 1}, {5, 1}});
    CWindowKit kit(kPackageWindowViewID);
    clickRow(kit, kList, 6);
    EXPECT_TRUE(kit.isEnabled(fourCC("edpc")));

    // Both runs of the editor share these steps. The first cancels them and the second keeps them,
    // so the same removal is seen dropped and stored.
    const auto removeFirstAndLast = [](TWindow& editor) {
        CWindowKit ed(editor);
        EXPECT_EQ(ed.textOf(fourCC("pric")), "20.00");
        auto& grid = dynamic_cast<TPackageItemGridView&>(ed.view(kList));
        ASSERT_EQ(grid.GetNumberOfRows(), 3);
        EXPECT_EQ(grid.GetText(3, 2), "Panorama");
        EXPECT_EQ(grid.GetText(1, 1), "Sony 8800");
        EXPECT_FALSE(ed.isEnabled(fourCC("deli")));
        // Removing rows 1 and 3 together tests the shifting: once the first item is gone the last
        // stands at 2, so a plain removal from the top by the old numbers would go wrong. Wallets,
        // the middle item, has to remain.
        clickRow(ed, kList, 1);
        clickRow(ed, kList, 3, Qt::ControlModifier);
        ed.click(fourCC("deli"));
        ASSERT_EQ(grid.GetNumberOfRows(), 1);
        EXPECT_EQ(grid.GetText(1, 2), "Wallets");
    };
    vorn::test::whilePosed(fourCC("pked"), [&](TWindow& editor) {
        removeFirstAndLast(editor);
        CWindowKit(editor).click(fourCC("canc"));
    });
    kit.click(fourCC("edpc"));
    // The items were gone from the editor's grid, so the 3 shows that the editor works on a copy.
    EXPECT_EQ(stored(6).itemCount, 3) << "Cancel leaves the store";

    vorn::test::whilePosed(fourCC("pked"), [&](TWindow& editor) {
        removeFirstAndLast(editor);
        CWindowKit ed(editor);
        // The quantity of an item is asked by a double click.
        vorn::test::whilePosed(fourCC("nmbr"), [](TWindow& number) {
            // The number window is posed on top of the editor, so its handler is set inside the
            // editor's own, right before the double click that opens it.
            CWindowKit n(number);
            n.type(fourCC("numb"), "3");
            n.click(fourCC("ok  "));
        });
        doubleClickRow(ed, kList, 1);
        EXPECT_EQ(dynamic_cast<TGridView&>(ed.view(kList)).GetText(1, 3), "3");
        // and from the keyboard through 'qnty', the field's text replaced as typed.
        vorn::test::whilePosed(fourCC("nmbr"), [](TWindow& number) {
            CWindowKit n(number);
            EXPECT_EQ(n.textOf(fourCC("numb")), "3");
            // The window opens with "3" in the field, and the typed digit replaces it; added to
            // it, the result would be 35 or 53.
            n.type(fourCC("numb"), "5");
            n.key(Qt::Key_Return);
        });
        // The item is still selected after the first number window has closed, which is what keeps
        // 'qnty' enabled.
        ASSERT_TRUE(ed.isEnabled(fourCC("qnty")));
        ed.click(fourCC("qnty"));
        EXPECT_EQ(dynamic_cast<TGridView&>(ed.view(kList)).GetText(1, 3), "5");
        ed.click(fourCC("ok  "));
    });
    kit.click(fourCC("edpc"));
    const tPrintPackage edited = stored(6);
    // The store had three items until this OK. The one left carries the 5 from the second change
    // and not the 3 from the first.
    ASSERT_EQ(edited.itemCount, 1);
    EXPECT_EQ(edited.items[0].canvasSlot, 2);
    EXPECT_EQ(edited.items[0].quantity, 5);
    EXPECT_EQ(edited.name.toUtf8(), "Three");
}

TEST_F(PackageWindowsTest, AnItemNeedsATemplateAndRoomInThePackage) {
    // The editor is built directly here and not posed, so the test can click in it and read
    // EditedPackage between the steps.
    CWindowKit ed(kPackageEditViewID);
    auto& editor = dynamic_cast<TPackageEditWindow&>(ed.window());
    editor.SetPackageNumber(1, false);
    const std::vector<std::string> canvases = dynamic_cast<TPopup&>(ed.view(fourCC("size"))).GetItemTexts();
    ASSERT_EQ(canvases.size(), 40u) << "one item per slot";
    // The vector counts from 0, so index 3 is slot 4, the canvas named "-".
    EXPECT_EQ(canvases[3], "\u2022 ---  Line Separator  --- \u2022");
    EXPECT_EQ(canvases[4], "Panorama") << "the slots after a separator keep their numbers";

    ed.choose(fourCC("size"), 3);
    ed.click(fourCC("addi"));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kNoTemplate});
    // P1 came with two items. The count is unchanged, so the message was shown instead of adding
    // the item.
    EXPECT_EQ(editor.EditedPackage().itemCount, 2);

    ed.choose(fourCC("size"), 1);
    // Starting from 2 items, eight clicks fill the package to 10, and the ninth is refused with
    // the message checked below.
    for (int i = 0; i < 9; ++i)
        ed.click(fourCC("addi"));
    EXPECT_EQ(editor.EditedPackage().itemCount, 10);
    EXPECT_EQ(fMessages.texts().back(), "A package holds at most 10 items.");
}

TEST_F(PackageWindowsTest, TheEditorOpensOnTheCurrentPrinterType) {
    // SetUp chose type 1, so an editor that opened on 44 must have looked at the current setting.
    // TearDown puts the old type back.
    setMyPrinterType(44);
    CWindowKit ed(kPackageEditViewID);
    auto& editor = dynamic_cast<TPackageEditWindow&>(ed.window());
    const short item = dynamic_cast<TPopup&>(ed.view(fourCC("prtr"))).GetChosenItem();
    // The popup counts its items from 1 and PrinterTypes from 0. A chosen item of 0 would make the
    // index below wrap round, so it is ruled out first.
    ASSERT_GE(item, 1);
    EXPECT_EQ(editor.PrinterTypes()[size_t(item - 1)], 44);
}

TEST_F(PackageWindowsTest, DeletingKeepsTheNumbersOrdersNameAndThePreselectionWithinTheList) {
    // This is a reference into the live preferences, so later reads see what the window writes
    // there. The old value is copied because the setting outlasts the test.
    SInt16& preselected = getMyPreviewPrefs()->currentPackage;
    const SInt16 oldPreselected = preselected;
    preselected = 5;
    // The answers are used in the order queued, one for each alert: button 1 cancels the first
    // deletion, button 2 confirms the next two.
    THeadlessAlerts::shared().queueAnswer(kDeletePackageAlert, 1);
    THeadlessAlerts::shared().queueAnswer(kDeletePackageAlert, 2);
    THeadlessAlerts::shared().queueAnswer(kDeletePackageAlert, 2);

    CWindowKit kit(kPackageWindowViewID);
    auto& list = dynamic_cast<TPackageListView&>(kit.view(kList));
    clickRow(kit, kList, 3);
    kit.click(fourCC("dlpc"));
    EXPECT_EQ(nameOf(3), "P3") << "Cancel keeps it";
    const auto alert = THeadlessAlerts::shared().lastShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->paramTexts[0], "P3");

    kit.click(fourCC("dlpc"));
    EXPECT_EQ(GetNumberOfPackages(), 5);
    // P3 has packages after it, so deleting it leaves its place in the store with the name in
    // brackets and no items. P4 and P5 keep their numbers, and an order that names package 4 still
    // means P4.
    EXPECT_EQ(nameOf(3), "[P3]");
    EXPECT_EQ(getNumberOfItemsInPackage(3), 0);
    EXPECT_EQ(nameOf(4), "P4");
    // A selected item of 0 means that nothing is selected, so the buttons are dimmed again.
    EXPECT_EQ(list.GetSelectedItem(), 0);
    EXPECT_FALSE(kit.isEnabled(fourCC("dlpc")));
    EXPECT_EQ(preselected, 5);

    // Package 5 is the last one, so no number after it can shift and it is really taken out,
    // bringing the count to 4.
    clickRow(kit, kList, 5);
    kit.click(fourCC("dlpc"));
    EXPECT_EQ(GetNumberOfPackages(), 4);
    EXPECT_EQ(list.GetNumberOfRows(), 4);
    // The preselection was 5, which is now past the end of the list, so it falls back to 1. The
    // earlier deletion left it alone because package 5 was still there.
    EXPECT_EQ(preselected, 1) << "the preselected package is gone";
    preselected = oldPreselected;
}

} // namespace
