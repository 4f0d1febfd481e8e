// The road from capture to print through the built programs: vorn-road on a fresh demo folder
// (the headless station, its hot-folder sitting and print requests), then vorn-processor, and
// the pages it printed: one per two samples, at the canvas's size, each sample in its own slot.

#include "demo/DemoCanvases.h"
#include "demo/DemoDataFolder.h"
#include "demo/DemoPictures.h"
#include "platform/devices/ProgramRunner.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "spooler/jobs/JobFolderScan.h"
#include "support/PrintedPage.h"
#include "support/PrivateDisk.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int pixels(SInt32 points) { return int(points * kDemoResolution / 72); }

fs::path utf8Path(std::string_view name) { return fs::path(std::u8string(name.begin(), name.end())); }

void runRoad(const fs::path& demo) {
    const vorn::tProgramResult road = vorn::runProgram({VORN_ROAD_PROGRAM, "--demo-folder", demo.string()});
    ASSERT_TRUE(road.started);
    ASSERT_EQ(road.exitStatus, 0) << road.errorOutput;
}

size_t countImagesIn(const fs::path& folder) {
    size_t count = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        count += entry.is_regular_file() && entry.path().extension() == ".jpg" &&
                 !entry.path().filename().string().starts_with(".");
    return count;
}

TEST(RoadEndToEnd, EverySampleIsPrintedOnceInASlotOfTheTwoUp) {
    const TempDir temp;
    const fs::path demo = fs::weakly_canonical(temp.path()) / "demo";
    runRoad(demo);

    const tDemoCanvas& canvas = demoCanvases().front();
    const size_t perPage = canvas.imageSlots.size();
    const std::vector<fs::path> pages = printedPagesIn(demoDataFolderAt(demo).printedPages);
    ASSERT_EQ(pages.size(), (kDemoPictureCount + perPage - 1) / perPage);
    // The spooler runs in the demo folder's run data; its jobs, side files and all, are gone.
    const fs::path jobs = demo / utf8Path(kDefaultSpoolFolderName) / utf8Path(kSpoolJobsFolderName);
    EXPECT_TRUE(fs::is_empty(jobs / utf8Path(kJobFolderName)));

    int sample = 1;
    for (const fs::path& file : pages) {
        SCOPED_TRACE(file.filename().string());
        TPrintedPage page;
        ASSERT_TRUE(page.Read(file));
        EXPECT_EQ(page.fWidth, pixels(canvas.pageWidth)); // 6 in at 300 dpi: 1800
        EXPECT_EQ(page.fHeight, pixels(canvas.pageHeight));
        for (const tDemoSlot& slot : canvas.imageSlots) {
            if (sample > kDemoPictureCount)
                break;
            SCOPED_TRACE("sample " + std::to_string(sample));
            const int top = pixels(slot.top), left = pixels(slot.left);
            const int bottom = pixels(slot.bottom), right = pixels(slot.right);
            constexpr long kSkyBand = 2000; // a band of sky, far more than stray pixels
            EXPECT_GT(page.CountNear(demoPictureSkyColor(sample), top, left, bottom, right, 12), kSkyBand);
            for (int other = 1; other <= kDemoPictureCount; ++other) {
                if (other == sample)
                    continue;
                EXPECT_LT(page.CountNear(demoPictureSkyColor(other), top, left, bottom, right, 12), kSkyBand)
                    << "sample " << other << " is not in this slot";
            }
            ++sample;
        }
    }
}

// The station started again the same day goes on in that day's sitting folder (nobody is there
// to name another), takes the new captures once and prints only them.
TEST(RoadEndToEnd, ASecondRunPrintsOnlyItsOwnCaptures) {
    const TempDir temp;
    const fs::path demo = fs::weakly_canonical(temp.path()) / "demo";
    const fs::path pages = demoDataFolderAt(demo).printedPages;
    runRoad(demo);
    const size_t firstPages = printedPagesIn(pages).size();

    runRoad(demo);
    EXPECT_EQ(printedPagesIn(pages).size(), 2 * firstPages);
    EXPECT_EQ(countImagesIn(demo / "MAIN IMAGES FOLDER \xC6\x92"), 2u * kDemoPictureCount)
        << "each run's captures entered a sitting once";
    EXPECT_EQ(countImagesIn(demoDataFolderAt(demo).hotFolder), 0u) << "the sitting's end cleared the hot folder";
}

// The road on a demo below a first folder that shares its disk's name, in any case (a disk of
// its own, a tmpfs in a mount namespace only the road sees): "root" below a disk named "Root", as
// the demo lies in /root on the system's own disk, "CARDS" below "Cards", and a plain folder.
// The stored hot folder is found again and the pages are printed.
TEST(RoadEndToEnd, PrintsItsPagesWithTheDemoUnderTheDisksNamesake) {
    const struct {
        const char* disk;
        const char* firstFolder;
    } cases[] = {{"Root", "root"}, {"Cards", "CARDS"}, {"Cards", "other"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.disk) + "/" + c.firstFolder);
        const TempDir temp;
        const fs::path top = fs::weakly_canonical(temp.path()) / c.disk;
        const fs::path demo = top / c.firstFolder / "demo";
        fs::create_directories(top);
        const fs::path output = temp / "road.txt";
        CPrivateDisk disk(top, {{{VORN_ROAD_PROGRAM, "--demo-folder", demo.string()}, {}, output}});
        if (!disk.Mounted())
            GTEST_SKIP() << "no mount namespace with a tmpfs may be made here";
        EXPECT_EQ(disk.Run(0, std::chrono::seconds(300)), 0) << readFileText(output);
        const size_t perPage = demoCanvases().front().imageSlots.size();
        EXPECT_EQ(printedPagesIn(disk.Seen(demoDataFolderAt(demo).printedPages)).size(),
                  (kDemoPictureCount + perPage - 1) / perPage)
            << readFileText(output);
    }
}

} // namespace
