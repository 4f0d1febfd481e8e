// The windows the output group opens: the crop-mark and drag-and-drop page windows posed from
// the operations-window panel, and the save-options window of the save path.
#include "OutputPanelsFixture.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "preferences/general/OutputFileSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "windows/framework/ColorPicker.h"
#include "windows/preferences/output/CropMarkWindow.h"
#include "windows/preferences/output/SaveOptionsWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn::test {
namespace {

// Differs from RGBColor{}, the mark colour expected after a cancelled window, so the two outcomes
// can be told apart.
constexpr RGBColor kRed{0xFFFF, 0, 0};

// Answers in place of the colour picker: it gives red and reports that a colour was chosen, so a
// press on a colour button needs no further window to be answered.
bool pickRed(std::string_view, RGBColor& color) {
    color = kRed;
    return true;
}

class OutputWindowsTest : public OutputPanelsTest {
protected:
    void SetUp() override {
        OutputPanelsTest::SetUp();
        setMyPreviewPrefToFactoryDefaults(getMyPreviewPrefs());
        // install hands back the picker that was there before, which TearDown needs in order to
        // put it back. The picker is global, and without that step later tests would go on getting
        // red.
        fOldPicker = gColorPicker.install(&pickRed);
    }
    void TearDown() override {
        gColorPicker.install(fOldPicker);
        OutputPanelsTest::TearDown();
    }
    ColorPicker fOldPicker = nullptr;
};

// Each row opens the window from the panel, may choose a ratio, fills in the other controls and
// dismisses it. The record is then read without pressing the panel's own OK, because the crop
// window writes to it directly.
TEST_F(OutputWindowsTest, TheCropMarkWindowSetsTheCropFieldsAtOnce) {
    struct tCase {
        const char* name;
        SInt16 modeBefore;
        OSType choice; // 0: none clicked
        OSType dismisser;
        SInt16 modeAfter;
        bool ratioShown;
    };
    // The second row starts from mode 6, where the ratio fields are shown, so it also checks that
    // choosing 5x7 hides them. The third starts from mode 3 with no button clicked, and OK must
    // leave the 3 alone.
    for (const tCase c : {tCase{"other ratio", 1, fourCC("othr"), fourCC("ok  "), 6, true},
                          tCase{"five by seven", 6, fourCC("5x7 "), fourCC("ok  "), 4, false},
                          tCase{"no choice keeps an odd mode", 3, 0, fourCC("ok  "), 3, false},
                          tCase{"cancelled", 1, fourCC("8x10"), fourCC("canc"), 1, false}}) {
        setMyPreviewPrefToFactoryDefaults(getMyPreviewPrefs());
        getMyPreviewPrefs()->cropMarkMode = c.modeBefore;
        openPanel(kOperationsPanel);
        const bool ok = c.dismisser == fourCC("ok  ");
        // The answer is queued before the click that poses the window, since that click returns
        // only when the window is dismissed. For the same reason the lambda may hold references to
        // the locals of this round.
        answerNextWindow([&](TWindow& crop) {
            screenshotOf(crop, "crop-mark-window");
            if (c.choice)
                findSubViewAs<TRadio>(crop, c.choice)->Press();
            EXPECT_EQ(findSubViewAs<TControl>(crop, fourCC("clu2"))->IsShown(), c.ratioShown) << c.name;
            // The fields are filled in even where the ratio group is hidden, and OK is expected to
            // store 4 and 5 in those rows as well.
            findSubViewAs<TFloatText>(crop, fourCC("rat1"))->SetValue(4);
            findSubViewAs<TFloatText>(crop, fourCC("rat2"))->SetValue(5);
            findSubViewAs<TPopup>(crop, fourCC("crwh"))->Choose(3);
            findSubViewAs<TButton>(crop, fourCC("clor"))->Press();
            findSubViewAs<TButton>(crop, c.dismisser)->Press();
        });
        kit().click(fourCC("setc"));
        const tPreviewPrefStruct& p = *getMyPreviewPrefs();
        EXPECT_EQ(p.cropMarkMode, c.modeAfter) << c.name;
        EXPECT_EQ(p.cropRatioWidth, ok ? 4.0 : 1.0) << c.name;
        EXPECT_EQ(p.cropRatioHeight, ok ? 5.0 : 1.0) << c.name;
        EXPECT_EQ(p.cropPosition, ok ? 3 : 1) << c.name;
        EXPECT_EQ(p.cropMarkColor, ok ? kRed : RGBColor{}) << c.name;
        // Revert takes back the panel's own controls only.
        kit().click(fourCC("rvrt"));
        EXPECT_EQ(getMyPreviewPrefs()->cropMarkMode, c.modeAfter) << c.name;
    }
}

// A value outside the range is replaced by the nearest bound and not refused: 0.01 becomes 0.1 and
// 20000 becomes 9999.9.
TEST_F(OutputWindowsTest, ARatioOutOfItsBoundsIsBroughtToTheBound) {
    std::unique_ptr<TWindow> window = NewCropMarkWindow(*getMyPreviewPrefs());
    auto* width = findSubViewAs<TFloatText>(*window, fourCC("rat1"));
    ASSERT_NE(width, nullptr);
    width->SetValue(0.01);
    EXPECT_DOUBLE_EQ(width->GetValue(), 0.1);
    width->SetValue(20000);
    EXPECT_DOUBLE_EQ(width->GetValue(), 9999.9);
}

// The panel has a colour button of its own, apart from the one in the crop window. Its choice is
// in the record straight after the click, with no OK pressed.
TEST_F(OutputWindowsTest, TheColourButtonOfThePanelSetsTheMarkColour) {
    openPanel(kOperationsPanel);
    kit().click(fourCC("clor"));
    EXPECT_EQ(getMyPreviewPrefs()->cropMarkColor, kRed);
}

TEST_F(OutputWindowsTest, TheDropPageWindowSetsItsSwitchesOnOK) {
    for (const OSType dismisser : {fourCC("ok  "), fourCC("canc")}) {
        setMyPreviewPrefToFactoryDefaults(getMyPreviewPrefs());
        openPanel(kOperationsPanel);
        answerNextWindow([&](TWindow& page) {
            screenshotOf(page, "drop-page-settings-window");
            findSubViewAs<TCheckBox>(page, fourCC("enps"))->Press();
            findSubViewAs<TCheckBox>(page, fourCC("clte"))->Press();
            findSubViewAs<TButton>(page, dismisser)->Press();
        });
        kit().click(fourCC("drdr"));
        const SInt16 expected = dismisser == fourCC("ok  ") ? 1 : 0;
        EXPECT_EQ(getMyPreviewPrefs()->dropPageAutoFill, expected);
        // This switch is never pressed, so it must stay 0 after OK too. It would catch a window
        // that stores a switch in the wrong field.
        EXPECT_EQ(getMyPreviewPrefs()->dropPageFillEmptyOnly, 0);
        EXPECT_EQ(getMyPreviewPrefs()->dropPageClearAfterPrint, expected);
    }
}

// There is no fixture here, so the test itself makes the application and registers the view
// classes before the window is built.
TEST(SaveOptionsWindow, OKGivesTheAnswersAndCancelLeavesTheArguments) {
    ensureWidgetApplication();
    registerOutputPanelViewClasses();
    for (const OSType dismisser : {fourCC("ok  "), fourCC("canc")}) {
        short type = kSaveAsJPEG;
        // Height comes first: 512 high and 768 wide, as the two field checks below confirm.
        Point size{512, 768};
        bool crop = false;
        CWindowKit kit(NewSaveOptionsWindow(type, size, crop));
        EXPECT_EQ(kit.viewAs<TPopup>(fourCC("type")).GetChosenItem(), kSaveAsJPEG);
        EXPECT_EQ(kit.textOf(kSaveWidthField), "768");
        EXPECT_EQ(kit.textOf(kSaveHeightField), "512");
        const OSType answer = kit.poseModally([&](CWindowKit& k) {
            k.choose(fourCC("type"), kSaveAsPNG);
            k.click(fourCC("crop"));
            retype(k, kSaveWidthField, "1200");
            k.screenshot("save-options-window");
            k.click(dismisser);
        });
        const bool ok = dismisser == fourCC("ok  ");
        // The window does not touch the caller's variables while it is up. This call copies the
        // answers over on OK and returns true. After Cancel it returns false and leaves type, size
        // and crop as they were.
        EXPECT_EQ(takeSaveOptionsAnswer(kit.window(), answer, type, size, crop), ok);
        EXPECT_EQ(type, ok ? kSaveAsPNG : kSaveAsJPEG);
        EXPECT_EQ(crop, ok);
        EXPECT_EQ(size.h, ok ? 1200 : 768);
        // Only the width was typed afresh, so the height stays 512 whichever button was pressed.
        EXPECT_EQ(size.v, 512);
    }
}

TEST(SaveOptionsWindow, AnEmptySizeIsRefusedBeforeTheWindowCloses) {
    ensureWidgetApplication();
    registerOutputPanelViewClasses();
    CWindowKit kit(NewSaveOptionsWindow(kSaveAsTIFF, Point{10, 10}, true));
    const OSType answer = kit.poseModally([](CWindowKit& k) {
        qobject_cast<QLineEdit*>(&k.widget(kSaveHeightField))->clear();
        k.click(fourCC("ok  "));
        EXPECT_TRUE(k.window().IsShown());
        k.click(fourCC("canc"));
    });
    // Cancel is the answer because the OK before it was refused. An accepted OK would have ended
    // the pose with its own identifier.
    EXPECT_EQ(answer, fourCC("canc"));
}

} // namespace
} // namespace vorn::test
