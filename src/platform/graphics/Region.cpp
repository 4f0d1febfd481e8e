/*
 * Stores pixel sets as horizontal bands and combines, measures and compares them. Bands run from
 * top to bottom without overlapping, each with ordered, half-open spans, and rows without pixels
 * have no band. A set operation cuts both operands into slabs of rows in which neither changes,
 * combines the spans of each slab and appends the result through a helper that joins equal
 * neighbours. Lookup, bounds and comparison depend on that form, so code that edits bands directly
 * must keep it.
 */
#include "platform/graphics/GraphicsPort.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <cmath>

using namespace vorn::gfx;

namespace {

// Band coordinates are 32 bits wide and may leave the 16-bit range; a plain cast would turn 40000
// into -25536, while this gives 32767.
SInt16 clamp16(SInt32 v) { return SInt16(std::clamp<SInt32>(v, -32768, 32767)); }

// The spans of the band holding row y, or null.
const std::vector<Span>* spansAt(const Region& r, SInt32 y) {
    // The binary search finds the first band that ends below row y, which needs the bands in
    // ascending order. Row y may still lie in a gap above that band, hence the test of its top.
    auto it = std::upper_bound(r.bands.begin(), r.bands.end(), y,
                               [](SInt32 row, const Band& band) { return row < band.bottom; });
    if (it == r.bands.end() || y < it->top)
        return nullptr;
    // The pointer leads into the region itself and is good only until its bands change.
    return &it->spans;
}

bool keep(RegionOp op, bool inA, bool inB) {
    switch (op) {
    case RegionOp::sect:
        return inA && inB;
    case RegionOp::unite:
        return inA || inB;
    case RegionOp::diff:
        return inA && !inB;
    case RegionOp::exclusive:
        return inA != inB;
    }
    return false;
}

// Sweeps over the sorted, distinct edges of both lists. Between two neighbouring edges membership
// in a and b cannot change, so testing the left edge decides the whole piece. For a = [0,10) and b
// = [5,15), the edges 0, 5, 10, 15 give [0,5) and [10,15) under exclusive.
std::vector<Span> combineSpans(const std::vector<Span>* a, const std::vector<Span>* b, RegionOp op) {
    // A null list means that the region has no band at this row; it takes part as an empty list.
    static const std::vector<Span> none;
    const std::vector<Span>& sa = a ? *a : none;
    const std::vector<Span>& sb = b ? *b : none;
    std::vector<SInt32> edges;
    edges.reserve(2 * (sa.size() + sb.size()));
    for (const Span& s : sa)
        edges.push_back(s.left), edges.push_back(s.right);
    for (const Span& s : sb)
        edges.push_back(s.left), edges.push_back(s.right);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Span> out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const SInt32 x = edges[i];
        // The edges ascend, so a span that ends at or before x cannot matter again and both
        // indices only move forward.
        while (ia < sa.size() && sa[ia].right <= x)
            ++ia;
        while (ib < sb.size() && sb[ib].right <= x)
            ++ib;
        const bool inA = ia < sa.size() && sa[ia].left <= x;
        const bool inB = ib < sb.size() && sb[ib].left <= x;
        if (!keep(op, inA, inB))
            continue;
        // Touching pieces are joined, so unite of [0,10) and [5,15) yields one span [0,15) instead
        // of three.
        if (!out.empty() && out.back().right == x)
            out.back().right = edges[i + 1];
        else
            out.push_back({x, edges[i + 1]});
    }
    return out;
}

// Bands must arrive from top to bottom, as only the last one is considered for joining. Empty span
// lists are dropped, which lets other code call front() and back() on a band's spans.
void appendBand(Region& r, SInt32 top, SInt32 bottom, std::vector<Span>&& spans) {
    if (spans.empty() || top >= bottom)
        return;
    // Equal spans are not enough: the bands must also touch, or the gap between them would be
    // filled.
    if (!r.bands.empty() && r.bands.back().bottom == top && r.bands.back().spans == spans) {
        r.bands.back().bottom = bottom;
        return;
    }
    r.bands.push_back({top, bottom, std::move(spans)});
}

} // namespace

namespace vorn::gfx {

Region rectRegion(SInt32 top, SInt32 left, SInt32 bottom, SInt32 right) {
    Region r;
    // Empty or inverted limits leave the region without bands.
    if (top < bottom && left < right)
        r.bands.push_back({top, bottom, {{left, right}}});
    return r;
}

Region rectRegion(const Rect& r) { return rectRegion(r.top, r.left, r.bottom, r.right); }

// The result is built apart from the operands, which is why callers may assign it to one of them.
// Operands with rows 0 to 10 and 5 to 15 are cut into slabs 0 to 5, 5 to 10 and 10 to 15.
Region combineRegions(const Region& a, const Region& b, RegionOp op) {
    std::vector<SInt32> rows;
    for (const Band& band : a.bands)
        rows.push_back(band.top), rows.push_back(band.bottom);
    for (const Band& band : b.bands)
        rows.push_back(band.top), rows.push_back(band.bottom);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    Region out;
    // The top row of a slab stands for all its rows, since every band edge of either operand is a
    // cut.
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        appendBand(out, rows[i], rows[i + 1], combineSpans(spansAt(a, rows[i]), spansAt(b, rows[i]), op));
    return out;
}

void regionExtent(const Region& r, SInt32& top, SInt32& left, SInt32& bottom, SInt32& right) {
    top = left = bottom = right = 0;
    if (r.bands.empty())
        return;
    top = r.bands.front().top;
    bottom = r.bands.back().bottom;
    // Starts from a real span, not from 0, which would wrongly stretch a region lying wholly on
    // one side of the origin. Top and bottom need no search because the bands are ordered.
    left = r.bands.front().spans.front().left;
    right = r.bands.front().spans.back().right;
    for (const Band& band : r.bands) {
        left = std::min(left, band.spans.front().left);
        right = std::max(right, band.spans.back().right);
    }
}

} // namespace vorn::gfx

RgnHandle NewRgn() { return new Region; }

void DisposeRgn(RgnHandle rgn) { delete rgn; }

void RectRgn(RgnHandle rgn, const Rect* r) {
    if (rgn && r)
        *rgn = rectRegion(*r);
}

void SetRectRgn(RgnHandle rgn, SInt16 left, SInt16 top, SInt16 right, SInt16 bottom) {
    if (rgn)
        *rgn = rectRegion(top, left, bottom, right);
}

void OvalRgn(RgnHandle rgn, const Rect* r) {
    if (!rgn || !r)
        return;
    *rgn = Region{};
    const double w = r->width(), h = r->height();
    if (w <= 0 || h <= 0)
        return;
    const double cx = r->left + w / 2, cy = r->top + h / 2;
    for (SInt32 y = r->top; y < r->bottom; ++y) {
        // Takes the height of the row's centre relative to the oval's middle, scaled to -1 to 1,
        // and gets the half width from the circle equation. In a 4 by 4 rectangle, row 0 has dy =
        // -0.75 and half about 1.32, so pixels 1 and 2 are inside; row 1 has half about 1.94 and
        // takes all four.
        const double dy = (y + 0.5 - cy) / (h / 2);
        const double half = (w / 2) * std::sqrt(std::max(0.0, 1 - dy * dy));
        // Pixel x is inside when its centre x + 0.5 lies within [cx - half, cx + half].
        const SInt32 left = SInt32(std::ceil(cx - half - 0.5));
        const SInt32 right = SInt32(std::floor(cx + half - 0.5)) + 1;
        if (left < right)
            appendBand(*rgn, y, y + 1, {{std::max<SInt32>(left, r->left), std::min<SInt32>(right, r->right)}});
    }
}

void CopyRgn(RgnHandle src, RgnHandle dst) {
    if (src && dst && src != dst)
        *dst = *src;
}

void SetEmptyRgn(RgnHandle rgn) {
    if (rgn)
        rgn->bands.clear();
}

bool EmptyRgn(RgnHandle rgn) { return !rgn || rgn->bands.empty(); }

bool PtInRgn(Point p, RgnHandle rgn) {
    if (!rgn)
        return false;
    const std::vector<Span>* spans = spansAt(*rgn, p.v);
    if (!spans)
        return false;
    return std::any_of(spans->begin(), spans->end(), [&](const Span& s) { return p.h >= s.left && p.h < s.right; });
}

// Compares the stored bands, which works as a comparison of pixels because equal neighbours are
// joined when regions are built. A null handle equals only another null handle, not an empty
// region.
bool EqualRgn(RgnHandle a, RgnHandle b) {
    if (!a || !b)
        return a == b;
    return a->bands == b->bands;
}

// Every band moves by the same amount, so order and joins stay valid.
void OffsetRgn(RgnHandle rgn, SInt16 dh, SInt16 dv) {
    if (!rgn)
        return;
    for (Band& band : rgn->bands) {
        band.top += dv, band.bottom += dv;
        for (Span& span : band.spans)
            span.left += dh, span.right += dh;
    }
}

void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (a && b && dst)
        *dst = combineRegions(*a, *b, RegionOp::sect);
}

void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (a && b && dst)
        *dst = combineRegions(*a, *b, RegionOp::unite);
}

void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (a && b && dst)
        *dst = combineRegions(*a, *b, RegionOp::diff);
}

void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst) {
    if (a && b && dst)
        *dst = combineRegions(*a, *b, RegionOp::exclusive);
}

Rect* GetRegionBounds(RgnHandle rgn, Rect* bounds) {
    if (!bounds)
        return bounds;
    // A null or empty region reports the rectangle 0, 0, 0, 0.
    SInt32 top = 0, left = 0, bottom = 0, right = 0;
    if (rgn)
        regionExtent(*rgn, top, left, bottom, right);
    *bounds = Rect{clamp16(top), clamp16(left), clamp16(bottom), clamp16(right)};
    return bounds;
}

OSErr BitMapToRegion(RgnHandle rgn, const PixMap* bits) {
    if (!rgn || !bits || !bits->baseAddr)
        return paramErr;
    // Collected separately, so the caller's region stays as it was when the arguments are refused.
    Region out;
    const Rect& b = bits->bounds;
    for (SInt32 y = b.top; y < b.bottom; ++y) {
        std::vector<Span> spans;
        for (SInt32 x = b.left; x < b.right; ++x) {
            const UInt32 p = readPixel(*bits, x, y);
            // The weights add up to 100, so white stays 255. Full red gives 76 and joins the
            // region; full green gives 150 and does not.
            const int grey = (int((p >> 16) & 0xFF) * 30 + int((p >> 8) & 0xFF) * 59 + int(p & 0xFF) * 11) / 100;
            if (grey >= 128)
                continue;
            if (!spans.empty() && spans.back().right == x)
                ++spans.back().right;
            else
                spans.push_back({x, x + 1});
        }
        appendBand(out, y, y + 1, std::move(spans));
    }
    *rgn = std::move(out);
    return noErr;
}
