/*
 * Loops over 32-bit pixels of four bytes that turn colours into alpha, alpha into grey levels,
 * test alpha, or copy whole pixel words. They work directly in the caller's memory and allocate
 * nothing. Kernels with two views step each by its own rows, so the row lengths may differ, and
 * cut the work to the area both share.
 */
#include "imaging/MaskPixels.h"

#include "imaging/LuminanceTables.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vorn {

UInt8 luminanceForAlpha(UInt8 red, UInt8 green, UInt8 blue) {
    const tLuminanceTables& t = luminanceTables();
    // Pure red 255 sums to about 76.5 and is truncated to 76.
    return clampToByte((t.red[red] + t.green[green]) + t.blue[blue]);
}

UInt8 maskLevelForPercent(short percent) {
    const short held = std::clamp<short>(percent, 0, 100);
    const float quotient = float(held) / 100.0f;
    // 20 percent gives 51; 50 percent gives 127.5, truncated to 127; 150 is first held to 100 and
    // gives 255.
    return UInt8(std::clamp(int(255.0 * double(quotient)), 0, 255));
}

void setAlphaBytes(const tPixelView& view, UInt8 alpha) {
    for (int y = 0; y < view.height; ++y) {
        UInt8* p = view.row(y);
        for (int x = 0; x < view.width; ++x, p += 4)
            p[kAlphaByte] = alpha;
    }
}

void orLuminanceIntoAlpha(const tPixelView& image, const tPixelView& mask) {
    const tLuminanceTables& t = luminanceTables();
    const int height = std::min(image.height, mask.height);
    const int width = std::min(image.width, mask.width);
    for (int y = 0; y < height; ++y) {
        UInt8* p = image.row(y);
        const UInt8* m = mask.row(y);
        // OR can set bits but not clear them: alpha 0xF0 with luminance 0x0F becomes 0xFF. The
        // alpha ends equal to the luminance for certain when it was 0 before.
        for (int x = 0; x < width; ++x, p += 4, m += 4)
            p[kAlphaByte] |= clampToByte((t.red[m[kRedByte]] + t.green[m[kGreenByte]]) + t.blue[m[kBlueByte]]);
    }
}

namespace {

// Each destination pixel becomes alpha 0 and the grey level `levelOf(source alpha)`.
template <typename Level>
void writeGreyLevelsOfAlpha(const tPixelView& source, const tPixelView& destination, Level levelOf) {
    const int height = std::min(source.height, destination.height);
    const int width = std::min(source.width, destination.width);
    for (int y = 0; y < height; ++y) {
        const UInt8* s = source.row(y);
        UInt8* d = destination.row(y);
        for (int x = 0; x < width; ++x, s += 4, d += 4) {
            // The level is taken before the alpha byte is written, so source and destination may
            // be the same pixels.
            const UInt8 level = levelOf(s[kAlphaByte]);
            d[kAlphaByte] = 0;
            d[kRedByte] = level;
            d[kGreenByte] = level;
            d[kBlueByte] = level;
        }
    }
}

} // namespace

void writeGreyMaskFromAlpha(const tPixelView& source, const tPixelView& destination) {
    writeGreyLevelsOfAlpha(source, destination, [](UInt8 alpha) { return alpha; });
}

bool anyAlpha(const tPixelView& view) {
    for (int y = 0; y < view.height; ++y) {
        const UInt8* p = view.row(y);
        for (int x = 0; x < view.width; ++x, p += 4)
            if (p[kAlphaByte] != 0)
                return true;
    }
    // Reached after a full scan, or at once for an empty view.
    return false;
}

void copyPixelWords(const tPixelView& source, const tPixelView& destination) {
    const int height = std::min(source.height, destination.height);
    // A negative width is held to 0 before the conversion to an unsigned size, where it would
    // become a huge length.
    const std::size_t bytes = std::size_t(std::max(0, std::min(source.width, destination.width))) * 4;
    if (bytes == 0)
        return;
    for (int y = 0; y < height; ++y)
        std::memmove(destination.row(y), source.row(y), bytes);
}

void copyKeyPixels(const tPixelView& source, const tPixelView& destination, Point place, UInt32 keyWord) {
    // Source rows and columns that land inside the destination; the sums are taken in int so
    // that a place near the 16-bit limits cannot wrap.
    const int top = place.v;
    const int left = place.h;
    const int firstRow = std::max(0, -top);
    // With top -3, a source 10 rows high and a destination 5 high, firstRow is 3 and endRow is
    // min(10, 8) = 8: source rows 3 to 7 land on rows 0 to 4.
    const int endRow = std::min(source.height, destination.height - top);
    const int firstColumn = std::max(0, -left);
    const int endColumn = std::min(source.width, destination.width - left);
    if (firstColumn >= endColumn)
        return;
    for (int y = firstRow; y < endRow; ++y) {
        const UInt8* s = source.pixel(y, firstColumn);
        UInt8* d = destination.pixel(top + y, left + firstColumn);
        for (int x = firstColumn; x < endColumn; ++x, s += 4, d += 4) {
            const UInt32 word = loadPixelWord(s);
            // The whole word is compared, so a pixel of the key's colour with another alpha is not
            // copied.
            if (word == keyWord)
                storePixelWord(d, word);
        }
    }
}

} // namespace vorn
