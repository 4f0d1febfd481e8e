/*
 * Drives the colour adjustment view in a window built from form text: a moved slider must change
 * gImageAdjustments and redraw the picture view beside it. The image comes from a function
 * installed in gCIFilterImageSource, so a test chooses between an orange image and none before it
 * builds the window. The adjustments are global, so the fixture saves them, starts each test from
 * default values and puts them back afterwards.
 */
#include "windows/droppage/CIFilterColorAdjustView.h"

#include "windows/droppage/DropPageViewClasses.h"
#include "imaging/ImageAdjustments.h"
#include "imaging/Offscreen.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "platform/graphics/OffscreenImage.h"
#include "platform/toolbox/FourCharCode.h"
#include "support/WindowTestKit.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSlider>

#include <string>

using vorn::test::CWindowKit;

namespace {

// Colour components have 16 bits; their high bytes are 192, 128 and 64, so red leads blue by 128,
// well over the 64 the first test asks for.
vorn::tOwnedOffscreen orangeImage() {
    const Rect bounds{0, 0, 6, 8};
    return vorn::tOwnedOffscreen(myNewColoredGWorld(&bounds, RGBColor{0xC000, 0x8000, 0x4000}));
}
// Has the same signature as orangeImage, so it can be installed in its place; the null owner
// stands for no image.
vorn::tOwnedOffscreen noImage() { return nullptr; }

// Sets no range or value. A plain QSlider runs from 0 to 99 and starts at 0, so the 100 and the
// minimum of 25 the test reads have to come from building the view.
std::string slider(const char* name) {
    return std::string(R"(<item><widget class="QSlider" name=")") + name +
           R"("><property name="vornClass" stdset="0"><string>TShowValueScrollBar</string></property><property name="orientation"><enum>Qt::Horizontal</enum></property></widget></item>)";
}

// The four-letter object names are what the tests look up with fourCC. The picture is a sibling of
// the adjustment view, not its child, while the three sliders lie inside it.
std::string adjustmentWindow() {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="adjw">
  <property name="windowTitle"><string>Adjust</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QWidget" name="pict"><property name="vornClass" stdset="0"><string>TOffscreenPicture</string></property>
    <property name="minimumSize"><size><width>80</width><height>60</height></size></property></widget></item>
   <item><widget class="QWidget" name="cifv"><property name="vornClass" stdset="0"><string>TMyCIFilterColorAdjustView</string></property>
    <layout class="QVBoxLayout" name="sliders">)") +
           slider("satu") + slider("brgh") + slider("cont") + R"(</layout></widget></item>
  </layout>
 </widget>
</ui>
)";
}

class CIFilterColorAdjustViewTest : public ::testing::Test {
protected:
    // The view classes are registered before a test builds the form that names them, and the
    // adjustments are saved before they are reset.
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerDropPageViewClasses();
        fSaved = vorn::gImageAdjustments;
        vorn::gImageAdjustments = {};
        fInstalled.Install(gCIFilterImageSource, &orangeImage);
    }
    void TearDown() override { vorn::gImageAdjustments = fSaved; }

    // Fetches the offscreen anew on each call, so it sees the latest drawing. A null image gives
    // an invalid colour, which the caller can tell from black.
    QColor middleOf(CWindowKit& kit) {
        const QImage shown = offscreenToImage(kit.viewAs<TOffscreenPicture>(fourCC("pict")).GetOffscreen());
        return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
    }

    vorn::tImageAdjustments fSaved;
    vorn::CInstallations fInstalled;
};

TEST_F(CIFilterColorAdjustViewTest, TheSlidersSetTheAdjustmentAndThePictureFollows) {
    CWindowKit kit(NewWindowFromDesigner(adjustmentWindow()));
    EXPECT_EQ(static_cast<QSlider&>(kit.widget(fourCC("satu"))).value(), 100);
    EXPECT_EQ(static_cast<QSlider&>(kit.widget(fourCC("cont"))).minimum(), 25);
    const QColor asRead = middleOf(kit);
    ASSERT_TRUE(asRead.isValid());
    EXPECT_GT(asRead.red(), asRead.blue() + 64) << "neutral values show the image as read";
    const GWorldPtr kept = kit.viewAs<TOffscreenPicture>(fourCC("pict")).GetOffscreen();

    // Slider values are hundredths of the adjustment: 0 gives 0.0, and further down 30 gives 0.3
    // and 200 gives 2.0.
    static_cast<QSlider&>(kit.widget(fourCC("satu"))).setValue(0);
    EXPECT_DOUBLE_EQ(vorn::gImageAdjustments[vorn::tAdjustment::saturation], 0.0);
    const QColor grey = middleOf(kit);
    EXPECT_NEAR(grey.red(), grey.blue(), 2) << "no saturation: grey";
    EXPECT_EQ(kit.viewAs<TOffscreenPicture>(fourCC("pict")).GetOffscreen(), kept) << "one offscreen, reused";

    // Saturation is still 0 here, so the brighter picture is compared with the grey one and not
    // with the orange.
    static_cast<QSlider&>(kit.widget(fourCC("brgh"))).setValue(30);
    EXPECT_DOUBLE_EQ(vorn::gImageAdjustments[vorn::tAdjustment::brightness], 0.3);
    EXPECT_GT(middleOf(kit).red(), grey.red() + 40);
    static_cast<QSlider&>(kit.widget(fourCC("cont"))).setValue(200);
    EXPECT_DOUBLE_EQ(vorn::gImageAdjustments[vorn::tAdjustment::contrast], 2.0);
    kit.screenshot("drop-adjustment-panel");
}

TEST_F(CIFilterColorAdjustViewTest, WithoutAnImageThePictureStaysEmptyAndTheValuesStillChange) {
    // Replaces the source from SetUp before the window exists, so no picture made from the orange
    // image can be left in the view.
    fInstalled.Install(gCIFilterImageSource, &noImage);
    CWindowKit kit(NewWindowFromDesigner(adjustmentWindow()));
    static_cast<QSlider&>(kit.widget(fourCC("satu"))).setValue(150);
    EXPECT_DOUBLE_EQ(vorn::gImageAdjustments[vorn::tAdjustment::saturation], 1.5);
    EXPECT_EQ(kit.viewAs<TOffscreenPicture>(fourCC("pict")).GetOffscreen(), nullptr);
}

} // namespace
