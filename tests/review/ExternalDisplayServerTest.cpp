// The extra displays' server over fake displays: which display shows which image after each
// new one, each window's own scaled and turned copy, and what the settings switch.

#include "review/ExternalDisplayServer.h"

#include "platform/toolbox/Installed.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "utilities/geometry/Rotation.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>
#include "support/FakeDisplays.h"

namespace {

// The tests run the server over a list of fake displays and a fake screen that owns the panes and
// counts the prompts. Start, or the test itself, fills the list and the settings before DoInit;
// Show then hands over an image, and the result is read back through the server's panes. The first
// display in the list is the main one and gets no pane; the extra ones are numbered from 1. The
// settings block is shared by the whole process, so the fixture saves it, resets it and puts it
// back.
const tDisplayDevice kMain{{0, 0, 1080, 1920}, "main"};

// The extra displays stand to the right of the main one, each 800 wide and 600 high: index 1
// covers columns 1920 to 2720, index 2 covers 3840 to 4640.
tDisplayDevice landscape(int index) {
    return {{0, 1920 * index, 600, 1920 * index + 800}, "extra " + std::to_string(index)};
}


// The windows as panes; the prompt answers what the test says.
class CFakeScreen final : public MExternalDisplayScreen {
public:
    // The map owns the pane. The pointer returned is good until the windows are closed or the same
    // number is opened again.
    TExternalDisplayPane* OpenDisplayWindow(short number, const tDisplayDevice& display) override {
        auto& pane = panes[number] = std::make_unique<TExternalDisplayPane>(display.globalRect);
        return pane.get();
    }
    void CloseDisplayWindows() override { panes.clear(); }
    std::optional<short> AskForDisplay(const TExternalWindowInfo& image,
                                       std::span<TExternalDisplayPane* const> shown) override {
        ++prompts;
        askedFor = image.Caption(kStampFileName);
        offered = shown.size();
        return answer;
    }

    std::map<short, std::unique_ptr<TExternalDisplayPane>> panes;
    // Empty stands for a cancelled prompt, and is also the answer until a test sets one.
    std::optional<short> answer;
    int prompts = 0;
    std::string askedFor;
    std::size_t offered = 0;
};

using World = vorn::tOwnedOffscreen;

// Rect takes top, left, bottom, right, so the height goes in before the width. Colours have 16
// bits a channel: a red of 0xF000 reads back as the byte 0xF0.
World picture(int width, int height, UInt16 red) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return World(myNewColoredGWorld(&bounds, RGBColor{red, 0, 0}));
}

// The red byte at the middle of an offscreen (pixels are stored alpha first).
int redInMiddle(GWorldPtr world) {
    theGworldInfoStruct info;
    info.gworld = world;
    // No byte equals -1, so a world that cannot be read never matches an expected red.
    if (!getMyGworldInfo(&info))
        return -1;
    const UInt32 word = get4ByteRGBValue(&info, info.width / 2, info.height / 2);
    mySetPixelsState(info.pixMap, info.pixState);
    // The word is indexed as bytes in memory order, which finds red at the same place whatever the
    // byte order of the machine; a shift would not.
    return reinterpret_cast<const UInt8*>(&word)[1];
}

Point sizeOf(GWorldPtr world) {
    const Rect bounds = portBounds(world);
    return Point{SInt16(bounds.height()), SInt16(bounds.width())};
}

class ExternalDisplayServer : public testing::Test {
protected:
    void SetUp() override {
        fSavedSettings = *getMyExternalVideoPref();
        setMyExternalVideoPrefToFactoryDefaults(getMyExternalVideoPref());
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
    }
    void TearDown() override {
        // The server goes first, while the fake displays are still installed and the test's
        // settings still stand.
        fServer.reset();
        fInstallations.Restore();
        *getMyExternalVideoPref() = fSavedSettings;
    }

    // Two extra displays give the main one, landscape(1) and landscape(2). A test that starts
    // again resets fServer first, since the assignment here would destroy the old server only
    // after the new one was built over the same screen.
    TExternalVideoWindowServer& Start(int extraDisplays, SInt16 direction) {
        fDisplays.list = {kMain};
        for (int index = 1; index <= extraDisplays; ++index)
            fDisplays.list.push_back(landscape(index));
        getMyExternalVideoPref()->shiftDirection = direction;
        fServer = std::make_unique<TExternalVideoWindowServer>(fScreen);
        fServer->DoInit();
        return *fServer;
    }

    // The block goes to the server, but it holds only a pointer to the image, which the test's
    // World still owns.
    short Show(GWorldPtr image, const char* name) {
        auto info = std::make_unique<TExternalWindowInfo>();
        info->fOffscreen = image;
        info->SetCaption(kStampFileName, name);
        return fServer->DisplayImage(std::move(info));
    }

    // The file name each display shows, display 1 first ("" for none).
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (short number = 1; number <= fServer->GetNumberOfExternalDevices(); ++number) {
            const TExternalDisplayPane* pane = fServer->Pane(number);
            // A display without a pane and a pane without an image both read as an empty name.
            names.push_back(pane && pane->ShowsImage() ? pane->GetDrawInfo().Caption(kStampFileName) : "");
        }
        return names;
    }

    tExternalVideoPrefStruct fSavedSettings;
    CFakeDisplays fDisplays;
    CFakeScreen fScreen;
    std::unique_ptr<TExternalVideoWindowServer> fServer;
    vorn::CInstallations fInstallations;
};

using Names = std::vector<std::string>;

TEST_F(ExternalDisplayServer, NewImagesMoveAlongTheRowTheWayTheSettingsSay) {
    struct tCase {
        const char* name;
        SInt16 direction;
        Names afterA, afterB, afterC;
    };
    // With the newest on display 1, B pushes A on to display 2, then C pushes B there and A drops
    // out. The other direction is the mirror image of this.
    const tCase cases[] = {
        {"newest on display 1", kNewestOnFirstDisplay, {"A", ""}, {"B", "A"}, {"C", "B"}},
        {"newest on the last display", kNewestOnLastDisplay, {"", "A"}, {"A", "B"}, {"B", "C"}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        Start(2, c.direction);
        World a = picture(400, 300, 0x1000), b = picture(400, 300, 0x8000), c3 = picture(400, 300, 0xF000);
        EXPECT_EQ(Show(a.get(), "A"), noErr);
        EXPECT_EQ(Shown(), c.afterA);
        Show(b.get(), "B");
        EXPECT_EQ(Shown(), c.afterB);
        Show(c3.get(), "C");
        EXPECT_EQ(Shown(), c.afterC);
        // The callers' images may go at once: each window drew from its own copy.
        a.reset();
        b.reset();
        c3.reset();
        // C came last with red 0xF000 and B before it with 0x8000. With two displays, 3 - newest
        // is the number of the other one.
        const short newest = c.direction == kNewestOnFirstDisplay ? 1 : 2;
        EXPECT_EQ(redInMiddle(fServer->Pane(newest)->GetDrawOffscreen()), 0xF0);
        EXPECT_EQ(redInMiddle(fServer->Pane(short(3 - newest))->GetDrawOffscreen()), 0x80);
        EXPECT_EQ(fScreen.prompts, 0);
        fServer.reset();
    }
}

TEST_F(ExternalDisplayServer, EachWindowKeepsACopyFittedToItsOwnDisplay) {
    // Start makes only displays of 800 x 600, so this test fills the list itself; the second extra
    // display is 1600 wide and 1000 high.
    fDisplays.list = {kMain, landscape(1), {{0, 5000, 1000, 6600}, "large"}};
    getMyExternalVideoPref()->shiftDirection = kNewestOnFirstDisplay;
    fServer = std::make_unique<TExternalVideoWindowServer>(fScreen);
    fServer->DoInit();
    World wide = picture(1600, 900, 0x4000);
    Show(wide.get(), "wide");
    // The second image moves the first on to display 2, so both windows have a copy to measure.
    Show(wide.get(), "again");
    // 800 x 600 display: 800 x 450; the larger display enlarges its neighbour's copy to 1600 x 900.
    EXPECT_EQ(sizeOf(fServer->Pane(1)->GetDrawOffscreen()), (Point{450, 800}));
    EXPECT_EQ(sizeOf(fServer->Pane(2)->GetDrawOffscreen()), (Point{900, 1600}));
    // The 450 rows are centred in 600: (600 - 450) / 2 leaves 75 above, so the picture runs from
    // 75 to 525. The columns start at 0 although the display starts at 1920, as the rectangle is
    // in the window's own coordinates.
    EXPECT_EQ(fServer->Pane(1)->FittedRect(), (Rect{75, 0, 525, 800}));
}

TEST_F(ExternalDisplayServer, APortraitImageOnALandscapeDisplayIsTurnedOnlyWhenTheSettingsTurnIt) {
    struct tCase {
        const char* name;
        SInt16 match;
        SInt16 code;
        Point size;
    };
    // The picture is 300 wide and 400 high. Upright, the height limits it: 600 / 400 = 1.5 makes
    // it 450 x 600. Turned it is 400 x 300, and doubling fills the 800 x 600 display. The sizes
    // here give the height first.
    const tCase cases[] = {
        {"turned by 90 degrees", 1, kRotate90, {600, 800}},
        {"turned by 270 degrees", 1, kRotate270, {600, 800}},
        {"rotation code 3 leaves it upright", 1, kNoRotation, {600, 450}},
        {"matching off leaves it upright", 0, kRotate90, {600, 450}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        getMyExternalVideoPref()->matchOrientation = c.match;
        getMyExternalVideoPref()->orientationRotation = c.code;
        Start(1, kNewestOnFirstDisplay);
        World portrait = picture(300, 400, 0x2000);
        Show(portrait.get(), "portrait");
        EXPECT_EQ(sizeOf(fServer->Pane(1)->GetDrawOffscreen()), c.size);
        fServer.reset();
    }
}

TEST_F(ExternalDisplayServer, AskingPromptsOnlyWithMoreThanOneDisplayAndShowsWhereTheOperatorChose) {
    World image = picture(400, 300, 0x3000);
    // With a single display there is nothing to choose, so the image is shown although no answer
    // is set.
    Start(1, kAskForDisplay);
    Show(image.get(), "one");
    EXPECT_EQ(fScreen.prompts, 0);
    EXPECT_EQ(Shown(), (Names{"one"}));
    fServer.reset();

    Start(3, kAskForDisplay);
    fScreen.answer = 2;
    Show(image.get(), "two");
    EXPECT_EQ(fScreen.prompts, 1);
    EXPECT_EQ(fScreen.askedFor, "two");
    EXPECT_EQ(fScreen.offered, 3u);
    EXPECT_EQ(Shown(), (Names{"", "two", ""}));
    // Without an answer the new image goes nowhere, and display 2 keeps the one it had.
    fScreen.answer.reset();
    Show(image.get(), "cancelled");
    EXPECT_EQ(Shown(), (Names{"", "two", ""}));
}

TEST_F(ExternalDisplayServer, UseOffStopsNewImagesButLeavesTheWindowsAsTheyWere) {
    World image = picture(400, 300, 0x3000);
    Start(1, kNewestOnFirstDisplay);
    Show(image.get(), "kept");
    // The setting is changed under a running server and holds from the next image on. Show still
    // returns noErr, so that result does not prove an image was shown.
    getMyExternalVideoPref()->use = 0;
    EXPECT_EQ(Show(image.get(), "not shown"), noErr);
    EXPECT_EQ(Shown(), (Names{"kept"}));
    EXPECT_EQ(fScreen.panes.size(), 1u);
    EXPECT_FALSE(useExternalVideoMonitors());
}

TEST_F(ExternalDisplayServer, OnlyTheFirstFourDisplaysAfterTheMainOneAreUsed) {
    Start(6, kNewestOnFirstDisplay);
    EXPECT_EQ(fServer->GetNumberOfExternalDevices(), 4);
    EXPECT_EQ(fScreen.panes.size(), 4u);
    // The displays are taken in list order, so pane 4 lies on the fourth extra one; the fifth and
    // sixth get none.
    EXPECT_EQ(fScreen.panes.at(4)->GetWindowRect(), landscape(4).globalRect);
    EXPECT_TRUE(useExternalVideoMonitors());
}

TEST_F(ExternalDisplayServer, WithoutExtraDisplaysOrABlockNothingIsShown) {
    Start(0, kNewestOnFirstDisplay);
    EXPECT_FALSE(useExternalVideoMonitors());
    World image = picture(40, 30, 0x3000);
    EXPECT_EQ(Show(image.get(), "none"), noErr);
    // A missing block has a result of its own, while missing displays count as success.
    EXPECT_EQ(fServer->DisplayImage(nullptr), kNoCaptionBlock);
    fServer.reset();

    Start(2, kNewestOnFirstDisplay);
    TExternalWindowInfo info;
    info.fOffscreen = image.get();
    // A number below 1 is refused and not raised to the first display, unlike one that is too
    // high.
    EXPECT_EQ(fServer->SetImageToMonitor(info, 0), kBadMonitorNumber);
    EXPECT_EQ(fServer->SetImageToMonitor(info, 9), noErr);
    EXPECT_NE(fServer->Pane(2)->GetDrawOffscreen(), nullptr) << "a number past the last is the last";
}

TEST(DisplayCaptions, CaptionsAreCutTo255BytesWithoutSplittingACharacter) {
    TExternalWindowInfo info;
    // The accented letter takes bytes 255 and 256, so a plain cut at 255 would keep half of it.
    // The whole letter is dropped and 254 bytes remain.
    info.SetCaption(kStampFileName, std::string(254, 'a') + "\xC3\xA9" + "tail");
    EXPECT_EQ(info.Caption(kStampFileName), std::string(254, 'a'));
    // Numbers 0 and 6 hold no caption: setting them has no effect, and reading them gives an empty
    // text.
    info.SetCaption(0, "never");
    info.SetCaption(6, "never");
    EXPECT_EQ(info.Caption(0), "");
    EXPECT_EQ(info.Caption(6), "");
}

} // namespace
