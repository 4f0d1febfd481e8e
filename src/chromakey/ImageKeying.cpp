#include "chromakey/ImageKeying.h"

#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingBlur.h"
#include "chromakey/KeyingKernels.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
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

// The kind of every 8-bit colour, shared by the bands of one keying: a byte a colour (0 while
// not yet met, else the kind + 1), the colours in the order of their interleaved bits, so that
// the nearby colours of a region's noise (a cube of 16 levels a side) share one page and few
// cache lines. Its pages stay unmapped until a colour on them is met, so a picture pays for the
// colours it has; below a megapixel a small table does as well.
class tColourKinds {
public:
    explicit tColourKinds(std::size_t pixels) {
        if (pixels >= kLeastPixels)
            fKinds.reset(static_cast<UInt8*>(std::calloc(std::size_t(1) << 24, 1)));
    }
    UInt8* table() const { return fKinds.get(); }
    static UInt32 placeOf(UInt32 colour) {
        return kSpread[colour >> 16] << 2 | kSpread[colour >> 8 & 0xFF] << 1 | kSpread[colour & 0xFF];
    }

private:
    static constexpr std::size_t kLeastPixels = std::size_t(1) << 20;
    // Each bit of a byte moved to every third place.
    static constexpr std::array<UInt32, 256> kSpread = [] {
        std::array<UInt32, 256> spread{};
        for (UInt32 v = 0; v < 256; ++v)
            for (int bit = 0; bit < 8; ++bit)
                spread[v] |= (v >> bit & 1) << (3 * bit);
        return spread;
    }();
    struct tFree {
        void operator()(UInt8* kinds) const { std::free(kinds); }
    };
    std::unique_ptr<UInt8[], tFree> fKinds;
};

// The keyed colours of 8-bit pixels met lately, by colour: a picture repeats its colours (a
// backdrop most of all), and a colour keys to the same values wherever it stands. Most colours
// key to backdrop or foreground, which the colour's kind alone settles; the whole result is kept
// for the few between the surfaces.
class tKeyedColours {
public:
    tKeyedColours(bool used, UInt8* sharedKinds) : fShared(sharedKinds) {
        if (used) {
            fEntries.reset(new (std::nothrow) tEntry[kEntries]);
            if (!fShared)
                fKinds.reset(new (std::nothrow) UInt32[kKindEntries]);
            if (fKinds)
                std::fill_n(fKinds.get(), kKindEntries, kNoColour);
        }
    }
    // The kind of an 8-bit colour (0x00RRGGBB).
    tKeyedColour::tKind kindOf(UInt32 colour, const fixcoef& block, const tKeyOrigin& origin) {
        if (fShared) {
            // Bands that meet a colour at once both store the same byte.
            std::atomic_ref<UInt8> slot(fShared[tColourKinds::placeOf(colour)]);
            UInt8 kind = slot.load(std::memory_order_relaxed);
            if (kind == 0) {
                kind = UInt8(keyOf(colour, block, origin).kind + 1);
                slot.store(kind, std::memory_order_relaxed);
            }
            return tKeyedColour::tKind(kind - 1);
        }
        if (!fKinds)
            return keyOf(colour, block, origin).kind;
        UInt32& entry = fKinds[(colour * 2654435761u) >> (32 - kKindBits)];
        if ((entry & 0xFFFFFF) != colour || entry == kNoColour)
            entry = colour | UInt32(keyOf(colour, block, origin).kind) << 24;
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
    static constexpr int kKindBits = 16;
    static constexpr int kKindEntries = 1 << kKindBits;
    static constexpr UInt32 kNoColour = 0xFFFFFFFF; // no kind is 255
    static constexpr int kBits = 12;
    static constexpr int kEntries = 1 << kBits;
    struct tEntry {
        UInt32 colour = 0xFFFFFFFF; // no 24-bit colour
        tKeyedColour keyed;
    };
    UInt8* fShared;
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
    const tColourKinds kinds(s.foreground8 ? count : 0);
    return runKeyingBands(s.height, [&](long firstRow, long endRow, long) {
        tKeyedColours colours(s.foreground8 != nullptr, kinds.table());
        const long first = firstRow * s.width, end = endRow * s.width;
        const UInt8* foreground8 = s.foreground8;
        const auto colourAt = [foreground8](long i) {
            const UInt8* argb = foreground8 + i * 4;
            return UInt32(argb[1]) << 16 | UInt32(argb[2]) << 8 | argb[3];
        };
        // The kinds of a run of pixels are looked up before any is keyed, so that the lookups
        // overlap instead of each waiting on the last pixel's.
        constexpr long kRun = 512;
        tKeyedColour::tKind runKinds[kRun];
        for (long run = first; run < end; run += kRun) {
            const long runEnd = std::min(end, run + kRun);
            if (foreground8)
                for (long i = run; i < runEnd; ++i)
                    runKinds[i - run] = colours.kindOf(colourAt(i), block, origin);
            for (long i = run; i < runEnd; ++i) {
                pixeli spill = constantSpill;
                if (spillMap)
                    spill = {spillMap[i].r, spillMap[i].g, spillMap[i].b, 0};
                pixeli keyed;
                if (foreground8) {
                    // Backdrop and foreground need no more than the kind (as keyedPixel makes them).
                    const UInt8* argb = foreground8 + i * 4;
                    switch (runKinds[i - run]) {
                    case tKeyedColour::kBackdrop:
                        keyed = {};
                        break;
                    case tKeyedColour::kForeground:
                        keyed = {UInt16(argb[1] << 8), UInt16(argb[2] << 8), UInt16(argb[3] << 8), 65535};
                        break;
                    default:
                        keyed = keyedPixel(colours.keyed(colourAt(i), block, origin), UInt16(argb[1] << 8),
                                           UInt16(argb[2] << 8), UInt16(argb[3] << 8), spill, noSpill);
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
        }
    });
}

} // namespace vorn
