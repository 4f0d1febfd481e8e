/*
 * Recovers transparency from drawing code that paints onto opaque offscreens. renderLayer runs one
 * drawer over white and then over black, and layerFromPair works out alpha and colour from the two
 * results, writing them into the white offscreen, which becomes the layer. The drawer must paint
 * the same both times, because a difference between the passes is read as transparency. The colour
 * is not multiplied by alpha, which is what compositeLayer expects when it blends.
 */
#include "layout/drawing/NodeLayer.h"

#include "imaging/LockedPixels.h"
#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"

#include <algorithm>

using vorn::kAlphaByte;
using vorn::kBlueByte;
using vorn::kRedByte;

namespace {

// Stops at the first object that fails; null entries are skipped and do not count as failures.
bool drawAll(const tLayoutObjectList& objects, GWorldPtr target, const tNodeObjectDrawer& draw) {
    for (const auto& object : objects)
        if (object && !draw(*object, target))
            return false;
    return true;
}

// Over white W = C a + 255 (1 - a), over black B = C a: so a = 255 - (W - B), and C = B / a.
void layerFromPair(const vorn::tPixelView& overWhite, const vorn::tPixelView& overBlack) {
    for (int y = 0; y < overWhite.height; ++y) {
        UInt8* w = overWhite.row(y);
        const UInt8* b = overBlack.row(y);
        for (int x = 0; x < overWhite.width; ++x, w += 4, b += 4) {
            // The widest difference of the three channels decides, giving one alpha per pixel.
            // With 227 over white and 100 over black the spread is 127 and alpha 128. Starting at
            // 0 makes a pixel that is darker over white count as opaque.
            int spread = 0;
            for (int c = kRedByte; c <= kBlueByte; ++c)
                spread = std::max(spread, int(w[c]) - int(b[c]));
            const int alpha = 255 - std::clamp(spread, 0, 255);
            w[kAlphaByte] = UInt8(alpha);
            // Continuing that example, (100 * 255 + 64) / 128 gives 199. A clear pixel becomes
            // white, which avoids dividing by zero, and the cap keeps unequal channels within a
            // byte.
            for (int c = kRedByte; c <= kBlueByte; ++c)
                w[c] = alpha == 0 ? 255 : UInt8(std::min(255, (int(b[c]) * 255 + alpha / 2) / alpha));
        }
    }
}

} // namespace

GWorldPtr renderNodeLayer(const tLayoutObjectList& objects, const Rect& size, const tNodeObjectDrawer& draw,
                          bool& drawn) {
    return renderLayer(size, [&](GWorldPtr target) { return drawAll(objects, target, draw); }, drawn);
}

GWorldPtr renderLayer(const Rect& size, const tLayerDrawer& draw, bool& drawn) {
    drawn = false;
    Rect bounds{0, 0, SInt16(size.height()), SInt16(size.width())};
    vorn::tOwnedOffscreen overWhite(myNewColoredGWorld(&bounds, gRGBWhiteColor));
    vorn::tOwnedOffscreen overBlack(myNewColoredGWorld(&bounds, gRGBBlackColor));
    if (!overWhite || !overBlack)
        return nullptr;
    // A failure over white skips the black pass, yet a layer is still returned, so callers have to
    // look at `drawn` as well as the pointer.
    drawn = draw(overWhite.get()) && draw(overBlack.get());
    {
        vorn::CLockedPixels white(overWhite.get());
        vorn::CLockedPixels black(overBlack.get());
        if (!white.isLocked() || !black.isLocked())
            return nullptr;
        layerFromPair(white.view(), black.view());
    }
    protectTheGworld(overWhite.get());
    return overWhite.release();
}

GWorldPtr cropLayer(GWorldPtr layer, Point& at) {
    vorn::CLockedPixels from(layer);
    if (!from.isLocked())
        return nullptr;
    const vorn::tPixelView& s = from.view();
    // The bounds start inside out, so a fully clear layer fails the test after the loop. Right and
    // bottom are exclusive: a single drawn pixel at x 5 gives left 5, right 6 and width 1.
    int left = s.width, top = s.height, right = 0, bottom = 0;
    for (int y = 0; y < s.height; ++y) {
        const UInt8* p = s.pixel(y, 0);
        for (int x = 0; x < s.width; ++x, p += 4)
            if (p[kAlphaByte] != 0) {
                left = std::min(left, x), right = std::max(right, x + 1);
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
            }
    }
    if (right <= left || bottom <= top)
        return nullptr;
    Rect bounds{0, 0, SInt16(bottom - top), SInt16(right - left)};
    vorn::tOwnedOffscreen part(myNewGWorld(&bounds));
    vorn::CLockedPixels to(part.get());
    if (!to.isLocked())
        return nullptr;
    for (int y = top; y < bottom; ++y)
        std::copy_n(s.pixel(y, left), size_t(right - left) * 4, to.view().pixel(y - top, 0));
    at = Point{SInt16(top), SInt16(left)};
    return part.release();
}

bool compositeLayer(GWorldPtr layer, GWorldPtr page, Point at) {
    vorn::CLockedPixels from(layer);
    vorn::CLockedPixels to(page);
    if (!from.isLocked() || !to.isLocked())
        return false;
    const vorn::tPixelView& s = from.view();
    const vorn::tPixelView& d = to.view();
    // Clips in layer coordinates: at.h = -20 starts at layer column 20, and a layer 300 wide at
    // 900 on a page 1000 wide ends at column 100.
    const int left = std::max(0, -int(at.h)), right = std::min(s.width, d.width - at.h);
    const int top = std::max(0, -int(at.v)), bottom = std::min(s.height, d.height - at.v);
    for (int y = top; y < bottom; ++y) {
        const UInt8* sp = s.pixel(y, left);
        UInt8* dp = d.pixel(y + at.v, left + at.h);
        for (int x = left; x < right; ++x, sp += 4, dp += 4) {
            const int a = sp[kAlphaByte];
            if (a == 0)
                continue;
            const int keep = 255 - a;
            // Adding 127 rounds to nearest: layer 199 at alpha 128 over page 50 gives (25472 +
            // 6350 + 127) / 255 = 125.
            for (int c = kRedByte; c <= kBlueByte; ++c)
                dp[c] = UInt8((sp[c] * a + dp[c] * keep + 127) / 255);
            // Coverage adds up, so an opaque page pixel stays at 255.
            dp[kAlphaByte] = UInt8(a + (dp[kAlphaByte] * keep + 127) / 255);
        }
    }
    return true;
}
