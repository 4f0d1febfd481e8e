// The application's floating-window and display commands on the offscreen display: 1252 says how
// many displays there are, 1182 puts the aligned windows back at their places, and the places
// are read with the settings at start-up.

#include "support/StationOnDisplay.h"

#include "app/CommandDispatch.h"
#include "windows/app/StationWindowsOnScreen.h"
#include "platform/framework/Displays.h"
#include "platform/framework/FloatWindows.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

namespace {

// Rectangles here run top, left, bottom, right: the main display is 1920 wide and 1080 high, and
// the second begins at its right edge, 200 lower.
const tDisplayDevice kMainDisplay{{0, 0, 1080, 1920}, "main"};
const tDisplayDevice kSecond{{200, 1920, 1224, 3200}, "second"};

class CTwoDisplays final : public MDisplaySource {
public:
    std::vector<tDisplayDevice> displays() const override { return {kMainDisplay, kSecond}; }
};

// The name is the identifier the handler is later asked for, and vornClass must give a
// TAlignWindow, or the tests' dynamic_cast to a reference throws.
constexpr const char* kPalette = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="palt">
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>100</height></rect></property>
  <property name="windowTitle"><string>Palette</string></property>
  <property name="vornClass" stdset="0"><string>TAlignWindow</string></property>
  <property name="alignment" stdset="0"><number>1</number></property>
 </widget>
</ui>)";

class FloatingWindowCommands : public StationOnDisplayFixture<> {
protected:
    void InstallBeforeStart() override {
        // The fixture's own member is installed by address, so fDisplays has to live as long as
        // the station may ask for displays.
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
    }
    void choose(CommandNumber command) {
        // The command runs as an event of the application, and the loop is then drained, so a test
        // can check the results as soon as this returns.
        fApplication->HandleEvent([&] { fApplication->DoMenuCommand(command); });
        fApplication->RunUntilIdle();
    }
    static std::unique_ptr<TWindow> openPalette() { return NewWindowFromDesigner(kPalette); }

    CTwoDisplays fDisplays;
};

TEST_F(FloatingWindowCommands, TheDisplaysTestSaysHowManyThereAre) {
    choose(cTestDisplays);
    ASSERT_FALSE(fMessages->texts().empty());
    EXPECT_EQ(fMessages->texts().back(), "Total Number of Monitors: 2");
}

TEST_F(FloatingWindowCommands, ResettingPutsAnOpenPaletteBackAtItsPlace) {
    const std::unique_ptr<TWindow> window = openPalette();
    auto& palette = dynamic_cast<TAlignWindow&>(*window);
    palette.Show(true);
    // 100 high and 200 wide, wholly on the second display, so the reset has to pick that display
    // and not the main one.
    palette.SetFrame({500, 2500, 600, 2700});
    palette.Show(false);
    palette.Show(true);

    choose(cResetFloatWindows);
    // Placed by the rule as it is shown: the window system's thin left edge stays on the display too.
    EXPECT_EQ(palette.GetFrame(), (tGlobalRect{210, 1922, 310, 2122})) << "upper left of the display it is on";
    // Starts as ones so that the zero check below passes only if the handler wrote the zeros
    // itself.
    tGlobalRect stored{1, 1, 1, 1};
    ASSERT_NE(getFloatWindowHandler(), nullptr);
    ASSERT_TRUE(getFloatWindowHandler()->GetFrame4Window(fourCC("palt"), stored));
    // A reset leaves a zero frame stored for the palette, even though the open window stands at
    // 210, 1922.
    EXPECT_TRUE(stored.isZero());
}

TEST_F(FloatingWindowCommands, APaletteReopensWhereItWasAfterTheStationStartsAgain) {
    {
        // The window is destroyed at the end of this block, before the quit, so its place has to
        // outlive it.
        const std::unique_ptr<TWindow> window = openPalette();
        auto& palette = dynamic_cast<TAlignWindow&>(*window);
        palette.Show(true);
        palette.SetFrame({500, 2500, 600, 2700});
        palette.Show(false);
    }
    choose(cQuit);
    ASSERT_TRUE(fApplication->IsClosed());
    EXPECT_EQ(getFloatWindowHandler(), nullptr) << "the handler goes with the station";
    fApplication.reset();
    setUserDefaultsBackend(nullptr); // the next run reads the settings file afresh

    StartApplication();
    const std::unique_ptr<TWindow> window = openPalette();
    // The designer geometry starts at 0, 0 and nothing moves this new window, so the frame can
    // only come from the place kept by the earlier run.
    EXPECT_EQ(dynamic_cast<TAlignWindow&>(*window).GetFrame(), (tGlobalRect{500, 2500, 600, 2700}));
}

} // namespace
