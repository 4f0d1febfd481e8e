/*
 * Opens small palettes from designer text on two made-up displays and compares the exact frames
 * they end up with. A frame comes either from the alignment choice in the resource or from the
 * place the float window handler kept when the palette was last hidden. The fixture installs the
 * displays, the handler and in-memory defaults before a window is made, because a window is placed
 * while it is being created. The last test leaves the fixture aside and compares the display list
 * with Qt's real screens.
 */
#include "windows/framework/AlignWindow.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/framework/FloatWindows.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <string>
#include "support/FakeDisplays.h"

using vorn::test::CWindowKit;

namespace {

constexpr short kCoordinatesViewID = 9110;

// Rectangles run top, left, bottom, right, so this display is 1080 high and 1920 wide.
const tDisplayDevice kMain{{0, 0, 1080, 1920}, "main"};
// Right of the main display and lower: nothing of its origin is zero.
const tDisplayDevice kSecond{{200, 1920, 1224, 3200}, "second"};


// A palette 200 by 101 (an odd height) of the class.
std::string palette(const std::string& className, int choice, bool floating = true) {
    // The object name "palt" is the four-letter identifier under which the handler keeps this
    // window's frame; the tests look it up with the same letters. The arguments go into the markup
    // unescaped, so a class name must be plain text.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="palt">
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>101</height></rect></property>
  <property name="windowTitle"><string>Palette</string></property>
  <property name="vornClass" stdset="0"><string>)" +
           className + R"(</string></property>
  <property name="alignment" stdset="0"><number>)" +
           std::to_string(choice) + R"(</number></property>
  <property name="floating" stdset="0"><bool>)" +
           (floating ? "true" : "false") + R"(</bool></property>
  <widget class="QLabel" name="text"><property name="text"><string>Tools</string></property></widget>
 </widget>
</ui>)";
}

// Answers null when the resource made a window of another class. The frame is settled on return:
// tests read it without calling Show.
std::unique_ptr<TAlignWindow> openPalette(const std::string& className, int choice, bool floating = true) {
    vorn::test::ensureWidgetApplication();
    std::unique_ptr<TWindow> made = NewWindowFromDesigner(palette(className, choice, floating));
    auto* aligned = dynamic_cast<TAlignWindow*>(made.get());
    if (!aligned)
        return nullptr;
    // Ownership moves only after the cast has succeeded; before that, the early return still
    // destroys the window through the first pointer.
    made.release();
    return std::unique_ptr<TAlignWindow>(aligned);
}

class AlignWindow : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerAlignWindowClasses();
        fPreviousDefaults = setUserDefaultsBackend(&fDefaults);
        fInstallations.Install(gDisplaySource, static_cast<const MDisplaySource*>(&fDisplays));
        fInstallations.Install(gFloatWindowHandler, &fHandler);
    }
    void TearDown() override {
        // The installed pointers refer to members of this fixture, so they are taken back before
        // those members are destroyed. Windows are locals of the test bodies and are already gone
        // by now.
        fInstallations.Restore();
        setUserDefaultsBackend(fPreviousDefaults);
    }

    CMemoryUserDefaultsBackend fDefaults;
    MUserDefaultsBackend* fPreviousDefaults = nullptr;
    CFakeDisplays fDisplays{{kMain, kSecond}};
    TFloatWindowHandler fHandler;
    vorn::CInstallations fInstallations;
};

TEST_F(AlignWindow, ANewWindowIsPlacedOnTheMainDisplay) {
    const auto window = openPalette("TAlignWindow", kAlignLowerRight);
    // The lower choice leaves one row free: the bottom is 1080 - 1 = 1079 and the top 1079 - 101 =
    // 978. The right edge touches the display, so the left is 1920 - 200 = 1720.
    EXPECT_EQ(window->GetFrame(), (tGlobalRect{978, 1720, 1079, 1920}));
}

TEST_F(AlignWindow, AWindowIsPlacedOnTheDisplayThatHoldsMostOfIt) {
    // The second case starts with 70 columns on the main display and 130 on the second, so the
    // second one wins. Middle placement halves the height in whole numbers: the centre is (200 +
    // 1224) / 2 = 712 and 101 / 2 is 50, giving 662 to 762, one row less than the resource. The
    // size info window ends 100 above the bottom of its display and the object list 163 above.
    const struct {
        const char* name;
        const char* className;
        int choice;
        tGlobalRect before;
        tGlobalRect frame;
    } cases[] = {
        {"upper left of the main display", "TAlignWindow", kAlignUpperLeft, {500, 500, 601, 700}, {10, 0, 111, 200}},
        {"lower left of the second display",
         "TAlignWindow",
         kAlignLowerLeft,
         {300, 1850, 401, 2050},
         {1122, 1920, 1223, 2120}},
        {"middle right of the second display",
         "TCoordinatesWindow",
         kAlignMiddleRight,
         {300, 2000, 401, 2200},
         {662, 3000, 762, 3200}},
        {"size info, lower right of the main display",
         "TLayoutSizeInfoWindow",
         kAlignLowerRight,
         {100, 1800, 201, 2000},
         {879, 1720, 980, 1920}},
        {"object list, lower left of the second display",
         "TLayoutObjectListWindow",
         kAlignLowerLeft,
         {1000, 3000, 1101, 3200},
         {960, 1920, 1061, 2120}},
        {"whole second display", "TAlignWindow", kAlignWholeDisplay, {300, 2000, 401, 2200}, kSecond.globalRect},
        {"not aligned: where it was", "TAlignWindow", kAlignNone, {300, 2000, 401, 2200}, {300, 2000, 401, 2200}},
    };
    for (const auto& c : cases) {
        const auto window = openPalette(c.className, c.choice);
        ASSERT_TRUE(window) << c.name;
        window->SetFrame(c.before); // its owner put it there
        // Creation has already placed the window on the main display, so the choice is applied
        // again from the new frame.
        window->AlignForChoice();
        EXPECT_EQ(window->GetFrame(), c.frame) << c.name;
    }
}

TEST_F(AlignWindow, ItFloatsWithoutTakingTheActivation) {
    const auto floating = openPalette("TAlignWindow", kAlignUpperLeft);
    const QWidget* widget = widgetOf(*floating);
    // A tool window stays above its parent, and the attribute keeps showing it from activating it.
    EXPECT_EQ(widget->windowType(), Qt::Tool);
    EXPECT_TRUE(widget->testAttribute(Qt::WA_ShowWithoutActivating));
    const auto ordinary = openPalette("TAlignWindow", kAlignUpperLeft, false);
    EXPECT_EQ(widgetOf(*ordinary)->windowType(), Qt::Window);
    EXPECT_FALSE(ordinary->IsFloating());
}

TEST_F(AlignWindow, AHiddenWindowReopensWhereItWasLastSeenAtItsResourceSize) {
    {
        const auto window = openPalette("TAlignWindow", kAlignUpperRight);
        window->Show(true);
        window->SetFrame({400, 2300, 600, 2600}); // moved to the second display and made larger
        window->Show(false);
    }
    tGlobalRect saved;
    ASSERT_TRUE(fHandler.GetFrame4Window(fourCC("palt"), saved));
    // Hiding records the whole frame, 200 high and 300 wide, though only its corner counts on
    // reopening.
    EXPECT_EQ(saved, (tGlobalRect{400, 2300, 600, 2600}));

    const auto again = openPalette("TAlignWindow", kAlignUpperRight);
    // The kept top left corner overrides the upper right choice, and the size comes from the
    // resource: 400 + 101 = 501 and 2300 + 200 = 2500.
    EXPECT_EQ(again->GetFrame(), (tGlobalRect{400, 2300, 501, 2500}));
}

TEST_F(AlignWindow, HidingAWindowThatKeepsNoFrameRecordsNothing) {
    const auto window = openPalette("TAlignWindow", kAlignUpperRight, false);
    window->Show(true);
    window->Show(false);
    tGlobalRect saved;
    EXPECT_FALSE(fHandler.GetFrame4Window(fourCC("palt"), saved));

    // A window without an identifier would take a slot that every such window then shares.
    std::string unnamed = palette("TAlignWindow", kAlignUpperRight);
    // Eleven characters cover the attribute with both quotes. The longer name is no four-letter
    // identifier, so the window's identifier becomes 0.
    unnamed.replace(unnamed.find("name=\"palt\""), 11, "name=\"palette\"");
    const std::unique_ptr<TWindow> anonymous = NewWindowFromDesigner(unnamed);
    ASSERT_EQ(anonymous->GetIdentifier(), 0u);
    anonymous->Show(true);
    anonymous->Show(false);
    EXPECT_FALSE(fHandler.GetFrame4Window(0, saved));
}

TEST_F(AlignWindow, AWholeDisplayWindowCoversItsDisplayWhateverIsStored) {
    fHandler.SetFrame4Window(fourCC("palt"), {300, 2000, 401, 2200});
    const auto window = openPalette("TAlignWindow", kAlignWholeDisplay);
    // The stored place lies on the second display, yet it does not even decide which display is
    // covered.
    EXPECT_EQ(window->GetFrame(), kMain.globalRect);
}

// A place remembered on a display that has since been taken away would leave the window out of
// the operator's reach; it is placed by its choice instead.
TEST_F(AlignWindow, AFrameRememberedOnADisplayNoLongerThereIsPlacedByChoice) {
    fHandler.SetFrame4Window(fourCC("palt"), {300, 2000, 401, 2200});
    // Replacing the list takes the second display away before the window is created and looks for
    // its place.
    fDisplays.list = {kMain};
    const auto window = openPalette("TAlignWindow", kAlignUpperLeft);
    EXPECT_EQ(window->GetFrame(), (tGlobalRect{10, 0, 111, 200}));
}

// A place only a corner of which a display still shows, or one a window without a place of its
// own kept, left the window where the operator could not take hold of it.
TEST_F(AlignWindow, AKeptPlaceNoDisplayShowsEnoughOfComesOntoTheMainDisplay) {
    // The first kept frame shows just 6 rows and 5 columns on the main display, too little to
    // keep. Windows without a choice move only as far as needed: 21900 becomes 1720 while the top
    // stays 300. The frame near the largest 32-bit value guards the arithmetic, since adding the
    // width of 200 to 2147483600 would overflow. It ends at 1080, without the free row of the
    // lower choices.
    const struct {
        const char* name;
        int choice;
        tGlobalRect kept;
        tGlobalRect frame;
    } cases[] = {
        {"a corner on the main display, by its choice", kAlignUpperLeft, {-95, -195, 6, 5}, {10, 0, 111, 200}},
        {"not aligned, far right of every display", kAlignNone, {300, 21900, 401, 22100}, {300, 1720, 401, 1920}},
        {"not aligned, above every display", kAlignNone, {-40000, 500, -39899, 700}, {0, 500, 101, 700}},
        {"not aligned, at the end of the coordinates",
         kAlignNone,
         {2147483600, 2147483600, 2147483647, 2147483647},
         {979, 1720, 1080, 1920}},
        {"not aligned, on the second display: kept", kAlignNone, {300, 2000, 401, 2200}, {300, 2000, 401, 2200}},
    };
    for (const auto& c : cases) {
        fHandler.SetFrame4Window(fourCC("palt"), c.kept);
        const auto window = openPalette("TAlignWindow", c.choice);
        EXPECT_EQ(window->GetFrame(), c.frame) << c.name;
    }
}

TEST_F(AlignWindow, AResetPutsAnOpenWindowBackAtItsPlace) {
    const auto window = openPalette("TAlignWindow", kAlignMiddleLeft);
    window->Show(true);
    window->SetFrame({700, 2500, 801, 2700});
    window->Show(false);
    window->Show(true);
    // The window is open and on the second display at this point, so the reset aligns it to the
    // middle left there, not on the main display.
    fHandler.ResetAllFloatWindowLocations();
    EXPECT_EQ(window->GetFrame(), (tGlobalRect{662, 1920, 762, 2120}));
    // Starts as non-zero so that the zero check proves the handler wrote it. After a reset the
    // entry still exists, but holds an empty frame.
    tGlobalRect saved{1, 1, 1, 1};
    ASSERT_TRUE(fHandler.GetFrame4Window(fourCC("palt"), saved));
    EXPECT_TRUE(saved.isZero());
}

TEST_F(AlignWindow, WithoutAHandlerItIsPlacedByChoiceAndNothingIsRecorded) {
    // Replaces the handler that the fixture installed. The cast gives the null a pointer type for
    // the call.
    fInstallations.Install(gFloatWindowHandler, static_cast<TFloatWindowHandler*>(nullptr));
    const auto window = openPalette("TAlignWindow", kAlignLowerRight);
    EXPECT_EQ(window->GetFrame(), (tGlobalRect{978, 1720, 1079, 1920}));
    window->Show(true);
    window->Show(false); // must not reach a handler
}

TEST_F(AlignWindow, TheCoordinatesPaletteOpensAtTheUpperRightOfTheMainDisplay) {
    CWindowKit kit(kCoordinatesViewID);
    auto* window = dynamic_cast<TCoordinatesWindow*>(&kit.window());
    ASSERT_NE(window, nullptr);
    // The kit opens the program's own resource, but the frame is still measured against the
    // made-up main display.
    const tGlobalRect frame = window->GetFrame();
    EXPECT_EQ(frame.right, kMain.globalRect.right);
    EXPECT_EQ(frame.top, 10);
    EXPECT_EQ(kit.textOf(fourCC("hpos")), "0");
    kit.screenshot("coordinates-window");
}

TEST(ScreenDisplays, ListsThePrimaryScreenFirst) {
    vorn::test::ensureWidgetApplication();
    const std::vector<tDisplayDevice> displays = TScreenDisplays().displays();
    ASSERT_EQ(displays.size(), size_t(QGuiApplication::screens().size()));
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // QRect's bottom and right are the last pixel inside, while the display's rectangle ends one
    // past it, hence the + 1: a screen 1080 high from 0 has bottom 1079.
    EXPECT_EQ(displays.front().globalRect,
              (tGlobalRect{primary.top(), primary.left(), primary.bottom() + 1, primary.right() + 1}));
}

} // namespace
