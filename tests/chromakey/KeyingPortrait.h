#pragma once
// A small green-screen portrait with its true matte, for the keying tests: a figure of several
// colours (skin, dark-brown hair with fine strands, a dark blue jacket, a sage shirt, an olive
// scarf, black trousers) before a green backdrop lit unevenly (brighter up left, dark corners,
// a deep soft shadow beside the figure), with green spill on the figure's rim and a little noise.
// The shapes are simple; the colours are the hard part for a green key.

#include "KeyingImages.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace keying_portrait {

struct tColourF {
    double r, g, b;
};

inline constexpr tColourF kPortraitBackdrop{46, 178, 74};
inline constexpr tColourF kPortraitSkin{214, 160, 130};
inline constexpr tColourF kPortraitHair{60, 40, 28};
inline constexpr tColourF kPortraitJacket{28, 38, 90};
inline constexpr tColourF kPortraitShirt{156, 175, 136}; // sage
inline constexpr tColourF kPortraitScarf{112, 110, 40};  // olive
inline constexpr tColourF kPortraitTrousers{18, 18, 20};

struct tPortrait {
    int width = 0, height = 0;
    vorn::tOwnedOffscreen picture;
    std::vector<UInt8> truth; // the figure's share of each pixel, 0 ... 255
    // The rectangles an operator strokes over the backdrop: both sides, the top, the shadow.
    std::vector<Rect> backdropStrokes;
    // A pixel of the backdrop to pick, and two of the figure (jacket, face).
    int pickX = 0, pickY = 0;
    int jacketX = 0, jacketY = 0, faceX = 0, faceY = 0;
};

// The figure's colour at (u, v), in units of the height from the top centre, or false.
inline bool portraitFigureAt(double u, double v, tColourF& colour) {
    const double hu = u / 0.11, hv = (v - 0.2) / 0.11;
    if (hu * hu + hv * hv < 1 && v < 0.2) {
        colour = kPortraitHair;
        return true;
    }
    const double fu = u / 0.085, fv = (v - 0.24) / 0.11;
    if (fu * fu + fv * fv < 1) {
        colour = kPortraitSkin;
        return true;
    }
    if (std::abs(u) < 0.035 && v >= 0.33 && v < 0.4) {
        colour = kPortraitSkin;
        return true;
    }
    if (v >= 0.78 && std::abs(u) < 0.2) {
        colour = kPortraitTrousers;
        return std::abs(u) > 0.01; // a gap between the legs shows the backdrop
    }
    if (v >= 0.38 && v < 0.78 && std::abs(u) < 0.2 + 0.06 * (v - 0.38)) {
        colour = kPortraitJacket;
        if (std::abs(u) < 0.06 && v < 0.65)
            colour = kPortraitShirt;
        if (std::abs(u - 0.03) < 0.015 && v < 0.7)
            colour = kPortraitScarf;
        return true;
    }
    return false;
}

inline UInt8 portraitLevel(double v) { return UInt8(std::lround(std::clamp(v, 0.0, 255.0))); }

// Width by height, the figure as tall as the picture.
inline tPortrait keyingPortrait(int width = 160, int height = 120) {
    tPortrait p;
    p.width = width, p.height = height;
    p.picture = keying_test::newWorld(width, height);
    p.truth.assign(std::size_t(width) * std::size_t(height), 0);
    const double unit = height, centre = width / 2.0;
    auto figure = [&](double x, double y, tColourF& c) { return portraitFigureAt((x - centre) / unit, y / unit, c); };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Four samples a pixel give the edge its share; a strand of hair crosses every
            // twelfth column above the head.
            tColourF front{0, 0, 0};
            int inside = 0;
            for (double sy : {0.25, 0.75})
                for (double sx : {0.25, 0.75}) {
                    tColourF c;
                    if (figure(x + sx, y + sy, c))
                        front = {front.r + c.r, front.g + c.g, front.b + c.b}, ++inside;
                }
            double cover = inside / 4.0;
            if (inside)
                front = {front.r / inside, front.g / inside, front.b / inside};
            const double u = (x + 0.5 - centre) / unit, v = (y + 0.5) / unit;
            if (inside == 0 && x % 12 == 5 && std::abs(u) < 0.09 && v > 0.05 && v < 0.1)
                front = kPortraitHair, cover = 0.5;
            // Green spill on the rim: figure pixels with backdrop within two pixels.
            if (inside == 4) {
                tColourF c;
                const bool rim = !figure(x - 1.5, y + 0.5, c) || !figure(x + 2.5, y + 0.5, c) ||
                                 !figure(x + 0.5, y - 1.5, c) || !figure(x + 0.5, y + 2.5, c);
                if (rim)
                    front = {front.r * 0.85 + 0.15 * 46, front.g * 0.85 + 0.15 * 178, front.b * 0.85 + 0.15 * 74};
            }
            // The backdrop: brighter up left, dark corners, the figure's shadow down right,
            // deep (40 %) and soft (three samples averaged over a few pixels).
            const double bu = (x + 0.5) / width, bv = (y + 0.5) / height;
            const double light = 1.05 - 0.25 * bu * bv - 0.3 * (std::pow(std::abs(bu - 0.5) * 2, 3) +
                                                                std::pow(std::abs(bv - 0.5) * 2, 3)) / 2;
            double shade = 0;
            for (int s = -1; s <= 1; ++s) {
                tColourF c;
                shade += figure(x - 0.06 * unit + s * 2, y - 0.02 * unit, c) ? 1.0 / 3 : 0;
            }
            const double back = light * (1 - 0.4 * shade);
            const int noise = int(((unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u)) % 7u) - 3;
            const tColourF mixed{front.r * cover + kPortraitBackdrop.r * back * (1 - cover) + noise,
                                 front.g * cover + kPortraitBackdrop.g * back * (1 - cover) + noise,
                                 front.b * cover + kPortraitBackdrop.b * back * (1 - cover) + noise};
            keying_test::setPixel(p.picture.get(), x, y,
                                  {portraitLevel(mixed.r), portraitLevel(mixed.g), portraitLevel(mixed.b)});
            p.truth[std::size_t(y) * std::size_t(width) + std::size_t(x)] = portraitLevel(cover * 255);
        }
    auto rect = [&](double left, double top, double right, double bottom) {
        return Rect{SInt16(top * height), SInt16(left * width), SInt16(bottom * height), SInt16(right * width)};
    };
    const double figureRight = 0.5 + 0.23 * height / width;
    p.backdropStrokes = {rect(0.01, 0.01, 0.2, 0.99), rect(0.8, 0.01, 0.99, 0.99), rect(0.3, 0.01, 0.7, 0.04),
                         rect(figureRight, 0.4, figureRight + 0.06 * height / width, 0.99)};
    p.pickX = width / 8, p.pickY = height / 2;
    p.jacketX = int(centre - 0.15 * unit), p.jacketY = int(0.6 * unit);
    p.faceX = int(centre), p.faceY = int(0.25 * unit);
    return p;
}

struct tMatteShares {
    double figureOpaque = 0;  // of the pixels wholly of the figure, those at least 95 % opaque
    double backdropClear = 0; // of those wholly of the backdrop, those at most 5 % opaque
};

inline tMatteShares matteShares(const tPortrait& p, const std::vector<UInt8>& matte) {
    double figure = 0, opaque = 0, backdrop = 0, clear = 0;
    for (std::size_t i = 0; i < p.truth.size(); ++i)
        if (p.truth[i] == 255)
            ++figure, opaque += matte[i] >= 242;
        else if (p.truth[i] == 0)
            ++backdrop, clear += matte[i] <= 13;
    return {figure > 0 ? opaque / figure : 0, backdrop > 0 ? clear / backdrop : 0};
}

} // namespace keying_portrait
