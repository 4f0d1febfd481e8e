/*
 * Offers the keying kernels at three scales: one pixel, a run of pixels, and a whole map. The
 * pixel and run functions call keyOnePixel directly with the truncated key colour, while
 * doPrimProc only describes the maps and leaves the work to keyImage.
 */
#include "chromakey/PixelKeying.h"

#include "chromakey/DefocusCompositing.h"
#include "chromakey/KeyingBands.h"
#include "chromakey/KeyingKernels.h"
#include "chromakey/ImageKeying.h"

// Such a pixel has no direction and hence no triangle; keyColour returns backdrop for it before
// any lookup.
int iscenter(const pixeli& pixel, const fixcoef& block) {
    const tKeyOrigin o = keyOrigin(block);
    return pixel.r == o.r && pixel.g == o.g && pixel.b == o.b ? 1 : 0;
}

void crosspoint(const pixeli& pixel, float out[3], int& middle, int t, const fixcoef& block) {
    const vorn::tRayParameters s = vorn::rayParameters(block, t, pixel.r, pixel.g, pixel.b);
    out[0] = s.in, out[1] = s.out, out[2] = s.mid;
    middle = s.middle;
}

void key_npm(const pixeli*, const pixeli* key, const pixeli* spill, pixeli* out, const fixcoef* block) {
    *out = vorn::keyOnePixel(key->r, key->g, key->b, spill ? *spill : pixeli{}, *block, keyOrigin(*block));
}

int primproc(const pixeli*, const pixeli*, const pixeli* key, const pixeli* spill, const pixeli* mask, pixeli* out,
             long count, const fixcoef* block) {
    const tKeyOrigin origin = keyOrigin(*block);
    // With this bit set, mask must hold count pixels. A mask green of 65535 brings the matte to 0,
    // and 0 leaves it unchanged.
    const bool useMask = (block->flag & kKeyExternalMask) != 0;
    for (long i = 0; i < count; ++i) {
        out[i] = vorn::keyOnePixel(key[i].r, key[i].g, key[i].b, spill ? spill[i] : pixeli{}, *block, origin);
        if (useMask)
            out[i].a = vorn::maskedMatte(out[i].a, mask[i].g);
    }
    return 1;
}

int doPrimProc(const pixeli* foreground, pixeli* out, const pixeli* background, const pixeli* mask, int width,
               int height, fixcoef* block) {
    vorn::tKeySources sources;
    sources.width = width, sources.height = height;
    sources.foreground16 = foreground, sources.background16 = background, sources.mask16 = mask;
    return vorn::keyImage(sources, out, *block) ? kKeyingDone : kKeyingNoMemory;
}
