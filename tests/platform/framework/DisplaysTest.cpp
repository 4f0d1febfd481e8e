/*
 * Checks how attached displays are listed, which of them a window belongs to, and how a stored
 * frame is brought back into view. The fixture installs a fake display source, and a TQDDevice
 * made afterwards answers from it; with no source there are no displays. The first display in the
 * list is the main one and is the answer when a window lies on none. Rectangles are given as top,
 * left, bottom, right.
 */
#include "platform/framework/Displays.h"

#include <gtest/gtest.h>
#include "support/FakeDisplays.h"

namespace {


const tDisplayDevice kMain{{0, 0, 1080, 1920}, "main"};
// Starts where the main display ends, at column 1920, but 200 lower. That leaves an area below the
// main display's bottom at 1080 that only this one covers.
const tDisplayDevice kRightOfMain{{200, 1920, 1224, 3200}, "right"};

// Lays the displays out from left to right, 1000 apart: number 2 spans columns 2000 to 3024. The
// names carry the index, so a test can tell which one it was given.
std::vector<tDisplayDevice> displaysNamed(int count) {
    std::vector<tDisplayDevice> list;
    for (int i = 0; i < count; ++i)
        list.push_back({{0, 1000 * i, 768, 1000 * i + 1024}, "display " + std::to_string(i)});
    return list;
}

class Displays : public ::testing::Test {
protected:
    // Call it before making a TQDDevice. The fixture owns the source and the slot holds only a
    // pointer to it.
    void use(std::vector<tDisplayDevice> list) {
        fSource = std::make_unique<CFakeDisplays>(std::move(list));
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(fSource.get()));
    }

    std::unique_ptr<CFakeDisplays> fSource;
    // Declared after fSource so that it is destroyed first and the slot no longer points to the
    // source when that goes.
    vorn::CInstallations fInstallations;
};

TEST_F(Displays, OneDisplayIsTheMainAndTheOnlyOne) {
    use({kMain});
    TQDDevice devices;
    EXPECT_EQ(devices.GGetTotalDeviceCount(), 1);
    ASSERT_TRUE(devices.GGetMainDevice());
    EXPECT_EQ(devices.GGetMainDevice()->name, "main");
    EXPECT_EQ(devices.GGetPreviewDevice(0), devices.GGetMainDevice());
    EXPECT_EQ(devices.GGetPreviewDevice(-3), devices.GGetMainDevice()) << "a negative index is the main display";
    // One past the last display gives nothing unless the fallback is switched on, which then gives
    // the main display.
    EXPECT_FALSE(devices.GGetPreviewDevice(1));
    devices.SetFallbackToMainDevice(true);
    EXPECT_EQ(devices.GGetPreviewDevice(1), devices.GGetMainDevice());
    EXPECT_EQ(devices.TestMulipleDevice(), "Total Number of Monitors: 1");
}

// Six slots held the displays once, and the index was held within 0 to 6, so a seventh display
// was read from past the slots. Every display is listed now, and past the last there is none.
TEST_F(Displays, EveryAttachedDisplayIsListedAndNoIndexReadsPastThem) {
    use(displaysNamed(8));
    TQDDevice devices;
    EXPECT_EQ(devices.GGetTotalDeviceCount(), 8);
    for (short index = 0; index < 8; ++index) {
        ASSERT_TRUE(devices.GGetPreviewDevice(index)) << index;
        EXPECT_EQ(devices.GGetPreviewDevice(index)->name, "display " + std::to_string(index));
    }
    EXPECT_FALSE(devices.GGetPreviewDevice(8));
    // The largest index a short can hold.
    EXPECT_FALSE(devices.GGetPreviewDevice(0x7FFF));
    EXPECT_EQ(devices.TestMulipleDevice(), "Total Number of Monitors: 8");
}

// This test does not call use, so no source is installed. The fallback then has no main display to
// fall back to, and the answers stay empty.
TEST_F(Displays, WithoutASourceThereIsNoDisplayEvenWithTheFallback) {
    TQDDevice devices;
    devices.SetFallbackToMainDevice(true);
    EXPECT_EQ(devices.GGetTotalDeviceCount(), 0);
    EXPECT_FALSE(devices.GGetMainDevice());
    EXPECT_FALSE(devices.GGetPreviewDevice(0));
    EXPECT_FALSE(devices.GetMaxIntersectedDevice({0, 0, 10, 10}));
    EXPECT_EQ(devices.TestMulipleDevice(), "Total Number of Monitors: 0");
}

TEST_F(Displays, AWindowBelongsToTheDisplayThatHoldsMostOfIt) {
    use({kMain, kRightOfMain});
    TQDDevice devices;
    const struct {
        const char* name;
        tGlobalRect window;
        const char* display;
    } cases[] = {
        {"inside the main display", {100, 100, 300, 400}, "main"},
        {"mostly on the right display", {300, 1800, 500, 2200}, "right"},
        {"mostly on the main display", {300, 1700, 500, 2000}, "main"},
        {"on no display", {-900, -900, -700, -700}, "main"},
        {"below the main display, beside the right one", {1100, 1800, 1200, 2000}, "right"},
    };
    // The larger shared area wins. The window from column 1800 to 2200 has 120 columns on the main
    // display and 280 on the right one. The window at row 1100 starts below the main display's
    // bottom and shares only an area of 80 by 100 with the right one, which is still enough.
    for (const auto& c : cases) {
        const std::optional<tDisplayDevice> display = devices.GetMaxIntersectedDevice(c.window);
        ASSERT_TRUE(display) << c.name;
        EXPECT_EQ(display->name, c.display) << c.name;
    }
}

// The answers are copies: one read after its list went (a temporary list, as callers make them)
// was read from freed memory.
TEST_F(Displays, AnAnswerOutlivesTheListItCameFrom) {
    use({kMain, kRightOfMain});
    const std::optional<tDisplayDevice> holding = TQDDevice().GetMaxIntersectedDevice({300, 1800, 500, 2200});
    const std::optional<tDisplayDevice> main = TQDDevice().GGetMainDevice();
    const std::optional<tDisplayDevice> second = TQDDevice().GGetPreviewDevice(1);
    ASSERT_TRUE(holding && main && second);
    EXPECT_EQ(*holding, kRightOfMain);
    EXPECT_EQ(*main, kMain);
    EXPECT_EQ(*second, kRightOfMain);
}

// A frame that shows enough of itself stays where it is, even half off the edge. Otherwise it
// moves the shortest way onto the main display and keeps its size: a frame 300 wide at column
// 21900 gets the left edge 1920 - 300 = 1620 and keeps its rows. A frame larger than the main
// display is cut down to it.
TEST_F(Displays, AKeptFrameComesBackOntoTheMainDisplayWhenNoDisplayShowsEnoughOfIt) {
    use({kMain, kRightOfMain});
    const TQDDevice devices;
    const struct {
        const char* name;
        tGlobalRect kept;
        tGlobalRect shown;
    } cases[] = {
        {"on the main display", {100, 100, 300, 400}, {100, 100, 300, 400}},
        {"on the right display", {300, 2000, 500, 2300}, {300, 2000, 500, 2300}},
        {"half off the main display's left", {100, -100, 300, 100}, {100, -100, 300, 100}},
        {"far right of every display", {300, 21900, 500, 22200}, {300, 1620, 500, 1920}},
        {"above the main display", {-500, 100, -300, 400}, {0, 100, 200, 400}},
        {"a corner of ten pixels on the main display", {-190, -290, 10, 10}, {0, 0, 200, 300}},
        {"below the main display, beside the right one", {1100, 1000, 1300, 1300}, {880, 1000, 1080, 1300}},
        {"larger than the main display", {-5000, -9000, 30000, 12000}, {0, 0, 1080, 1920}},
        {"stored at the ends of the coordinates",
         {-2147483647, -2147483647, 2147483647, 2147483647},
         {0, 0, 1080, 1920}},
    };
    // The last row has sides of 4294967294, more than a 32-bit integer holds, so its size and area
    // must be worked out in a wider type.
    for (const auto& c : cases)
        EXPECT_EQ(devices.BringOntoDisplays(c.kept), c.shown) << c.name;
}

// With no main display to move to, even a frame far outside comes back unchanged.
TEST_F(Displays, WithoutDisplaysAKeptFrameStaysAsItIs) {
    EXPECT_EQ(TQDDevice().BringOntoDisplays({300, 21900, 500, 22200}), (tGlobalRect{300, 21900, 500, 22200}));
}

// The left, bottom and right edges move in by 5, so 768 becomes 763 and 1024 becomes 1019. The top
// moves by 15, the first flag adds 20 and the second takes 15 off: 15, 35, 0, and 20 with both.
TEST(FitFloatingWindowToScreen, MovesInByFiveAndAtTheTopByFifteenTwentyMoreOrFifteenLess) {
    const tGlobalRect screen{0, 0, 768, 1024};
    EXPECT_EQ(FitFloatingWindowToScreen(screen, false, false), (tGlobalRect{15, 5, 763, 1019}));
    EXPECT_EQ(FitFloatingWindowToScreen(screen, true, false), (tGlobalRect{35, 5, 763, 1019}));
    EXPECT_EQ(FitFloatingWindowToScreen(screen, false, true), (tGlobalRect{0, 5, 763, 1019}));
    EXPECT_EQ(FitFloatingWindowToScreen(screen, true, true), (tGlobalRect{20, 5, 763, 1019}));
    // The margins count from the screen's own edges, not from zero: 200 + 15 = 215 and 1920 + 5 =
    // 1925.
    EXPECT_EQ(FitFloatingWindowToScreen({200, 1920, 1224, 3200}, false, false), (tGlobalRect{215, 1925, 1219, 3195}));
}

} // namespace
