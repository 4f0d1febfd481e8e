/*
 * Copies a rectangle of one pixel map into a rectangle of another, scaling by nearest pixel, and
 * can clip to a region, weigh by a mask map, blend by source alpha or skip the background colour.
 * The public functions only fill a CopyRequest; copyPixels settles the destination region,
 * snapshots whatever shares the destination's buffer, tabulates the source columns and then walks
 * the region span by span along one of three routes. The current port supplies the clipping, when
 * its own map is the destination, and the background colour, so it must be set before the call.
 */
#include "platform/graphics/GraphicsPort.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace vorn::gfx;

namespace {

// Maps destination offsets 0 ... dstSize - 1 to source positions: the nearest pixel.
inline SInt32 mapNearest(SInt64 offset, SInt64 srcSize, SInt64 dstSize) {
    // Samples at the centre of the destination pixel: 2 source pixels over 4 give 0, 0, 1, 1, and
    // equal sizes give the offset itself. The result stays below srcSize, and dstSize must not be
    // zero.
    return SInt32((2 * offset + 1) * srcSize / (2 * dstSize));
}

bool inside(const Rect& b, SInt32 x, SInt32 y) { return x >= b.left && x < b.right && y >= b.top && y < b.bottom; }

// A copy of the rows of a map that a source rectangle reaches, for copies within one buffer.
struct RowSnapshot {
    std::vector<UInt8> bytes;
    PixMap map;
};

bool snapshotRows(const PixMap& src, const Rect& srcRect, RowSnapshot& snap) {
    const SInt32 top = std::max<SInt32>(srcRect.top, src.bounds.top);
    const SInt32 bottom = std::min<SInt32>(srcRect.bottom, src.bounds.bottom);
    if (top >= bottom)
        return false;
    const std::size_t rowBytes = std::size_t(src.rowBytes);
    // Whole rows are copied, so rowBytes and the left and right bounds stay valid for the copy;
    // only the top and bottom bounds change.
    snap.bytes.assign(reinterpret_cast<const UInt8*>(src.baseAddr) + std::size_t(top - src.bounds.top) * rowBytes,
                      reinterpret_cast<const UInt8*>(src.baseAddr) + std::size_t(bottom - src.bounds.top) * rowBytes);
    snap.map = src;
    // The map points into this snapshot's own bytes, so a copied RowSnapshot would still refer to
    // the first one's buffer.
    snap.map.baseAddr = reinterpret_cast<Ptr>(snap.bytes.data());
    snap.map.bounds.top = SInt16(top);
    snap.map.bounds.bottom = SInt16(bottom);
    return true;
}

// readPixel and writePixel without the call for 32-bit maps, the copies' common case.
inline UInt32 pixelAt(const PixMap& pm, SInt32 x, SInt32 y) {
    return pm.pixelSize == 32 ? loadPixelARGB(pixelAddress32(pm, x, y)) : readPixel(pm, x, y);
}
inline void setPixelAt(PixMap& pm, SInt32 x, SInt32 y, UInt32 argb) {
    if (pm.pixelSize == 32)
        storePixelARGB(pixelAddress32(pm, x, y), argb);
    else
        writePixel(pm, x, y, argb);
}

// The weight m belongs to the destination: 0 gives s, 255 gives d. Adding 127 rounds to the
// nearest: s 200, d 100, m 128 gives 38327 / 255 = 150.
inline UInt8 blendByte(UInt32 s, UInt32 d, UInt32 m) { return UInt8((s * (255 - m) + d * m + 127) / 255); }

UInt32 blendPixel(UInt32 s, UInt32 d, UInt32 m) {
    const UInt32 mr = (m >> 16) & 0xFF, mg = (m >> 8) & 0xFF, mb = m & 0xFF;
    // A mask pixel has a weight for each colour but none for alpha, so alpha takes their mean.
    const UInt32 ma = (mr + mg + mb) / 3;
    return UInt32(blendByte(s >> 24, d >> 24, ma)) << 24 |
           UInt32(blendByte((s >> 16) & 0xFF, (d >> 16) & 0xFF, mr)) << 16 |
           UInt32(blendByte((s >> 8) & 0xFF, (d >> 8) & 0xFF, mg)) << 8 | blendByte(s & 0xFF, d & 0xFF, mb);
}

// The entry points fill this by position, so the order of the fields matters. The pointers are
// borrowed for the duration of one copy.
struct CopyRequest {
    const PixMap* src = nullptr;
    PixMap* dst = nullptr;
    const Rect* srcRect = nullptr;
    const Rect* dstRect = nullptr;
    SInt16 mode = srcCopy;
    RgnHandle maskRgn = nullptr;
    const PixMap* mask = nullptr;
    const Rect* maskRect = nullptr;
    bool sourceAlpha = false; // blend by each source pixel's own alpha
};

// One destination span of a 32-bit copy by the source's alpha: alpha 0 keeps the destination,
// 255 takes the source pixel, levels between blend every byte by 255 - alpha, as a grey mask of
// that level would.
void blendSpanByAlpha(const PixMap& src, PixMap& dst, SInt32 sy, SInt32 y, SInt32 left, SInt32 right,
                      const SInt32* srcX) {
    const SInt32 sl = src.bounds.left, sr = src.bounds.right;
    for (SInt32 x = left; x < right; ++x) {
        // srcX begins at the span's first column, not at the left of the whole area.
        const SInt32 sx = srcX[x - left];
        if (sx < sl || sx >= sr)
            continue;
        const UInt8* sp = pixelAddress32(src, sx, sy);
        const UInt32 alpha = sp[0];
        if (alpha == 0)
            continue;
        UInt8* dp = pixelAddress32(dst, x, y);
        if (alpha == 255) {
            std::memcpy(dp, sp, 4);
            continue;
        }
        const UInt32 m = 255 - alpha;
        // Alpha is blended like the colours: source alpha 128 over destination alpha 255 gives
        // 191.
        for (int c = 0; c < 4; ++c)
            dp[c] = blendByte(sp[c], dp[c], m);
    }
}

void copyPixels(const CopyRequest& q) {
    if (!q.src || !q.dst || !q.srcRect || !q.dstRect || !q.src->baseAddr || !q.dst->baseAddr)
        return;
    // Empty rectangles must stop here, as their width and height become divisors in mapNearest.
    if (q.srcRect->isEmpty() || q.dstRect->isEmpty())
        return;
    if (q.mask && (!q.maskRect || q.maskRect->isEmpty() || !q.mask->baseAddr))
        return;
    const Rect& sr = *q.srcRect;
    const Rect& dr = *q.dstRect;
    PixMap& dst = *q.dst;

    GWorld* port = currentPort();
    Region area;
    // The port is recognised by the address of its map, not by its pixels; any other destination
    // is clipped only to its bounds.
    if (port && &port->fPixMap == q.dst) {
        area = drawableArea(*port, dr.top, dr.left, dr.bottom, dr.right);
    } else {
        const Rect& b = dst.bounds;
        area = rectRegion(std::max<SInt32>(dr.top, b.top), std::max<SInt32>(dr.left, b.left),
                          std::min<SInt32>(dr.bottom, b.bottom), std::min<SInt32>(dr.right, b.right));
    }
    // The region is in destination coordinates, since it is intersected with the destination area.
    if (q.maskRgn)
        area = combineRegions(area, *q.maskRgn, RegionOp::sect);
    if (area.bands.empty())
        return;

    const PixMap* src = q.src;
    RowSnapshot snap;
    // Within one buffer, rows written early could be read again later as source, for instance when
    // scrolling down, so the source is read from a copy taken before the first write.
    if (src->baseAddr == dst.baseAddr) {
        if (!snapshotRows(*src, sr, snap))
            return;
        src = &snap.map;
    }
    const PixMap* mask = q.mask;
    RowSnapshot maskSnap;
    if (mask && mask->baseAddr == dst.baseAddr) {
        if (!snapshotRows(*mask, *q.maskRect, maskSnap))
            return;
        mask = &maskSnap.map;
    }

    const SInt64 sw = sr.width(), sh = sr.height(), dw = dr.width(), dh = dr.height();
    SInt32 areaTop, areaLeft, areaBottom, areaRight;
    regionExtent(area, areaTop, areaLeft, areaBottom, areaRight);
    // Columns map alike on every row, so they are worked out once; both tables are indexed from
    // areaLeft.
    std::vector<SInt32> srcX(std::size_t(areaRight - areaLeft)), maskX;
    for (SInt32 x = areaLeft; x < areaRight; ++x)
        srcX[std::size_t(x - areaLeft)] = sr.left + mapNearest(x - dr.left, sw, dw);
    if (mask) {
        maskX.resize(srcX.size());
        for (SInt32 x = areaLeft; x < areaRight; ++x)
            maskX[std::size_t(x - areaLeft)] = q.maskRect->left + mapNearest(x - dr.left, q.maskRect->width(), dw);
    }

    RGBColor back{0xFFFF, 0xFFFF, 0xFFFF};
    if (port)
        back = port->fBack;
    const UInt32 backRGB = colorWord(back, 0);
    // Only transparent is told apart; any other mode copies plainly.
    const bool skipBack = q.mode == transparent;
    const bool both32 = src->pixelSize == 32 && dst.pixelSize == 32;
    const bool plain32 = both32 && !mask && !q.sourceAlpha;
    const bool alpha32 = both32 && q.sourceAlpha && !skipBack;
    // Only the widths need to match: rows may still be scaled, as each row looks up its own source
    // row.
    const bool fast = plain32 && !skipBack && sw == dw;
    const Rect& sb = src->bounds;

    forEachSpan(area, [&](SInt32 y, SInt32 left, SInt32 right) {
        // Source rows outside the bounds leave the destination as it was; nothing is filled in.
        const SInt32 sy = sr.top + mapNearest(y - dr.top, sh, dh);
        if (sy < sb.top || sy >= sb.bottom)
            return;
        SInt32 my = 0;
        if (mask) {
            my = q.maskRect->top + mapNearest(y - dr.top, q.maskRect->height(), dh);
            if (my < mask->bounds.top || my >= mask->bounds.bottom)
                return;
        }
        if (fast) {
            // Unscaled columns: the source columns of the span are consecutive; keep those inside.
            SInt32 l = left, r = right;
            // With source left 30 and destination left 10 the shift is 20; source bounds starting
            // at 35 then move l to 15, and columns 10 to 14 stay untouched.
            const SInt32 shift = sr.left - dr.left;
            l = std::max(l, SInt32(sb.left) - shift);
            r = std::min(r, SInt32(sb.right) - shift);
            if (l < r)
                std::memmove(pixelAddress32(dst, l, y), pixelAddress32(*src, l + shift, sy), std::size_t(r - l) * 4);
            return;
        }
        if (alpha32) {
            blendSpanByAlpha(*src, dst, sy, y, left, right, &srcX[std::size_t(left - areaLeft)]);
            return;
        }
        for (SInt32 x = left; x < right; ++x) {
            const SInt32 sx = srcX[std::size_t(x - areaLeft)];
            if (sx < sb.left || sx >= sb.right)
                continue;
            if (plain32) {
                const UInt8* sp = pixelAddress32(*src, sx, sy);
                // The pixel's alpha is masked off, so only its colour decides whether it counts as
                // background.
                if (skipBack && (loadPixelARGB(sp) & 0x00FFFFFFu) == backRGB)
                    continue;
                std::memcpy(pixelAddress32(dst, x, y), sp, 4);
                continue;
            }
            UInt32 pixel = pixelAt(*src, sx, sy);
            if (skipBack && (pixel & 0x00FFFFFFu) == backRGB)
                continue;
            if (mask) {
                const SInt32 mx = maskX[std::size_t(x - areaLeft)];
                // Beyond the mask's bounds the destination is kept, as under white.
                if (!inside(mask->bounds, mx, my))
                    continue;
                const UInt32 m = pixelAt(*mask, mx, my) & 0x00FFFFFFu;
                // White in the mask keeps the destination, black takes the source pixel whole, and
                // values between blend each channel.
                if (m == 0x00FFFFFFu)
                    continue;
                if (m != 0)
                    pixel = blendPixel(pixel, pixelAt(dst, x, y), m);
            } else if (q.sourceAlpha) {
                // Alpha is turned round into a mask level: alpha 64 gives 191, spread to the grey
                // 0xBFBFBF.
                const UInt32 level = 255 - (pixel >> 24);
                if (level == 255)
                    continue;
                if (level != 0)
                    pixel = blendPixel(pixel, pixelAt(dst, x, y), level * 0x010101u);
            }
            setPixelAt(dst, x, y, pixel);
        }
    });
}

} // namespace

void CopyBits(const PixMap* srcBits, PixMap* dstBits, const Rect* srcRect, const Rect* dstRect, SInt16 mode,
              RgnHandle maskRgn) {
    copyPixels({srcBits, dstBits, srcRect, dstRect, mode, maskRgn, nullptr, nullptr});
}

// Has no mode or region: background-coloured pixels are copied too, and only the destination area
// clips.
void CopyBitsByAlpha(const PixMap* srcBits, PixMap* dstBits, const Rect* srcRect, const Rect* dstRect) {
    CopyRequest request{srcBits, dstBits, srcRect, dstRect};
    request.sourceAlpha = true;
    copyPixels(request);
}

void CopyMask(const PixMap* srcBits, const PixMap* maskBits, PixMap* dstBits, const Rect* srcRect, const Rect* maskRect,
              const Rect* dstRect) {
    // Without this check copyPixels would take a null mask as no mask and copy every pixel.
    if (!maskBits)
        return;
    copyPixels({srcBits, dstBits, srcRect, dstRect, srcCopy, nullptr, maskBits, maskRect});
}

// Region, mode and mask combine: the region clips first, then transparent drops
// background-coloured source pixels before the mask is looked at.
void CopyDeepMask(const PixMap* srcBits, const PixMap* maskBits, PixMap* dstBits, const Rect* srcRect,
                  const Rect* maskRect, const Rect* dstRect, SInt16 mode, RgnHandle maskRgn) {
    if (!maskBits)
        return;
    copyPixels({srcBits, dstBits, srcRect, dstRect, mode, maskRgn, maskBits, maskRect});
}
