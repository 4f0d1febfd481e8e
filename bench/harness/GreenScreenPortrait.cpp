#include "harness/GreenScreenPortrait.h"

#include <algorithm>
#include <cmath>

namespace bench {

namespace {

struct tColour {
    double r, g, b;
};

tColour operator*(tColour c, double f) { return {c.r * f, c.g * f, c.b * f}; }
tColour operator+(tColour a, tColour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// What tells the two portraits apart: the figure's colours and shape, the light.
struct tLook {
    tColour skin, hair, jacket, shirt, scarf, trousers;
    double light;          // the light on the figure and the backdrop, 1 the first portrait's
    bool longHair;         // hair falling to the shoulders on both sides of the neck
    double trousersFrom;   // where the trousers begin, in units of the height
    double strandsPerRow;  // fine strands of hair for each row of the picture
    double strandReach;    // the longest strand beyond its shortest, in units of the height
    double strandLeast;    // the least share of a pixel a strand covers where it runs through
    double shadowDepth;    // how much of the light the shadow's core takes away
    double shadowOffset;   // how far right (and a third of that down) the shadow falls, in heights
    double shadowSoftness; // the step between the shadow's samples, in units of the height
    int shadowReach;       // samples on each side of the shadow's centre: its edge spreads over
                           // twice this many steps
};

constexpr tLook kFirstLook{
    {222, 168, 138}, {58, 40, 30},
    {30, 40, 92},   // jacket: dark blue, the hardest for a green key
    {156, 175, 136}, // sage shirt
    {112, 110, 40},  // olive scarf
    {18, 18, 20},   1.0, false, 0.82, 0.35, 0.04, 0.55, 0.5, 0.04, 0.005, 2};

// Darker all through: deep brown hair to the shoulders with more and finer strands, a charcoal
// jumper without shirt or scarf, black trousers from the hips, the light lower, and a deeper,
// wider, softer shadow.
constexpr tLook kDarkLook{
    {176, 120, 92}, {40, 27, 20}, {40, 40, 44}, {40, 40, 44}, {40, 40, 44},
    {12, 12, 14},   0.72, true, 0.66, 0.7, 0.06, 0.3, 0.7, 0.06, 0.005, 6};

// The figure, in units of the picture's height, centred horizontally.
class CFigure {
public:
    CFigure(int width, int height, const tLook& look) : fUnit(height), fCentre(width / 2.0), fLook(look) {}

    // Whether (x, y), in pixels, lies on the figure, and its colour there before light and noise.
    bool at(double x, double y, tColour& colour) const {
        tPortraitPart part;
        return at(x, y, colour, part);
    }
    bool at(double x, double y, tColour& colour, tPortraitPart& part) const {
        const tLook& look = fLook;
        const double u = (x - fCentre) / fUnit, v = y / fUnit;
        const double light = (0.8 + 0.25 * std::clamp(-u * 4, -1.0, 1.0)) * look.light; // lit from the left
        // Hair over the top and back of the head, with strands in its texture.
        const double hu = u / 0.118, hv = (v - 0.255) / 0.125;
        const auto hair = [&] {
            colour = look.hair * (0.8 + 0.5 * valueNoise(x * 0.3, y * 4, 2, 11)) * light;
            part = tPortraitPart::hair;
            return true;
        };
        if (hu * hu + hv * hv < 1 && v < 0.25 + 0.06 * std::abs(u) / 0.1)
            return hair();
        const double fu = u / 0.09, fv = (v - 0.3) / 0.12;
        if (fu * fu + fv * fv < 1) {
            colour = look.skin * (light * (1 - 0.15 * fv * fv));
            part = tPortraitPart::skin;
            return true;
        }
        // Long hair behind the face and neck, falling over the shoulders to a ragged end.
        if (look.longHair && std::abs(u) < 0.125 && v >= 0.25 && v < 0.52 + 0.02 * std::sin(u * 120) &&
            std::abs(u) >= 0.045)
            return hair();
        if (std::abs(u) < 0.04 && v >= 0.38 && v < 0.47) {
            colour = look.skin * (light * 0.85);
            part = tPortraitPart::skin;
            return true;
        }
        if (v < 0.45)
            return false;
        if (v >= look.trousersFrom) { // black trousers, a gap between the legs
            const double leg = std::abs(u);
            if (leg >= 0.21 || leg < 0.008)
                return false;
            colour = look.trousers * (light * (0.9 + 0.2 * valueNoise(x, y, 4, 14)));
            part = tPortraitPart::trousers;
            return true;
        }
        // Shoulders and a jacket widening to the bottom of the frame.
        const double half = 0.2 + 0.12 * (v - 0.45) - 0.08 * std::exp(-(v - 0.45) * 60);
        if (std::abs(u) >= half)
            return false;
        const double fold = 0.85 + 0.15 * std::sin(u * 90 + v * 20) + 0.1 * (valueNoise(x, y, 4, 12) - 0.5);
        colour = look.jacket * (light * fold);
        if (std::abs(u) < 0.07 - (v - 0.45) * 0.25 && v < 0.72)
            colour = look.shirt * light; // the shirt in the jacket's opening
        if (std::abs(u + 0.01 * std::sin(v * 40)) < 0.022 && v < 0.8)
            colour = look.scarf * (light * fold);
        part = tPortraitPart::clothes;
        return true;
    }

    const tLook& look() const { return fLook; }

private:
    double fUnit;
    double fCentre;
    tLook fLook;
};

// The backdrop's colour at (x, y): a bright spot up left, dark corners, the figure's deep soft
// shadow down right (the first portrait's to half the light, its edge spread over 2 % of the
// height), and the cloth's texture.
tColour backdropAt(double x, double y, double width, double height, const CFigure& figure) {
    const double u = x / width, v = y / height;
    const double spot = std::exp(-((u - 0.25) * (u - 0.25) + (v - 0.2) * (v - 0.2)) * 6);
    const double corners = 1 - 0.35 * (std::pow(std::abs(u - 0.5) * 2, 3) + std::pow(std::abs(v - 0.5) * 2, 3)) / 2;
    tColour unused;
    const tLook& look = figure.look();
    const double shadowOffset = height * look.shadowOffset, soft = height * look.shadowSoftness;
    double covered = 0;
    const int reach = look.shadowReach;
    for (int s = -reach; s <= reach; ++s)
        covered += figure.at(x - shadowOffset + s * soft, y - shadowOffset * 0.3 + s * soft * 0.5, unused)
                       ? 1.0 / (2 * reach + 1)
                       : 0;
    const double shadow = 1.0 - look.shadowDepth * covered;
    const double cloth = 1 + 0.06 * (valueNoise(x, y, 9, 13) - 0.5);
    const tColour base{double(kGreenScreen[0]), double(kGreenScreen[1]), double(kGreenScreen[2])};
    return base * ((0.82 + 0.3 * spot) * corners * shadow * cloth * look.light);
}

std::uint8_t level(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// Fine strands of hair reaching from the hair's edge out over the backdrop: a share of each
// pixel they cross, 0 ... 1, laid over the figure's coverage.
void drawStrands(std::vector<float>& strands, int width, int height, const tLook& look) {
    const double unit = height, centre = width / 2.0;
    const int count = std::max(8, int(look.strandsPerRow * height));
    for (int i = 0; i < count; ++i) {
        const double angle = 3.14159 * (0.05 + 0.9 * hashUnit(std::uint32_t(i), 1, 21)); // over the top
        const double length = unit * (0.01 + look.strandReach * hashUnit(std::uint32_t(i), 2, 21));
        const double bend = (hashUnit(std::uint32_t(i), 3, 21) - 0.5) * 1.2;
        const double strength = look.strandLeast + (1 - look.strandLeast) * hashUnit(std::uint32_t(i), 4, 21);
        double px = centre - std::cos(angle) * 0.112 * unit, py = 0.255 * unit - std::sin(angle) * 0.118 * unit;
        const int steps = int(length * 4);
        for (int s = 0; s < steps; ++s) {
            const double a = angle + bend * s / steps;
            px -= std::cos(a) * 0.25, py -= std::sin(a) * 0.25;
            for (int yy = int(py) - 1; yy <= int(py) + 1; ++yy)
                for (int xx = int(px) - 1; xx <= int(px) + 1; ++xx) {
                    if (xx < 0 || yy < 0 || xx >= width || yy >= height)
                        continue;
                    const double d = std::hypot(xx + 0.5 - px, yy + 0.5 - py);
                    float& cover = strands[std::size_t(yy) * std::size_t(width) + std::size_t(xx)];
                    cover = std::max(cover, float(std::clamp((1.1 - d) * strength, 0.0, 1.0)));
                }
        }
    }
}

tKeyTestPicture portraitOf(int width, int height, const tLook& look) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    tKeyTestPicture out{tPixels{width, height, std::vector<std::uint8_t>(count * 4)}, std::vector<std::uint8_t>(count),
                        std::vector<tPortraitPart>(count, tPortraitPart::backdrop)};
    const CFigure figure(width, height, look);
    std::vector<float> strands(count);
    drawStrands(strands, width, height, look);
    const double rim = std::max(1.5, height * 0.001);
    const tColour kGreen{double(kGreenScreen[0]), double(kGreenScreen[1]), double(kGreenScreen[2])};
    // Four samples a pixel give the figure's edge its share of each pixel.
    constexpr double kSub[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            tColour front{0, 0, 0};
            int inside = 0;
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            for (const auto& s : kSub) {
                tColour c;
                if (figure.at(x + s[0], y + s[1], c, out.parts[i]))
                    front = front + c, ++inside;
            }
            double cover = inside / 4.0;
            if (inside)
                front = front * (1.0 / inside);
            // Green spill on the rim: the figure within a few pixels of the backdrop takes up to
            // a fifth of the backdrop's colour, the more the nearer.
            if (inside == 4) {
                tColour c;
                for (double reach : {rim, 2 * rim})
                    if (!figure.at(x - reach, y + 0.5, c) || !figure.at(x + 1 + reach, y + 0.5, c) ||
                        !figure.at(x + 0.5, y - reach, c) || !figure.at(x + 0.5, y + 1 + reach, c)) {
                        const double share = reach == rim ? 0.2 : 0.1;
                        front = front * (1 - share) + kGreen * share;
                        break;
                    }
            }
            const double strand = strands[i];
            if (strand > cover) {
                const tColour hair = look.hair * (0.9 + 0.3 * hashUnit(std::uint32_t(x), std::uint32_t(y), 22));
                front = inside ? front * (cover / strand) + hair * (1 - cover / strand) : hair;
                cover = strand;
                out.parts[i] = tPortraitPart::hair;
            }
            const tColour back = backdropAt(x + 0.5, y + 0.5, width, height, figure);
            const tColour mixed = front * cover + back * (1 - cover);
            std::uint8_t* px = out.picture.at(x, y);
            px[0] = 0xFF;
            const double channels[3] = {mixed.r, mixed.g, mixed.b};
            for (int c = 0; c < 3; ++c)
                px[c + 1] = level(channels[c] + (hashUnit(std::uint32_t(x), std::uint32_t(y), 23 + c) - 0.5) * 12);
            out.matte[i] = level(cover * 255);
        }
    return out;
}

} // namespace

tKeyTestPicture greenScreenPortrait(int width, int height) { return portraitOf(width, height, kFirstLook); }

tKeyTestPicture darkGreenScreenPortrait(int width, int height) { return portraitOf(width, height, kDarkLook); }

} // namespace bench
