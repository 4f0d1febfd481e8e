#pragma once
// Small synthetic pictures for the keying tests: a green-screen portrait (a skin-coloured disc
// with a soft edge on a green backdrop) and a background, as offscreens.

#include "imaging/OwnedOffscreen.h"

#include <algorithm>
#include <cmath>

namespace keying_test {

struct tRGB {
    UInt8 r, g, b;
};

inline constexpr tRGB kBackdrop{40, 190, 60};
inline constexpr tRGB kFigure{210, 150, 120};

inline void setPixel(GWorldPtr world, int x, int y, tRGB c, UInt8 alpha = 0) {
    PixMapHandle pm = GetGWorldPixMap(world);
    UInt8* p = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4;
    p[0] = alpha, p[1] = c.r, p[2] = c.g, p[3] = c.b;
}

inline tRGB getPixel(GWorldPtr world, int x, int y) {
    PixMapHandle pm = GetGWorldPixMap(world);
    const UInt8* p = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm)) + std::ptrdiff_t(y) * GetPixRowBytes(pm) + x * 4;
    return {p[1], p[2], p[3]};
}

inline vorn::tOwnedOffscreen newWorld(int width, int height) {
    const Rect bounds{0, 0, SInt16(height), SInt16(width)};
    return vorn::tOwnedOffscreen(myNewGWorld(&bounds));
}

// The disc has radius `radius` around the centre; its edge blends into the backdrop over
// `soft` pixels, with a little sensor noise on the backdrop.
inline vorn::tOwnedOffscreen greenScreen(int width, int height, double radius = 0, double soft = 4) {
    vorn::tOwnedOffscreen world = newWorld(width, height);
    if (radius == 0)
        radius = std::min(width, height) * 0.3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot(x - width / 2.0, y - height / 2.0);
            const double t = std::clamp((radius + soft / 2 - d) / soft, 0.0, 1.0); // 1 inside
            const int noise = ((x * 7 + y * 13) % 5) - 2;
            auto mix = [&](UInt8 f, UInt8 b) { return UInt8(std::lround(f * t + (b + noise) * (1 - t))); };
            setPixel(world.get(), x, y, {mix(kFigure.r, kBackdrop.r), mix(kFigure.g, kBackdrop.g), mix(kFigure.b, kBackdrop.b)});
        }
    return world;
}

// A smooth, colourful background.
inline vorn::tOwnedOffscreen background(int width, int height) {
    vorn::tOwnedOffscreen world = newWorld(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setPixel(world.get(), x, y, {UInt8(30 + (x * 200) / std::max(width, 1)), UInt8(60 + (y * 100) / std::max(height, 1)), 200});
    return world;
}

} // namespace keying_test
