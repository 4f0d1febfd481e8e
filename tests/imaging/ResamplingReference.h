#pragma once
// A slow, literal model of the resampler's rules for the tests, sharing no code with the
// engine: every source row is scaled by the per-pixel stepping loops, then every output row is
// made from the whole scaled image by the closed form of its source position (no ring).

#include "imaging/PixelView.h"
#include "imaging/ResampleScale.h"

#include <vector>

// The destination's bytes, rows of dstWidth * 4 without padding.
std::vector<UInt8> referenceResize(const vorn::tPixelView& source, int dstWidth, int dstHeight, scaleType type);
