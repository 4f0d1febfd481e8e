/*
 * Prints on a private CUPS server whose printers write to files, and checks the page layout, the
 * resulting PDF and the codes given for failures. systemPrintPage works out the sheet and its
 * printable area in pixels from the settings; printOnSystemPrinter then puts a picture on that
 * page and submits the job. The server and its "filer" printer are shared by the whole suite, so
 * tests remove the printer's output file before they print and look at it.
 */
#include "platform/print/SystemPrinter.h"

#include "platform/graphics/QuickDraw.h"
#include "platform/print/CupsQueue.h"
#include "support/PrivateCups.h"
#include "support/TempDir.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace fs = std::filesystem;

namespace {

class SystemPrinter : public TWithPrivateCups<> {
protected:
    // Hides the base's function of the same name, so it has to call it first: that is what sets
    // cups up. The printer is added only to a server that is running.
    static void SetUpTestSuite() {
        TWithPrivateCups::SetUpTestSuite();
        if (cups->Running())
            cups->AddFilePrinter("filer");
    }

    // A Rect lists top, left, bottom, right, hence height before width. The caller owns the world
    // and must give it to DisposeGWorld.
    static GWorldPtr picture(short width, short height) {
        GWorldPtr world = nullptr;
        const Rect bounds{0, 0, height, width};
        NewGWorld(&world, 32, &bounds, nullptr, nullptr, 0);
        return world;
    }
};

// The resolution of 300 is what the tests' pixel sums rest on: a length in points / 72 * 300, so
// A5's width of 420 points is 1750 pixels.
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
        // Removes the output of the job before, so that the pages read below can only come from
        // this one.
        fs::remove(cups->Output("filer"));
        const tSystemPrintSettings settings = settingsFor("filer", c.paper, c.copies);
        tSystemPrintPage page;
        ASSERT_EQ(systemPrintPage(settings, page).code, noErr);
        EXPECT_EQ(page.resolution, 300);
        EXPECT_NEAR(page.sheet.right, c.width / 72 * 300, 2);
        EXPECT_NEAR(page.sheet.bottom, c.height / 72 * 300, 2);
        GWorldPtr world = picture(600, 400);
        // The rectangle is 600 wide and 400 high, the picture's own size, so one picture pixel
        // falls on one page pixel.
        const tSystemPrintResult result = printOnSystemPrinter(settings, world, Rect{100, 100, 500, 700});
        // Disposed of before the checks, because a failed ASSERT leaves the test at once and would
        // leak the world.
        DisposeGWorld(world);
        ASSERT_EQ(result.code, noErr) << result.reason << cups->Log();
        EXPECT_GT(result.cupsJob, 0);
        const tPdfPages pages = pdfPagesOf(cups->Output("filer"));
        // Copies show up as repeated pages in the one output file: two copies of A5 make a PDF of
        // two pages.
        EXPECT_EQ(pages.count, c.copies);
        EXPECT_NEAR(pages.width, c.width, 1.5);
        EXPECT_NEAR(pages.height, c.height, 1.5);
    }
}

// The page is the part of the paper the printer can print on, as CUPS reports it (the generic
// PDF printer keeps 18 points at the sides and 36 at the top and bottom of the sheet); turned to
// landscape the sheet's bottom edge is the page's left.
TEST_F(SystemPrinter, ThePageIsThePrintableAreaOfThePaperPlacedOnTheSheet) {
    // For upright A5 the margins put the page 75 pixels from the left and 150 from the top, and
    // leave 384 by 523 points, which is 1600 by about 2179 pixels. Landscape swaps the sheet's
    // sides and the margins with them.
    const struct {
        const char* name;
        bool landscape;
        double left, top, right, bottom; // points of margin
    } cases[] = {{"portrait", false, 18, 36, 18, 36}, {"landscape", true, 36, 18, 36, 18}};
    const auto pixels = [](double points) { return points / 72 * 300; };
    for (const auto& c : cases) {
        tSystemPrintSettings settings = settingsFor("filer", "A5");
        settings.landscape = c.landscape;
        tSystemPrintPage page;
        ASSERT_EQ(systemPrintPage(settings, page).code, noErr) << c.name;
        const double sheetWidth = c.landscape ? 595 : 420, sheetHeight = c.landscape ? 420 : 595;
        EXPECT_NEAR(page.sheet.right, pixels(sheetWidth), 2) << c.name;
        EXPECT_NEAR(page.sheet.bottom, pixels(sheetHeight), 2) << c.name;
        EXPECT_NEAR(page.left, pixels(c.left), 1) << c.name;
        EXPECT_NEAR(page.top, pixels(c.top), 1) << c.name;
        // The page rectangle starts at its own origin; its place on the sheet is told by left and
        // top alone.
        EXPECT_EQ(page.page.left, 0);
        EXPECT_EQ(page.page.top, 0);
        EXPECT_NEAR(page.page.right, pixels(sheetWidth - c.left - c.right), 2) << c.name;
        EXPECT_NEAR(page.page.bottom, pixels(sheetHeight - c.top - c.bottom), 2) << c.name;
    }
    // An unknown paper or printer gives no margins at all, which differs from margins of zero.
    EXPECT_EQ(cupsPaperMargins("filer", "Napkin"), std::nullopt);
    EXPECT_EQ(cupsPaperMargins("nowhere", "A5"), std::nullopt);
}

// The first page of a PDF as a picture at 72 dots per inch (a pixel a point); null without
// pdftoppm.
QImage renderedPdf(const fs::path& pdf, const fs::path& folder) {
    const fs::path tool = "/usr/bin/pdftoppm";
    if (!fs::exists(tool))
        return {};
    const fs::path prefix = folder / "page";
    // With -singlefile the tool adds no page number to the prefix, so the picture is at the prefix
    // plus ".png", the name loaded below.
    const std::string command =
        tool.string() + " -r 72 -f 1 -l 1 -singlefile -png '" + pdf.string() + "' '" + prefix.string() + "'";
    if (std::system(command.c_str()) != 0)
        return {};
    return QImage(QString::fromStdString(prefix.string() + ".png"));
}

// A picture larger than the page is cut off at the printable area's edges: the sheet's margins
// stay blank, the printable area is the picture's from its first point.
TEST_F(SystemPrinter, WhatLiesOutsideThePrintableAreaIsNotPrinted) {
    fs::remove(cups->Output("filer"));
    const tSystemPrintSettings settings = settingsFor("filer", "A5");
    tSystemPrintPage page;
    ASSERT_EQ(systemPrintPage(settings, page).code, noErr);
    GWorldPtr world = picture(60, 40);
    {
        // PaintRect draws in the current port, so the world is made current for it. The former
        // port is put back before the world is disposed of, or the current port would be left
        // pointing at it.
        CGrafPtr port = nullptr;
        void* device = nullptr;
        GetGWorld(&port, &device);
        SetGWorld(world, nullptr);
        const RGBColor black{0, 0, 0};
        RGBForeColor(&black);
        const Rect all{0, 0, 40, 60};
        PaintRect(&all);
        SetGWorld(port, device);
    }
    // The sheet is larger than the printable page, 420 by 595 points against 384 by 523, and is
    // laid from the page's first point, so the black picture runs over the right and bottom edges.
    const tSystemPrintResult result = printOnSystemPrinter(settings, world, page.sheet);
    DisposeGWorld(world);
    ASSERT_EQ(result.code, noErr) << result.reason;
    TempDir folder;
    const QImage printed = renderedPdf(cups->Output("filer"), folder.path());
    if (printed.isNull())
        GTEST_SKIP() << "pdftoppm cannot render the printed page";
    // At a pixel a point the printable area spans x from 18 to 402 and y from 36 to 559. The inked
    // probes lie three or four points inside its corners, the others well out in the margins.
    const struct {
        const char* where;
        int x, y;
        bool inked;
    } probes[] = {
        {"left margin", 9, 300, false},       {"top margin", 200, 18, false},
        {"right margin", 410, 300, false},    {"bottom margin", 200, 577, false},
        {"printable top left", 21, 39, true}, {"printable bottom right", 398, 555, true},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(qGray(printed.pixel(probe.x, probe.y)) < 128, probe.inked)
            << probe.where << " (" << printed.width() << " by " << printed.height() << ")";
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
    // The codes part a printer that exists but does not print the job from one that cannot be
    // found and from a paper it does not know. The broken printer fails after the job was
    // submitted, so its case also needs printOnSystemPrinter to learn how the job ended.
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
    // Printer and paper are good here, so the code can only come from the null picture.
    const tSystemPrintResult result = printOnSystemPrinter(settingsFor("filer", "A5"), nullptr, Rect{0, 0, 40, 60});
    EXPECT_EQ(result.code, kSystemPrintNotRendered);
}

// libcups is opened at the first question to CUPS, not at start. Where it cannot be opened, or is
// not CUPS's, nothing prints and every answer says so by the library's name (not "no printer"),
// and the library in its place prints again.
TEST_F(SystemPrinter, WithoutCupssLibraryNothingPrintsAndTheReasonNamesIt) {
    // The first name cannot be opened at all; the second opens, being the C library, but has no
    // CUPS functions to look up.
    const struct {
        const char* soname;
        const char* reason;
    } cases[] = {{"libcups-not-installed.so.2", "libcups-not-installed.so.2 could not be loaded"},
                 {"libc.so.6", "libc.so.6 has no cupsGetOption"}};
    // The chosen library stays in force beyond this test, so the destructor puts the right one
    // back even when a check leaves the test early.
    struct tCupsLibraryRestored {
        ~tCupsLibraryRestored() { useCupsLibrary(kCupsLibraryName); }
    } restored;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.soname);
        useCupsLibrary(c.soname);
        fs::remove(cups->Output("filer"));
        EXPECT_NE(cupsLibraryProblem().find(c.reason), std::string::npos) << cupsLibraryProblem();
        tSystemPrintPage page;
        const tSystemPrintResult laidOut = systemPrintPage(settingsFor("filer", "A5"), page);
        EXPECT_EQ(laidOut.code, kSystemPrinterNotFound);
        EXPECT_NE(laidOut.reason.find(c.reason), std::string::npos) << laidOut.reason;
        GWorldPtr world = picture(60, 40);
        const tSystemPrintResult printed = printOnSystemPrinter(settingsFor("filer", "A5"), world, Rect{0, 0, 40, 60});
        DisposeGWorld(world);
        EXPECT_EQ(printed.code, kSystemPrinterNotFound);
        EXPECT_NE(printed.reason.find(c.reason), std::string::npos) << printed.reason;
        std::string name = "filer", error;
        EXPECT_FALSE(cupsPrinterState(name).found);
        // Zero is the answer for no job; the reason comes back through error.
        EXPECT_EQ(cupsSubmitFile("filer", "/dev/null", "Portrait 12", {}, error), 0);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(cupsPaperMargins("filer", "A5"), std::nullopt);
        EXPECT_FALSE(fs::exists(cups->Output("filer")));
    }
    // Put back by hand as well, since the destructor runs only at the end of the test and the last
    // print needs the library now.
    useCupsLibrary(kCupsLibraryName);
    EXPECT_EQ(cupsLibraryProblem(), "");
    GWorldPtr world = picture(60, 40);
    const tSystemPrintResult printed = printOnSystemPrinter(settingsFor("filer", "A5"), world, Rect{0, 0, 40, 60});
    DisposeGWorld(world);
    EXPECT_EQ(printed.code, noErr) << printed.reason;
}

} // namespace
