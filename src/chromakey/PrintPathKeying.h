#pragma once
// Keying on the print path: an image slot with chroma-key settings keys its image over its
// background in one call, without a window, at the output resolution; and the slot's two
// selection masks as an offscreen or as the alpha channel of one.

#include "chromakey/ChromaKeySettings.h"
#include "imaging/Offscreen.h"

// The resolution chroma-key templates are designed at.
extern SInt16 gDefaultCKTempateDPI;

// The matte-defocus values and the output resolution of one keying; each keyed slot passes its
// own, so two slots of a page key with their own settings.
struct tPrintKeyingOptions {
    SInt16 defocusValue = 0; // 0 to 50, at the templates' resolution
    SInt16 inwardFlag = 0;
    float shrinkValue = 0;
    double outputResolution = 300; // dots per inch of the page being drawn
};

// Keys the foreground over the background into out. The foreground and background are
// consumed: each is disposed once converted; one not yet converted when a failure ends the
// call stays with the caller (its pointer is then not null). False, after "Not enough memory
// availabe to do Chroma Keying!", when the keying's memory cannot be had; out is then
// unchanged. `reserved` is not used.
[[nodiscard]] bool doNewChromaKeying2(GWorldPtr& foreground, GWorldPtr& background, GWorldPtr out, const fixcoef* block,
                                      const Rect& exclusionRect, const tJunkMaskStructure& mask, GWorldPtr reserved,
                                      const Rect& sourceRect, const Rect& destRect, short angle, GWorldPtr maskSource,
                                      const tPrintKeyingOptions& options);

// The scaling factor of the defocus for an output resolution: 300 / resolution, at least 0.5.
float keyingScalingFactor(double outputResolution);

// Replaces the offscreen's alpha by the selection: 255 inside selection masks 1 and 2, 0
// elsewhere; colours stay. Nothing when the mask offscreen cannot be made.
void copySelectionToAlphaChannelOffscreen(GWorldPtr world, const tJunkMaskStructure* masks);
// A new offscreen of the same bounds with the selection white on black; null when it cannot be
// made. The caller disposes it.
GWorldPtr getNewSelectionGWorld(GWorldPtr like, const tJunkMaskStructure* masks);
