/*
 * Turns lines, rectangles, ovals and regions into drawing on the current port. Each drawing call
 * builds the covered pixels as a region and hands it to fillShape with the kind of fill: paint,
 * erase or invert. Frames are an outer shape less an inner one. Pen location and size live in the
 * port, so moves and size changes affect later calls, and without a current port nothing is drawn.
 */
#include "platform/graphics/Drawing.h"
#include "platform/graphics/GraphicsPort.h"

#include <algorithm>
#include <cstdlib>

using namespace vorn::gfx;

namespace {

// The pixels the pen covers on its way from one point to another: the pen rectangle stamped
// at every point of the line. Each row of that path is one run, so a band per row holds it.
Region linePath(Point from, Point to, Point penSize) {
    // Both pen sides must be positive: with a height of 0 no row would be stamped and the start
    // values below would end up as spans. LineTo checks this first.
    const SInt32 x0 = from.h, y0 = from.v, x1 = to.h, y1 = to.v;
    const SInt32 pw = penSize.h, ph = penSize.v;
    const SInt32 top = std::min(y0, y1), rows = std::abs(y1 - y0) + ph;
    // Each row starts with an inverted range, so the first stamp sets both limits through min and
    // max.
    std::vector<SInt32> lefts(std::size_t(rows), INT32_MAX), rights(std::size_t(rows), INT32_MIN);
    const SInt32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const SInt32 sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    SInt32 err = dx + dy, x = x0, y = y0;
    for (;;) {
        for (SInt32 r = y; r < y + ph; ++r) {
            const std::size_t i = std::size_t(r - top);
            lefts[i] = std::min(lefts[i], x);
            rights[i] = std::max(rights[i], x + pw);
        }
        if (x == x1 && y == y1)
            break;
        // An integer line walk (Bresenham): err tells which axis lags behind, and a step may
        // advance both. From h 0, v 0 to h 4, v 2 with a 1 by 1 pen it visits columns 0, 1, 2, 3,
        // 4 on rows 0, 1, 1, 2, 2, so the row spans are [0,1), [1,3) and [3,5).
        const SInt32 e2 = 2 * err;
        if (e2 >= dy)
            err += dy, x += sx;
        if (e2 <= dx)
            err += dx, y += sy;
    }
    Region path;
    for (SInt32 i = 0; i < rows; ++i) {
        const Span span{lefts[std::size_t(i)], rights[std::size_t(i)]};
        // Equal rows extend the last band, so a vertical line becomes a single band and keeps the
        // joined form that regions are compared in.
        if (!path.bands.empty() && path.bands.back().spans.front() == span)
            ++path.bands.back().bottom;
        else
            path.bands.push_back({top + i, top + i + 1, {span}});
    }
    return path;
}

Region ovalShape(const Rect& r) {
    Region oval;
    OvalRgn(&oval, &r);
    return oval;
}

// The ring of pen width inside a shape: the shape less the same shape made smaller.
Region frameOf(const Region& outer, const Region& inner) { return combineRegions(outer, inner, RegionOp::diff); }

// When the pen takes up the whole rectangle, the inner shape has no pixels and the frame becomes
// the full outer shape.
Rect insetByPen(const Rect& r, Point pen) {
    Rect inner = r;
    InsetRect(inner, pen.h, pen.v);
    return inner;
}

} // namespace

void MoveTo(SInt16 h, SInt16 v) {
    if (GWorld* port = currentPort())
        port->fPenLocation = Point{v, h};
}

void Move(SInt16 dh, SInt16 dv) {
    if (GWorld* port = currentPort())
        port->fPenLocation = Point{SInt16(port->fPenLocation.v + dv), SInt16(port->fPenLocation.h + dh)};
}

void GetPen(Point* location) {
    if (!location)
        return;
    GWorld* port = currentPort();
    *location = port ? port->fPenLocation : Point{};
}

void PenSize(SInt16 width, SInt16 height) {
    // Point lists v before h, so height comes first. Negative sizes become 0, and a 0 on either
    // side makes lines and frames draw nothing.
    if (GWorld* port = currentPort())
        port->fPenSize = Point{std::max<SInt16>(height, 0), std::max<SInt16>(width, 0)};
}

void PenNormal() { PenSize(1, 1); }

void LineTo(SInt16 h, SInt16 v) {
    GWorld* port = currentPort();
    if (!port)
        return;
    const Point to{v, h};
    // The path starts at the old pen location, so it must be drawn before the location is updated.
    if (port->fPenSize.h > 0 && port->fPenSize.v > 0)
        fillShape(*port, linePath(port->fPenLocation, to, port->fPenSize), FillKind::paint);
    // The pen moves even if its size kept the line from being drawn.
    port->fPenLocation = to;
}

void Line(SInt16 dh, SInt16 dv) {
    GWorld* port = currentPort();
    if (port)
        LineTo(SInt16(port->fPenLocation.h + dh), SInt16(port->fPenLocation.v + dv));
}

void FrameRect(const Rect* r) {
    GWorld* port = currentPort();
    if (!port || !r || port->fPenSize.h <= 0 || port->fPenSize.v <= 0)
        return;
    fillShape(*port, frameOf(rectRegion(*r), rectRegion(insetByPen(*r, port->fPenSize))), FillKind::paint);
}

void PaintOval(const Rect* r) {
    if (GWorld* port = currentPort(); port && r)
        fillShape(*port, ovalShape(*r), FillKind::paint);
}

void FrameOval(const Rect* r) {
    GWorld* port = currentPort();
    if (!port || !r || port->fPenSize.h <= 0 || port->fPenSize.v <= 0)
        return;
    // The inner oval is inscribed in the inset rectangle, so the ring is a pen's width thick at
    // the four extreme points.
    fillShape(*port, frameOf(ovalShape(*r), ovalShape(insetByPen(*r, port->fPenSize))), FillKind::paint);
}

void EraseOval(const Rect* r) {
    if (GWorld* port = currentPort(); port && r)
        fillShape(*port, ovalShape(*r), FillKind::erase);
}

void InvertOval(const Rect* r) {
    if (GWorld* port = currentPort(); port && r)
        fillShape(*port, ovalShape(*r), FillKind::invert);
}

void PaintRgn(RgnHandle rgn) {
    if (GWorld* port = currentPort(); port && rgn)
        fillShape(*port, *rgn, FillKind::paint);
}

void EraseRgn(RgnHandle rgn) {
    if (GWorld* port = currentPort(); port && rgn)
        fillShape(*port, *rgn, FillKind::erase);
}

void InvertRgn(RgnHandle rgn) {
    if (GWorld* port = currentPort(); port && rgn)
        fillShape(*port, *rgn, FillKind::invert);
}

void FrameRgn(RgnHandle rgn) {
    GWorld* port = currentPort();
    if (!port || !rgn || port->fPenSize.h <= 0 || port->fPenSize.v <= 0)
        return;
    // The region less itself moved a pen's size inwards from each side.
    const Point pen = port->fPenSize;
    // A pixel stays in the inner part only if it is also in all four shifted copies. For columns 0
    // to 10 and a pen 2 wide, the copies cover [2,12) and [-2,8), which leaves [2,8) and a border
    // of 2 on each side. This also follows holes and separate pieces.
    Region inner = *rgn;
    const SInt16 shifts[4][2] = {{pen.h, 0}, {SInt16(-pen.h), 0}, {0, pen.v}, {0, SInt16(-pen.v)}};
    for (const auto& shift : shifts) {
        // OffsetRgn changes its argument, so each shift starts from a fresh copy of the caller's
        // region.
        Region moved = *rgn;
        OffsetRgn(&moved, shift[0], shift[1]);
        inner = combineRegions(inner, moved, RegionOp::sect);
    }
    fillShape(*port, frameOf(*rgn, inner), FillKind::paint);
}
