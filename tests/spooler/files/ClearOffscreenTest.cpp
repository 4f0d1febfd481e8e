/*
 * Checks that clearOutGWorld2 whitens just the given rectangle of an offscreen, leaves the current
 * port as it was, and refuses a null world with a message to the operator; argbAt reads single
 * pixels straight from the pixel map.
 */
#include "spooler/files/ClearOffscreen.h"

#include "imaging/Offscreen.h"
#include "platform/graphics/Drawing.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

UInt32 argbAt(GWorldPtr w, int x, int y) {
    PixMapHandle pm = GetGWorldPixMap(w);
    return loadPixelARGB(reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + y * GetPixRowBytes(pm) + x * 4);
}

TEST(ClearOffscreen, PaintsOnlyTheAreaWhiteAndRestoresPortAndColours) {
    const Rect bounds{0, 0, 4, 4};
    GWorldPtr world = myNewGWorld(&bounds);
    ASSERT_TRUE(world);
    ASSERT_TRUE(fillPixelMap(world, 0x00FF0000));
    const UInt32 red = argbAt(world, 0, 0);

    CGrafPtr before = nullptr;
    GetGWorld(&before, nullptr);
    ASSERT_TRUE(clearOutGWorld2(world, Rect{1, 1, 3, 3}));
    CGrafPtr after = nullptr;
    GetGWorld(&after, nullptr);
    EXPECT_EQ(after, before);

    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(argbAt(world, 1, 1) & 0x00FFFFFF, 0x00FFFFFFu);
    EXPECT_EQ(argbAt(world, 2, 2) & 0x00FFFFFF, 0x00FFFFFFu);
    EXPECT_EQ(argbAt(world, 0, 0), red);
    // Row and column 3 are the rectangle's exclusive edges, so this pixel stays red.
    EXPECT_EQ(argbAt(world, 3, 3), red);
    myDisposeGWorld(world);
}

TEST(ClearOffscreen, WithoutAnOffscreenSaysSo) {
    ShownMessages shown;
    EXPECT_FALSE(clearOutGWorld2(nullptr, Rect{0, 0, 1, 1}));
    EXPECT_FALSE(shown.texts().empty());
}

} // namespace
