#include "chromakey/ImageKeying.h"

#include "chromakey/DefocusCompositing.h"
#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingKernels.h"

#include <memory>
#include <new>

namespace vorn {

namespace {

// The spill reference of spill mode 0: the background's colours, blurred.
struct tSpillColour {
    UInt16 r = 0, g = 0, b = 0;
};

std::unique_ptr<tSpillColour[]> blurredBackground(const tKeySources& s) {
    const long count = long(s.width) * s.height;
    std::unique_ptr<tSpillColour[]> spill(new (std::nothrow) tSpillColour[std::size_t(count)]);
    if (!spill)
        return nullptr;
    runKeyingBands(count, [&](long first, long end, long) {
        for (long i = first; i < end; ++i) {
            const pixeli p = s.background16 ? s.background16[i] : widenPixel(s.background8 + i * 4);
            spill[i] = {p.r, p.g, p.b};
        }
    });
    const std::ptrdiff_t row = std::ptrdiff_t(s.width) * 3;
    UInt16* base = &spill[0].r;
    const tChannelPlane planes[3] = {{base, 3, row}, {base + 1, 3, row}, {base + 2, 3, row}};
    if (!blurChannels(planes, 3, s.width, s.height, kSpillDefocusRadius))
        return nullptr;
    return spill;
}

} // namespace

bool keyImage(const tKeySources& s, pixeli* out, const fixcoef& block) {
    if (!out || (!s.foreground16 && !s.foreground8) || s.width <= 0 || s.height <= 0)
        return true;
    const bool spillOn = (block.flag & kKeyNoSpill) == 0;
    const bool fromTrans = (block.flag & kKeySpillFromTransColor) != 0;
    const bool hasMask = s.mask16 || s.mask8;
    const bool useMask = hasMask && (block.flag & kKeyExternalMask) != 0;
    std::unique_ptr<tSpillColour[]> spillMap;
    if (spillOn && !fromTrans && (s.background16 || s.background8)) {
        spillMap = blurredBackground(s);
        if (!spillMap)
            return false;
    }
    // A constant reference: `trans` in spill mode 1, black without a background.
    const pixeli constantSpill = fromTrans ? pixeli{block.trans.r, block.trans.g, block.trans.b, 0} : pixeli{};
    const tKeyOrigin origin = keyOrigin(block);
    return runKeyingBands(s.height, [&](long firstRow, long endRow, long) {
        const long first = firstRow * s.width, end = endRow * s.width;
        for (long i = first; i < end; ++i) {
            const pixeli p = s.foreground16 ? s.foreground16[i] : widenPixel(s.foreground8 + i * 4);
            pixeli spill = constantSpill;
            if (spillMap)
                spill = {spillMap[i].r, spillMap[i].g, spillMap[i].b, 0};
            pixeli keyed = keyOnePixel(p.r, p.g, p.b, spill, block, origin);
            if (useMask)
                keyed.a = maskedMatte(keyed.a, s.mask16 ? s.mask16[i].g : UInt16(s.mask8[i] << 8));
            // Transparent pixels take the spill reference's colour, so that a later blur of the
            // matte does not pull in the key colour.
            if (spillOn && keyed.a == 0)
                keyed.r = spill.r, keyed.g = spill.g, keyed.b = spill.b;
            out[i] = keyed;
        }
    });
}

} // namespace vorn
