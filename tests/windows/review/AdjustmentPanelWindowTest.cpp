// The image adjustment panel: sliders move the process-wide values and remake the preview only
// when a value changes; Neutral, Load Defaults and Save as Default; OK keeps, Cancel restores;
// an image file's reduced copy and its record.

#include "windows/review/AdjustmentPanelWindow.h"

#include "imaging/ImageFileWriting.h"
#include "imaging/OrientedJPEG.h"
#include "imaging/TestWorlds.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileSpecs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "windows/review/AdjustmentSlider.h"
#include "sittings/ImageAdjustmentDefaults.h"
#include "sittings/PerImageRecordFiles.h"
#include "support/TempDir.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ShownMessages.h"

#include <QSlider>

#include <fstream>

#include <gtest/gtest.h>

namespace {

using vorn::gImageAdjustments;
using vorn::tAdjustment;
using vorn::tImageAdjustments;
using vorn::test::whilePosed;

constexpr OSType kPanel = fourCC("adjp");

// The filled world passes from its owner to a shared pointer whose deleter calls myDisposeGWorld,
// so it lives until the last holder lets go and is disposed once.
std::shared_ptr<GWorld> flatImage(int width, int height, UInt32 argb) {
    tOwnedOffscreen world = makeTestWorld(width, height, false);
    fillWorld(world.get(), argb);
    return std::shared_ptr<GWorld>(world.release(), [](GWorldPtr w) { myDisposeGWorld(w); });
}

// argbAt takes the row before the column: for a 300 by 200 world this reads row 100, column 150.
UInt32 centreOf(GWorldPtr world) { return argbAt(world, worldHeight(world) / 2, worldWidth(world) / 2); }

// Opening for append creates the file if it is absent and leaves the bytes of an existing one
// alone, so the same helper serves a picture already written and a name that is to stay an empty
// file.
FSSpec specOf(const std::filesystem::path& file) {
    std::ofstream(file, std::ios::app).close();
    FSSpec spec;
    EXPECT_EQ(myMakeFSSpecFromPath(file, &spec), noErr);
    return spec;
}

// The step is the slider's position, not the adjustment's value: positions run from 0 to 1000 over
// the adjustment's own range. Setting it on the QSlider sends Qt's change signal as a drag would,
// and only if the position differs. The identifier must name a view in the window, because the
// result of FindSubView is dereferenced before the check.
void slide(TWindow& window, const char* slider, int step) {
    auto* widget = qobject_cast<QSlider*>(widgetOf(*window.FindSubView(fourCCFromString(slider))));
    ASSERT_NE(widget, nullptr) << slider;
    widget->setValue(step);
}

// A label that is not found gives a text no check expects, so the comparison fails with a readable
// message instead of a null dereference.
std::string text(TWindow& window, const char* identifier) {
    auto* label = findSubViewAs<TStaticText>(window, fourCCFromString(identifier));
    return label ? label->GetText() : "(missing)";
}

// ASSERT_NE returns from this helper only; the calling test goes on after a button that is not
// found.
void press(TWindow& window, const char* button) {
    auto* found = findSubViewAs<TButton>(window, fourCCFromString(button));
    ASSERT_NE(found, nullptr) << button;
    found->Press();
}

// Casting to a reference throws std::bad_cast when the posed window is of another class, so a
// wrong window cannot pass for a panel.
const vorn::AdjustmentPreview& previewOf(TWindow& window) {
    return *dynamic_cast<TAdjustmentPanelWindow&>(window).GetPreview();
}

// The adjustments and colour defaults are process-wide, so each test starts from neutral values
// and a user defaults store in memory, and TearDown puts back what was there before.
class AdjustmentPanel : public testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerFrameworkViewClasses();
        registerAdjustmentPanelViewClasses();
        // The previous backend is kept because fBackend is a member and dies with the fixture;
        // TearDown must put the old one back before that.
        fOldBackend = setUserDefaultsBackend(&fBackend);
        gImageAdjustments = {};
    }
    void TearDown() override {
        setUserDefaultsBackend(fOldBackend);
        gImageAdjustments = fValues;
        *getMyCocoaImageColorDefaults() = fDefaults;
    }

    ShownMessages fMessages;
    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    // Member initialisers run at construction, before SetUp clears the process-wide values, so
    // this copy and the next hold the state from before the test.
    tImageAdjustments fValues = gImageAdjustments;
    myCocoaImageColorAdjustInfo fDefaults = *getMyCocoaImageColorDefaults();
};

TEST_F(AdjustmentPanel, SlidersAdjustThePreviewOnlyWhenAValueChangesAndOKKeepsThem) {
    const auto image = flatImage(600, 400, 0xFF408040);
    // The callback is registered before runAdjustmentPanel opens the window, runs while the panel
    // is up, and has to press a button that closes it so that the call below returns.
    whilePosed(kPanel, [&](TWindow& w) {
        const vorn::AdjustmentPreview& preview = previewOf(w);
        // Later counts are compared with this one, so the test does not depend on how many renders
        // opening the panel takes.
        const int renders = preview.renderCount();
        EXPECT_EQ(centreOf(preview.preview()), 0xFF408040u) << "neutral values show the image as it is";
        EXPECT_EQ(text(w, "expv"), "0.00");

        // Position 750 is three quarters of the way: -2 + 4 * 0.75 = 1.
        slide(w, "expo", 750); // -2 ... 2 stops: one stop up
        EXPECT_EQ(preview.renderCount(), renders + 1);
        EXPECT_EQ(gImageAdjustments[tAdjustment::exposure], 1.0) << "the process-wide values follow";
        // One stop doubles each colour channel: 0x40 becomes 0x80, and 0x80 would become 0x100 and
        // is held at 0xFF.
        EXPECT_EQ(centreOf(preview.preview()), 0xFF80FF80u);
        EXPECT_EQ(text(w, "expv"), "1.00");

        // A redraw of the picture and a value set to the value it has remake nothing.
        widgetOf(*w.FindSubView(fourCC("pict")))->repaint();
        // Work queued by the repaint gets its turn here, so a render put off until later would
        // still show in the count below.
        vorn::test::processEvents();
        dynamic_cast<TAdjustmentSlider&>(*w.FindSubView(fourCC("expo"))).SetValue(1.0);
        EXPECT_EQ(preview.renderCount(), renders + 1);

        slide(w, "hue ", 1000);
        EXPECT_EQ(gImageAdjustments[tAdjustment::hue], 1.0) << "the hue's end is one radian";
        EXPECT_EQ(text(w, "huev"), "1.00");
        press(w, "ok  ");
    });
    // The optional holds the values after OK and is empty after Cancel.
    const std::optional<tImageAdjustments> kept = runAdjustmentPanel(image);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ((*kept)[tAdjustment::exposure], 1.0);
    EXPECT_EQ(gImageAdjustments, *kept);
    EXPECT_TRUE(fMessages.texts().empty()) << "OK sends nothing else";
}

TEST_F(AdjustmentPanel, NeutralLoadDefaultsAndCancel) {
    const auto image = flatImage(300, 200, 0xFF204060);
    tImageAdjustments stored;
    stored[tAdjustment::contrast] = 2;
    gImageAdjustments = stored;
    // Storing takes the current process-wide values, which is why they are set to the wanted
    // defaults first and replaced by others afterwards. The defaults (contrast 2) and the values
    // the panel opens with (saturation 0.5) then differ, and each button's effect can be told
    // apart.
    storeAdjustmentDefaults();
    tImageAdjustments before;
    before[tAdjustment::saturation] = 0.5;
    gImageAdjustments = before;

    whilePosed(kPanel, [&](TWindow& w) {
        press(w, "dflt");
        // Neutral is not zero for each adjustment: saturation goes from 0.5 to 1.00, while
        // exposure's neutral value is 0.00.
        EXPECT_TRUE(gImageAdjustments.isIdentity());
        EXPECT_EQ(text(w, "satv"), "1.00") << "every slider shows its neutral value";
        EXPECT_EQ(centreOf(previewOf(w).preview()), 0xFF204060u);
        press(w, "ldef");
        EXPECT_EQ(gImageAdjustments, stored);
        EXPECT_EQ(text(w, "conv"), "2.00");
        press(w, "canc");
    });
    EXPECT_FALSE(runAdjustmentPanel(image).has_value());
    EXPECT_EQ(gImageAdjustments, before) << "Cancel puts back the values the panel found";
}

TEST_F(AdjustmentPanel, SaveAsDefaultStoresOnlyWhenConfirmed) {
    const auto image = flatImage(300, 200, 0xFF204060);
    whilePosed(kPanel, [&](TWindow& w) {
        slide(w, "gamm", 1000);
        // The alert comes up during the press, so its answer has to be queued beforehand. Answer 2
        // declines and answer 1 confirms.
        THeadlessAlerts::shared().queueAnswer(kStoreAdjustmentDefaultsAlert, 2);
        press(w, "sdef");
        EXPECT_FALSE(ReadFromMyUserDefaults(kCocoaColorDefaultsKey).has_value()) << "Cancel stores nothing";
        THeadlessAlerts::shared().queueAnswer(kStoreAdjustmentDefaultsAlert, 1);
        press(w, "sdef");
        // Cancel undoes the adjustments but not the saved defaults, which the checks after the
        // panel rely on.
        press(w, "canc");
    });
    (void)runAdjustmentPanel(image);
    // With the values cleared, a gamma of 4.0 can only come from the stored defaults.
    gImageAdjustments = {};
    loadAdjustmentDefaults();
    EXPECT_EQ(gImageAdjustments[tAdjustment::gamma], 4.0);
}

// An image under 400 pixels is shown whole (its reduced copy has no divisor of 0), and OK keeps
// the values in the image's own record.
TEST_F(AdjustmentPanel, AnImageFileGetsItsValuesInItsRecord) {
    TempDir dir;
    // A reference into the shared preferences: assigning through it changes the setting in use.
    // The fixture does not save this one, so the test puts it back itself at the end.
    SInt16& colourSetting = getMyNewOneUpPrefs()->useCoreImageColorAdjust;
    const SInt16 colourBefore = colourSetting;
    colourSetting = 1;
    const auto small = flatImage(320, 240, 0xFF808080);
    FSSpec file = specOf(dir.path() / "small.tif");
    ASSERT_EQ(writeGWorldToImageFile(small.get(), &file, kFileTypeTIFF, 0), noErr);

    whilePosed(kPanel, [&](TWindow& w) {
        const Rect bounds = portBounds(previewOf(w).preview());
        EXPECT_EQ(bounds.right - bounds.left, 320);
        EXPECT_EQ(bounds.bottom - bounds.top, 240);
        // Position 600 of 1000 gives -1 + 2 * 0.6 = 0.2.
        slide(w, "brig", 600); // -1 ... 1: 0.2
        vorn::test::CWindowKit(w).screenshot("adjustment-panel");
        press(w, "ok  ");
    });
    EXPECT_TRUE(adjustImageFile(file));
    myCocoaImageColorAdjustInfo record;
    ASSERT_TRUE(loadColorAdjustFromFile(file, &record));
    // The record holds the value as a float, and 0.2 has no exact binary form, hence the
    // comparison with a small tolerance.
    EXPECT_FLOAT_EQ(record.values[kCocoaBrightness], 0.2f);

    // specOf creates this file with no bytes in it. No callback is registered, because the call is
    // expected to fail with a message rather than open the panel.
    FSSpec missing = specOf(dir.path() / "empty.jpg"); // nothing to decode
    EXPECT_FALSE(adjustImageFile(missing));
    EXPECT_EQ(fMessages.texts().back(), "Please Select an Image to Edit\xE2\x80\xA6");
    colourSetting = colourBefore;
}

// A camera picture stored a quarter turn to the left (orientation 6) is shown upright: the
// landscape as stored becomes a portrait, its stored top row along the right edge.
TEST_F(AdjustmentPanel, ACameraPictureStoredTurnedIsShownUpright) {
    TempDir dir;
    const auto stored = flatImage(420, 200, 0xFF2040C0);
    // The band fills stored rows 0 to 19 across the whole width, so it marks one long edge.
    for (int x = 0; x < 420; ++x)
        for (int y = 0; y < 20; ++y)
            setArgbAt(stored.get(), y, x, 0xFFF0E020); // a yellow band along the stored top
    const std::filesystem::path path = dir.path() / "turned.jpg";
    writeJPEGWithOrientation(path, stored.get(), 6);
    const FSSpec file = specOf(path);
    whilePosed(kPanel, [&](TWindow& w) {
        GWorldPtr shown = previewOf(w).preview();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(worldWidth(shown), 200);
        EXPECT_EQ(worldHeight(shown), 420);
        // Turned upright, stored row y lands in column 199 - y: column 195 comes from row 4,
        // inside the yellow band (red 0xF0), and column 5 from row 194, in the blue (red 0x20).
        // The shift binds tighter than the mask, so the expression yields the red channel. The
        // limits leave room for JPEG's loss.
        EXPECT_GT(argbAt(shown, 210, 195) >> 16 & 0xFF, 0xD0u) << "the stored top is on the right";
        EXPECT_LT(argbAt(shown, 210, 5) >> 16 & 0xFF, 0x60u) << "the stored bottom is on the left";
        vorn::test::CWindowKit(w).screenshot("adjustment-panel-upright");
        press(w, "canc");
    });
    EXPECT_FALSE(adjustImageFile(file));
}

} // namespace
