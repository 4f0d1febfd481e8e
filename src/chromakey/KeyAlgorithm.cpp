#include "chromakey/KeyAlgorithm.h"

#include "chromakey/DefocusCompositing.h"
#include "chromakey/KeyShaping.h"
#include "chromakey/KeyingGeometry.h"
#include "chromakey/PixelKeying.h"

#include <algorithm>

namespace {

// The matte's ramp beyond the backdrop's colours, from the inner polyhedron's surface (clear)
// to the middle one's (opaque), in 16-bit channel units: 5 levels of an 8-bit channel beyond
// the farthest backdrop colour, so that a backdrop in deep shadow does not take the darkest
// figure colours along, and at least 50 levels from the key colour, so that soft edges and
// fine strands are graded.
constexpr float kRampBeyondBackdrop = 1280.0f;
constexpr float kOpaqueFromKey = 12800.0f;

float rampEnd(float innerRadius) { return std::max(innerRadius + kRampBeyondBackdrop, kOpaqueFromKey); }

} // namespace

PBSetup::PBSetup() {
    gen_axtable();
    pb_init();
}

void PBSetup::pb_init() {
    initialize_data(&fBlock);
    pb_spillproc(0);
    fBlock.trans.r = fBlock.trans.g = fBlock.trans.b = 32767;
    fDefocusRadius = 0, fShrink = 0, fInward = 0;
}

void PBSetup::pb_spillproc(int mode) {
    switch (mode) {
    case 0: fBlock.flag |= kKeyNoSpill; break;
    case 1: fBlock.flag = (fBlock.flag & ~kKeyNoSpill) | kKeySpillFromTransColor; break;
    case 2: fBlock.flag &= ~(kKeyNoSpill | kKeySpillFromTransColor); break;
    default: break;
    }
}

void PBSetup::translate() { primcoef(&fBlock); }

bool PBSetup::pb_select_bg(const pixeli* pixel) {
    fixcoef block = fBlock;
    setcentercolor(*pixel, &block);
    makesphereshape(1, 0, &block);
    makesphereshape(130560, 1, &block);
    makesphereshape(130560, 2, &block);
    const std::vector<pixeli> artificial = generate_fakefg(block);
    if (artificial.empty())
        return false;
    dnt_out(artificial.data(), long(artificial.size()), &block);
    remove_inconsistence(2, &block);
    // The artificial foreground holds only colours of hues far from the key's, so in every
    // other direction the middle and outer polyhedra stay at twice the colour cube's size and
    // leave every figure colour there on the matte's ramp, partly transparent. The first
    // cleaning stroke brings them in (pb_clean_bg), no farther out than carved here.
    std::copy(std::begin(block.l_out), std::end(block.l_out), fPickReach.begin());
    fPicked = true;
    fCleaned.fill(0);
    fCleanedCount = 0;
    fBlock = block;
    return true;
}

void PBSetup::pb_clean_bg(pixeli* pixels, long count) {
    if (!fPicked) {
        jut_in(pixels, count, &fBlock);
        remove_inconsistence(0, &fBlock);
        return;
    }
    const bool firstStroke = fCleanedCount == 0;
    const std::array<float, kKeyAxisCount> before = std::to_array(fBlock.l_in);
    const float clearReach = cleanedReach(pixels, count);
    jut_in(pixels, count, &fBlock);
    for (int v = 0; v < kKeyAxisCount; ++v) {
        // The cleaned colours surround the key colour on every side, sampled or not: a strip
        // of backdrop a little brighter than every stroke is backdrop all the same.
        fBlock.l_in[v] = std::max(fBlock.l_in[v], clearReach);
        const float reach = std::min(fPickReach[std::size_t(v)], rampEnd(fBlock.l_in[v]));
        if (firstStroke) {
            fBlock.l_mid[v] = std::min(fBlock.l_mid[v], reach);
            fBlock.l_out[v] = std::min(fBlock.l_out[v], reach);
        } else if (fBlock.l_in[v] > before[std::size_t(v)]) {
            fBlock.l_mid[v] = std::max(fBlock.l_mid[v], reach);
            fBlock.l_out[v] = std::max(fBlock.l_out[v], reach);
        }
    }
    remove_inconsistence(0, &fBlock);
}

// Counts the pixels in and gives half as much again as the distance within which the nearest
// tenth of all cleaned since the pick lie: a stroke samples at most 32,768 points however large,
// so a small stroke over a deep shadow can outnumber all the others, and the nearest tenth is
// the lit backdrop around the pick.
float PBSetup::cleanedReach(const pixeli* pixels, long count) {
    const tKeyVector centre = keyCentre(fBlock);
    for (long i = 0; i < count; ++i) {
        const float d = veclen({pixels[i].r - centre.x, pixels[i].g - centre.y, pixels[i].b - centre.z});
        ++fCleaned[std::size_t(std::min(int(d / kCleanedBinWidth), kCleanedBins - 1))];
        ++fCleanedCount;
    }
    UInt32 below = 0;
    for (int bin = 0; bin < kCleanedBins; ++bin) {
        below += fCleaned[std::size_t(bin)];
        if (10 * UInt64(below) >= fCleanedCount)
            return 1.5f * (float(bin) + 0.5f) * kCleanedBinWidth;
    }
    return 0;
}

void PBSetup::pb_clean_fg(const pixeli* pixels, long count) {
    dnt_out(pixels, count, &fBlock);
    remove_inconsistence(2, &fBlock);
}

void PBSetup::pb_spill_minus(pixeli pixel) { ljut_out(pixel, &fBlock); }

void PBSetup::pb_spill_plus(pixeli pixel) {
    ldnt_out(pixel, &fBlock);
    remove_inconsistence(2, &fBlock);
}

void PBSetup::pb_matte_minus(pixeli pixel) {
    ljut_mid(pixel, &fBlock);
    remove_inconsistence(1, &fBlock);
}

void PBSetup::pb_matte_plus(pixeli pixel) {
    ldnt_mid(pixel, &fBlock);
    remove_inconsistence(1, &fBlock);
}

void PBSetup::pb_detail_minus(pixeli pixel) {
    ljut_in(pixel, &fBlock);
    remove_inconsistence(0, &fBlock);
}

void PBSetup::pb_detail_plus(pixeli pixel) { ldnt_in(pixel, &fBlock); }

void PBSetup::extmsk(int on) {
    if (on == 1)
        fBlock.flag |= kKeyExternalMask;
    else
        fBlock.flag &= ~kKeyExternalMask;
}

int PBSetup::pixelproc(const vorn::tKeySources& sources, pixeli* out) {
    return vorn::keyImage(sources, out, fBlock) ? kKeyingDone : kKeyingNoMemory;
}

int PBSetup::pixelproc(const pixeli* fg, pixeli* out, const pixeli* bg, const pixeli* mask, int width, int height) {
    return doPrimProc(fg, out, bg, mask, width, height, &fBlock);
}

bool PBSetup::maskpp(pixeli* map, int width, int height) {
    return doDefocusMask(map, width, height, fDefocusRadius, fInward, fShrink);
}

bool PBSetup::composite(const pixeli* keyed, const pixeli* bg, pixeli* out, pixeli* matte, int width, int height) {
    return doComposite(keyed, bg, out, matte, width, height);
}
