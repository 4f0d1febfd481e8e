// The road from capture to print driven through the windows, as an operator at the station drives
// it: the photo station on the demo data, started with its windows on the offscreen display; the
// sitting started from the main window; captures landing in the hot folder and reaching the review
// window; marking and stepping by the review window's keys; a canvas printed from its print
// toolbar; and the spooler's job loop, in this process, printing the pages to files. The pages are
// probed for the samples where the canvas's template places them.

#include "support/DemoFolderForTest.h"
#include "support/PrintedPage.h"
#include "support/StationOnDisplay.h"

#include "InProcessSpooler.h"
#include "app/CurrentInputHandler.h"
#include "windows/app/MainWindow.h"
#include "capture/FileSettling.h"
#include "demo/DemoCanvases.h"
#include "demo/DemoDataFolder.h"
#include "demo/DemoPictures.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "windows/printing/PrintRequestWindows.h"
#include "windows/review/PreviewImageWindow.h"
#include "sittings/VORNFileHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vorn::test::CWindowKit;

namespace {

class ReviewRoadTest : public StationOnDisplayFixture<> {
protected:
    tStartupOptions StartupOptions() override {
        const tDemoPrepareResult prepared = vorn::test::prepareDemoFolderForTest(fRoot / "demo");
        EXPECT_EQ(prepared.error, noErr) << prepared.failure;
        fDemo = prepared.places;
        tStartupOptions startup = options();
        startup.dataFolder = fDemo.folder;
        startup.importSettings = fDemo.settingsFile;
        return startup;
    }
    void SetUp() override {
        // The captures land whole (written aside, then renamed): the settle time that guards files
        // still being written is not what this test waits for.
        fInstallations.Install(gCaptureClock, [] { return std::chrono::system_clock::now() + kMinimumSettleTime; });
        StationOnDisplayFixture::SetUp();
        fInstallations.Install(gPrintRequestHost, static_cast<MPrintRequestHost*>(&fPrintHost));
        // The spooler serves the spool folder from the start, as it does beside a station.
        const std::optional<fs::path> spoolFolder = spoolFolderPath();
        ASSERT_TRUE(spoolFolder);
        ASSERT_TRUE(fSpooler.Open(*spoolFolder)) << fSpooler.Problem();
    }
    void TearDown() override {
        fWindows.CloseSittingWindows();
        StationOnDisplayFixture::TearDown();
    }

    // Runs the station (its commands, idle passes and Qt's events) until `done`, for at most 20 s.
    template <class Done> bool runUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            vorn::test::runPostedCommands();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // The samples land in the hot folder as from a camera; true once the sitting holds all of them
    // and the review window's pictures are decoded.
    bool capture(std::initializer_list<int> samples, TPreviewImageWindow& review) {
        const fs::path batch = fRoot / ("batch" + std::to_string(++fBatches));
        fs::create_directories(batch);
        for (int sample : samples)
            fs::copy_file(fDemo.samples / demoPictureName(sample), batch / demoPictureName(sample));
        EXPECT_EQ(feedHotFolder(batch, fDemo.hotFolder), noErr);
        const long expected = fCaptured += long(samples.size());
        return runUntil([&] {
            TVORNFileHandler* sitting = getCurrentInputHandler();
            return sitting && sitting->GetNumberOfFiles() == expected && !review.IsLoadingPictures();
        });
    }

    tDemoDataFolder fDemo;
    TPrintRequestWindows fPrintHost;
    CInProcessSpooler fSpooler;
    int fBatches = 0;
    long fCaptured = 0;
};

int pixels(SInt32 points) { return int(points * kDemoResolution / 72); }

// The sample in each slot of the page, in slot order (0: none, -1: more than one).
std::vector<int> samplesInSlots(const TPrintedPage& page, const tDemoCanvas& canvas) {
    std::vector<int> found;
    for (const tDemoSlot& slot : canvas.imageSlots) {
        int sample = 0;
        for (int candidate = 1; candidate <= kDemoPictureCount; ++candidate) {
            constexpr long kSkyBand = 2000; // a band of sky, far more than stray pixels
            if (page.CountNear(demoPictureSkyColor(candidate), pixels(slot.top), pixels(slot.left), pixels(slot.bottom),
                               pixels(slot.right), 12) > kSkyBand)
                sample = sample == 0 ? candidate : -1;
        }
        found.push_back(sample);
    }
    return found;
}

TEST_F(ReviewRoadTest, MarkedCapturesArePrintedOnceEachInTheSlotsOfTheCanvas) {
    // The demo's station starts its sitting by itself; the operator ends it with Escape and starts
    // one from the main window.
    ASSERT_NE(fWindows.ReviewWindow(), nullptr);
    CWindowKit(*fWindows.ReviewWindow()).key(Qt::Key_Escape);
    vorn::test::runPostedCommands();
    ASSERT_TRUE(fWindows.MainWindowShown());
    ASSERT_FALSE(fWindows.ReviewWindowExists());
    CWindowKit(*fWindows.MainWindow()).click(fourCC("stsi"));
    vorn::test::runPostedCommands();
    TPreviewImageWindow* opened = fWindows.ReviewWindow();
    ASSERT_NE(opened, nullptr);
    TPreviewImageWindow& review = *opened;
    CWindowKit kit(review);
    ASSERT_TRUE(getCurrentInputHandler()->IsStartSitting());

    // Two captures, each shown as it arrives (the settings show new captures); the operator
    // looks through them and marks them all.
    ASSERT_TRUE(capture({1, 2}, review));
    EXPECT_EQ(review.GetShownPosition(), 2);
    kit.key(Qt::Key_Home);
    EXPECT_EQ(review.GetShownPosition(), 1);
    kit.key(Qt::Key_Right);
    EXPECT_EQ(review.GetShownPosition(), 2);
    kit.key(Qt::Key_A, Qt::ControlModifier);
    vorn::test::runPostedCommands();
    TVORNFileHandler& sitting = *getCurrentInputHandler();
    EXPECT_EQ(sitting.GetNumberOfMarkedImages(), 2);
    kit.screenshot("review-road-marked");

    // Two more arrive unmarked: the canvas of the marked images takes the first two only.
    ASSERT_TRUE(capture({3, 4}, review));
    EXPECT_EQ(review.GetShownPosition(), 4) << "the newest capture is shown";
    ASSERT_NE(review.GetPrintToolbar(), nullptr);
    CWindowKit toolbar(*review.GetPrintToolbar());
    toolbar.click(fourCC("prnt"));
    vorn::test::runPostedCommands();
    // Then all four, marked by the key again.
    kit.key(Qt::Key_A, Qt::ControlModifier);
    vorn::test::runPostedCommands();
    EXPECT_EQ(sitting.GetNumberOfMarkedImages(), 4);
    toolbar.click(fourCC("prnt"));
    vorn::test::runPostedCommands();

    EXPECT_EQ(toldTheOperator().find("Could not Start Spooler"), std::string::npos) << "one serves the folder";
    // Each print's jobs are named after the ones still in the spool: no name repeats.
    const std::optional<fs::path> spoolFolder = spoolFolderPath();
    ASSERT_TRUE(spoolFolder);
    std::vector<std::string> jobNames;
    for (const fs::directory_entry& job : fs::directory_iterator(*spoolFolder / kSpoolJobsFolderName)) {
        const std::string name = job.path().filename().string();
        if (!job.is_regular_file() || name.starts_with("."))
            continue;
        jobNames.push_back(name);
    }
    std::sort(jobNames.begin(), jobNames.end());
    ASSERT_EQ(jobNames.size(), 3u);
    EXPECT_TRUE(jobNames[0].starts_with("001_") && jobNames[1].starts_with("002_") && jobNames[2].starts_with("003_"))
        << jobNames[0] << ", " << jobNames[1] << ", " << jobNames[2];
    const tSpoolerPass pass = fSpooler.PrintWaitingJobs();
    EXPECT_EQ(pass.printed, 3) << "a job per page";
    EXPECT_EQ(pass.bad, 0);
    EXPECT_EQ(pass.trouble, "");

    const tDemoCanvas& canvas = demoCanvases().front(); // the demo's current canvas, the two-up
    const std::vector<fs::path> pages = printedPagesIn(fDemo.printedPages);
    // The first print's page, then the second's two, each sample in a slot of its own.
    const std::vector<std::vector<int>> expected = {{1, 2}, {1, 2}, {3, 4}};
    ASSERT_EQ(pages.size(), expected.size());
    for (size_t index = 0; index < pages.size(); ++index) {
        SCOPED_TRACE(pages[index].filename().string());
        TPrintedPage page;
        ASSERT_TRUE(page.Read(pages[index]));
        EXPECT_EQ(page.fWidth, pixels(canvas.pageWidth));
        EXPECT_EQ(page.fHeight, pixels(canvas.pageHeight));
        EXPECT_EQ(samplesInSlots(page, canvas), expected[index]);
    }
}

} // namespace
