/*
 * Keys a generated foreground over a generated backdrop and checks that the outcome follows the
 * settings handed in, then checks reading a slot's settings and combining alpha bytes.
 * portraitBlock runs a keyer to get a parameter block, portraitSettings adds a defocus value to
 * it, and keyed renders a fresh pair of worlds with the two. The tests compare whole outputs
 * through bytesOf or single points through alphaAt. gDefocusValue is shared by the whole program,
 * so ProgramWideDefocus puts it back when its scope ends.
 */
#include "spooler/drawing/SpoolerKeying.h"

#include "chromakey/ChromaKeyDefaults.h"
#include "chromakey/KeyerManager.h"
#include "chromakey/KeyingImages.h"
#include "imaging/LockedPixels.h"
#include "layout/objects/ImageObject.h"
#include "platform/streams/CBufferStream_AC.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

using namespace keying_test;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// The block an operator makes on the portrait: backdrop picked and cleaned, figure cleaned.
fixcoef portraitBlock() {
    TKeyerMgr2 keyer;
    keyer.SetFGGWorldPtr(greenScreen(kWidth, kHeight).release());
    keyer.SetBGGWorldPtr(background(kWidth, kHeight).release());
    EXPECT_EQ(keyer.InitializeNew(), 0);
    keyer.Reshape(1, 1, true);
    // The mode has to be set before the Reshape that acts under it: the 8 by 8 corner is cleaned
    // as backdrop, then the point (32, 24), the middle of the 64 by 48 picture, as figure.
    keyer.SetOperationMode(kKeyCleanBackground);
    keyer.Reshape(Rect{0, 0, 8, 8});
    keyer.SetOperationMode(kKeyCleanForeground);
    keyer.Reshape(SInt16(kWidth / 2), SInt16(kHeight / 2), true);
    // Returned by value, so the caller's block does not depend on the keyer, which ends here.
    return *keyer.GetParameters();
}

tChromaKeySettings portraitSettings(SInt16 defocus) {
    tChromaKeySettings settings;
    settings.parameters = portraitBlock();
    settings.defocusValue = defocus;
    return settings;
}

// The portrait keyed over the background with the settings; the output, or null when it failed.
vorn::tOwnedOffscreen keyed(const tChromaKeySettings& settings, bool matteToAlpha) {
    GWorldPtr foreground = greenScreen(kWidth, kHeight).release();
    GWorldPtr backdrop = background(kWidth, kHeight).release();
    vorn::tOwnedOffscreen out = newWorld(kWidth, kHeight);
    const bool done = doNewChromaKeyingEx(foreground, backdrop, out.get(), &settings, matteToAlpha, false, nullptr,
                                          Rect{}, Rect{}, 0);
    // Both worlds were released from their owners above, so they are disposed of here whether or
    // not the keying worked.
    myDisposeGWorld(foreground);
    myDisposeGWorld(backdrop);
    return done ? std::move(out) : nullptr;
}

std::vector<UInt8> bytesOf(GWorldPtr world) {
    vorn::CLockedPixels pixels(world);
    std::vector<UInt8> bytes;
    // Copied row by row, width * 4 bytes each, so that padding at the end of a row stays out of
    // the comparison.
    for (int y = 0; y < pixels.view().height; ++y)
        bytes.insert(bytes.end(), pixels.view().row(y), pixels.view().row(y) + pixels.view().width * 4);
    return bytes;
}

UInt8 alphaAt(GWorldPtr world, int x, int y) {
    vorn::CLockedPixels pixels(world);
    // Alpha is the first of a pixel's four bytes; pixel() takes the row before the column.
    return pixels.view().pixel(y, x)[0];
}

// The program-wide values set for the scope of a test, and put back after it.
class ProgramWideDefocus {
public:
    explicit ProgramWideDefocus(SInt16 defocus) { gDefocusValue = defocus; }
    ~ProgramWideDefocus() { gDefocusValue = fBefore; }

private:
    // Initialised before the constructor's body runs, so it holds the value from before the
    // change.
    SInt16 fBefore = gDefocusValue;
};

TEST(SpoolerKeying, EachKeyingUsesItsOwnDefocusNotTheProgramWideOne) {
    ShownMessages messages;
    vorn::tOwnedOffscreen sharp = keyed(portraitSettings(0), false);
    vorn::tOwnedOffscreen soft = keyed(portraitSettings(30), false);
    ASSERT_TRUE(sharp && soft);
    ASSERT_NE(bytesOf(sharp.get()), bytesOf(soft.get())) << "the defocus must show in the key";

    // Whatever the program-wide value, a slot keys with the value its settings carry.
    ProgramWideDefocus programWide(30);
    // Program-wide 30 against 0 in the settings: if the global value leaked in, this output would
    // differ from the first sharp one.
    vorn::tOwnedOffscreen sharpAgain = keyed(portraitSettings(0), false);
    ASSERT_TRUE(sharpAgain);
    EXPECT_EQ(bytesOf(sharpAgain.get()), bytesOf(sharp.get()));
}

TEST(SpoolerKeying, MatteGoesIntoTheOutputAlphaOnlyWhenAsked) {
    ShownMessages messages;
    const tChromaKeySettings settings = portraitSettings(0);
    vorn::tOwnedOffscreen plain = keyed(settings, false);
    vorn::tOwnedOffscreen withMatte = keyed(settings, true);
    ASSERT_TRUE(plain && withMatte);
    EXPECT_EQ(alphaAt(plain.get(), kWidth / 2, kHeight / 2), 0) << "composite leaves the alpha alone";
    EXPECT_EQ(alphaAt(withMatte.get(), kWidth / 2, kHeight / 2), 255) << "figure: opaque";
    EXPECT_EQ(alphaAt(withMatte.get(), 2, 2), 0) << "backdrop: transparent";
    // The colours are the composite either way.
    vorn::CLockedPixels a(plain.get()), b(withMatte.get());
    EXPECT_EQ(a.view().pixel(kHeight / 2, kWidth / 2)[1], b.view().pixel(kHeight / 2, kWidth / 2)[1]);
}

TEST(SpoolerKeying, SlotSettingsComeFromItsOwnBlock) {
    auto slot = TImageObject::New(CLongRect_AC{0, 0, IntToFixed(10), IntToFixed(10)});
    tChromaKeySettings read;
    EXPECT_FALSE(spoolerSlotKeyingSettings(*slot, &read)) << "no block";

    tChromaKeySettings written;
    written.defocusValue = 17;
    written.inwardFlag = 1;
    written.shrinkValue = 0.25f;
    // Masks are listed as top, left, bottom, right and shape, so 30 is read back as bottom and the
    // 25 below as right.
    written.exclusionMask = {1, 2, 30, 40, 0};
    written.selectionMasks[1] = {3, 4, 20, 25, kOvalMaskShape};
    CBufferStream_AC stream;
    TChromaKeySettings::WriteTo(&stream, &written);
    slot->fKeyBlock.assign(stream.Bytes().begin(), stream.Bytes().end());
    slot->fHasCKSettings = true;
    ASSERT_TRUE(spoolerSlotKeyingSettings(*slot, &read));
    EXPECT_EQ(read.defocusValue, 17);
    EXPECT_EQ(read.inwardFlag, 1);
    EXPECT_FLOAT_EQ(read.shrinkValue, 0.25f);
    EXPECT_EQ(read.exclusionMask.bottom, 30);
    EXPECT_EQ(read.selectionMasks[1].right, 25);

    slot->fKeyBlock.pop_back();
    EXPECT_FALSE(spoolerSlotKeyingSettings(*slot, &read)) << "a cut block is not read";
}

TEST(SpoolerAlpha, SetAndOrWithinBothOffscreens) {
    vorn::tOwnedOffscreen into = newWorld(8, 8);
    vorn::tOwnedOffscreen from = newWorld(4, 4);
    // 0x0F and 0xF0 share no bits: OR gives 0xFF, while a plain copy would leave 0xF0.
    ASSERT_TRUE(mySetGworldAlphaChannelToByteValue(into.get(), 0x0F));
    ASSERT_TRUE(mySetGworldAlphaChannelToByteValue(from.get(), 0xF0));
    // Half of the rectangle lies beyond the right edge of `into`: that half is left out.
    ASSERT_TRUE(orAlphaChannel(from.get(), Rect{0, 0, 4, 4}, into.get(), Rect{2, 6, 6, 10}));
    // The target rectangle covers rows 2 to 5 and columns 6 to 9, of which only columns 6 and 7
    // exist in a world 8 wide.
    EXPECT_EQ(alphaAt(into.get(), 6, 2), 0xFF);
    EXPECT_EQ(alphaAt(into.get(), 7, 5), 0xFF);
    EXPECT_EQ(alphaAt(into.get(), 5, 2), 0x0F) << "outside the rectangle";
    EXPECT_EQ(alphaAt(into.get(), 6, 6), 0x0F) << "below the rectangle";
    EXPECT_FALSE(orAlphaChannel(from.get(), Rect{0, 0, 4, 4}, into.get(), Rect{0, 0, 5, 4})) << "sizes differ";
    EXPECT_FALSE(mySetGworldAlphaChannelToByteValue(nullptr, 0));
}

} // namespace
