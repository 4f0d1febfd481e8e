/*
 * Drives the print handler against a scratch disk and checks what it leaves there: a page saved as
 * a file with its entry in the print counts, a background job refused for too few marked images,
 * and the page a repeating canvas returns. The fixture swaps the global output preferences and the
 * count folder for its own and puts both back afterwards, so each case reads its counts from its
 * own disk.
 */
#include "printing/handlers/PrintHandler.h"

#include "imaging/Offscreen.h"
#include "preferences/general/OutputFileSettings.h"
#include "printing/counts/PrintCounts.h"
#include "printing/request/PrintSittingFixture.h"
#include "utilities/operator/HeadlessAlerts.h"

namespace {

class PrintHandlerOutput : public PrintSittingTest {
protected:
    // The base set-up runs first and the base tear-down last, so the globals are swapped and put
    // back while the base fixture is still up.
    void SetUp() override {
        PrintSittingTest::SetUp();
        fSavedOutput = *getMyOutputPrefs();
        // The call returns the folder in force until now, which is what TearDown hands back.
        fSavedCountFolder = setPrintCountFolder(disk() / "Spool");
        getMyOutputPrefs()->printToFileType = kSaveAsJPEG;
    }
    void TearDown() override {
        setPrintCountFolder(fSavedCountFolder);
        *getMyOutputPrefs() = fSavedOutput;
        PrintSittingTest::TearDown();
    }
    UInt32 countedToFile() {
        tPrintQuantityInfo record;
        getPrintCount(&record, false, false);
        return getKindTotal(record, kCountHandlerToFile);
    }
    static GWorldPtr smallPage() {
        const Rect bounds{0, 0, 8, 8};
        return myNewGWorld(&bounds);
    }

private:
    tOutputPrefStruct fSavedOutput;
    std::filesystem::path fSavedCountFolder;
};

// A saved page is counted only when the file was written.
TEST_F(PrintHandlerOutput, APageSavedToAFileIsCountedOnlyWhenWritten) {
    TVornPrintHandler handler;
    handler.SetPrinterType(1);
    FSSpec missingFolder = specIn("Output", "page.jpg");
    missingFolder.parID = 999999;
    // The failing save goes first on the same handler, so the later count of exactly 1 also shows
    // that the failure added nothing.
    EXPECT_NE(handler.PrintToFile(smallPage(), missingFolder), noErr);
    EXPECT_EQ(countedToFile(), 0u);
    EXPECT_EQ(handler.PrintToFile(smallPage(), specIn("Output", "page.jpg")), noErr);
    EXPECT_TRUE(exists("Output/page.jpg"));
    EXPECT_EQ(countedToFile(), 1u);
}

TEST_F(PrintHandlerOutput, TooFewMarkedImagesStopTheCanvasWithTheMinimum) {
    struct tCase {
        const char* name;
        short minimum;
        std::vector<short> marked;
        const char* message;
    };
    // In this order: the marks add up.
    const tCase cases[] = {
        {"one asked, none marked", 1, {}, "This canvas needs at least 1 marked image."},
        {"three asked, two marked", 3, {1, 3}, "This canvas needs at least 3 marked images."},
    };
    writeTemplate("Two Slots", 2, false);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        fCanvas.minimumMarkedImages = c.minimum;
        // Both cases stay short of the minimum: 0 marked where 1 is asked, then positions 1 and 3,
        // two images, where 3 are asked.
        for (short position : c.marked)
            mark({position});
        TVornPrintHandler handler;
        handler.SetCanvas(&fCanvas);
        handler.SetPrinterType(1);
        EXPECT_EQ(handler.CreateJobFile4BackgroundPrinting(1, false, true, nullptr), EPrintOutcome::failed);
        // The check must come before any job is written, so not even a temporary file may be left.
        EXPECT_TRUE(jobNames().empty());
        const auto shown = THeadlessAlerts::shared().lastShown();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->alertID, 1002);
        EXPECT_EQ(shown->paramTexts[0], std::to_string(c.minimum));
        EXPECT_EQ(shown->message, c.message);
    }
}

TEST_F(PrintHandlerOutput, ARepeatingCanvasRendersItsPagesAndHandsBackTheLast) {
    writeTemplate("Two Slots", 2, false);
    fCanvas.imageSource = 3;
    TVornPrintHandler handler;
    handler.SetCanvas(&fCanvas);
    handler.SetPrinterType(33);
    GWorldPtr last = handler.PrepareForPrint(1, false);
    ASSERT_NE(last, nullptr);
    Rect bounds;
    GetPortBounds(last, &bounds);
    EXPECT_EQ(bounds.right, 170); // 8.5 inches at 20 dots per inch
    // The returned page belongs to the caller, which has to dispose of it.
    myDisposeGWorld(last);
}

} // namespace
