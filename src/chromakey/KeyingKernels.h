#pragma once
// The per-pixel arithmetic of the keying, shared by the whole-map functions over `pixeli` maps
// and by the keying manager's compact planes, so that both give the same values.

#include "chromakey/KeyingGeometry.h"

#include <cmath>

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

// Keys one pixel against the block's faces; `spill` is read only with spill processing on.
inline pixeli keyOnePixel(UInt16 pr, UInt16 pg, UInt16 pb, const pixeli& spill, const fixcoef& c,
                          const tKeyOrigin& origin) {
    const int dr = int(pr) - origin.r, dg = int(pg) - origin.g, db = int(pb) - origin.b;
    if (dr == 0 && dg == 0 && db == 0)
        return {};
    const int t = keySegment(dr, dg, db);
    const float r = pr, g = pg, b = pb;
    const tRayParameters s = rayParameters(c, t, r, g, b);
    if (s.in >= 1.0f)
        return {};
    if (s.out <= 1.0f)
        return {pr, pg, pb, 65535};
    const float tOut = (1 - s.in) / (s.out - s.in);
    const bool noSpill = (c.flag & kKeyNoSpill) != 0;
    auto channel = [&](float p, float centre, UInt16 spillChannel) -> UInt16 {
        long v = truncKey(centre + s.out * (p - centre));
        if (noSpill)
            return clampChannel(v);
        if (v < 0)
            v = 0;
        return clampChannel(truncKey(float(v - long(spillChannel)) * tOut + float(spillChannel)));
    };
    pixeli out;
    out.r = channel(r, c.center_r, spill.r);
    out.g = channel(g, c.center_g, spill.g);
    out.b = channel(b, c.center_b, spill.b);
    out.a = s.mid > 1.0f ? UInt16(truncKey(((1 - s.in) / (s.mid - s.in)) * 65535)) : UInt16(65535);
    return out;
}

// The external mask's green channel (0 keeps the matte, 65535 removes it) scales the matte.
inline UInt16 maskedMatte(UInt16 matte, UInt16 maskGreen) {
    return UInt16(double(matte) * ((65535 - int(maskGreen)) / 65535.0));
}

// One channel of the keyed foreground over the background, f = matte / 65535.
inline UInt16 compositeChannel(UInt16 keyed, UInt16 background, float f) {
    return UInt16(float(keyed) * f + float(background) * (1 - f));
}

// One 8-bit channel of the final composite: the foreground as loaded over the keyed composite
// by the weight f of the foreground's alpha.
inline UInt8 finalCompositeChannel(UInt8 front, UInt8 back, float f) {
    const double backPart = (1.0 - double(f)) * back;
    const float frontPart = float(front) * f;
    return UInt8(long(float(backPart + frontPart)) & 0xFF);
}

} // namespace vorn
