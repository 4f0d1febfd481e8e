#include "chromakey/ColorTuning.h"

#include "KeyingImages.h"
#include "chromakey/KeyerManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace keying_test;

constexpr int kWidth = 64, kHeight = 48;

std::vector<unsigned char> blockBytes(TKeyerMgr2& manager) { return fixcoefStoredBytes(*manager.GetParameters()); }

// A keyed green-screen portrait, as the key view holds it when the operator fine-tunes.
struct tKeyedView {
    TKeyerMgr2 manager;
    vorn::tOwnedOffscreen output = newWorld(kWidth, kHeight);

    tKeyedView() {
        manager.SetFGGWorldPtr(greenScreen(kWidth, kHeight).release());
        manager.SetBGGWorldPtr(background(kWidth, kHeight).release());
        EXPECT_EQ(manager.InitializeNew(), 0);
        manager.SetOutGWorldPtr(output.get());
        manager.SetOperationMode(kKeySelectBackground);
        EXPECT_TRUE(manager.Reshape(2, 2, true));
        manager.SetOperationMode(kKeyCleanForeground);
        EXPECT_TRUE(manager.Reshape(kWidth / 2, kHeight / 2, true));
    }
    // The edge of the figure: a colour between figure and backdrop.
    static Point edge() { return {SInt16(kHeight / 2), SInt16(kWidth / 2 - int(0.3 * kHeight))}; }
    pixeli edgeSample() const { return sampleAt(edge()); }
    pixeli sampleAt(Point p) const {
        const tRGB c = getPixel(keyedForeground.get(), p.h, p.v);
        return {c.r, c.g, c.b, 0};
    }
    vorn::tOwnedOffscreen keyedForeground = greenScreen(kWidth, kHeight);
};

TEST(ColorTuning, SampleChannelsWidenToSixteenBits) {
    struct tCase {
        UInt16 in, out;
    };
    for (const tCase& c : {tCase{0, 0}, tCase{255, 65535}, tCase{128, 32896}, tCase{1, 257}})
        EXPECT_EQ(widenSampleChannel(c.in), c.out) << c.in;
}

TEST(ColorTuning, BindingFineTunesOnTheColourAndShowsItKeyed) {
    tKeyedView view;
    CColorTuning tuning(view.manager);
    const pixeli backdrop = view.sampleAt({3, 3});
    ASSERT_TRUE(tuning.Bind(backdrop, {3, 3}));
    EXPECT_EQ(tuning.Color().green, widenSampleChannel(backdrop.g));
    EXPECT_EQ(view.manager.GetOperationMode(), kKeyFineTune);
    EXPECT_EQ(view.manager.GetSampleColor().g, widenSampleChannel(backdrop.g));
    // The backdrop keys away: its swatch shows the background there, not the green.
    const RGBColor swatch = tuning.SwatchColor();
    const tRGB behind = getPixel(background(kWidth, kHeight).get(), 3, 3);
    EXPECT_NEAR(swatch.red >> 8, behind.r, 2);
    EXPECT_NEAR(swatch.blue >> 8, behind.b, 2);
    // The figure stays opaque: its blue is the figure's (120), not the background's (200).
    CColorTuning figure(view.manager);
    ASSERT_TRUE(figure.Bind(view.sampleAt({kHeight / 2, kWidth / 2}), {kHeight / 2, kWidth / 2}));
    EXPECT_NEAR(figure.SwatchColor().blue >> 8, kFigure.b, 10);
    figure.Close(true);
    tuning.Close(true);
}

// Steps and the relative sliders add up on the key; the absolute matte and detail sliders each
// start from the block kept at the first binding, the spill slider from the key as it is.
TEST(ColorTuning, StepsComposeAndAbsoluteSlidersStartFromTheKeptBlock) {
    tKeyedView view;
    CColorTuning tuning(view.manager);
    ASSERT_TRUE(tuning.Bind(view.edgeSample(), tKeyedView::edge()));
    const std::vector<unsigned char> kept = fixcoefStoredBytes(tuning.SavedBlock());
    EXPECT_EQ(blockBytes(view.manager), kept);

    // The same colour bound on a second view, where the steps are made by hand.
    tKeyedView other;
    CColorTuning replay(other.manager);
    ASSERT_TRUE(replay.Bind(other.edgeSample(), tKeyedView::edge()));
    TKeyerMgr2& hand = other.manager;

    // Relative spill from 0 to 30 is 30 steps up; then to 10, 20 down.
    tuning.ApplyRelative(tTuneShell::spill, 30);
    tuning.ApplyRelative(tTuneShell::spill, 10);
    EXPECT_EQ(tuning.RelativePosition(tTuneShell::spill), 10);
    for (int i = 0; i < 30; ++i)
        hand.SpillPlus();
    for (int i = 0; i < 20; ++i)
        hand.SpillMinus();
    EXPECT_EQ(blockBytes(view.manager), blockBytes(hand));
    EXPECT_NE(blockBytes(view.manager), kept);
    // Put back in the middle, the relative slider steps from 0 again: to 10 is 10 steps up.
    tuning.ResetRelative();
    EXPECT_EQ(tuning.RelativePosition(tTuneShell::spill), 0);
    tuning.ApplyRelative(tTuneShell::spill, 10);
    for (int i = 0; i < 10; ++i)
        hand.SpillPlus();
    EXPECT_EQ(blockBytes(view.manager), blockBytes(hand));

    // A step button is three steps, and its count shows the presses.
    tuning.Step(tTuneShell::detail, +1);
    tuning.Step(tTuneShell::detail, +1);
    tuning.Step(tTuneShell::detail, -1);
    EXPECT_EQ(tuning.StepCount(tTuneShell::detail), 1);
    for (int i = 0; i < 6; ++i)
        hand.DetailPlus();
    for (int i = 0; i < 3; ++i)
        hand.DetailMinus();
    EXPECT_EQ(blockBytes(view.manager), blockBytes(hand));

    // The matte slider moved to 100, then to 50: the key of 50 alone, from the kept block.
    tuning.ApplySlider(tTuneShell::matte, 100);
    tuning.ApplySlider(tTuneShell::matte, 50);
    hand.SetParameters(tuning.SavedBlock());
    hand.Reshape_for_trans_slider(50.0f);
    EXPECT_EQ(blockBytes(view.manager), blockBytes(hand));

    // The spill slider builds on the key as it is: the matte of 50 stays.
    tuning.ApplySlider(tTuneShell::spill, 2000);
    hand.Reshape_for_spill_slider(2000.0f);
    EXPECT_EQ(blockBytes(view.manager), blockBytes(hand));
    replay.Close(true);
    tuning.Close(true);
}

// Revert gives back the exact block kept at the first binding, whatever colours followed; save
// keeps everything; both leave the manager fine-tuning.
TEST(ColorTuning, ClosingRevertsToTheFirstBindingOrKeeps) {
    for (bool save : {false, true}) {
        tKeyedView view;
        CColorTuning tuning(view.manager);
        ASSERT_TRUE(tuning.Bind(view.edgeSample(), tKeyedView::edge()));
        const std::vector<unsigned char> kept = fixcoefStoredBytes(tuning.SavedBlock());
        tuning.Step(tTuneShell::matte, +1);
        ASSERT_TRUE(tuning.Bind(view.sampleAt({3, 3}), {3, 3}));
        tuning.ApplySlider(tTuneShell::detail, 1500);
        tuning.PickColor({40000, 20000, 10000});
        tuning.ApplyRelative(tTuneShell::spill, -7);
        EXPECT_EQ(fixcoefStoredBytes(tuning.SavedBlock()), kept) << "later bindings keep the first block";
        const std::vector<unsigned char> tuned = blockBytes(view.manager);
        ASSERT_NE(tuned, kept);
        view.manager.SetOperationMode(kKeyCleanBackground);
        tuning.Close(save);
        EXPECT_EQ(blockBytes(view.manager), save ? tuned : kept) << save;
        EXPECT_EQ(view.manager.GetOperationMode(), kKeyFineTune) << save;
    }
}

// The swatch follows the absolute sliders while they move; the manager's key does not.
TEST(ColorTuning, SliderMovesArePreviewedOnTheSwatchOnly) {
    tKeyedView view;
    CColorTuning tuning(view.manager);
    ASSERT_TRUE(tuning.Bind(view.edgeSample(), tKeyedView::edge()));
    const std::vector<unsigned char> key = blockBytes(view.manager);
    const RGBColor before = tuning.SwatchColor();
    bool changed = false;
    for (long value : {-30000L, 30000L}) {
        tuning.PreviewSlider(tTuneShell::matte, value);
        const RGBColor now = tuning.SwatchColor();
        changed = changed || now.red != before.red || now.green != before.green || now.blue != before.blue;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(blockBytes(view.manager), key);
    EXPECT_EQ(gUseDefocus, 1);
    tuning.Close(true);
}

} // namespace
