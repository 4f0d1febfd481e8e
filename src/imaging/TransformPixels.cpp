/*
 * Moves, greys and converts 32-bit pixels through views that give the address of a row or a pixel.
 * Turning by a quarter copies from one view to another, while the half turn, the mirror and the
 * greying work in place. The pack and unpack routines go between a view, whose rows may be spaced
 * apart, and a buffer whose pixels follow one another without gaps. Apart from the size check of
 * the quarter turn, nothing here reports failure, so callers must supply buffers that are large
 * enough.
 */
#include "imaging/TransformPixels.h"

#include "imaging/LuminanceTables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vorn {

namespace {

// 64 x 64 pixels of 4 bytes: a source tile and a destination tile together fit the first-level
// cache, so the column-wise side of the turn is not read from memory once per pixel.
constexpr int kTurnTile = 64;

// Whole four-byte pixels change places, so the byte that is not a colour travels with its pixel.
void swapPixels(UInt8* a, UInt8* b) {
    const UInt32 first = loadPixelWord(a);
    storePixelWord(a, loadPixelWord(b));
    storePixelWord(b, first);
}

} // namespace

// With W = 3 and H = 2, the source pixel at x = 0, y = 0 goes to row 0, column 1 clockwise, and to
// row 2, column 0 counter-clockwise. The views must not share pixels, since the source is read
// after parts of the destination are written.
bool turnPixels90(const tPixelView& source, const tPixelView& destination, ETurn turn) {
    if (destination.width != source.height || destination.height != source.width)
        return false;
    const int W = source.width;
    const int H = source.height;
    const bool clockwise = turn == ETurn::clockwise;
    for (int tileX = 0; tileX < W; tileX += kTurnTile) {
        // The last tile is cut to the image: a width of 100 gives columns 0 to 63, then 64 to 99.
        const int endX = std::min(W, tileX + kTurnTile);
        for (int tileY = 0; tileY < H; tileY += kTurnTile) {
            const int endY = std::min(H, tileY + kTurnTile);
            // One destination row per source column, written left to right.
            for (int x = tileX; x < endX; ++x) {
                if (clockwise) {
                    // Source column x becomes row x, and column H - 1 - y falls as y rises, so
                    // this branch fills its row from right to left.
                    UInt8* d = destination.row(x);
                    for (int y = tileY; y < endY; ++y)
                        storePixelWord(d + std::ptrdiff_t(H - 1 - y) * 4, loadPixelWord(source.pixel(y, x)));
                } else {
                    // Source column x becomes row W - 1 - x, and y is the destination column, so
                    // the pointer starts at tileY and moves right.
                    UInt8* d = destination.pixel(W - 1 - x, tileY);
                    for (int y = tileY; y < endY; ++y, d += 4)
                        storePixelWord(d, loadPixelWord(source.pixel(y, x)));
                }
            }
        }
    }
    return true;
}

// Each row of the upper half is exchanged with its partner below, one read forwards and the other
// backwards. With H = 5, rows 0 and 1 pair with rows 4 and 3, which leaves row 2.
void turnPixels180(const tPixelView& view) {
    const int W = view.width;
    const int H = view.height;
    if (W <= 0)
        return;
    for (int y = 0; y < H / 2; ++y) {
        UInt8* top = view.row(y);
        UInt8* bottom = view.pixel(H - 1 - y, W - 1);
        for (int x = 0; x < W; ++x, top += 4, bottom -= 4)
            swapPixels(top, bottom);
    }
    // The middle row of an odd height is its own partner and is reversed in itself, only to W / 2,
    // as going further would swap the pixels back.
    if (H % 2 == 1) {
        UInt8* left = view.row(H / 2);
        UInt8* right = view.pixel(H / 2, W - 1);
        for (int x = 0; x < W / 2; ++x, left += 4, right -= 4)
            swapPixels(left, right);
    }
}

void mirrorPixelRows(const tPixelView& view) {
    const int W = view.width;
    if (W <= 1)
        return;
    for (int y = 0; y < view.height; ++y) {
        UInt8* left = view.row(y);
        UInt8* right = view.pixel(y, W - 1);
        // With an odd width the middle pixel stays: for W = 5, pixels 0 and 4 and pixels 1 and 3
        // change places.
        for (int x = 0; x < W / 2; ++x, left += 4, right -= 4)
            swapPixels(left, right);
    }
}

// Adds the table entries in the same order as greyPixels, so that a single colour and a whole
// image get the same grey.
UInt8 greyValue(UInt8 red, UInt8 green, UInt8 blue) {
    const tLuminanceTables& t = luminanceTables();
    return clampToByte((t.red[red] + t.blue[blue]) + t.green[green]);
}

void greyPixels(const tPixelView& view) {
    const tLuminanceTables& t = luminanceTables();
    for (int y = 0; y < view.height; ++y) {
        UInt8* p = view.row(y);
        for (int x = 0; x < view.width; ++x, p += 4) {
            // The grey is worked out from all three colours before any of them is overwritten; the
            // fourth byte is left alone.
            const UInt8 grey = clampToByte((t.red[p[kRedByte]] + t.blue[p[kBlueByte]]) + t.green[p[kGreenByte]]);
            p[kRedByte] = grey;
            p[kGreenByte] = grey;
            p[kBlueByte] = grey;
        }
    }
}

// The buffer takes width * height * 3 bytes, so 10 x 2 pixels need 60; the fourth byte of each
// pixel is dropped.
void packPixelsAsRGB(const tPixelView& view, UInt8* buffer) {
    for (int y = 0; y < view.height; ++y) {
        const UInt8* p = view.row(y);
        for (int x = 0; x < view.width; ++x, p += 4, buffer += 3) {
            buffer[0] = p[kRedByte];
            buffer[1] = p[kGreenByte];
            buffer[2] = p[kBlueByte];
        }
    }
}

void packPixelsAsARGB(const tPixelView& view, UInt8* buffer) {
    // A negative width would turn into a huge length in the conversion to size_t below.
    if (view.width <= 0)
        return;
    const std::size_t rowLength = std::size_t(view.width) * 4;
    for (int y = 0; y < view.height; ++y, buffer += rowLength)
        std::memcpy(buffer, view.row(y), rowLength);
}

void unpackARGBToPixels(const UInt8* buffer, const tPixelView& view) {
    if (view.width <= 0)
        return;
    const std::size_t rowLength = std::size_t(view.width) * 4;
    for (int y = 0; y < view.height; ++y, buffer += rowLength)
        std::memcpy(view.row(y), buffer, rowLength);
}

// The fourth byte of each pixel keeps its value, as the buffer has none to give.
void unpackRGBToPixels(const UInt8* buffer, const tPixelView& view) {
    for (int y = 0; y < view.height; ++y) {
        UInt8* p = view.row(y);
        for (int x = 0; x < view.width; ++x, p += 4, buffer += 3) {
            p[kRedByte] = buffer[0];
            p[kGreenByte] = buffer[1];
            p[kBlueByte] = buffer[2];
        }
    }
}

// Keeps the high byte of each sample without rounding, so 0x12FF becomes 0x12. The samples must
// already be in the machine's byte order.
void unpackRGB48ToPixels(const std::uint16_t* samples, const tPixelView& view) {
    for (int y = 0; y < view.height; ++y) {
        UInt8* p = view.row(y);
        for (int x = 0; x < view.width; ++x, p += 4, samples += 3) {
            p[kRedByte] = UInt8(samples[0] >> 8);
            p[kGreenByte] = UInt8(samples[1] >> 8);
            p[kBlueByte] = UInt8(samples[2] >> 8);
        }
    }
}

// Keeps the first byte of each pair, which is the high one when samples are stored big-endian. The
// buffer must hold 2 * samples bytes: with two samples, 12 34 56 78 becomes 12 56 56 78, of which
// the first two bytes are the result.
void narrowSamplesToBytes(UInt8* buffer, std::size_t samples) {
    // Ascending order is safe in place: byte 2n is read before byte n is written for every n.
    for (std::size_t n = 0; n < samples; ++n)
        buffer[n] = buffer[2 * n];
}

} // namespace vorn
