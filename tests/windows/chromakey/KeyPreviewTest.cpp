#include "windows/chromakey/KeyPreview.h"

#include "chromakey/KeyingImages.h"
#include "chromakey/MaskSelection.h"
#include "support/WindowTestKit.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace keying_test;

// A picture large enough to have a reduced preview, keyed on its backdrop, with a rectangle mask
// over its left part: outside the rectangle the figure keys away too.
TEST(KeyPreview, TheReducedPreviewShowsTheKeyWithTheMasksAsTheWholeImageDoes) {
    constexpr int kWidth = 1200, kHeight = 900;
    const vorn::tOwnedOffscreen foreground = greenScreen(kWidth, kHeight);
    const vorn::tOwnedOffscreen backdrop = background(kWidth, kHeight);
    TKeyerMgr2 full;
    full.SetFGGWorldPtr(foreground.get());
    full.SetBGGWorldPtr(backdrop.get());
    ASSERT_EQ(full.Initialize(), 0);
    vorn::tOwnedOffscreen output = newWorld(kWidth, kHeight);
    full.SetOutGWorldPtr(output.get());
    full.SetOperationMode(kKeySelectBackground);
    ASSERT_TRUE(full.Reshape(2, 2, true));

    vorn::CKeyPreview preview;
    ASSERT_TRUE(preview.Prepare(foreground.get(), backdrop.get()));
    ASSERT_TRUE(preview.HasReduced());
    const double scale = double(kReducedKeySide) / kWidth;

    // The figure outside the rectangle and inside it, the backdrop inside and outside.
    struct tPoint {
        int x, y;
    };
    const tPoint points[] = {{600, 450}, {360, 450}, {100, 100}, {1100, 100}};
    const Rect bounds{0, 0, kHeight, kWidth};
    const auto wholeAt = [&](const tPoint& p) {
        full.SetReshaped(1);
        EXPECT_EQ(full.DisplayImage(), noErr);
        return getPixel(output.get(), p.x, p.y);
    };
    const tRGB unmasked = wholeAt(points[0]);

    tJunkMaskStructure mask;
    mask.top = 0, mask.left = 0, mask.bottom = kHeight, mask.right = 400, mask.shape = kRectMaskShape;
    ASSERT_TRUE(full.SetDoExclusionMask(mask, foreground.get(), bounds, bounds, 0, true));
    full.SetDoExternalMask(1);
    const tRGB masked = wholeAt(points[0]);
    ASSERT_TRUE(std::abs(masked.r - unmasked.r) + std::abs(masked.g - unmasked.g) + std::abs(masked.b - unmasked.b) >
                30)
        << "the mask shows in the whole key";

    GWorldPtr reduced = preview.KeyReduced(full);
    ASSERT_NE(reduced, nullptr);
    for (const tPoint& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const tRGB whole = wholeAt(p);
        const tRGB small = getPixel(reduced, int(p.x * scale), int(p.y * scale));
        EXPECT_NEAR(small.r, whole.r, 8);
        EXPECT_NEAR(small.g, whole.g, 8);
        EXPECT_NEAR(small.b, whole.b, 8);
    }
}

// The key view, and its preview with it, may be freed by an event the event thread handles while
// the whole image keys (the window closed). The preview stops and joins the worker before it
// goes, and the keying returns without touching the freed preview or showing its whole stage.
TEST(KeyPreview, APreviewFreedWhileItsWholeImageKeysStopsTheWorkerAndShowsNothing) {
    vorn::test::ensureWidgetApplication();
    constexpr int kWidth = 2400, kHeight = 1800;
    const vorn::tOwnedOffscreen foreground = greenScreen(kWidth, kHeight);
    const vorn::tOwnedOffscreen backdrop = background(kWidth, kHeight);
    TKeyerMgr2 full;
    full.SetFGGWorldPtr(foreground.get());
    full.SetBGGWorldPtr(backdrop.get());
    ASSERT_EQ(full.Initialize(), 0);
    vorn::tOwnedOffscreen output = newWorld(kWidth, kHeight);
    full.SetOutGWorldPtr(output.get());
    full.SetOperationMode(kKeySelectBackground);
    ASSERT_TRUE(full.Reshape(2, 2, true));

    auto preview = std::make_unique<vorn::CKeyPreview>();
    ASSERT_TRUE(preview->Prepare(foreground.get(), backdrop.get()));
    bool busyWhenFreed = false, wholeShown = false;
    int reducedShown = 0;
    // Runs in the event loop the whole-image keying turns while its worker keys.
    QTimer::singleShot(0, [&] {
        busyWhenFreed = full.IsWorkerBusy();
        preview.reset();
    });
    const int result = preview->Render(
        full, [&](GWorldPtr) { ++reducedShown; }, [&] { wholeShown = true; });

    EXPECT_EQ(preview, nullptr);
    EXPECT_TRUE(busyWhenFreed) << "the preview was freed while its worker keyed";
    EXPECT_EQ(result, kKeyerStopped);
    EXPECT_EQ(reducedShown, 1);
    EXPECT_FALSE(wholeShown);
    EXPECT_FALSE(full.IsWorkerBusy());
    EXPECT_FALSE(full.IsRendering());
    // The manager is whole and keys again on the event thread.
    full.SetReshaped(1);
    EXPECT_EQ(full.DisplayImage(), noErr);
}

} // namespace
