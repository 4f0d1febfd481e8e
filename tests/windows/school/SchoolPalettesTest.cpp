// The school photography palette and the package buttons: the student's order of the image shown
// as a compact list, edited, cleared and saved through it; one button per package printing it,
// asked first when the settings say, the rest unavailable.

#include "SchoolWindowFixture.h"
#include "windows/framework/Controls.h"
#include "windows/framework/Grids.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "school/SchoolQuestions.h"
#include "windows/school/PackageButtonsWindow.h"
#include "windows/school/SchoolPhotographyWindow.h"
#include "support/WindowTestKit.h"

namespace {

using vorn::test::CWindowKit;

// The number is added to the last character of the code as a plain integer, so past 9 it leaves
// the digits: button 2 is 'pck2', but button 12 is 'pck<'. A view's identifier has to be built
// here and not spelled with two digits.
constexpr OSType button(short n) { return fourCC("pck0") + OSType(n); }

class SchoolPalettesTest : public SchoolWindowFixture {
protected:
    void SetUp() override {
        SchoolWindowFixture::SetUp();
        // Packages 1 to 12 become Package A to Package L at 5.00 times their number. Numbers 13
        // and up stay without a package, which the test of the unavailable buttons relies on.
        for (short n = 1; n <= 12; ++n)
            fPackages.package(n, ("Package " + std::string(1, char('A' + n - 1))).c_str(), 5.0f * n, {{1, 1}});
    }

    // Reads the order list as pairs of package name and quantity. Grid rows and columns count from
    // 1, and the quantity comes back as text; a notice such as the empty order's is a row with an
    // empty second text.
    static std::vector<std::pair<std::string, std::string>> rowsOf(CWindowKit& kit) {
        auto& grid = kit.viewAs<TTextGridView>(fourCC("xxxx"));
        std::vector<std::pair<std::string, std::string>> rows;
        for (short r = 1; r <= grid.GetNumberOfRows(); ++r)
            rows.emplace_back(grid.GetText(r, 1), grid.GetText(r, 2));
        return rows;
    }
};

using tRows = std::vector<std::pair<std::string, std::string>>;

TEST_F(SchoolPalettesTest, TheSchoolWindowShowsEditsClearsAndSavesTheOrderOfTheImageShown) {
    const auto photo = image("SMITH_0001.jpg");
    // The order is on disk before the preview begins, so the rows checked after BeginPreview can
    // come from the image's own file: two of package 1 and one of package 3.
    ASSERT_EQ(writeStudentOrderFile(photo, orderOf({{1, 2}, {3, 1}})), noErr);
    TSchoolSession session;
    session.SetStudent("SMITH");
    int saved = 0;
    CWindowKit kit(kSchoolPhotographyViewID);
    auto& window = kit.viewAs<TSchoolPhotographyWindow>(kSchoolPhotographyWindowID);
    // The first callback is the window's save. It counts its calls and ends the preview, so the
    // order read back from disk further down is what an accepted edit left there.
    window.SetSession(&session, {[&] {
                                     ++saved;
                                     (void)session.EndPreview(false);
                                 },
                                 {},
                                 {}});
    EXPECT_EQ(kit.textOf(fourCC("stID")), "SMITH");
    EXPECT_EQ(rowsOf(kit), (tRows{{"< Select An Image >", ""}}));
    EXPECT_FALSE(kit.isEnabled(fourCC("edit"))) << "no image, no order to edit";

    session.BeginPreview(photo, 2);
    // The preview began after the window was given its session, so the window is told to read the
    // session again before its texts are checked.
    window.Refresh();
    EXPECT_EQ(kit.textOf(fourCC("file")), "SMITH_0001.jpg");
    EXPECT_EQ(rowsOf(kit), (tRows{{"Package A", "2"}, {"Package C", "1"}}));
    kit.screenshot("school-photography-window");

    // Stands in for the quantity window. It checks what the window hands over, then answers with
    // an order of four of package 2 and nothing else. The answer replaces the old order and is not
    // merged into it: package 1 drops from 2 to 0 on disk.
    fInstallations.Install(gPackageQuantityQuestion, [](const tQuantityQuestion& question) {
        EXPECT_EQ(question.student, "SMITH");
        EXPECT_EQ(question.fileName, "SMITH_0001.jpg");
        EXPECT_EQ(question.order.quantity(1), 2);
        tStudentOrder order;
        order.setQuantity(2, 4);
        return std::optional(order);
    });
    kit.click(fourCC("edit"));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(rowsOf(kit), (tRows{{"Package B", "4"}}));
    tStudentOrder onDisk;
    ASSERT_EQ(readStudentOrderFile(photo, &onDisk), OrderRead::read);
    EXPECT_EQ(onDisk.quantity(2), 4);
    EXPECT_EQ(onDisk.quantity(1), 0);

    // An empty optional is the answer of a cancelled question, as opposed to an order without
    // packages.
    fInstallations.Install(gPackageQuantityQuestion,
                           [](const tQuantityQuestion&) { return std::optional<tStudentOrder>(); });
    kit.click(fourCC("edit"));
    EXPECT_EQ(saved, 1) << "a cancelled window saves nothing";

    kit.click(fourCC("clea"));
    EXPECT_EQ(rowsOf(kit), (tRows{{"< Empty Order >", ""}}));
    EXPECT_FALSE(session.Quantities().ordersAnything());
}

TEST_F(SchoolPalettesTest, ALongFileNameIsShortenedInTheMiddle) {
    const std::string name = "SMITH-JOHNSON-WILLIAMSON-BARTHOLOMEW_0001_SPRING_RETAKE_FINAL.jpg";
    const auto photo = image(name);
    TSchoolSession session;
    session.SetStudent("SMITH-JOHNSON-WILLIAMSON-BARTHOLOMEW");
    session.BeginPreview(photo, 1);
    CWindowKit kit(kSchoolPhotographyViewID);
    kit.viewAs<TSchoolPhotographyWindow>(kSchoolPhotographyWindowID).SetSession(&session, {});
    const std::string shown = kit.textOf(fourCC("file"));
    // The name is plain ASCII, so byte positions equal character counts, but the ellipsis takes
    // several bytes in UTF-8. Its own size is therefore skipped, not one byte, to reach the text
    // after it.
    const size_t cut = shown.find("…");
    ASSERT_NE(cut, std::string::npos) << shown;
    const std::string after = shown.substr(cut + std::string("…").size());
    EXPECT_EQ(cut, after.size()) << "as many characters on each side: " << shown;
    EXPECT_EQ(name.substr(0, cut), shown.substr(0, cut));
    EXPECT_EQ(name.substr(name.size() - after.size()), after);
}

TEST_F(SchoolPalettesTest, ThePackageButtonsPrintTheirPackageAskingFirstWhenTheSettingsSay) {
    // A reference into the shared preferences: assigning to it changes the setting that the window
    // reads. The old value is kept and put back after the last click.
    SInt16& warn = getMyPreviewPrefs()->warnPackageButtons;
    const SInt16 oldWarn = warn;
    warn = 0;
    std::vector<short> printed;
    // Each print finds the shown image's settings saved just before it.
    int saved = 0;
    CWindowKit kit(kPackageButtonsViewID);
    auto& window = kit.viewAs<TPackageButtonsWindow>(kPackageButtonsWindowID);
    window.SetSaveImageSettings([&] { ++saved; });
    // At the first print one save is counted and nothing is printed yet, 1 = 0 + 1; at the second
    // it is 2 = 1 + 1. A save that came late or not at all would break the equation.
    window.SetPrintPackage([&](short package) {
        EXPECT_EQ(saved, int(printed.size()) + 1) << "package " << package << " printed without the settings saved";
        printed.push_back(package);
    });
    EXPECT_EQ(kit.textOf(button(1)), "Package A");
    EXPECT_EQ(kit.textOf(button(12)), "Package L");
    EXPECT_EQ(kit.textOf(button(13)), "Unavailable");
    EXPECT_FALSE(kit.isEnabled(button(13)));
    EXPECT_FALSE(kit.isEnabled(button(20)));
    kit.screenshot("school-package-buttons");

    kit.click(button(2));
    EXPECT_EQ(printed, std::vector<short>{2});
    EXPECT_TRUE(kit.isEnabled(button(2))) << "ready again after its print";

    warn = 1;
    // The answer is arranged before the click, because the click is what poses the confirmation.
    vorn::test::whilePosed(fourCC("pkcf"), [](TWindow& dialog) {
        CWindowKit ask(dialog);
        EXPECT_EQ(ask.textOf(fourCC("pack")), "Package E");
        ask.click(fourCC("canc"));
    });
    kit.click(button(5));
    EXPECT_EQ(printed, std::vector<short>{2}) << "a cancelled confirmation prints nothing";
    EXPECT_EQ(saved, 1) << "nor saves anything";
    vorn::test::whilePosed(fourCC("pkcf"), [](TWindow& dialog) { CWindowKit(dialog).click(fourCC("ok  ")); });
    kit.click(button(5));
    EXPECT_EQ(printed, (std::vector<short>{2, 5}));
    EXPECT_TRUE(kit.isEnabled(button(5)));
    warn = oldWarn;

    // The second layout of the buttons uses the same identifiers, so the same packages are looked
    // for in it.
    CWindowKit rows(kPackageButtonRowsViewID);
    EXPECT_EQ(rows.textOf(button(12)), "Package L");
    EXPECT_FALSE(rows.isEnabled(button(13)));
    rows.screenshot("school-package-buttons-rows");
}

} // namespace

namespace {

// Every school window's way back to the main window reads its title from string list 4010.
TEST_F(SchoolPalettesTest, TheReturnButtonsTakeTheirTitleFromTheSchoolTexts) {
    Str255 listed;
    GetIndString(listed, 4010, 1);
    // Without this check an empty list entry would match a button with an empty title, and the
    // loop would prove nothing.
    ASSERT_GT(listed.length(), 0) << "string list 4010 has no first entry";
    for (short viewID : {kSchoolPhotographyViewID, kPackageButtonsViewID, kPackageButtonRowsViewID}) {
        CWindowKit kit(viewID);
        EXPECT_EQ(kit.textOf(fourCC("rtrn")), listed.toUtf8()) << "view resource " << viewID;
    }
}

} // namespace
