// The station's own print job reaches the spooler with its preview: a canvas printed from the
// running vorn-x through its print toolbar (support/OperatorSession.h), then the spooler's window
// over those jobs shows the selected job's thumbnail, a small copy of the page's first image.

#include "support/OperatorSession.h"

#include "demo/DemoPictures.h"
#include "platform/files/FileOperations.h"
#include "platform/graphics/QuickDraw.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/jobs/JobFileWriter.h"
#include "spooler/jobs/JobFolderScan.h"
#include "spooler/loop/JobTaskManager.h"
#include "spooler/settings/SpoolerSettingsFixture.h"
#include "windows/spooler/SpoolerOnDisplay.h"
#include "support/TempDir.h"

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using vorn::test::COperatorSession;
using namespace vorn::test::station;
namespace fs = std::filesystem;

// The finished jobs waiting in the station's spool folder (no temporaries, no side files).
std::vector<fs::path> stationJobs() {
    std::vector<fs::path> jobs;
    const std::optional<fs::path> spool = spoolFolderPath();
    std::error_code error;
    if (spool)
        for (const auto& entry : fs::directory_iterator(*spool / kSpoolJobsFolderName, error))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
                jobs.push_back(entry.path());
    return jobs;
}

// Pixels of the picture within a few steps of the colour in every channel.
long pixelsNear(GWorldPtr world, UInt32 colour) {
    const Rect bounds = portBounds(world);
    PixMapHandle pixels = GetGWorldPixMap(world);
    const auto* base = reinterpret_cast<const unsigned char*>(GetPixBaseAddr(pixels));
    long count = 0;
    for (int y = 0; y < bounds.bottom - bounds.top; ++y)
        for (int x = 0; x < bounds.right - bounds.left; ++x) {
            const UInt32 pixel = loadPixelARGB(base + size_t(y) * size_t(GetPixRowBytes(pixels)) + size_t(x) * 4);
            bool near = true;
            for (int shift : {16, 8, 0})
                near = near && std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) <= 16;
            count += near;
        }
    return count;
}

TEST(JobThumbnailAsOperator, TheStationsPrintedJobShowsItsPageInTheSpoolersWindow) {
    TempDir kept;
    const fs::path spool = kept.path() / "Spool";
    fs::create_directories(spool / kSpoolJobsFolderName);
    {
        COperatorSession vornX;
        ASSERT_TRUE(vornX.waitForWindow(kToolbar));
        ASSERT_GE(vornX.feedCaptures(), 1);
        vornX.activate(kReview);
        vornX.chooseMenu("Images", "Mark All");
        vornX.click(kToolbar, fourCC("prnt"));
        const std::vector<fs::path> jobs = stationJobs();
        ASSERT_FALSE(jobs.empty()) << "the print left its jobs for the spooler";
        // Into a spool folder of the test's own, side files with them, as the spooler takes them.
        for (const fs::path& job : jobs)
            ASSERT_EQ(moveItemAtPath(job, spool / kSpoolJobsFolderName / job.filename()), noErr) << job;
    }

    CMemoryUserDefaultsBackend store;
    CSpoolerSettingsInForce settings(store);
    CSpoolerOnDisplay spooler(spool);
    ASSERT_FALSE(::testing::Test::HasFailure());
    TJobFolderScanner& scanner = spooler.application().JobLoop()->Manager().Scanner();
    ASSERT_TRUE(scanner.FindNewJobFiles());
    spooler.window().Refresh();
    auto& list = spooler.kit().viewAs<TJobsListView>(fourCC("jobs"));
    auto& thumbnail = spooler.kit().viewAs<TPrintPreview>(fourCC("pict"));
    ASSERT_GE(list.GetNumberOfRows(), 1);
    QTest::mouseClick(list.GetTable()->viewport(), Qt::LeftButton, {}, list.GetCellRect({1, 1}).center());
    vorn::test::processEvents();
    ASSERT_EQ(list.GetSelectedItem(), 1);

    GWorldPtr shown = thumbnail.GetOffscreen();
    ASSERT_NE(shown, nullptr) << "the selected job's thumbnail";
    const Rect bounds = portBounds(shown);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    EXPECT_GT(width, 32);
    EXPECT_LE(std::max(width, height), kJobPreviewSide);
    // A sample photograph: a band of its sky, as on the page.
    long sky = 0;
    for (int sample = 1; sample <= kDemoPictureCount; ++sample)
        sky = std::max(sky, pixelsNear(shown, demoPictureSkyColor(sample)));
    EXPECT_GT(sky, long(width) * 2) << "the sky of a sample across the thumbnail's top";
    spooler.kit().screenshot("spooler-window-station-job-thumbnail");
}

} // namespace
