#pragma once
// The per-pixel arithmetic of the keying, shared by the whole-map functions over `pixeli` maps
// and by the keying manager's compact planes, so that both give the same values.

#include "chromakey/KeyingGeometry.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorn {

// Truncation towards zero that stays defined for values beyond the integer range (a ray that
// runs nearly parallel to a face gives huge parameters); in-range values truncate as usual.
inline int truncKey(float v) {
    if (!(v == v))
        return 0;
    return int(std::fmax(-1.0e9f, std::fmin(v, 1.0e9f)));
}

inline UInt16 clampChannel(long v) { return UInt16(v < 0 ? 0 : v > 65535 ? 65535 : v); }

struct tRayParameters {
    float in = 0;
    float out = 0;
    float mid = 0;
    int middle = 0;
};

inline float rayParameter(const tKeyPlane& plane, float a, float b, float r, float g, float bl) {
    const float d = plane.k * r + plane.l * g + plane.m * bl - b;
    return d == 0 ? 0.0f : a / d;
}

inline tRayParameters rayParameters(const fixcoef& c, int t, float r, float g, float b) {
    tRayParameters s;
    s.in = rayParameter(c.pl_in[t], c.a_in[t], c.b_in[t], r, g, b);
    s.out = rayParameter(c.pl_out[t], c.a_out[t], c.b_out[t], r, g, b);
    const tKeyPlane& m = c.pl_mid[t];
    const float dMid = m.k * r + m.l * g + m.m * b - c.b_mid[t];
    if (dMid == 0) {
        s.mid = 0, s.middle = 1;
    } else {
        s.mid = c.a_mid[t] / dMid;
        s.middle = s.mid > 1.0f ? 1 : 0;
    }
    return s;
}

// What keying a colour gives before the spill reference comes in: backdrop, foreground, or
// between, with the colour pushed out to the outer surface (per channel, before clamping), the
// blend factor towards the reference and the matte. It depends on the colour alone, so a run
// of pixels of one colour may share it.
struct tKeyedColour {
    enum tKind : UInt8 { kBackdrop, kForeground, kBetween };
    tKind kind = kBackdrop;
    UInt16 matte = 0;
    float tOut = 0;
    int pushed[3] = {};
};

inline tKeyedColour keyColour(UInt16 pr, UInt16 pg, UInt16 pb, const fixcoef& c, const tKeyOrigin& origin) {
    tKeyedColour k;
    const int dr = int(pr) - origin.r, dg = int(pg) - origin.g, db = int(pb) - origin.b;
    if (dr == 0 && dg == 0 && db == 0)
        return k;
    const int t = keySegment(dr, dg, db);
    const float r = pr, g = pg, b = pb;
    const tRayParameters s = rayParameters(c, t, r, g, b);
    if (s.in >= 1.0f)
        return k;
    if (s.out <= 1.0f) {
        k.kind = tKeyedColour::kForeground;
        return k;
    }
    k.kind = tKeyedColour::kBetween;
    k.tOut = (1 - s.in) / (s.out - s.in);
    k.pushed[0] = truncKey(c.center_r + s.out * (r - c.center_r));
    k.pushed[1] = truncKey(c.center_g + s.out * (g - c.center_g));
    k.pushed[2] = truncKey(c.center_b + s.out * (b - c.center_b));
    k.matte = s.mid > 1.0f ? UInt16(truncKey(((1 - s.in) / (s.mid - s.in)) * 65535)) : UInt16(65535);
    return k;
}

// The keyed pixel of a keyed colour; `spill` is read only with spill processing on.
inline pixeli keyedPixel(const tKeyedColour& k, UInt16 pr, UInt16 pg, UInt16 pb, const pixeli& spill, bool noSpill) {
    if (k.kind == tKeyedColour::kBackdrop)
        return {};
    if (k.kind == tKeyedColour::kForeground)
        return {pr, pg, pb, 65535};
    auto channel = [&](long v, UInt16 spillChannel) -> UInt16 {
        if (noSpill)
            return clampChannel(v);
        if (v < 0)
            v = 0;
        return clampChannel(truncKey(float(v - long(spillChannel)) * k.tOut + float(spillChannel)));
    };
    return {channel(k.pushed[0], spill.r), channel(k.pushed[1], spill.g), channel(k.pushed[2], spill.b), k.matte};
}

// Keys one pixel against the block's faces; `spill` is read only with spill processing on.
inline pixeli keyOnePixel(UInt16 pr, UInt16 pg, UInt16 pb, const pixeli& spill, const fixcoef& c,
                          const tKeyOrigin& origin) {
    return keyedPixel(keyColour(pr, pg, pb, c, origin), pr, pg, pb, spill, (c.flag & kKeyNoSpill) != 0);
}

// The external mask's green channel (0 keeps the matte, 65535 removes it) scales the matte.
inline UInt16 maskedMatte(UInt16 matte, UInt16 maskGreen) {
    return UInt16(double(matte) * ((65535 - int(maskGreen)) / 65535.0));
}

// One channel of the keyed foreground over the background, f = matte / 65535.
inline UInt16 compositeChannel(UInt16 keyed, UInt16 background, float f) {
    return UInt16(float(keyed) * f + float(background) * (1 - f));
}

// The keyed pixel over an 8-bit background pixel (alpha, red, green, blue, each counting as
// its value times 256) by the keyed matte, each channel's high byte into rgb[0 ... 2]: the
// same arithmetic as compositeChannel, all channels at once.
inline void compositeOverBytes(const pixeli& keyed, const UInt8* backgroundARGB, UInt8* rgb) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128 k =
        _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&keyed)), zero));
    const __m128 f = _mm_div_ps(_mm_shuffle_ps(k, k, _MM_SHUFFLE(3, 3, 3, 3)), _mm_set1_ps(65535.0f));
    UInt32 word;
    std::memcpy(&word, backgroundARGB, 4);
    // Each byte into the high byte of a 16-bit lane, then alpha moved behind blue.
    const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(zero, _mm_cvtsi32_si128(int(word))), zero);
    const __m128 argb = _mm_cvtepi32_ps(wide);
    const __m128 bg = _mm_shuffle_ps(argb, argb, _MM_SHUFFLE(0, 3, 2, 1));
    const __m128 mixed = _mm_add_ps(_mm_mul_ps(k, f), _mm_mul_ps(bg, _mm_sub_ps(_mm_set1_ps(1.0f), f)));
    const __m128i bytes = _mm_srli_epi32(_mm_cvttps_epi32(mixed), 8);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(bytes, bytes), zero);
    const UInt32 out = UInt32(_mm_cvtsi128_si32(packed));
    rgb[0] = UInt8(out), rgb[1] = UInt8(out >> 8), rgb[2] = UInt8(out >> 16);
#else
    const float f = keyed.a / 65535.0f;
    rgb[0] = UInt8(compositeChannel(keyed.r, UInt16(backgroundARGB[1] << 8), f) >> 8);
    rgb[1] = UInt8(compositeChannel(keyed.g, UInt16(backgroundARGB[2] << 8), f) >> 8);
    rgb[2] = UInt8(compositeChannel(keyed.b, UInt16(backgroundARGB[3] << 8), f) >> 8);
#endif
}

// One 8-bit channel of the final composite: the foreground as loaded over the keyed composite
// by the weight f of the foreground's alpha.
inline UInt8 finalCompositeChannel(UInt8 front, UInt8 back, float f) {
    const double backPart = (1.0 - double(f)) * back;
    const float frontPart = float(front) * f;
    return UInt8(long(float(backPart + frontPart)) & 0xFF);
}

} // namespace vorn
