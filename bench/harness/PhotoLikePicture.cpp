/*
 * Builds a synthetic photograph in three passes over one ARGB buffer: smooth light with texture,
 * 600 hard-edged shapes, then noise on every pixel. All the randomness comes from hashing
 * coordinates or a counter with a salt, with no stored state between calls, so the same size and
 * variant give the same picture. The passes depend on their order, as each works on what the one
 * before it left.
 */
#include "harness/PhotoLikePicture.h"

#include <algorithm>
#include <cmath>

namespace bench {

// Multiplies each input by its own odd constant, then mixes the bits with shifts and
// multiplications that wrap at 32 bits. The result runs from 0 to 1 with both ends included, so a
// caller that scales it to an index has to handle the top value.
double hashUnit(std::uint32_t x, std::uint32_t y, std::uint32_t salt) {
    std::uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 15, h *= 0x2C1B3C6Du, h ^= h >> 12, h *= 0x297A2D39u, h ^= h >> 15;
    return h / 4294967295.0;
}

// Blends the hashed values of the four lattice corners around the point, so the result stays
// within 0 to 1. With cell 3, x = 4 lies a third of the way from corner 1 to corner 2.
double valueNoise(double x, double y, double cell, std::uint32_t salt) {
    const double u = x / cell, v = y / cell;
    const double fu = std::floor(u), fv = std::floor(v);
    // Goes through a signed integer because converting a negative double straight to unsigned is
    // undefined; this way -1 wraps, and ix + 1 wraps back to 0.
    const auto ix = std::uint32_t(std::int64_t(fu)), iy = std::uint32_t(std::int64_t(fv));
    double tu = u - fu, tv = v - fv;
    // Smoothstep weights flatten the slope at the corners, so no creases show along the lattice:
    // 0.333 becomes about 0.259.
    tu = tu * tu * (3 - 2 * tu), tv = tv * tv * (3 - 2 * tv);
    const double top = hashUnit(ix, iy, salt) * (1 - tu) + hashUnit(ix + 1, iy, salt) * tu;
    const double bottom = hashUnit(ix, iy + 1, salt) * (1 - tu) + hashUnit(ix + 1, iy + 1, salt) * tu;
    return top * (1 - tv) + bottom * tv;
}

namespace {

std::uint8_t level(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// A small generator for the shapes' places, sizes and colours.
class CShapeDice {
public:
    explicit CShapeDice(std::uint32_t variant) : fVariant(variant) {}
    // Each draw hashes the next count, so a value depends on how many draws came before it; adding
    // or removing one changes everything drawn later.
    double next() { return hashUnit(fCount++, 0x5EED + fVariant, 0xD1CE); }
    double between(double a, double b) { return a + (b - a) * next(); }

private:
    std::uint32_t fVariant;
    std::uint32_t fCount = 0;
};

struct tColour {
    double r, g, b;
};

// Saturated colours as signs, clothes and flowers give them, beside muted ones.
constexpr tColour kShapeColours[] = {{222, 24, 32},   {20, 52, 214},  {244, 206, 18}, {28, 168, 58},
                                     {240, 240, 236}, {18, 18, 22},   {150, 110, 80}, {96, 120, 140},
                                     {200, 90, 160},  {250, 130, 20}, {60, 60, 64},   {180, 190, 170}};

} // namespace

tPixels photoLikePicture(int width, int height, std::uint32_t variant) {
    tPixels p{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)};
    const double w = width, h = height;
    const double phase = 0.9 * variant;
    // Smooth light and colour over the whole frame, with texture at two scales.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double u = x / w, v = y / h;
            // Stays between 0.5 and 1, so the frame is dimmed by half at most.
            const double light = 0.75 + 0.25 * std::sin(3.1 * u + 1.2 + phase) * std::cos(2.3 * v - 0.4);
            // The two scales add at most 22 and 15 levels either way. The stride of 16 per variant
            // keeps the variants' salts apart.
            const double texture = (valueNoise(x, y, 3, 1 + 16 * variant) - 0.5) * 44 +
                                   (valueNoise(x, y, 11, 2 + 16 * variant) - 0.5) * 30;
            std::uint8_t* px = p.at(x, y);
            px[0] = 0xFF;
            px[1] = level((150 + 70 * std::sin(2.0 * u + 0.3)) * light + texture);
            px[2] = level((130 + 60 * std::cos(2.7 * v + 1.1 * u)) * light + texture);
            px[3] = level((110 + 80 * std::sin(1.7 * v - 2.1 * u)) * light + texture);
        }
    // Shapes with hard edges: rectangles, discs and thin lines; the texture shows through them.
    CShapeDice dice(variant);
    const double scale = std::min(w, h);
    for (int i = 0; i < 600; ++i) {
        // Every shape takes seven draws whatever its kind, the line width included. The remainder
        // brings a draw of exactly 1, index 12, back to colour 0.
        const tColour c = kShapeColours[std::size_t(dice.next() * 12) % 12];
        const int kind = int(dice.next() * 3);
        const double cx = dice.next() * w, cy = dice.next() * h;
        const double size = scale * dice.between(0.004, 0.08);
        const double angle = dice.between(0, 3.14159), dx = std::cos(angle), dy = std::sin(angle);
        const double lineWidth = dice.between(1, 4);
        const double reach = kind == 2 ? size * 3 : size;
        // Limits the test to a box around the centre, cut to the frame, as a shape may hang over
        // the edge.
        const int x0 = std::max(0, int(cx - reach)), x1 = std::min(width - 1, int(cx + reach));
        const int y0 = std::max(0, int(cy - reach)), y1 = std::min(height - 1, int(cy + reach));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // (dx, dy) is a unit vector, so ox * dx + oy * dy is the distance along the
                // shape's axis and oy * dx - ox * dy the distance across it. A rectangle is thus 2
                // * size long and 1.2 * size wide.
                const double ox = x + 0.5 - cx, oy = y + 0.5 - cy;
                bool inside;
                if (kind == 0)
                    inside = std::abs(ox * dx + oy * dy) < size && std::abs(oy * dx - ox * dy) < size * 0.6;
                else if (kind == 1)
                    inside = ox * ox + oy * oy < size * size;
                else
                    inside = std::abs(oy * dx - ox * dy) < lineWidth / 2 && std::abs(ox * dx + oy * dy) < reach;
                if (!inside)
                    continue;
                std::uint8_t* px = p.at(x, y);
                const double grain = (valueNoise(x, y, 3, 3 + 16 * variant) - 0.5) * 24;
                // The colour replaces what was there, so later shapes cover earlier ones. Grain
                // adds up to 12 levels, and `level` clamps the sum: 250 + 12 comes out as 255.
                px[1] = level(c.r + grain), px[2] = level(c.g + grain), px[3] = level(c.b + grain);
            }
    }
    // Sensor noise over everything.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = p.at(x, y);
            // Starts at 1 to leave alpha opaque; each channel gets its own noise of up to 7 levels
            // either way.
            for (int c = 1; c < 4; ++c)
                px[c] = level(px[c] + (hashUnit(std::uint32_t(x), std::uint32_t(y), std::uint32_t(c) + 16 * variant) - 0.5) * 14);
        }
    return p;
}

} // namespace bench
