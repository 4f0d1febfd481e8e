/*
 * Checks the colour readout window in two ways: point and colour values go in through the values
 * view and come back as text from the window's fields, and the window's offset is compared for
 * three thumbnail sizes.
 */
#include "windows/droppage/RGBValuesWindow.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>


using vorn::test::CWindowKit;

namespace {

TEST(RGBValuesWindow, ShowsThePointAndTheUpperByteOfEachComponent) {
    vorn::test::ensureWidgetApplication();
    registerDropPageViewClasses();
    CWindowKit kit(kRGBValuesViewID);
    auto* window = dynamic_cast<TRGBValuesWindow*>(&kit.window());
    ASSERT_NE(window, nullptr);
    TRGBValuesView* values = window->GetValuesView();
    ASSERT_NE(values, nullptr);
    // The point is given vertical first, so 35 is the horizontal value. 0x00FF tells truncation
    // from rounding: its upper byte is 0, where rounding to the nearest step would show 1.
    values->SetRGBValues(Point{120, 35}, rgbComponentShown(0xFFFF), rgbComponentShown(0x80FF), rgbComponentShown(0x00FF));
    EXPECT_EQ(kit.textOf(fourCC("red ")), "255");
    EXPECT_EQ(kit.textOf(fourCC("gree")), "128");
    EXPECT_EQ(kit.textOf(fourCC("blue")), "0");
    EXPECT_EQ(kit.textOf(fourCC("horz")), "35");
    EXPECT_EQ(kit.textOf(fourCC("vert")), "120");
    kit.screenshot("drop-rgb-values-window");
}

TEST(RGBValuesWindow, SitsUnderTheThumbnailStrip) {
    vorn::test::ensureWidgetApplication();
    registerDropPageViewClasses();
    const short saved = getMyPreviewPrefs()->thumbnailSize;
    struct tCase {
        short thumbnailSize;
        SInt32 below;
    };
    for (const tCase& c : {tCase{1, 106 + 41}, tCase{2, 162 + 41}, tCase{3, 220 + 41}}) {
        // Set before the window is built, so construction already sees it; size 1 expects 106 + 41
        // = 147.
        getMyPreviewPrefs()->thumbnailSize = c.thumbnailSize;
        TRGBValuesWindow window;
        EXPECT_EQ(window.GetOffset().h, 3);
        EXPECT_EQ(window.GetOffset().v, c.below) << "thumbnail size " << c.thumbnailSize;
    }
    getMyPreviewPrefs()->thumbnailSize = saved;
}

} // namespace
