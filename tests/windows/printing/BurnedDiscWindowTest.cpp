// The burned-disc window on the offscreen display: what each report of the burning program shows,
// the disc's first page, and its buttons.

#include "windows/printing/BurnedDiscWindow.h"
#include "imaging/Offscreen.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "printing/output/DiscBurning.h"
#include "printing/output/FileOutput.h"
#include "windows/printing/PrintingViewClasses.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using vorn::test::CWindowKit;

// Whether the group 'fail' comes before 'succ' in the row that holds both.
bool failGroupFirst(const TView& window) {
    QWidget* fail = widgetOf(*const_cast<TView&>(window).FindSubView(fourCC("fail")));
    QWidget* succeeded = widgetOf(*const_cast<TView&>(window).FindSubView(fourCC("succ")));
    QLayout* row = fail->parentWidget()->layout();
    return row->indexOf(fail) < row->indexOf(succeeded);
}

std::string statusOf(const TView& window) {
    return widgetOf<QLabel>(*const_cast<TView&>(window).FindSubView(fourCC("sta0")))->text().toStdString();
}

// A page of one colour, as the first page of a disc.
vorn::tOwnedOffscreen pageOf(int width, int height) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    vorn::tOwnedOffscreen page(myNewGWorld(&bounds));
    return page;
}

class BurnedDiscWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerPrintingViewClasses();
        // No burning program: a burn started from the window fails and says so.
        if (const char* before = std::getenv("VORN_PROGRAM_DIR"))
            fProgramDirBefore = before;
        setenv("VORN_PROGRAM_DIR", fPrograms.path().c_str(), 1);
        fInstallations.Install(gBurnedDiscWindow, static_cast<MBurnedDiscWindow*>(&fOnScreen));
    }
    void TearDown() override {
        setCDOffscreen(nullptr);
        if (fProgramDirBefore)
            setenv("VORN_PROGRAM_DIR", fProgramDirBefore->c_str(), 1);
        else
            unsetenv("VORN_PROGRAM_DIR");
    }

    TempDir fPrograms;
    std::optional<std::string> fProgramDirBefore;
    TBurnedDiscWindowOnScreen fOnScreen;
    vorn::CInstallations fInstallations;
};

// The burning program's reports arrive as script commands and open the window on their own.
TEST_F(BurnedDiscWindowTest, EachReportShowsItsStatusWithTheAnsweringGroupFirst) {
    struct Case {
        long code;
        const char* firstLine;
        bool failFirst;
    };
    const Case cases[] = {
        {1801, "Your CD For This Image is READY!", false}, {1802, "CD Burn FAILED!!", true},
        {1803, "This Disc Is NOT Blank!", true},           {1806, "The RazaDava.app Has Quit Normally...", false},
        {1808, "A CD-Burner Was NOT Found!!!", true},
    };
    for (const Case& c : cases) {
        showCDImageThatWasBurned(c.code);
        const TShowBurnedImageWindow* window = fOnScreen.Window();
        ASSERT_NE(window, nullptr) << c.code;
        EXPECT_TRUE(widgetOf(*window)->isVisible()) << c.code;
        const std::string shown = statusOf(*window);
        EXPECT_EQ(shown.substr(0, shown.find('\n')), c.firstLine) << c.code << ": lines break, no return shows";
        EXPECT_EQ(failGroupFirst(*window), c.failFirst) << c.code;
    }
    // 1809 keeps what was shown.
    showCDImageThatWasBurned(1809);
    EXPECT_EQ(statusOf(*fOnScreen.Window()).substr(0, 12), "A CD-Burner ");
}

// The window keeps its own copy of the disc's first page: the kept page may go meanwhile.
TEST_F(BurnedDiscWindowTest, ShowsACopyOfTheDiscsFirstPage) {
    vorn::tOwnedOffscreen page = pageOf(120, 80);
    GWorldPtr kept = page.get();
    setCDOffscreen(page.release());
    CWindowKit kit(kBurnedDiscViewID);
    auto& window = dynamic_cast<TShowBurnedImageWindow&>(kit.window());
    tBurnedCDReport report;
    ASSERT_TRUE(burnReportStatusText(1801, report.status));
    window.ShowReport(report);
    auto& picture = kit.viewAs<TOffscreenPicture>(fourCC("view"));
    ASSERT_NE(picture.GetOffscreen(), nullptr);
    EXPECT_NE(picture.GetOffscreen(), kept);
    Rect bounds{};
    GetPortBounds(picture.GetOffscreen(), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 120);
    EXPECT_EQ(bounds.bottom - bounds.top, 80);
    setCDOffscreen(nullptr);
    kit.window().Show(true);
    kit.screenshot("burned-disc-window");
    EXPECT_NE(picture.GetOffscreen(), nullptr);
}

TEST_F(BurnedDiscWindowTest, AbortClosesAndBurnAnotherBurnsAgain) {
    CWindowKit kit(kBurnedDiscViewID);
    auto& window = dynamic_cast<TShowBurnedImageWindow&>(kit.window());
    tBurnedCDReport report;
    ASSERT_TRUE(burnReportStatusText(1802, report.status));
    report.failFirst = true;
    window.ShowReport(report);
    window.Show(true);
    kit.screenshot("burned-disc-window-failed");
    kit.click(fourCC("abrt"));
    EXPECT_FALSE(widgetOf(window)->isVisible());
    EXPECT_EQ(fOnScreen.Window(), nullptr) << "abort burns nothing, so nothing reports";

    window.Show(true);
    kit.click(fourCC("burn"));
    EXPECT_FALSE(widgetOf(window)->isVisible());
    // No burning program here: the new burn failed, and its report opened the window.
    ASSERT_NE(fOnScreen.Window(), nullptr);
    EXPECT_TRUE(statusOf(*fOnScreen.Window()).starts_with("CD Burn FAILED!!"));
}

} // namespace
