/*
 * Drives the colour adjustment panel through real sliders and buttons and checks when it applies a
 * colour and which values it applies. The window is built from designer text by class name, so the
 * recording view cannot be handed its target and reaches it through a file-level pointer. Each
 * application runs from a slider or button into the panel, which asks the view for the picture and
 * its current colour, then calls back to draw; the view stores the new colour in the target and
 * logs it. SetUp must therefore register the classes and set the pointer before it builds the
 * window.
 */
#include "windows/droppage/ColorAdjustView.h"
#include "windows/droppage/DropPageViewClasses.h"
#include "windows/droppage/ShowValueScrollBar.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "droppage/DropToolFakes.h"
#include "support/WindowTestKit.h"
#include "utilities/operator/ProgressIndicator.h"

#include <gtest/gtest.h>

#include <QSlider>

#include <string>
#include <vector>

using vorn::test::CWindowKit;

namespace {

// The panel's hooks over a target that only records what it was asked.
struct tTarget {
    // While this is empty the view reports no picture, which is how a test takes the target away.
    vorn::tOwnedOffscreen picture;
    myImageColorAdjustInfo colour;
    // One entry for each application, in order, so its size tells how often the panel applied and
    // not just what it applied last.
    std::vector<myImageColorAdjustInfo> drawn;
    int reloads = 0;
};
tTarget* gTarget = nullptr;

class TRecordingColorAdjustView : public TColorAdjustView {
public:
    // Null means there is nothing to adjust, and then `out` is left as it was. Otherwise it
    // receives the colour last applied or set by the test, which is what the panel compares and
    // shows.
    GWorldPtr GetOffscreenAndColorSettings(myImageColorAdjustInfo* out) override {
        if (!gTarget || !gTarget->picture)
            return nullptr;
        *out = gTarget->colour;
        return gTarget->picture.get();
    }
    // Writing the values back to the target makes the next GetOffscreenAndColorSettings return
    // them, as a real picture would remember its colour. Without that a later drag would be
    // compared with an outdated colour.
    void DrawWithNewSettings() override {
        gTarget->colour = fColorValues;
        gTarget->drawn.push_back(fColorValues);
    }
    void ResetValuesForOffscreen() override { ++gTarget->reloads; }
};

// Every slider in a group with its 'valu' text, but blue, which has none.
std::string sliderGroup(const char* group, const char* slider, bool withValue) {
    std::string text = std::string(R"(<item><widget class="QWidget" name=")") + group +
                       R"("><layout class="QHBoxLayout" name=")" + group + R"(Row">
       <item><widget class="QSlider" name=")" + slider + R"("><property name="vornClass" stdset="0"><string>TShowValueScrollBar</string></property><property name="orientation"><enum>Qt::Horizontal</enum></property></widget></item>)";
    if (withValue)
        text += R"(<item><widget class="QLabel" name="valu"><property name="text"><string>0</string></property></widget></item>)";
    return text + "</layout></widget></item>\n";
}

// Designer text of a whole window. The panel's `vornClass` names the recording view, so that class
// has to be registered before this text is turned into a window. The blue group is the one built
// without a number.
std::string panelWindow() {
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="colw">
  <property name="windowTitle"><string>Colour panel</string></property>
  <layout class="QVBoxLayout" name="column">
   <item><widget class="QWidget" name="clad">
    <property name="vornClass" stdset="0"><string>TRecordingColorAdjustView</string></property>
    <layout class="QVBoxLayout" name="sliders">
)") + sliderGroup("gred", "red ", true) +
           sliderGroup("ggre", "gree", true) + sliderGroup("gblu", "blue", false) + sliderGroup("gdar", "dark", true) +
           sliderGroup("glig", "ligh", true) + sliderGroup("ggam", "gamm", true) + R"(
     <item><widget class="QPushButton" name="rscs"><property name="text"><string>&amp;Reset</string></property></widget></item>
     <item><widget class="QPushButton" name="appl"><property name="text"><string>&amp;Apply</string></property></widget></item>
    </layout>
   </widget></item>
  </layout>
 </widget>
</ui>
)";
}

// A plain function is installed as the key source, so the state it reports has to live outside the
// fixture; SetUp clears it so that no test inherits a held key.
bool gCommandHeld = false;
bool commandHeld() { return gCommandHeld; }

class ColorAdjustViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::test::ensureWidgetApplication();
        registerDropPageViewClasses();
        registerViewClass<TRecordingColorAdjustView>("TRecordingColorAdjustView");
        Rect bounds{0, 0, 4, 4};
        // The tests read no pixels of this picture; it has to exist so that the view does not
        // report a missing target.
        fTarget.picture.reset(myNewGWorld(&bounds));
        gTarget = &fTarget;
        gCommandHeld = false;
        fInstalled.Install(gToolCommandKeySource, &commandHeld);
        fInstalled.Install(gInputHandlerShell, static_cast<MInputHandlerShell*>(&fShell));
        fOldSink = getTMyProgressIndicator()->SetSink(&fProgress);
        // Built last: creating the window needs the registered classes, and the panel in it may
        // use the target, the key source and the progress sink at once.
        fKit = std::make_unique<CWindowKit>(NewWindowFromDesigner(panelWindow()));
    }
    void TearDown() override {
        // The window goes first, while the target pointer and the progress sink it could still
        // call are in place.
        fKit.reset();
        getTMyProgressIndicator()->SetSink(fOldSink);
        gTarget = nullptr;
    }

    // The array of five takes exactly four characters and the terminator, so a three-letter name
    // needs its trailing space, as in "red ".
    QSlider& slider(const char (&name)[5]) { return static_cast<QSlider&>(fKit->widget(fourCC(name))); }
    TColorAdjustView& panel() { return fKit->viewAs<TColorAdjustView>(fourCC("clad")); }
    // Every number label is called 'valu', so the search starts in the slider's own group. The
    // group must be one that has a number; 'gblu' has none.
    std::string valueShown(const char (&group)[5]) {
        return findSubViewAs<TStaticText>(fKit->view(fourCC(group)), fourCC("valu"))->GetText();
    }
    // The operator drags the slider through the values and lets go.
    void drag(const char (&name)[5], std::initializer_list<int> values) {
        QSlider& s = slider(name);
        // Marking the slider as held is what tells a drag from a single step: the values set in
        // between count as movement, and letting go ends it.
        s.setSliderDown(true);
        for (int value : values)
            s.setValue(value);
        s.setSliderDown(false);
    }

    tTarget fTarget;
    TModeShell fShell;
    vorn::CInstallations fInstalled;
    CHeadlessProgressSink fProgress;
    MProgressSink* fOldSink = nullptr;
    std::unique_ptr<CWindowKit> fKit;
};

TEST_F(ColorAdjustViewTest, ADragRecoloursOnceAtTheReleaseAndOnlyWhenTheValueChanged) {
    QSlider& red = slider("red ");
    red.setSliderDown(true);
    red.setValue(4);
    red.setValue(9);
    EXPECT_EQ(valueShown("gred"), "9") << "the number follows the slider while it moves";
    EXPECT_TRUE(fTarget.drawn.empty()) << "nothing applied while held";
    red.setSliderDown(false);
    ASSERT_EQ(fTarget.drawn.size(), 1u);
    EXPECT_EQ(fTarget.drawn[0].red, 9);
    EXPECT_TRUE(fProgress.Runs().empty()) << "a slider applies without the progress window";

    // The slider passes 12 but is released at 9, the value already applied, so the log keeps its
    // single entry.
    drag("red ", {12, 9});
    EXPECT_EQ(fTarget.drawn.size(), 1u) << "back where it was applied: nothing new";
}

TEST_F(ColorAdjustViewTest, WithCommandHeldADragRecoloursAtEveryChange) {
    gCommandHeld = true;
    // The repeated -7 is no change to the slider, and the release at -12 finds that value applied
    // already: four values set, three applications.
    drag("gree", {-3, -7, -7, -12});
    std::vector<SInt16> greens;
    for (const myImageColorAdjustInfo& drawn : fTarget.drawn)
        greens.push_back(drawn.green);
    EXPECT_EQ(greens, (std::vector<SInt16>{-3, -7, -12})) << "each new value once, the release adds none";
    EXPECT_FALSE(gLiveScrolling) << "the live drag ended with the release";
}

TEST_F(ColorAdjustViewTest, InTheOneUpModeEveryMoveRecoloursAtOnce) {
    // In this mode the held slider applies without the command key. The colour is read before the
    // release, and since DrawWithNewSettings is what writes it, a 5 there proves the application
    // happened during the drag.
    fShell.mode = 4;
    QSlider& dark = slider("dark");
    dark.setSliderDown(true);
    dark.setValue(5);
    EXPECT_EQ(fTarget.colour.dark, 5);
    dark.setValue(6);
    EXPECT_EQ(fTarget.colour.dark, 6);
    dark.setSliderDown(false);
    EXPECT_TRUE(fProgress.Runs().empty());
}

TEST_F(ColorAdjustViewTest, AKeyboardStepIsAWholeMoveAndASliderWithoutItsNumberStillApplies) {
    // The slider is not marked as held, so no release will follow and the change itself has to
    // apply. Blue also lacks a number label, which must not stop it.
    slider("blue").setValue(-20); // as an arrow key or a page click gives it
    ASSERT_EQ(fTarget.drawn.size(), 1u);
    EXPECT_EQ(fTarget.drawn[0].blue, -20);
}

TEST_F(ColorAdjustViewTest, ValuesOutsideTheRangeCannotBeSet) {
    // The range is -32 to 32 and values beyond it are clamped, not refused: 40 becomes 32 and -33
    // becomes -32. The label shows the clamped value.
    auto& gamma = fKit->viewAs<TShowValueScrollBar>(fourCC("gamm"));
    gamma.SetValue(40);
    EXPECT_EQ(gamma.GetValue(), 32);
    EXPECT_EQ(valueShown("ggam"), "32");
    gamma.SetValue(-33);
    EXPECT_EQ(gamma.GetValue(), -32);
    slider("gamm").setValue(100);
    EXPECT_EQ(fTarget.colour.gamma, 32) << "the operator cannot go past the end either";
}

TEST_F(ColorAdjustViewTest, TheSessionShowsTheTargetsColourAndAMoveBackFromItApplies) {
    fTarget.colour.red = 5;
    fTarget.colour.light = -8;
    panel().StartColorAdjustSession();
    EXPECT_EQ(slider("red ").value(), 5);
    EXPECT_EQ(valueShown("glig"), "-8");
    EXPECT_TRUE(fTarget.drawn.empty()) << "showing the target's colour applies nothing";

    // The session has to take 5 as the value already applied. If it kept counting from 0, this
    // move to 0 would look like no change. The light value of -8 must travel along, since an
    // application carries all the values.
    slider("red ").setValue(0);
    ASSERT_EQ(fTarget.drawn.size(), 1u) << "0 differs from the 5 the slider showed";
    EXPECT_EQ(fTarget.drawn[0].red, 0);
    EXPECT_EQ(fTarget.drawn[0].light, -8);
}

TEST_F(ColorAdjustViewTest, ResetReloadsTheUnadjustedPictureAndLeavesEveryValueZero) {
    // No value is zero, so one that the reset missed would show up below.
    fTarget.colour = {3, 4, 5, 6, 7, 8};
    panel().StartColorAdjustSession();
    fKit->click(fourCC("rscs"));
    EXPECT_EQ(fTarget.reloads, 1);
    // Six sliders return to zero but the picture is drawn once, so the sliders must not apply one
    // by one.
    ASSERT_EQ(fTarget.drawn.size(), 1u);
    EXPECT_EQ(colourValuesOf(fTarget.drawn[0]), (std::array<SInt16, 6>{}));
    EXPECT_EQ(colourValuesOf(panel().GetScrollbarValues()), (std::array<SInt16, 6>{}));
    ASSERT_EQ(fProgress.Runs().size(), 1u);
    EXPECT_EQ(fProgress.Runs()[0].windowId, kColourProgressWindowID);
    EXPECT_EQ(fProgress.Runs()[0].title, "Applying Color Settings");
    fKit->screenshot("drop-colour-panel");
}

TEST_F(ColorAdjustViewTest, ApplyTakesAllSixSlidersAndDoesNothingWithoutATarget) {
    const std::array<OSType, 6> names = {fourCC("red "), fourCC("gree"), fourCC("blue"),
                                         fourCC("dark"), fourCC("ligh"), fourCC("gamm")};
    // Setting values from the program moves the sliders without applying; the single entry after
    // the click shows that. Distinct values from 1 to 6 would also reveal two sliders swapped.
    for (size_t i = 0; i < names.size(); ++i)
        fKit->viewAs<TShowValueScrollBar>(names[i]).SetValue(long(i) + 1);
    fKit->click(fourCC("appl"));
    ASSERT_EQ(fTarget.drawn.size(), 1u);
    EXPECT_EQ(colourValuesOf(fTarget.drawn[0]), (std::array<SInt16, 6>{1, 2, 3, 4, 5, 6}));

    // The view now returns null for the picture, so neither button may add to the log.
    fTarget.picture.reset();
    fKit->click(fourCC("appl"));
    fKit->click(fourCC("rscs"));
    EXPECT_EQ(fTarget.drawn.size(), 1u) << "a target without a picture is not applied to";
}

} // namespace
