// The road from capture to print through the built programs: vorn-road on a fresh demo folder
// (the headless station, its hot-folder sitting and print requests), then vorn-processor, and
// the pages it printed: one per two samples, at the canvas's size, each sample in its own slot.

#include "demo/DemoCanvases.h"
#include "demo/DemoDataFolder.h"
#include "demo/DemoPictures.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/devices/ProgramRunner.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "spooler/jobs/JobFolderScan.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A decoded page: rows of 0xRRGGBB.
class TPage : public vorn::MImageRowSink {
public:
    bool beginImage(int width, int height) override {
        fWidth = width;
        fHeight = height;
        fPixels.assign(size_t(width) * size_t(height), 0);
        return true;
    }
    void putRow(int y, const UInt8* argb) override {
        for (int x = 0; x < fWidth; ++x)
            fPixels[size_t(y) * size_t(fWidth) + size_t(x)] =
                UInt32(argb[4 * x + 1]) << 16 | UInt32(argb[4 * x + 2]) << 8 | argb[4 * x + 3];
    }

    // Pixels inside the rectangle (in pixels) within `tolerance` of the colour in every channel.
    long CountNear(UInt32 colour, int top, int left, int bottom, int right, int tolerance) const {
        long count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, fHeight); ++y)
            for (int x = std::max(left, 0); x < std::min(right, fWidth); ++x) {
                const UInt32 pixel = fPixels[size_t(y) * size_t(fWidth) + size_t(x)];
                bool near = true;
                for (int shift : {16, 8, 0})
                    near = near && std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) <= tolerance;
                count += near;
            }
        return count;
    }

    int fWidth = 0;
    int fHeight = 0;
    std::vector<UInt32> fPixels;
};

std::vector<fs::path> pagesIn(const fs::path& folder) {
    std::vector<fs::path> pages;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}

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
    const size_t perPage = canvas.slots.size();
    const std::vector<fs::path> pages = pagesIn(demoDataFolderAt(demo).printedPages);
    ASSERT_EQ(pages.size(), (kDemoPictureCount + perPage - 1) / perPage);
    // The spooler runs in the demo folder's run data; its jobs, side files and all, are gone.
    const fs::path jobs = demo / utf8Path(kDefaultSpoolFolderName) / utf8Path(kSpoolJobsFolderName);
    EXPECT_TRUE(fs::is_empty(jobs / utf8Path(kJobFolderName)));

    int sample = 1;
    for (const fs::path& file : pages) {
        SCOPED_TRACE(file.filename().string());
        TPage page;
        vorn::tImageInfo info;
        ASSERT_TRUE(vorn::decodeImageFile(file, {}, info, page));
        EXPECT_EQ(page.fWidth, pixels(canvas.pageWidth)); // 6 in at 300 dpi: 1800
        EXPECT_EQ(page.fHeight, pixels(canvas.pageHeight));
        for (const tDemoSlot& slot : canvas.slots) {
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
    const size_t firstPages = pagesIn(pages).size();

    runRoad(demo);
    EXPECT_EQ(pagesIn(pages).size(), 2 * firstPages);
    EXPECT_EQ(countImagesIn(demo / "MAIN IMAGES FOLDER \xC6\x92"), 2u * kDemoPictureCount)
        << "each run's captures entered a sitting once";
    EXPECT_EQ(countImagesIn(demoDataFolderAt(demo).hotFolder), 0u) << "the sitting's end cleared the hot folder";
}

} // namespace
