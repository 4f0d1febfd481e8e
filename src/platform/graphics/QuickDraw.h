#pragma once
// Offscreen graphics worlds and the drawing port, in the shapes the imaging code expects.
// A graphics world owns a 32-bit pixel buffer whose bytes lie in memory in the order alpha,
// red, green, blue (a big-endian 0xAARRGGBB word per pixel), rows top first, `rowBytes` apart
// (rowBytes may exceed width * 4). Pixel routines use the buffer directly; shapes, text and
// pictures are drawn into it through the platform's painter and keep that byte order.
// Pixel memory never moves: the lock and purge states are kept and reported, nothing more.
// The current port is per thread; a world itself is used by one thread at a time.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

#include <cstddef>

struct GWorld;
using GWorldPtr = GWorld*;
using CGrafPtr = GWorld*; // every port of this system is an offscreen world or a window's
using GrafPtr = GWorld*;
using QDErr = OSErr;
using GWorldFlags = UInt32;

// The pixel map of a world; valid while the world lives.
struct PixMap {
    Ptr baseAddr = nullptr; // the first byte of the top row
    SInt32 rowBytes = 0;    // plain byte count, no flag bits; wider than 16 bits for print pages
    Rect bounds{};
    SInt16 pixelSize = 32;
};
using PixMapPtr = PixMap*;
using PixMapHandle = PixMap**;

// Pixel state flags (GetPixelsState / SetPixelsState).
enum : GWorldFlags {
    pixelsPurgeable = 1u << 6,
    pixelsLocked = 1u << 7,
};

// Creation flag of our own: 32 spare bytes at the end of every row, so that tests (and any
// caller) can check that rows are addressed by rowBytes.
enum : GWorldFlags { kPadRowsGWorldFlag = 1u << 20 };

// Error when a world cannot be made (no memory, bad bounds or depth).
enum : QDErr { cMatchErr = -150, noMemForPictPlaybackErr = -145 };

// Creates a world of `depth` bits (32; 1, 8 and 16 are accepted for masks and kept as given;
// 0 means 32) and the given bounds, filled white with alpha 0, foreground black, background
// white, clip wide open. Rows are aligned to 16 bytes. On failure *world is null and the
// result memFullErr (no memory) or paramErr (null arguments, empty bounds, other depth).
// 1-bit rows hold 8 pixels a byte, the first pixel in the high bit, a set bit black;
// 8-bit pixels are grey levels (0 black, 255 white); 16-bit pixels are big-endian x-R5-G5-B5.
QDErr NewGWorld(GWorldPtr* world, SInt16 depth, const Rect* bounds, void* cTable, void* device, GWorldFlags flags);
// The most pixel memory one world may have (0, the default, for no limit). Memory here is
// promised before it is used, so a huge request would only fail when touched; a limit turns
// it into memFullErr at creation.
void setGWorldMemoryLimit(std::size_t bytes);
// Disposes a world (null is ignored); when it is the current port there is no current port after.
void DisposeGWorld(GWorldPtr world);

PixMapHandle GetGWorldPixMap(GWorldPtr world);
bool LockPixels(PixMapHandle pm);
void UnlockPixels(PixMapHandle pm);
GWorldFlags GetPixelsState(PixMapHandle pm);
void SetPixelsState(PixMapHandle pm, GWorldFlags state);
void NoPurgePixels(PixMapHandle pm);
void AllowPurgePixels(PixMapHandle pm);
Ptr GetPixBaseAddr(PixMapHandle pm);
SInt32 GetPixRowBytes(PixMapHandle pm);
SInt16 GetPixDepth(PixMapHandle pm);
Rect* GetPixBounds(PixMapHandle pm, Rect* bounds);
Rect* GetPortBounds(CGrafPtr port, Rect* bounds);
// The port's bounds as a value; empty for no port.
inline Rect portBounds(CGrafPtr port) {
    Rect bounds;
    GetPortBounds(port, &bounds);
    return bounds;
}

// The current port: drawing calls without a port argument go there. Null when none is set.
void GetGWorld(CGrafPtr* port, void** device);
void SetGWorld(CGrafPtr port, void* device);
void GetPort(GrafPtr* port);
void SetPort(GrafPtr port);

// Colours of the current port (nothing happens without one; reading gives black / white).
void RGBForeColor(const RGBColor* color);
void RGBBackColor(const RGBColor* color);
void GetForeColor(RGBColor* color);
void GetBackColor(RGBColor* color);

// Fills with the background (Erase) or foreground (Paint) colour, clipped to the port's
// bounds and clip region; alpha of the touched pixels becomes 0xFF for Paint and is kept by
// Erase. InvertRect inverts red, green and blue and keeps alpha.
void EraseRect(const Rect* r);
void PaintRect(const Rect* r);
void InvertRect(const Rect* r);

// Regions: sets of pixels, kept as bands of rows with the same spans. A rectangular region
// is the common case. Coordinates are those of the port the region is used with.
struct Region;
using RgnHandle = Region*;
RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void RectRgn(RgnHandle rgn, const Rect* r);
void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom);
// The pixels whose centres lie inside the oval inscribed in r.
void OvalRgn(RgnHandle rgn, const Rect* r);
void CopyRgn(RgnHandle src, RgnHandle dst);
void SetEmptyRgn(RgnHandle rgn);
bool EmptyRgn(RgnHandle rgn);
bool PtInRgn(Point p, RgnHandle rgn);
bool EqualRgn(RgnHandle a, RgnHandle b);
void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv);
// dst may be either source.
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds);
// The set pixels of a 1-bit map (or, for deeper maps, the pixels darker than mid grey).
[[nodiscard]] OSErr BitMapToRegion(RgnHandle rgn, const PixMap* bits);

// The clip region of the current port (wide open when a world is made).
void ClipRect(const Rect* r);
void SetClip(RgnHandle rgn);
void GetClip(RgnHandle rgn);

// Transfer modes of the copies.
enum : SInt16 {
    srcCopy = 0,
    transparent = 36, // source pixels whose colour equals the background colour are not copied
    ditherCopy = 64,  // copied as srcCopy
};

// Copies srcRect of one pixel map into dstRect of another, scaling when the sizes differ
// (nearest pixel: destination pixel x takes source pixel floor((2x + 1) * sw / (2 * dw))),
// clipped to the destination's bounds, to the mask region (destination coordinates) when one
// is given and to the current port's clip region when dstBits is the current port's map.
// Destination pixels whose source pixel lies outside the source bounds are not touched.
// All four bytes of a 32-bit pixel are copied; colours are never colourised. The source and
// destination may be the same map and may overlap. Any depth pair is accepted (converted).
// The transparent mode compares red, green and blue with the current port's background
// colour (white without a port).
void CopyBits(const PixMap* srcBits, PixMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn);
// As CopyBits (srcCopy, no region), through a mask map of maskRect's size: a 1-bit mask copies
// where a bit is set; a deeper mask blends by its grey levels as CopyDeepMask.
void CopyMask(const PixMap* srcBits, const PixMap* maskBits, PixMap* dstBits, const Rect* srcRect, const Rect* maskRect,
              const Rect* dstRect);
// As CopyBits, blending through a mask map, each colour channel by the same channel of the
// mask: mask 0 (black) takes the source fully, 255 (white) keeps the destination, between
// them dst = (src * (255 - m) + dst * m + 127) / 255; alpha blends by the mean of the mask's
// three channels. A 1-bit mask copies where a bit is set. The mask is scaled to dstRect's
// size as the source is.
void CopyDeepMask(const PixMap* srcBits, const PixMap* maskBits, PixMap* dstBits, const Rect* srcRect,
                  const Rect* maskRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn);

// As CopyDeepMask through a grey mask of the source's size whose level at each pixel is 255
// minus that source pixel's alpha: alpha 255 takes the source, 0 keeps the destination, levels
// between blend all four bytes. No mask is made.
void CopyBitsByAlpha(const PixMap* srcBits, PixMap* dstBits, const Rect* srcRect, const Rect* dstRect);

// The pixel map of a port, as the copies take it.
const PixMap* GetPortBitMapForCopyBits(CGrafPtr port);
PixMap* GetPortPixMapForDrawing(CGrafPtr port);

// A pixel of a 32-bit map as the word 0xAARRGGBB (converted from the memory order), and back.
inline UInt32 loadPixelARGB(const void* p) {
    const auto* b = static_cast<const unsigned char*>(p);
    return UInt32(b[0]) << 24 | UInt32(b[1]) << 16 | UInt32(b[2]) << 8 | UInt32(b[3]);
}
inline void storePixelARGB(void* p, UInt32 argb) {
    auto* b = static_cast<unsigned char*>(p);
    b[0] = UInt8(argb >> 24), b[1] = UInt8(argb >> 16), b[2] = UInt8(argb >> 8), b[3] = UInt8(argb);
}
// The 8-bit channel value of a 16-bit colour channel (0xD6D8 gives 0xD6).
inline UInt8 channel8(UInt16 c) { return UInt8(c >> 8); }
