#include "chromakey/ImageKeying.h"

#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingBlur.h"
#include "chromakey/KeyingKernels.h"
#include "platform/toolbox/LargeMemory.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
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
// not yet met, else the kind + 1). A colour's place keeps the high nibbles of red, green and blue
// above the next two bits of each, then the lowest two, so that the nearby colours of a region's
// noise (a cube of 16 levels a side) share one page and a cube of 4 levels one cache line; the
// places of four pixels are made at once. Below a megapixel a small table does as well.
// A colour's kind depends on the settings alone, so the table outlives its keying: the next
// keying with the same settings starts from the kinds met, and one with other settings clears
// it, where a fresh table cost a first touch of each of its pages at every key.
class tColourKinds {
public:
    tColourKinds(std::size_t pixels, const fixcoef& settings) {
        if (pixels < kLeastPixels)
            return;
        {
            const std::lock_guard<std::mutex> lock(keptMutex());
            fTable = std::move(kept());
        }
        if (fTable && std::memcmp(&fTable->settings, &settings, sizeof settings) == 0)
            return;
        if (!fTable) {
            fTable.reset(new (std::nothrow) tTable);
            if (fTable)
                fTable->kinds = newLargeArray<UInt8>(kBytes);
            if (!fTable || !fTable->kinds) {
                fTable.reset();
                return;
            }
        }
        std::memset(fTable->kinds.get(), 0, kBytes);
        std::memcpy(&fTable->settings, &settings, sizeof settings);
    }
    // Kept for the next keying, unless another keying at the same time kept its own.
    ~tColourKinds() {
        if (!fTable)
            return;
        const std::lock_guard<std::mutex> lock(keptMutex());
        if (!kept())
            kept() = std::move(fTable);
    }
    tColourKinds(const tColourKinds&) = delete;
    tColourKinds& operator=(const tColourKinds&) = delete;
    UInt8* table() const { return fTable ? fTable->kinds.get() : nullptr; }
    // The places of `count` 8-bit pixels (alpha, red, green, blue).
    static void placesOf(const UInt8* argb, long count, UInt32* places) {
        long i = 0;
#if defined(__SSE2__)
        const auto field = [](__m128i words, int mask, int shift) {
            const __m128i bits = _mm_and_si128(words, _mm_set1_epi32(mask));
            return shift >= 0 ? _mm_srli_epi32(bits, shift) : _mm_slli_epi32(bits, -shift);
        };
        for (; i + 4 <= count; i += 4) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + i * 4));
            const __m128i high = _mm_or_si128(_mm_or_si128(field(w, kRedHigh, -8), field(w, kGreenHigh, 4)),
                                              field(w, kBlueHigh, 16));
            const __m128i middle = _mm_or_si128(_mm_or_si128(field(w, kRedMiddle, 0), field(w, kGreenMiddle, 10)),
                                                field(w, kBlueMiddle, 20));
            const __m128i low = _mm_or_si128(_mm_or_si128(field(w, kRedLow, 4), field(w, kGreenLow, 14)),
                                             field(w, kBlueLow, 24));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places + i), _mm_or_si128(_mm_or_si128(high, middle), low));
        }
#endif
        for (; i < count; ++i) {
            const UInt8* p = argb + i * 4;
            places[i] = placeOfWord(UInt32(p[1]) << 8 | UInt32(p[2]) << 16 | UInt32(p[3]) << 24);
        }
    }

private:
    static constexpr std::size_t kBytes = std::size_t(1) << 24;
    static constexpr std::size_t kLeastPixels = std::size_t(1) << 20;
    // The bits of each channel in a little-endian pixel word (red in bits 8 to 15, green 16 to 23,
    // blue 24 to 31): the high nibble, the next two bits, the lowest two.
    static constexpr int kRedHigh = 0xF000, kGreenHigh = 0xF00000;
    static constexpr int kBlueHigh = int(0xF0000000u);
    static constexpr int kRedMiddle = 0xC00, kGreenMiddle = 0xC0000, kBlueMiddle = 0xC000000;
    static constexpr int kRedLow = 0x300, kGreenLow = 0x30000, kBlueLow = 0x3000000;
    static UInt32 placeOfWord(UInt32 w) {
        const auto field = [w](int mask, int shift) {
            const UInt32 bits = w & UInt32(mask);
            return shift >= 0 ? bits >> shift : bits << -shift;
        };
        return field(kRedHigh, -8) | field(kGreenHigh, 4) | field(kBlueHigh, 16) | field(kRedMiddle, 0) |
               field(kGreenMiddle, 10) | field(kBlueMiddle, 20) | field(kRedLow, 4) | field(kGreenLow, 14) |
               field(kBlueLow, 24);
    }
    struct tTable {
        tLargeArray<UInt8> kinds; // 16 MB in huge pages: a handful of first touches
        fixcoef settings;
    };
    static std::mutex& keptMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::unique_ptr<tTable>& kept() {
        static std::unique_ptr<tTable> table;
        return table;
    }
    std::unique_ptr<tTable> fTable;
};

// The colour (0x00RRGGBB) of an 8-bit pixel (alpha, red, green, blue).
inline UInt32 colourOf(const UInt8* argb) { return UInt32(argb[1]) << 16 | UInt32(argb[2]) << 8 | argb[3]; }

// Calls found(i) for each pixel of a run whose kind is between the surfaces, in order.
template <typename Found> void forEachBetween(const tKeyedColour::tKind* kinds, long count, Found found) {
    long i = 0;
#if defined(__SSE2__)
    // Sixteen kinds at a time: most runs have none between.
    const __m128i between = _mm_set1_epi8(char(tKeyedColour::kBetween));
    for (; i + 16 <= count; i += 16) {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kinds + i));
        for (unsigned bits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, between))); bits; bits &= bits - 1)
            found(i + std::countr_zero(bits));
    }
#endif
    for (; i < count; ++i)
        if (kinds[i] == tKeyedColour::kBetween)
            found(i);
}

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
    // The kinds of `count` 8-bit pixels (alpha, red, green, blue); `places` is room for as many.
    void kindsOf(const UInt8* argb, long count, tKeyedColour::tKind* kinds, UInt32* places, const fixcoef& block,
                 const tKeyOrigin& origin) {
        if (!fShared) {
            for (long i = 0; i < count; ++i)
                kinds[i] = kindOf(colourOf(argb + i * 4), block, origin);
            return;
        }
        // The places first, four pixels at a time, then the lookups, which overlap.
        tColourKinds::placesOf(argb, count, places);
        for (long i = 0; i < count; ++i) {
            // Bands that meet a colour at once both store the same byte.
            std::atomic_ref<UInt8> slot(fShared[places[i]]);
            UInt8 kind = slot.load(std::memory_order_relaxed);
            if (kind == 0) {
                kind = UInt8(keyOf(colourOf(argb + i * 4), block, origin).kind + 1);
                slot.store(kind, std::memory_order_relaxed);
            }
            kinds[i] = tKeyedColour::tKind(kind - 1);
        }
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
    tKeyedColour::tKind kindOf(UInt32 colour, const fixcoef& block, const tKeyOrigin& origin) {
        if (!fKinds)
            return keyOf(colour, block, origin).kind;
        UInt32& entry = fKinds[(colour * 2654435761u) >> (32 - kKindBits)];
        if ((entry & 0xFFFFFF) != colour || entry == kNoColour)
            entry = colour | UInt32(keyOf(colour, block, origin).kind) << 24;
        return tKeyedColour::tKind(entry >> 24);
    }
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

// What a backdrop pixel becomes: clear, or with spill processing the spill reference's colour
// with matte 0, the reference read from a map (which may be the output itself) or one colour.
struct tSurfaceFill {
    bool spillOn = false;
    const pixeli* map = nullptr;
    pixeli colour{};
};

// The backdrop and foreground pixels of a run of 8-bit pixels (alpha, red, green, blue) from their
// kinds alone, as keyedPixel and the spill step make them; the pixels between the surfaces take
// the backdrop's values, whose colour is the spill reference's, to be keyed in full by the
// caller. `first` is the run's first pixel in the fill's map. With `stream`, the results bypass
// the caches: an output many times their size would only push the colours' kinds out.
void keySurfaces(const UInt8* argb, const tKeyedColour::tKind* kinds, const tSurfaceFill& fill, long first,
                 pixeli* out, long count, bool stream) {
    const pixeli* spill = fill.spillOn && fill.map ? fill.map + first : nullptr;
    const pixeli constant = fill.spillOn ? pixeli{fill.colour.r, fill.colour.g, fill.colour.b, 0} : pixeli{};
    const auto keyOne = [&](long i) {
        const UInt8* p = argb + i * 4;
        out[i] = kinds[i] == tKeyedColour::kForeground ? pixeli{UInt16(p[1] << 8), UInt16(p[2] << 8),
                                                                UInt16(p[3] << 8), 65535}
                 : spill                                ? pixeli{spill[i].r, spill[i].g, spill[i].b, 0}
                                                        : constant;
    };
    long i = 0;
#if defined(__SSE2__)
    const auto address = reinterpret_cast<std::uintptr_t>(out);
    stream = stream && address % 8 == 0;
    if (stream && address % 16 != 0 && count > 0)
        keyOne(i++);
    // Four pixels at a time, without branches: each pixel's result chosen by a mask of its kind.
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i colourOnly = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i foregroundKind = _mm_set1_epi8(char(tKeyedColour::kForeground));
    const __m128i constantFill = _mm_set_epi16(0, SInt16(constant.b), SInt16(constant.g), SInt16(constant.r), 0,
                                               SInt16(constant.b), SInt16(constant.g), SInt16(constant.r));
    // Two pixels' 16-bit lanes (alpha, red, green, blue, each byte the high one) as keyed
    // foreground, red, green, blue and opaque, where their kinds say so, else the backdrop's.
    const auto choose = [&](__m128i kind, __m128i lanes, __m128i backdrop) {
        lanes = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, _MM_SHUFFLE(0, 3, 2, 1)), _MM_SHUFFLE(0, 3, 2, 1));
        const __m128i isForeground = _mm_cmpeq_epi8(kind, foregroundKind);
        return _mm_or_si128(_mm_and_si128(isForeground, _mm_or_si128(lanes, opaque)),
                            _mm_andnot_si128(isForeground, backdrop));
    };
    const auto keyFour = [&](long at, auto store) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(argb + at * 4));
        UInt32 fourKinds;
        std::memcpy(&fourKinds, kinds + at, 4);
        __m128i kind = _mm_cvtsi32_si128(int(fourKinds));
        kind = _mm_unpacklo_epi8(kind, kind);
        kind = _mm_unpacklo_epi16(kind, kind); // each kind in 4 bytes
        __m128i backdropLow = constantFill, backdropHigh = constantFill;
        if (spill) {
            const __m128i* from = reinterpret_cast<const __m128i*>(spill + at);
            backdropLow = _mm_and_si128(_mm_loadu_si128(from), colourOnly);
            backdropHigh = _mm_and_si128(_mm_loadu_si128(from + 1), colourOnly);
        }
        __m128i* to = reinterpret_cast<__m128i*>(out + at);
        store(to, choose(_mm_unpacklo_epi32(kind, kind), _mm_unpacklo_epi8(zero, pixels), backdropLow));
        store(to + 1, choose(_mm_unpackhi_epi32(kind, kind), _mm_unpackhi_epi8(zero, pixels), backdropHigh));
    };
    if (stream) {
        for (; i + 4 <= count; i += 4)
            keyFour(i, [](__m128i* to, __m128i v) { _mm_stream_si128(to, v); });
        // The streamed results are seen before any later store, by this thread and by others.
        _mm_sfence();
    } else {
        for (; i + 4 <= count; i += 4)
            keyFour(i, [](__m128i* to, __m128i v) { _mm_storeu_si128(to, v); });
    }
#endif
    for (; i < count; ++i)
        keyOne(i);
}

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
    const tColourKinds kinds(s.foreground8 ? count : 0, block);
    // An output beyond the caches' size is written past them.
    constexpr std::size_t kStreamedOutputBytes = std::size_t(32) << 20;
    const bool stream = count * sizeof(pixeli) >= kStreamedOutputBytes;
    return runKeyingBands(s.height, [&](long firstRow, long endRow, long) {
        tKeyedColours colours(s.foreground8 != nullptr, kinds.table());
        const long first = firstRow * s.width, end = endRow * s.width;
        const UInt8* foreground8 = s.foreground8;
        // One pixel keyed in full, its kind known for 8-bit pixels.
        const auto keyPixel = [&](long i, tKeyedColour::tKind kind) {
            pixeli spill = constantSpill;
            if (spillMap)
                spill = {spillMap[i].r, spillMap[i].g, spillMap[i].b, 0};
            pixeli keyed;
            if (foreground8) {
                // Backdrop and foreground need no more than the kind (as keyedPixel makes them).
                const UInt8* argb = foreground8 + i * 4;
                switch (kind) {
                case tKeyedColour::kBackdrop:
                    keyed = {};
                    break;
                case tKeyedColour::kForeground:
                    keyed = {UInt16(argb[1] << 8), UInt16(argb[2] << 8), UInt16(argb[3] << 8), 65535};
                    break;
                default:
                    keyed = keyedPixel(colours.keyed(colourOf(argb), block, origin), UInt16(argb[1] << 8),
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
        };
        if (!foreground8) {
            for (long i = first; i < end; ++i)
                keyPixel(i, tKeyedColour::kBetween);
            return;
        }
        // The kinds of a run of pixels are looked up before any is keyed, so that the lookups
        // overlap instead of each waiting on the last pixel's. Without a mask, the backdrop and
        // foreground pixels are then made together from their kinds, and only those between the
        // surfaces one by one.
        constexpr long kRun = 1024;
        tKeyedColour::tKind runKinds[kRun];
        UInt32 places[kRun];
        const tSurfaceFill fill{spillOn, spillMap, constantSpill};
        for (long run = first; run < end; run += kRun) {
            const long runCount = std::min(end - run, kRun);
            colours.kindsOf(foreground8 + run * 4, runCount, runKinds, places, block, origin);
            if (useMask) {
                for (long i = 0; i < runCount; ++i)
                    keyPixel(run + i, runKinds[i]);
                continue;
            }
            keySurfaces(foreground8 + run * 4, runKinds, fill, run, out + run, runCount, stream);
            forEachBetween(runKinds, runCount, [&](long i) { keyPixel(run + i, tKeyedColour::kBetween); });
        }
    });
}
} // namespace vorn
