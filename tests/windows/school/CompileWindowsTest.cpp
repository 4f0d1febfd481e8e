// The compile's dialogs: each button of 1360 is its compile, 1288 offers the sittings (and no
// "all" for the yearbook), 1362 starts with images without orders left out.

#include "windows/school/CompileWindows.h"
#include "windows/framework/Controls.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/school/SchoolViewClasses.h"
#include "support/QuietMessages.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

namespace {

using vorn::test::CWindowKit;

// The view classes are registered before each test because the dialogs are built from them. The
// questions object is the one under test, and each of its calls poses one dialog and returns the
// answer, or an empty optional when the dialog is cancelled.
class CompileWindowsTest : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerSchoolViewClasses();
    }
    TCompileQuestionsOnScreen fQuestions;
    CQuietMessages fQuiet;
};

TEST_F(CompileWindowsTest, EachButtonOfTheFirstDialogIsItsCompile) {
    // Each entry pairs a button's identifier with the answer expected from it; Cancel's is an
    // empty optional, not a kind of its own.
    const std::pair<OSType, std::optional<CompileKind>> cases[] = {
        {fourCC("pack"), CompileKind::packageLog},      {fourCC("yrbk"), CompileKind::yearbook},
        {fourCC("mkyb"), CompileKind::markYearbook},    {fourCC("crin"), CompileKind::customerFiles},
        {fourCC("canc"), std::nullopt},
    };
    // Declared outside the loop and captured by reference, so the screenshot is taken in the first
    // pass only.
    bool shot = false;
    for (const auto& c : cases) {
        // Registered anew in each pass, as every call of AskWhatToCompile poses a new dialog.
        vorn::test::whilePosed(fourCC("cmpk"), [&](TWindow& window) {
            CWindowKit kit(window);
            if (!shot)
                kit.screenshot("school-compile-kind");
            shot = true;
            kit.click(c.first);
        });
        EXPECT_EQ(fQuestions.AskWhatToCompile(), c.second);
    }
}

TEST_F(CompileWindowsTest, TheFolderDialogOffersTheSittingsAndAllButForTheYearbook) {
    vorn::test::whilePosed(fourCC("cmpf"), [](TWindow& window) {
        CWindowKit kit(window);
        EXPECT_TRUE(kit.isEnabled(fourCC("all ")));
        EXPECT_EQ(kit.textOf(fourCC("fldr")), "CLASS5");
        // CLASS6 is second in the list passed in but third in the menu, so a sitting's item number
        // is one more than its place in the list.
        kit.choose(fourCC("fldr"), 3);
        kit.screenshot("school-compile-folder");
        kit.click(fourCC("ok  "));
    });
    std::optional<tCompileFolder> answer = fQuestions.AskFolder({"CLASS5", "CLASS6"}, false);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->which, tCompileFolder::Which::sitting);
    EXPECT_EQ(answer->sitting, "CLASS6");

    vorn::test::whilePosed(fourCC("cmpf"), [](TWindow& window) {
        CWindowKit kit(window);
        // This button outweighs the menu, which still has a sitting selected when OK is clicked.
        kit.click(fourCC("all "));
        kit.click(fourCC("ok  "));
    });
    answer = fQuestions.AskFolder({"CLASS5"}, false);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->which, tCompileFolder::Which::all);

    vorn::test::whilePosed(fourCC("cmpf"), [](TWindow& window) {
        CWindowKit kit(window);
        // With true passed for the yearbook the button for all sittings is off, and with an empty
        // list the menu falls back to its entry for choosing a folder, which OK then returns.
        EXPECT_FALSE(kit.isEnabled(fourCC("all ")));
        EXPECT_EQ(kit.textOf(fourCC("fldr")), "Choose a Folder…");
        kit.click(fourCC("ok  "));
    });
    answer = fQuestions.AskFolder({}, true);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->which, tCompileFolder::Which::chooseAFolder);

    vorn::test::whilePosed(fourCC("cmpf"), [](TWindow& window) { CWindowKit(window).click(fourCC("canc")); });
    // A cancelled dialog gives no answer at all, which differs from the answer to choose a folder.
    EXPECT_FALSE(fQuestions.AskFolder({"CLASS5"}, false));
}

TEST_F(CompileWindowsTest, TheOptionsStartWithImagesWithoutOrdersLeftOut) {
    vorn::test::whilePosed(fourCC("cmpo"), [](TWindow& window) {
        CWindowKit kit(window);
        kit.screenshot("school-compile-options");
        // OK without touching anything returns the dialog's starting choices, so the checks below
        // read its defaults.
        kit.click(fourCC("ok  "));
    });
    std::optional<tCompileChoices> choices = fQuestions.AskCompileOptions();
    ASSERT_TRUE(choices);
    EXPECT_FALSE(choices->allFiles);
    EXPECT_TRUE(choices->ordersOnly);
    EXPECT_TRUE(choices->saveCopies);

    vorn::test::whilePosed(fourCC("cmpo"), [](TWindow& window) {
        CWindowKit kit(window);
        // Each of these three clicks turns one default round: allFiles becomes true, ordersOnly
        // false and saveCopies false.
        kit.click(fourCC("allf"));
        kit.click(fourCC("igno"));
        kit.click(fourCC("dont"));
        kit.click(fourCC("ok  "));
    });
    choices = fQuestions.AskCompileOptions();
    ASSERT_TRUE(choices);
    EXPECT_TRUE(choices->allFiles);
    EXPECT_FALSE(choices->ordersOnly);
    EXPECT_FALSE(choices->saveCopies);

    // Escape counts as Cancel, so no choices come back.
    vorn::test::whilePosed(fourCC("cmpo"), [](TWindow& window) { CWindowKit(window).key(Qt::Key_Escape); });
    EXPECT_FALSE(fQuestions.AskCompileOptions());
}

} // namespace
