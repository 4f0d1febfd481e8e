#include "chromakey/ImageKeying.h"

#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingBlur.h"
#include "chromakey/KeyingKernels.h"

#include <algorithm>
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
// backdrop most of all), and a colour keys to the same values wherever it stands. Most colours
// key to backdrop or foreground, which the colour alone settles, so a large table of one word
// an entry (the colour and its kind) answers most pixels; a small one keeps the whole result
// of colours between the surfaces.
class tKeyedColours {
public:
    explicit tKeyedColours(bool used) {
        if (used) {
            fKinds.reset(new (std::nothrow) UInt32[kKindEntries]);
            fEntries.reset(new (std::nothrow) tEntry[kEntries]);
            if (fKinds && fEntries)
                std::fill_n(fKinds.get(), kKindEntries, kNoColour);
            else
                fKinds.reset(), fEntries.reset();
        }
    }
    // The kind of an 8-bit colour (0x00RRGGBB).
    tKeyedColour::tKind kindOf(UInt32 colour, const fixcoef& block, const tKeyOrigin& origin) {
        if (!fKinds)
            return keyed(colour, block, origin).kind;
        UInt32& entry = fKinds[(colour * 2654435761u) >> (32 - kKindBits)];
        if ((entry & 0xFFFFFF) != colour || entry == kNoColour)
            entry = colour | UInt32(keyed(colour, block, origin).kind) << 24;
        return tKeyedColour::tKind(entry >> 24);
    }
    const tKeyedColour& keyed(UInt32 colour, const fixcoef& block, const tKeyOrigin& origin) {
        if (!fEntries) {
            fLone = keyOf(colour, block, origin);
            return fLone;
        }
        tEntry& entry = fEntries[(colour * 2654435761u) >> (32 - kBits)];
        if (entry.colour != colour) {
            entry.colour = colour;
            entry.keyed = keyOf(colour, block, origin);
        }
        return entry.keyed;
    }

private:
    static tKeyedColour keyOf(UInt32 colour, const fixcoef& block, const tKeyOrigin& origin) {
        return keyColour(UInt16((colour >> 16 & 0xFF) << 8), UInt16((colour >> 8 & 0xFF) << 8),
                         UInt16((colour & 0xFF) << 8), block, origin);
    }
    // A 24-megapixel photograph meets a few hundred thousand colours; 2^18 entries miss about
    // one pixel in seventy.
    static constexpr int kKindBits = 18;
    static constexpr int kKindEntries = 1 << kKindBits;
    static constexpr UInt32 kNoColour = 0xFFFFFFFF; // no kind is 255
    static constexpr int kBits = 12;
    static constexpr int kEntries = 1 << kBits;
    struct tEntry {
        UInt32 colour = 0xFFFFFFFF; // no 24-bit colour
        tKeyedColour keyed;
    };
    std::unique_ptr<UInt32[]> fKinds;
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
            pixeli spill = constantSpill;
            if (spillMap)
                spill = {spillMap[i].r, spillMap[i].g, spillMap[i].b, 0};
            pixeli keyed;
            if (s.foreground8) {
                // Backdrop and foreground need no more than the kind (as keyedPixel makes them).
                const UInt8* argb = s.foreground8 + i * 4;
                const UInt32 rgb = UInt32(argb[1]) << 16 | UInt32(argb[2]) << 8 | argb[3];
                switch (colours.kindOf(rgb, block, origin)) {
                case tKeyedColour::kBackdrop:
                    keyed = {};
                    break;
                case tKeyedColour::kForeground:
                    keyed = {UInt16(argb[1] << 8), UInt16(argb[2] << 8), UInt16(argb[3] << 8), 65535};
                    break;
                default:
                    keyed = keyedPixel(colours.keyed(rgb, block, origin), UInt16(argb[1] << 8), UInt16(argb[2] << 8),
                                       UInt16(argb[3] << 8), spill, noSpill);
                }
            } else {
                const pixeli p = s.foreground16[i];
                keyed = keyedPixel(keyColour(p.r, p.g, p.b, block, origin), p.r, p.g, p.b, spill, noSpill);
            }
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
