#include "platform/print/SystemPrinter.h"

#include "platform/graphics/QuickDraw.h"
#include "support/PrivateCups.h"

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace {

class SystemPrinter : public TWithPrivateCups<> {
protected:
    static void SetUpTestSuite() {
        TWithPrivateCups::SetUpTestSuite();
        if (cups->Running())
            cups->AddFilePrinter("filer");
    }

    static GWorldPtr picture(short width, short height) {
        GWorldPtr world = nullptr;
        const Rect bounds{0, 0, height, width};
        NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
        return world;
    }
};

tSystemPrintSettings settingsFor(const std::string& printer, const std::string& paper, short copies = 1) {
    tSystemPrintSettings settings;
    settings.printer = printer;
    settings.paper = paper;
    settings.copies = copies;
    settings.resolution = 300;
    settings.jobName = "Portrait 12";
    return settings;
}

TEST_F(SystemPrinter, PrintsThePageOnThePaperWithTheCopiesAsked) {
    const struct {
        const char* paper;
        short copies;
        double width, height; // points
    } cases[] = {{"A5", 2, 420, 595}, {"Letter", 1, 612, 792}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        fs::remove(cups->Output("filer"));
        const tSystemPrintSettings settings = settingsFor("filer", c.paper, c.copies);
        tSystemPrintPage page;
        ASSERT_EQ(systemPrintPage(settings, page).code, noErr);
        EXPECT_EQ(page.resolution, 300);
        EXPECT_NEAR(page.page.right, c.width / 72 * 300, 2);
        EXPECT_NEAR(page.page.bottom, c.height / 72 * 300, 2);
        GWorldPtr world = picture(600, 400);
        const tSystemPrintResult result = printOnSystemPrinter(settings, world, Rect{100, 100, 500, 700});
        DisposeGWorld(world);
        ASSERT_EQ(result.code, noErr) << result.reason << cups->Log();
        EXPECT_GT(result.cupsJob, 0);
        const tPdfPages pages = pdfPagesOf(cups->Output("filer"));
        EXPECT_EQ(pages.count, c.copies);
        EXPECT_NEAR(pages.width, c.width, 1.5);
        EXPECT_NEAR(pages.height, c.height, 1.5);
    }
}

TEST_F(SystemPrinter, LandscapeTurnsThePage) {
    tSystemPrintSettings settings = settingsFor("filer", "A5");
    settings.landscape = true;
    tSystemPrintPage page;
    ASSERT_EQ(systemPrintPage(settings, page).code, noErr);
    EXPECT_GT(page.page.right, page.page.bottom);
}

// Nothing that did not print may count as printed: every refusal has its code and nothing
// reaches the printer's output.
TEST_F(SystemPrinter, APrinterThatCannotTakeTheJobGivesItsCodeAndPrintsNothing) {
    ASSERT_TRUE(cups->AddFilePrinter("stopped"));
    ASSERT_TRUE(cups->StopPrinter("stopped"));
    ASSERT_TRUE(cups->AddFilePrinter("rejecting"));
    ASSERT_TRUE(cups->RejectJobs("rejecting"));
    // CUPS cannot write this printer's output: the job fails while printing.
    ASSERT_TRUE(cups->AddFilePrinter("broken", "/nonexistent-folder/out.pdf"));
    const struct {
        const char* name;
        tSystemPrintSettings settings;
        OSErr code;
    } cases[] = {
        {"stopped printer", settingsFor("stopped", "A5"), kSystemPrinterRefused},
        {"printer refusing jobs", settingsFor("rejecting", "A5"), kSystemPrinterRefused},
        {"printer failing while printing", settingsFor("broken", "A5"), kSystemPrinterRefused},
        {"printer not there", settingsFor("nowhere", "A5"), kSystemPrinterNotFound},
        {"name that is no printer name", settingsFor("a b; rm", "A5"), kSystemPrinterNotFound},
        {"paper not known", settingsFor("filer", "Napkin"), kSystemPrintUnknownPaper},
    };
    for (const auto& c : cases) {
        fs::remove(cups->Output("filer"));
        GWorldPtr world = picture(60, 40);
        const tSystemPrintResult result = printOnSystemPrinter(c.settings, world, Rect{0, 0, 40, 60});
        DisposeGWorld(world);
        EXPECT_EQ(result.code, c.code) << c.name << ": " << result.reason;
        EXPECT_FALSE(result.reason.empty()) << c.name;
        EXPECT_FALSE(fs::exists(cups->Output(c.settings.printer))) << c.name;
    }
}

TEST_F(SystemPrinter, NoPictureIsNotPrinted) {
    const tSystemPrintResult result = printOnSystemPrinter(settingsFor("filer", "A5"), nullptr, Rect{0, 0, 40, 60});
    EXPECT_EQ(result.code, kSystemPrintNotRendered);
}

} // namespace
