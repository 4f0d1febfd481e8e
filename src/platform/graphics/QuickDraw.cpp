/*
 * Creates and frees offscreen worlds, keeps one current world per thread, and reads, writes and
 * fills pixels at depths 1, 8, 16 and 32. SetGWorld chooses the world that the colour, clip and
 * rectangle calls act on; without one, the setters and fills do nothing. Rectangles become regions
 * and pass through fillShape, which cuts them to bounds and clip before touching memory. Pixmap
 * handles point into their world's master record, so they last only as long as the world.
 */
#include "platform/graphics/GraphicsPort.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

using namespace vorn::gfx;

namespace {

thread_local GWorld* gCurrentPort = nullptr;
// Largest size in bytes of a single world's pixels, not a total over worlds; 0 means no limit.
std::atomic<std::size_t> gMemoryLimit{0};

constexpr RGBColor kBlack{0, 0, 0};
constexpr RGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};

GWorld* worldOf(PixMapHandle pm) {
    // The handle is the address of the first member of the world's master record.
    if (!pm || !*pm)
        return nullptr;
    return reinterpret_cast<PixMapMaster*>(pm)->world;
}

// Bytes of one row's pixels at a depth, or 0 for a depth we do not make.
std::size_t pixelBytes(SInt64 width, SInt16 depth) {
    switch (depth) {
    case 1:
        // Rounds up to whole bytes: 9 pixels need 2.
        return std::size_t((width + 7) / 8);
    case 8:
        return std::size_t(width);
    case 16:
        return std::size_t(width * 2);
    case 32:
        return std::size_t(width * 4);
    default:
        return 0;
    }
}

} // namespace

namespace vorn::gfx {

GWorld* currentPort() { return gCurrentPort; }

Region drawableArea(const GWorld& port, SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
    const Rect& b = port.fPixMap.bounds;
    // readPixel and writePixel check no range, so this clamp to the bounds is what keeps fills
    // inside the pixel block, however wide the clip is.
    const Region box = rectRegion(std::max<SInt32>(top, b.top), std::max<SInt32>(left, b.left),
                                  std::min<SInt32>(bottom, b.bottom), std::min<SInt32>(right, b.right));
    return combineRegions(box, port.fClip, RegionOp::sect);
}

void fillShape(GWorld& port, const Region& shape, FillKind kind) {
    SInt32 top, left, bottom, right;
    regionExtent(shape, top, left, bottom, right);
    const Region area = combineRegions(shape, drawableArea(port, top, left, bottom, right), RegionOp::sect);
    PixMap& pm = port.fPixMap;
    // The erase word has alpha 0, so that it can be combined with the old pixel's alpha by a plain
    // OR.
    const UInt32 argb = kind == FillKind::paint ? colorWord(port.fFore, 0xFF) : colorWord(port.fBack, 0);
    // Inverting needs the old pixel and other depths need converting, so these go pixel by pixel;
    // painting and erasing at 32 bits write bytes directly below.
    if (pm.pixelSize != 32 || kind == FillKind::invert) {
        forEachSpan(area, [&](SInt32 y, SInt32 l, SInt32 r) {
            for (SInt32 x = l; x < r; ++x) {
                const UInt32 old = readPixel(pm, x, y);
                switch (kind) {
                case FillKind::paint:
                    writePixel(pm, x, y, argb);
                    break;
                case FillKind::erase:
                    writePixel(pm, x, y, (old & 0xFF000000u) | argb);
                    break;
                case FillKind::invert:
                    writePixel(pm, x, y, old ^ 0x00FFFFFFu);
                    break;
                }
            }
        });
        return;
    }
    const bool keepAlpha = kind == FillKind::erase;
    forEachSpan(area, [&](SInt32 y, SInt32 l, SInt32 r) {
        UInt8* p = pixelAddress32(pm, l, y);
        for (SInt32 x = l; x < r; ++x, p += 4) {
            if (!keepAlpha)
                p[0] = UInt8(argb >> 24);
            p[1] = UInt8(argb >> 16), p[2] = UInt8(argb >> 8), p[3] = UInt8(argb);
        }
    });
}

UInt32 readPixel(const PixMap& pm, SInt32 x, SInt32 y) {
    const auto* row = reinterpret_cast<const UInt8*>(pm.baseAddr) + std::ptrdiff_t(y - pm.bounds.top) * pm.rowBytes;
    const SInt32 i = x - pm.bounds.left;
    switch (pm.pixelSize) {
    case 1:
        // A set bit is black, and the leftmost pixel is the byte's highest bit. Depths below 32
        // have no alpha and read it as 0.
        return (row[i >> 3] & (0x80 >> (i & 7))) ? 0x00000000u : 0x00FFFFFFu;
    case 8: {
        const UInt32 g = row[i];
        return g << 16 | g << 8 | g;
    }
    case 16: {
        const UInt32 v = UInt32(row[2 * i]) << 8 | row[2 * i + 1];
        const UInt32 r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        // Repeating the top bits at the bottom stretches five bits over the full range: 31 becomes
        // 248 + 7 = 255, and 16 becomes 128 + 4 = 132.
        return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
    default:
        return loadPixelARGB(row + std::ptrdiff_t(i) * 4);
    }
}

void writePixel(PixMap& pm, SInt32 x, SInt32 y, UInt32 argb) {
    auto* row = reinterpret_cast<UInt8*>(pm.baseAddr) + std::ptrdiff_t(y - pm.bounds.top) * pm.rowBytes;
    const SInt32 i = x - pm.bounds.left;
    const UInt32 r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    switch (pm.pixelSize) {
    case 1: {
        // Weighted brightness decides: pure green gives 150 and turns white, pure red gives 76 and
        // turns black.
        const bool black = (r * 30 + g * 59 + b * 11) / 100 < 128;
        if (black)
            row[i >> 3] = UInt8(row[i >> 3] | (0x80 >> (i & 7)));
        else
            row[i >> 3] = UInt8(row[i >> 3] & ~(0x80 >> (i & 7)));
        break;
    }
    case 8:
        // Adding 50 rounds to nearest, so pure red is stored as 77. The weights sum to 100, so a
        // grey comes back unchanged.
        row[i] = UInt8((r * 30 + g * 59 + b * 11 + 50) / 100);
        break;
    case 16: {
        // Keeps the top five bits of each channel, high byte first, with the word's top bit clear.
        const UInt32 v = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
        row[2 * i] = UInt8(v >> 8), row[2 * i + 1] = UInt8(v);
        break;
    }
    default:
        storePixelARGB(row + std::ptrdiff_t(i) * 4, argb);
    }
}

} // namespace vorn::gfx

// On success the caller owns the world and frees it with DisposeGWorld; on every error after the
// first check *world is null. Depth 0 means 32.
QDErr NewGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, void*, void*, GWorldFlags flags) {
    if (!world)
        return paramErr;
    *world = nullptr;
    if (!bounds || bounds->isEmpty())
        return paramErr;
    if (depth == 0)
        depth = 32;
    const std::size_t used = pixelBytes(bounds->width(), depth);
    if (used == 0)
        return paramErr;
    // Rows are padded to a multiple of 16 bytes: 5 pixels at 32 bits use 20 bytes and get 32, or
    // 64 with the padding flag. Code walking rows must therefore step by rowBytes, not by width.
    std::size_t rowBytes = (used + 15) / 16 * 16;
    if (flags & kPadRowsGWorldFlag)
        rowBytes += 32;
    if (rowBytes > std::size_t(INT32_MAX))
        return memFullErr;
    const std::size_t total = rowBytes * std::size_t(bounds->height());
    const std::size_t limit = gMemoryLimit.load();
    if (limit != 0 && total > limit)
        return memFullErr;

    auto made = std::unique_ptr<GWorld>(new (std::nothrow) GWorld);
    if (!made)
        return memFullErr;
    made->fPixels = vorn::newLargeArray<UInt8>(total);
    if (!made->fPixels)
        return memFullErr;
    // baseAddr only borrows the block; fPixels owns it and releases it with the world.
    made->fPixMap.baseAddr = reinterpret_cast<Ptr>(made->fPixels.get());
    made->fPixMap.rowBytes = SInt32(rowBytes);
    made->fPixMap.bounds = *bounds;
    made->fPixMap.pixelSize = depth;
    // The clip starts wide open, leaving the bounds as the only limit until a clip is set.
    made->fClip = rectRegion(kWideOpenMin, kWideOpenMin, kWideOpenMax, kWideOpenMax);
    if (depth == 32) {
        UInt8* first = made->fPixels.get();
        // One row is built, with zeroed padding and white pixels of alpha 0, and then copied to
        // the others.
        std::memset(first, 0, rowBytes);
        for (std::size_t x = 0; x < used; x += 4)
            storePixelARGB(first + x, 0x00FFFFFFu);
        for (int y = 1; y < bounds->height(); ++y)
            std::memcpy(first + std::size_t(y) * rowBytes, first, rowBytes);
    } else {
        // White at every depth: clear bits for 1-bit, 255 for grey, all colour bits for 16.
        std::memset(made->fPixels.get(), depth == 1 ? 0x00 : 0xFF, total);
        // The high byte becomes 0x7F, making each word 0x7FFF: all three channels 31, top bit
        // clear.
        if (depth == 16)
            for (std::size_t i = 0; i < total; i += 2)
                made->fPixels[i] = 0x7F;
    }
    *world = made.release();
    return noErr;
}

void setGWorldMemoryLimit(std::size_t bytes) { gMemoryLimit = bytes; }

void DisposeGWorld(GWorldPtr world) {
    if (!world)
        return;
    // Current port and text state both point into the world, so both are dropped before it is
    // freed. Only the calling thread's port is checked; a world must not still be current on
    // another thread.
    if (gCurrentPort == world) {
        gCurrentPort = nullptr;
        setCurrentPortTextState(nullptr);
    }
    delete world;
}

PixMapHandle GetGWorldPixMap(GWorldPtr world) { return world ? &world->fMaster.pixMap : nullptr; }

bool LockPixels(PixMapHandle pm) {
    GWorld* w = worldOf(pm);
    if (!w)
        return false;
    // Locking just records a bit for GetPixelsState; the pixel address stays the same either way.
    w->fState |= pixelsLocked;
    return true;
}

void UnlockPixels(PixMapHandle pm) {
    if (GWorld* w = worldOf(pm))
        w->fState &= ~pixelsLocked;
}

GWorldFlags GetPixelsState(PixMapHandle pm) {
    GWorld* w = worldOf(pm);
    return w ? w->fState : 0;
}

void SetPixelsState(PixMapHandle pm, GWorldFlags state) {
    // Other bits in state are discarded, so only the locked and purgeable flags can be set here.
    if (GWorld* w = worldOf(pm))
        w->fState = state & (pixelsLocked | pixelsPurgeable);
}

void NoPurgePixels(PixMapHandle pm) {
    if (GWorld* w = worldOf(pm))
        w->fState &= ~pixelsPurgeable;
}

void AllowPurgePixels(PixMapHandle pm) {
    if (GWorld* w = worldOf(pm))
        w->fState |= pixelsPurgeable;
}

Ptr GetPixBaseAddr(PixMapHandle pm) { return pm && *pm ? (*pm)->baseAddr : nullptr; }

SInt32 GetPixRowBytes(PixMapHandle pm) { return pm && *pm ? (*pm)->rowBytes : 0; }

SInt16 GetPixDepth(PixMapHandle pm) { return pm && *pm ? (*pm)->pixelSize : 0; }

Rect* GetPixBounds(PixMapHandle pm, Rect* bounds) {
    if (bounds)
        *bounds = pm && *pm ? (*pm)->bounds : Rect{};
    return bounds;
}

Rect* GetPortBounds(CGrafPtr port, Rect* bounds) {
    if (bounds)
        *bounds = port ? port->fPixMap.bounds : Rect{};
    return bounds;
}

void GetGWorld(CGrafPtr* port, void** device) {
    if (port)
        *port = gCurrentPort;
    if (device)
        *device = nullptr;
}

void SetGWorld(CGrafPtr port, void*) {
    gCurrentPort = port;
    // The text state follows the port in the same call, so that text is measured with the font
    // settings of the port being drawn into.
    setCurrentPortTextState(port ? &port->fText : nullptr);
}

void GetPort(GrafPtr* port) { GetGWorld(port, nullptr); }

void SetPort(GrafPtr port) { SetGWorld(port, nullptr); }

void RGBForeColor(const RGBColor* color) {
    if (gCurrentPort && color)
        gCurrentPort->fFore = *color;
}

void RGBBackColor(const RGBColor* color) {
    if (gCurrentPort && color)
        gCurrentPort->fBack = *color;
}

void GetForeColor(RGBColor* color) {
    // Without a port the answer is black, and white for the background, matching a new world's
    // colours.
    if (color)
        *color = gCurrentPort ? gCurrentPort->fFore : kBlack;
}

void GetBackColor(RGBColor* color) {
    if (color)
        *color = gCurrentPort ? gCurrentPort->fBack : kWhite;
}

void EraseRect(const Rect* r) {
    if (gCurrentPort && r)
        fillShape(*gCurrentPort, rectRegion(*r), FillKind::erase);
}

void PaintRect(const Rect* r) {
    if (gCurrentPort && r)
        fillShape(*gCurrentPort, rectRegion(*r), FillKind::paint);
}

void InvertRect(const Rect* r) {
    if (gCurrentPort && r)
        fillShape(*gCurrentPort, rectRegion(*r), FillKind::invert);
}

void ClipRect(const Rect* r) {
    // Replaces the old clip rather than narrowing it, and may reach past the bounds, since
    // drawableArea intersects the two at each fill.
    if (gCurrentPort && r)
        gCurrentPort->fClip = rectRegion(*r);
}

void SetClip(RgnHandle rgn) {
    // The port takes a copy, so later changes to rgn do not alter its clip.
    if (gCurrentPort && rgn)
        gCurrentPort->fClip = *rgn;
}

void GetClip(RgnHandle rgn) {
    if (gCurrentPort && rgn)
        *rgn = gCurrentPort->fClip;
}

// Points at the port's own map, not a copy, so it is valid only until the port is disposed of.
const PixMap* GetPortBitMapForCopyBits(CGrafPtr port) { return port ? &port->fPixMap : nullptr; }

PixMap* GetPortPixMapForDrawing(CGrafPtr port) { return port ? &port->fPixMap : nullptr; }
