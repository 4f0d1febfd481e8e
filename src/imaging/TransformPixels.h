#pragma once
// Pixel kernels of the whole-image operations (turning, mirroring, grey, packed buffers), on
// plain pixel views. Callers check shapes and sizes; every kernel stays inside its views and
// buffers.

#include "imaging/PixelView.h"

#include <cstddef>
#include <cstdint>

namespace vorn {

enum class ETurn { clockwise, counterClockwise };

// Writes the source turned a quarter into the destination, whose width is the source's height
// and whose height is the source's width (false, nothing written, otherwise). Clockwise the
// source pixel at row y, column x goes to row x, column H - 1 - y; counter-clockwise to row
// W - 1 - x, column y. Worked in square tiles so that both buffers stay in the cache.
bool turnPixels90(const tPixelView& source, const tPixelView& destination, ETurn turn);
// Turns the pixels upside down in place: (y, x) changes place with (H - 1 - y, W - 1 - x).
void turnPixels180(const tPixelView& view);
// Mirrors every row left to right in place.
void mirrorPixelRows(const tPixelView& view);

// (0.3 red + 0.11 blue) + 0.59 green in single precision, truncated, within 0 ... 255.
UInt8 greyValue(UInt8 red, UInt8 green, UInt8 blue);
// Replaces red, green and blue of every pixel by its grey value; alpha kept.
void greyPixels(const tPixelView& view);

// Packed buffers hold width * height pixels with no gap between rows.
// Red, green, blue per pixel (3 bytes), alpha dropped.
void packPixelsAsRGB(const tPixelView& view, UInt8* buffer);
// The pixels' memory bytes (alpha, red, green, blue) per pixel (4 bytes).
void packPixelsAsARGB(const tPixelView& view, UInt8* buffer);
void unpackARGBToPixels(const UInt8* buffer, const tPixelView& view);
// Red, green and blue from the buffer; each pixel keeps its alpha.
void unpackRGBToPixels(const UInt8* buffer, const tPixelView& view);
// Keeps the first byte of each two-byte sample: byte n becomes byte 2n, for `samples` samples.
void narrowSamplesToBytes(UInt8* buffer, std::size_t samples);
// Red, green and blue from 16-bit samples in the machine's order (width * 3 a row, no gap), each
// narrowed to its high byte; each pixel keeps its alpha.
void unpackRGB48ToPixels(const std::uint16_t* samples, const tPixelView& view);

} // namespace vorn
