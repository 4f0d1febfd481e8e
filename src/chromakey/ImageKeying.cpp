#include "chromakey/ImageKeying.h"

#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingBlur.h"
#include "chromakey/KeyingKernels.h"

#include <functional>
#include <memory>
#include <new>

namespace vorn {

namespace {

bool overlaps(const pixeli* a, const pixeli* b, std::size_t count) {
    return a && b && std::less<const pixeli*>()(a, b + count) && std::less<const pixeli*>()(b, a + count);
}

// The spill reference of spill mode 0, the background's colours blurred, into the red, green
// and blue of `spill`. The blur reads the background where it lies and writes every colour
// channel of the reference, so the reference needs neither clearing nor a copy first.
bool blurBackground(const tKeySources& s, pixeli* spill) {
    const std::ptrdiff_t row = std::ptrdiff_t(s.width) * 4;
    const tBlurImage image{&spill->r, 4, row, 3};
    const tBlurSource source = s.background16 ? tBlurSource{&s.background16->r, nullptr, 4, row}
                                              : tBlurSource{nullptr, s.background8 + 1, 4, row}; // after alpha
    return blurImage(image, s.width, s.height, kSpillDefocusRadius, &source);
}

// The keyed colours of 8-bit pixels met lately, by colour: a picture repeats its colours (a
// backdrop most of all), and a colour keys to the same values wherever it stands.
class tKeyedColours {
public:
    explicit tKeyedColours(bool used) {
        if (used)
            fEntries.reset(new (std::nothrow) tEntry[kEntries]);
    }
    const tKeyedColour& of(const UInt8* argb, const fixcoef& block, const tKeyOrigin& origin) {
        const UInt32 colour = UInt32(argb[1]) << 16 | UInt32(argb[2]) << 8 | argb[3];
        if (!fEntries) {
            fLone = keyColour(UInt16(argb[1] << 8), UInt16(argb[2] << 8), UInt16(argb[3] << 8), block, origin);
            return fLone;
        }
        tEntry& entry = fEntries[(colour * 2654435761u) >> (32 - kBits)];
        if (entry.colour != colour) {
            entry.colour = colour;
            entry.keyed = keyColour(UInt16(argb[1] << 8), UInt16(argb[2] << 8), UInt16(argb[3] << 8), block, origin);
        }
        return entry.keyed;
    }

private:
    static constexpr int kBits = 12;
    static constexpr int kEntries = 1 << kBits;
    struct tEntry {
        UInt32 colour = 0xFFFFFFFF; // no 24-bit colour
        tKeyedColour keyed;
    };
    std::unique_ptr<tEntry[]> fEntries;
    tKeyedColour fLone;
};

} // namespace

bool keyImage(const tKeySources& s, pixeli* out, const fixcoef& block) {
    if (!out || (!s.foreground16 && !s.foreground8) || s.width <= 0 || s.height <= 0)
        return true;
    const bool spillOn = (block.flag & kKeyNoSpill) == 0;
    const bool fromTrans = (block.flag & kKeySpillFromTransColor) != 0;
    const bool hasMask = s.mask16 || s.mask8;
    const bool useMask = hasMask && (block.flag & kKeyExternalMask) != 0;
    const std::size_t count = std::size_t(s.width) * std::size_t(s.height);
    // The blurred background is made in the output map itself, each pixel read just before it
    // is keyed over it, so it costs no memory of its own; only an output that shares memory
    // with an input needs a map apart.
    pixeli* spillMap = nullptr;
    std::unique_ptr<pixeli[]> spillApart;
    if (spillOn && !fromTrans && (s.background16 || s.background8)) {
        spillMap = out;
        if (overlaps(out, s.foreground16, count) || overlaps(out, s.background16, count) ||
            overlaps(out, s.mask16, count)) {
            spillApart.reset(new (std::nothrow) pixeli[count]);
            spillMap = spillApart.get();
        }
        if (!spillMap || !blurBackground(s, spillMap))
            return false;
    }
    // A constant reference: `trans` in spill mode 1, black without a background.
    const pixeli constantSpill = fromTrans ? pixeli{block.trans.r, block.trans.g, block.trans.b, 0} : pixeli{};
    const tKeyOrigin origin = keyOrigin(block);
    const bool noSpill = (block.flag & kKeyNoSpill) != 0;
    return runKeyingBands(s.height, [&](long firstRow, long endRow, long) {
        tKeyedColours colours(s.foreground8 != nullptr);
        const long first = firstRow * s.width, end = endRow * s.width;
        for (long i = first; i < end; ++i) {
            const pixeli p = s.foreground16 ? s.foreground16[i] : widenPixel(s.foreground8 + i * 4);
            pixeli spill = constantSpill;
            if (spillMap)
                spill = {spillMap[i].r, spillMap[i].g, spillMap[i].b, 0};
            const tKeyedColour& colour = s.foreground8 ? colours.of(s.foreground8 + i * 4, block, origin)
                                                       : keyColour(p.r, p.g, p.b, block, origin);
            pixeli keyed = keyedPixel(colour, p.r, p.g, p.b, spill, noSpill);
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
