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

constexpr tColour kSkin{222, 168, 138};
constexpr tColour kHair{58, 40, 30};
constexpr tColour kJacket{30, 40, 92}; // dark blue: the hardest for a green key
constexpr tColour kShirt{156, 175, 136}; // sage
constexpr tColour kScarf{112, 110, 40};  // olive
constexpr tColour kTrousers{18, 18, 20};

// The figure, in units of the picture's height, centred horizontally.
class CFigure {
public:
    CFigure(int width, int height) : fUnit(height), fCentre(width / 2.0) {}

    // Whether (x, y), in pixels, lies on the figure, and its colour there before light and noise.
    bool at(double x, double y, tColour& colour) const {
        const double u = (x - fCentre) / fUnit, v = y / fUnit;
        const double light = 0.8 + 0.25 * std::clamp(-u * 4, -1.0, 1.0); // lit from the left
        // Hair over the top and back of the head, with strands in its texture.
        const double hu = u / 0.118, hv = (v - 0.255) / 0.125;
        if (hu * hu + hv * hv < 1 && v < 0.25 + 0.06 * std::abs(u) / 0.1) {
            colour = kHair * (0.8 + 0.5 * valueNoise(x * 0.3, y * 4, 2, 11)) * light;
            return true;
        }
        const double fu = u / 0.09, fv = (v - 0.3) / 0.12;
        if (fu * fu + fv * fv < 1) {
            colour = kSkin * (light * (1 - 0.15 * fv * fv));
            return true;
        }
        if (std::abs(u) < 0.04 && v >= 0.38 && v < 0.47) {
            colour = kSkin * (light * 0.85);
            return true;
        }
        if (v < 0.45)
            return false;
        if (v >= 0.82) { // black trousers, a gap between the legs
            const double leg = std::abs(u);
            if (leg >= 0.21 || leg < 0.008)
                return false;
            colour = kTrousers * (light * (0.9 + 0.2 * valueNoise(x, y, 4, 14)));
            return true;
        }
        // Shoulders and a jacket widening to the bottom of the frame.
        const double half = 0.2 + 0.12 * (v - 0.45) - 0.08 * std::exp(-(v - 0.45) * 60);
        if (std::abs(u) >= half)
            return false;
        const double fold = 0.85 + 0.15 * std::sin(u * 90 + v * 20) + 0.1 * (valueNoise(x, y, 4, 12) - 0.5);
        colour = kJacket * (light * fold);
        if (std::abs(u) < 0.07 - (v - 0.45) * 0.25 && v < 0.72)
            colour = kShirt * light; // the shirt in the jacket's opening
        if (std::abs(u + 0.01 * std::sin(v * 40)) < 0.022 && v < 0.8)
            colour = kScarf * (light * fold);
        return true;
    }

private:
    double fUnit;
    double fCentre;
};

// The backdrop's colour at (x, y): a bright spot up left, dark corners, the figure's deep soft
// shadow down right (to half the light, its edge spread over 2 % of the height), and the
// cloth's texture.
tColour backdropAt(double x, double y, double width, double height, const CFigure& figure) {
    const double u = x / width, v = y / height;
    const double spot = std::exp(-((u - 0.25) * (u - 0.25) + (v - 0.2) * (v - 0.2)) * 6);
    const double corners = 1 - 0.35 * (std::pow(std::abs(u - 0.5) * 2, 3) + std::pow(std::abs(v - 0.5) * 2, 3)) / 2;
    tColour unused;
    const double shadowOffset = height * 0.04, soft = height * 0.005;
    double covered = 0;
    for (int s = -2; s <= 2; ++s)
        covered += figure.at(x - shadowOffset + s * soft, y - shadowOffset * 0.3 + s * soft * 0.5, unused) ? 0.2 : 0;
    const double shadow = 1.0 - 0.5 * covered;
    const double cloth = 1 + 0.06 * (valueNoise(x, y, 9, 13) - 0.5);
    const tColour base{double(kGreenScreen[0]), double(kGreenScreen[1]), double(kGreenScreen[2])};
    return base * ((0.82 + 0.3 * spot) * corners * shadow * cloth);
}

std::uint8_t level(double v) { return std::uint8_t(std::lround(std::clamp(v, 0.0, 255.0))); }

// Fine strands of hair reaching from the hair's edge out over the backdrop: a share of each
// pixel they cross, 0 ... 1, laid over the figure's coverage.
void drawStrands(std::vector<float>& strands, int width, int height) {
    const double unit = height, centre = width / 2.0;
    const int count = std::max(8, int(0.35 * height));
    for (int i = 0; i < count; ++i) {
        const double angle = 3.14159 * (0.05 + 0.9 * hashUnit(std::uint32_t(i), 1, 21)); // over the top
        const double length = unit * (0.01 + 0.04 * hashUnit(std::uint32_t(i), 2, 21));
        const double bend = (hashUnit(std::uint32_t(i), 3, 21) - 0.5) * 1.2;
        const double strength = 0.55 + 0.45 * hashUnit(std::uint32_t(i), 4, 21);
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

} // namespace

tKeyTestPicture greenScreenPortrait(int width, int height) {
    tKeyTestPicture out{tPixels{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 4)},
                        std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height))};
    const CFigure figure(width, height);
    std::vector<float> strands(std::size_t(width) * std::size_t(height));
    drawStrands(strands, width, height);
    const double rim = std::max(1.5, height * 0.001);
    const tColour kGreen{double(kGreenScreen[0]), double(kGreenScreen[1]), double(kGreenScreen[2])};
    // Four samples a pixel give the figure's edge its share of each pixel.
    constexpr double kSub[4][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            tColour front{0, 0, 0};
            int inside = 0;
            for (const auto& s : kSub) {
                tColour c;
                if (figure.at(x + s[0], y + s[1], c))
                    front = front + c, ++inside;
            }
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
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
                const tColour hair = kHair * (0.9 + 0.3 * hashUnit(std::uint32_t(x), std::uint32_t(y), 22));
                front = inside ? front * (cover / strand) + hair * (1 - cover / strand) : hair;
                cover = strand;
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

} // namespace bench
