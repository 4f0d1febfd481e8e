#pragma once
// Per-pixel keying: a pixel inside the inner polyhedron is backdrop (matte 0), one outside the
// outer polyhedron is foreground (unchanged, opaque), one between is partly transparent and
// its colour is pushed out to the outer surface and blended with a spill reference. The block's
// face planes must have been made (`primcoef`) for its current radii and key colour.

#include "chromakey/KeyingGeometry.h"

// 1 when the pixel equals the truncated key colour.
int iscenter(const pixeli& pixel, const fixcoef& block);
// The ray parameters s_in, s_out, s_mid of the pixel against triangle t, and the middle flag.
void crosspoint(const pixeli& pixel, float out[3], int& middle, int t, const fixcoef& block);
// Keys `key` (the source pixel, which every caller passes as the same pixel) into out.
void key_npm(const pixeli* source, const pixeli* key, const pixeli* spill, pixeli* out, const fixcoef* block);
// Keys `count` pixels of consecutive maps; with the block's external-mask bit, each matte is
// scaled by the mask's green channel. `reserved` is not used. Returns 1.
int primproc(const pixeli* source, const pixeli* reserved, const pixeli* key, const pixeli* spill,
             const pixeli* mask, pixeli* out, long count, const fixcoef* block);

// Results of doPrimProc.
enum : int { kKeyingDone = 1, kKeyingNoMemory = -1 };
// Keys a whole foreground map into out, the spill reference made from the background (blurred
// with radius 30), or from `trans` in spill mode 1, or none without spill processing. Without a
// mask map the external-mask bit is ignored for the call. kKeyingNoMemory, with out not
// keyed, when the spill reference cannot be made; a missing background in spill mode 0 uses
// black as the reference. out may be the foreground map itself.
int doPrimProc(const pixeli* foreground, pixeli* out, const pixeli* background, const pixeli* mask, int width,
               int height, fixcoef* block);
