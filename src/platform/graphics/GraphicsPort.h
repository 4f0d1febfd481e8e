#pragma once
// The inside of worlds and regions, shared by the graphics layer's own files only.

#include "platform/graphics/QuickDraw.h"
#include "platform/graphics/TextMeasure.h"
#include "platform/toolbox/LargeMemory.h"

#include <memory>
#include <vector>

// Half-open runs of columns [left, right) and bands of rows [top, bottom) sharing them.
struct Span {
    SInt32 left = 0;
    SInt32 right = 0;
    friend bool operator==(const Span&, const Span&) = default;
};
struct Band {
    SInt32 top = 0;
    SInt32 bottom = 0;
    std::vector<Span> spans; // sorted, disjoint, not touching
    friend bool operator==(const Band&, const Band&) = default;
};

// Bands sorted top to bottom, never empty, never overlapping; neighbours that touch differ.
struct Region {
    std::vector<Band> bands;
};

struct GWorld;

// What a PixMapHandle points at: the master pointer first, then its world.
struct PixMapMaster {
    PixMap* pixMap = nullptr;
    GWorld* world = nullptr;
};

struct GWorld {
    GWorld() = default;
    GWorld(const GWorld&) = delete; // its master record points into itself
    GWorld& operator=(const GWorld&) = delete;

    vorn::tLargeArray<UInt8> fPixels; // a whole picture: large blocks take huge pages
    PixMap fPixMap;
    PixMapMaster fMaster{&fPixMap, this};
    GWorldFlags fState = 0;
    RGBColor fFore{0, 0, 0};
    RGBColor fBack{0xFFFF, 0xFFFF, 0xFFFF};
    Region fClip;
    tPortTextState fText;
    Point fPenLocation{};
    Point fPenSize{1, 1};
};

namespace vorn::gfx {

inline constexpr SInt32 kWideOpenMin = -32768;
inline constexpr SInt32 kWideOpenMax = 32767;

enum class RegionOp { sect, unite, diff, exclusive };

Region rectRegion(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right);
Region rectRegion(const Rect& r);
Region combineRegions(const Region& a, const Region& b, RegionOp op);
// Top, left, bottom, right of the smallest rectangle holding the region (all 0 when empty).
void regionExtent(const Region& r, SInt32& top, SInt32& left, SInt32& bottom, SInt32& right);

// The pixels a port operation may touch: r within the map's bounds and the port's clip.
Region drawableArea(const GWorld& port, SInt32 top, SInt32 left, SInt32 bottom, SInt32 right);

// Paints (foreground, alpha 0xFF), erases (background, alpha kept) or inverts (colours only)
// the pixels of a shape that the port lets be drawn.
enum class FillKind { paint, erase, invert };
void fillShape(GWorld& port, const Region& shape, FillKind kind);

// Calls f(row, left, right) for each row span of the region, top to bottom.
template <typename F> void forEachSpan(const Region& rgn, F&& f) {
    for (const Band& band : rgn.bands)
        for (SInt32 y = band.top; y < band.bottom; ++y)
            for (const Span& span : band.spans)
                f(y, span.left, span.right);
}

// The address of pixel (x, y), in the map's coordinates, of a 32-bit map.
inline UInt8* pixelAddress32(const PixMap& pm, SInt32 x, SInt32 y) {
    return reinterpret_cast<UInt8*>(pm.baseAddr) + std::ptrdiff_t(y - pm.bounds.top) * pm.rowBytes +
           std::ptrdiff_t(x - pm.bounds.left) * 4;
}

// Reads and writes a pixel of a map of any depth as 0xAARRGGBB.
UInt32 readPixel(const PixMap& pm, SInt32 x, SInt32 y);
void writePixel(PixMap& pm, SInt32 x, SInt32 y, UInt32 argb);

// The colour as a pixel word with the given alpha.
inline UInt32 colorWord(const RGBColor& c, UInt8 alpha) {
    return UInt32(alpha) << 24 | UInt32(channel8(c.red)) << 16 | UInt32(channel8(c.green)) << 8 | channel8(c.blue);
}

GWorld* currentPort();

} // namespace vorn::gfx
