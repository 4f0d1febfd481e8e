/*
 * Fits the three radius sets of a keying block, measured from the key colour, to sampled pixels. A
 * sample is placed in its triangle of axes, weighted per vertex and tested against the face;
 * reshapeWith then searches for new radii with swell_plane or push_plane, while the ljut and ldnt
 * functions scale them by weight. None of these restores the nesting, so remove_inconsistence has
 * to follow where it may be broken. Artificial foreground colours are also made here, and
 * gKeyTuneState keeps the last tuned triangle for the sliders.
 */
#include "chromakey/KeyShaping.h"

#include "chromakey/KeyingGeometry.h"

#include <algorithm>
#include <cmath>
#include <new>

tKeyTuneState gKeyTuneState;

namespace {

constexpr double kSearchLimit = 196605.0;

float* innerRadii(fixcoef* b) { return b->l_in; }
float* middleRadii(fixcoef* b) { return b->l_mid; }
float* outerRadii(fixcoef* b) { return b->l_out; }

float distanceFromKey(const pixeli& p, const fixcoef& block) {
    return veclen({float(p.r) - block.center_r, float(p.g) - block.center_g, float(p.b) - block.center_b});
}

void currentRadii(const float* radii, const int vertices[3], float r[3]) {
    for (int k = 0; k < 3; ++k)
        r[k] = radii[vertices[k]];
}

// Grows (raise = true) or shrinks one polyhedron with each pixel in turn.
void reshapeWith(const pixeli* pixels, long count, fixcoef* block, float* (*which)(fixcoef*), bool grow) {
    float* radii = which(block);
    for (long i = 0; i < count; ++i) {
        const pixeli& p = pixels[i];
        int vertices[3];
        getgroup(getsegment(p, *block), vertices);
        float r[3];
        currentRadii(radii, vertices, r);
        const int side = iocondition(r, vertices, p, *block);
        // A negative side is inside the face and 1 or more is outside. A sample already on the
        // wanted side moves nothing, but one exactly on the face (0) is still worked on.
        if (grow ? side < 0 : side >= 1)
            continue;
        float w[3];
        if (getcontrib(p, vertices, w, *block) < 0)
            continue;
        if ((grow ? swell_plane(p, vertices, w, r, *block) : push_plane(p, vertices, w, r, *block)) < 0)
            continue;
        // Neighbouring triangles share these radii, so growing must not pull a vertex in and
        // shrinking must not push one out, even when the single-axis shortcut returns a distance
        // on the other side of the old radius.
        for (int k = 0; k < 3; ++k)
            radii[vertices[k]] = grow ? std::max(radii[vertices[k]], r[k]) : std::min(radii[vertices[k]], r[k]);
    }
}

// The heaviest vertex moves most: with factor 0.07 a radius of 20000 at weight 0.5 becomes 20700.
void scaleTriangle(const pixeli& pixel, fixcoef* block, float* (*which)(fixcoef*), float factor) {
    int vertices[3];
    float w[3];
    if (getcontrib(pixel, vertices, w, *block) < 0)
        return;
    float* radii = which(block);
    for (int k = 0; k < 3; ++k)
        radii[vertices[k]] *= 1 + factor * w[k];
}

UInt16 truncatedChannel(float v) { return UInt16(v < 0 ? 0.0f : v > 65535 ? 65535.0f : v); }

} // namespace

void initialize_data(fixcoef* block) {
    // The file names go into the factory block first, because the assignment below replaces every
    // field.
    fixcoef factory;
    std::copy(std::begin(block->maskfilename), std::end(block->maskfilename), factory.maskfilename);
    std::copy(std::begin(block->transfilename), std::end(block->transfilename), factory.transfilename);
    *block = factory;
}

void setcentercolor(const pixeli& pixel, fixcoef* block) {
    block->center_r = pixel.r, block->center_g = pixel.g, block->center_b = pixel.b;
}

void makesphereshape(int radius, int which, fixcoef* block) {
    float* radii = which == 0 ? block->l_in : which == 1 ? block->l_mid : block->l_out;
    std::fill(radii, radii + kKeyAxisCount, float(radius));
}

void rgbtohsv(float r, float g, float b, float& h, float& s, float& v) {
    const float max = std::max({r, g, b}), min = std::min({r, g, b});
    v = max;
    s = max != 0 ? (max - min) / max : 0;
    // Black and greys have no hue. Returning here also keeps the divisions by max - min from
    // meeting zero.
    if (s == 0) {
        h = 0;
        return;
    }
    const float d = max - min;
    const float rc = (max - r) / d, gc = (max - g) / d, bc = (max - b) / d;
    // With red largest the hue can come out negative and is wrapped: r 1, g 0, b 0.5 gives 0.5 - 1
    // = -0.5, so 5.5.
    h = r == max ? bc - gc : g == max ? 2 + rc - bc : 4 + gc - rc;
    if (h < 0)
        h += 6;
}

void hsvtorgb(float h, float s, float v, float& r, float& g, float& b) {
    if (s < 0.00001f) {
        r = g = b = v;
        return;
    }
    // gen_art_color passes hues beyond 6 after its rotation. Negative hues are raised first, since
    // a tiny negative one plus 6 can round to exactly 6, which the second loop turns into 0.
    while (h < 0)
        h += 6;
    while (h >= 6)
        h -= 6;
    s = std::min(s, 1.0f);
    const int i = int(h);
    const float f = h - float(i);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
}

// Low saturation is decided first, by brightness, so classes 0 to 2 are the neutral ones
// gen_art_color tests for. Otherwise the nearest whole hue counts: 2.1 gives 4, and hues around 0
// or 6 fall through to 5.
int def_backcolor(float h, float s, float v) {
    if (double(s) < 0.1)
        return double(v) > 0.7 ? 1 : double(v) >= 0.3 ? 2 : 0;
    if (h >= 0.5f && h < 1.5f)
        return 8;
    if (h >= 1.5f && h < 2.5f)
        return 4;
    if (h >= 2.5f && h < 3.5f)
        return 6;
    if (h >= 3.5f && h < 4.5f)
        return 3;
    if (h >= 4.5f && h < 5.5f)
        return 7;
    return 5;
}

// The buffer must hold kArtificialColourCount pixels. A neutral key gets a shell of colours around
// itself; any other gets colours made as if its hue were 0, then rotated by its real hue.
int gen_art_color(int colourClass, pixeli* buffer, const fixcoef& block, double spread) {
    float h, s, v;
    rgbtohsv(block.center_r / 65535, block.center_g / 65535, block.center_b / 65535, h, s, v);
    float R0, G0, B0;
    hsvtorgb(0, s, v, R0, G0, B0);
    const double widened = 0.1 - double(std::min(R0 - G0, R0 - B0));
    if (widened > spread)
        spread = widened;

    if (colourClass <= 2) {
        constexpr float kRadius = 16383.75f;
        for (int i = 0; i < 100; ++i) {
            const float phi = float(i * M_PI / 100 - M_PI / 2);
            const float z = kRadius * std::sin(phi) + block.center_b;
            const float rho = kRadius * std::cos(phi);
            for (int j = 0; j < 100; ++j) {
                const float theta = float(j * M_PI / 50);
                pixeli& p = buffer[100 * i + j];
                p.r = truncatedChannel(std::cos(theta) * rho + block.center_r);
                p.g = truncatedChannel(std::sin(theta) * rho + block.center_g);
                p.b = truncatedChannel(z);
            }
        }
        return kArtificialColourCount;
    }

    const float K = float(spread * -65535);
    constexpr pixeli kWhite{65535, 65535, 65535, 0};
    for (int half = 0; half < 2; ++half) {
        pixeli* p = buffer + half * 5000;
        // Each half is 50 by 100 pixels. The folds at 49 and 99 let A and B take each of their
        // steps from 0 to 65535 once per axis: i 49 gives 65535, i 50 gives 24 steps of 65535 /
        // 49, i 74 gives 0.
        for (int i = 25; i <= 74; ++i)
            for (int j = 50; j <= 149; ++j, ++p) {
                const float A = float(i <= 49 ? i : 74 - i) * (65535.0f / 49);
                const float B = float(j <= 99 ? j : 149 - j) * (65535.0f / 99);
                if (A < B) {
                    *p = kWhite;
                    continue;
                }
                // Red lies below the smaller of the other two by the spread, which puts coloured
                // results at hues 2 to 4, opposite a key of hue 0. With spread 0.1 and B 33098 it
                // is 26544.
                const UInt16 low = UInt16(std::max(int(B + K), 0));
                *p = half == 0 ? pixeli{low, UInt16(B), UInt16(A), 0} : pixeli{low, UInt16(A), UInt16(B), 0};
            }
    }
    for (int n = 0; n < kArtificialColourCount; ++n) {
        pixeli& p = buffer[n];
        float ph, ps, pv, r, g, b;
        rgbtohsv(p.r / 65535.0f, p.g / 65535.0f, p.b / 65535.0f, ph, ps, pv);
        hsvtorgb(ph + h, ps, pv, r, g, b);
        p.r = UInt16(65535 * r), p.g = UInt16(65535 * g), p.b = UInt16(65535 * b);
    }
    return kArtificialColourCount;
}

std::vector<pixeli> generate_fakefg(const fixcoef& block) {
    std::vector<pixeli> buffer;
    try {
        buffer.resize(kArtificialColourCount);
    } catch (const std::bad_alloc&) {
        return {};
    }
    float h, s, v;
    rgbtohsv(block.center_r / 65535, block.center_g / 65535, block.center_b / 65535, h, s, v);
    gen_art_color(def_backcolor(h, s, v), buffer.data(), block, 0.1);
    return buffer;
}

void jut_in(pixeli* pixels, long count, fixcoef* block) { reshapeWith(pixels, count, block, innerRadii, true); }

void jut_out(pixeli* pixels, long count, fixcoef* block) {
    const double centre[3] = {block->center_r, block->center_g, block->center_b};
    for (long i = 0; i < count; ++i) {
        UInt16* channels[3] = {&pixels[i].r, &pixels[i].g, &pixels[i].b};
        for (int c = 0; c < 3; ++c) {
            // The distance from the key grows by a tenth: with the key at 30000, a channel of
            // 40000 becomes 41000.
            const double moved = centre[c] + (double(*channels[c]) - centre[c]) * 1.1;
            *channels[c] = UInt16(moved > 65535 ? 65535 : moved < 0 ? 0 : moved);
        }
    }
    reshapeWith(pixels, count, block, outerRadii, true);
}

void dnt_out(const pixeli* pixels, long count, fixcoef* block) { reshapeWith(pixels, count, block, outerRadii, false); }

void dnt_mid(const pixeli* pixels, long count, fixcoef* block) {
    reshapeWith(pixels, count, block, middleRadii, false);
}

// A halving search over t, with radii t * weight kept at or above the current ones: t rises while
// the pixel is outside and falls otherwise. The first trial uses the largest t, so a pixel still
// outside there gives -1. Eighteen halvings bring the step to about 0.75. The trials read radii,
// so these are written after the loop.
int swell_plane(const pixeli& pixel, const int vertices[3], const float weights[3], float radii[3], const fixcoef& block) {
    // A pixel practically on one axis needs that radius alone, 1 % beyond its distance: 10000
    // gives 10100.
    for (int k = 0; k < 3; ++k)
        if (double(weights[k]) > 0.999) {
            radii[k] = float(double(distanceFromKey(pixel, block)) * 1.01);
            return 1;
        }
    auto trial = [&](double t, int k) { return std::max(float(t * weights[k]), radii[k]); };
    double t = kSearchLimit, step = kSearchLimit;
    for (int n = 0; n < 18; ++n) {
        const float r[3] = {trial(t, 0), trial(t, 1), trial(t, 2)};
        const int res = iocondition(r, vertices, pixel, block);
        step *= 0.5;
        t = res > 0 ? t + step : t - step;
        if (t > kSearchLimit || t < 0)
            return -1;
    }
    for (int k = 0; k < 3; ++k)
        radii[k] = trial(t, k);
    return 1;
}

// The search of swell_plane turned round: radii are 65535 / (weight * t), capped at the current
// ones, so a larger t pulls the face in. A pixel not yet outside at the largest t gives -1.
int push_plane(const pixeli& pixel, const int vertices[3], const float weights[3], float radii[3], const fixcoef& block) {
    for (int k = 0; k < 3; ++k)
        if (double(weights[k]) > 0.999) {
            radii[k] = float(double(distanceFromKey(pixel, block)) * 0.99);
            return 1;
        }
    auto trial = [&](double t, int k) {
        // A weight of 0 or less would give an infinite or negative radius, so that vertex keeps
        // its own.
        return weights[k] > 0 ? std::min(float(65535 / (weights[k] * t)), radii[k]) : radii[k];
    };
    double t = kSearchLimit, step = kSearchLimit;
    for (int n = 0; n < 21; ++n) {
        const float r[3] = {trial(t, 0), trial(t, 1), trial(t, 2)};
        const int res = iocondition(r, vertices, pixel, block);
        step *= 0.5;
        t = res < 1 ? t + step : t - step;
        if (t > kSearchLimit || t < 0)
            return -1;
    }
    for (int k = 0; k < 3; ++k)
        radii[k] = trial(t, k);
    return 1;
}

void ljut_in(pixeli pixel, fixcoef* block) { scaleTriangle(pixel, block, innerRadii, 0.07f); }
void ljut_mid(pixeli pixel, fixcoef* block) { scaleTriangle(pixel, block, middleRadii, 0.07f); }
void ljut_out(pixeli pixel, fixcoef* block) { scaleTriangle(pixel, block, outerRadii, 0.07f); }
void ldnt_in(pixeli pixel, fixcoef* block) { scaleTriangle(pixel, block, innerRadii, -0.0654f); }
void ldnt_mid(pixeli pixel, fixcoef* block) { scaleTriangle(pixel, block, middleRadii, -0.0654f); }
void ldnt_out(pixeli pixel, fixcoef* block) { scaleTriangle(pixel, block, outerRadii, -0.0654f); }

// The order of the two tests matters, as the correction travels outwards or inwards from the kept
// polyhedron. Radii 30, 20, 25 become 30, 30, 30 for 0, and 20, 20, 25 for 1 or 2.
void remove_inconsistence(int which, fixcoef* block) {
    for (int v = 0; v < kKeyAxisCount; ++v) {
        float &in = block->l_in[v], &mid = block->l_mid[v], &out = block->l_out[v];
        switch (which) {
        case 0:
            if (in > mid)
                mid = in;
            if (mid > out)
                out = mid;
            break;
        case 1:
            if (in > mid)
                in = mid;
            if (mid > out)
                out = mid;
            break;
        case 2:
            if (mid > out)
                mid = out;
            if (in > mid)
                in = mid;
            break;
        default: return;
        }
    }
}

void registTuneaxis(const pixeli& pixel, int, int, const fixcoef* block) {
    int vertices[3];
    float weights[3];
    if (getcontrib(pixel, vertices, weights, *block) >= 0)
        for (int k = 0; k < 3; ++k) {
            gKeyTuneState.tune_axis[k] = vertices[k];
            gKeyTuneState.tune_contrib[k] = weights[k];
        }
    // This runs even when no triangle was found, so the radii of the older axes are still brought
    // up to date.
    refresh_tune_core(block);
}

// The sliders of TKeyerMgr2 measure from these copies, so radii changed by other means need this
// call before the next slider move.
void refresh_tune_core(const fixcoef* block) {
    for (int k = 0; k < 3; ++k) {
        const int axis = gKeyTuneState.tune_axis[k];
        gKeyTuneState.tune_core_in[k] = block->l_in[axis];
        gKeyTuneState.tune_core_mid[k] = block->l_mid[axis];
        gKeyTuneState.tune_core_out[k] = block->l_out[axis];
    }
}
