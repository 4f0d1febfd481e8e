/*
 * Keeps an object's place in two forms: fixed-point bounds, which hit tests and moves use, and
 * inch fields, derived from them by SetConstants or taken from a record by takeInches. Changing
 * the bounds does not refresh the inches, so SetConstants must run before head supplies them to a
 * record.
 */
#include "layout/objects/LayoutObject.h"

// A kind must override this, or its copy keeps just the base's fields.
std::unique_ptr<TLayoutObject> TLayoutObject::Clone() const { return std::make_unique<TLayoutObject>(*this); }

void TLayoutObject::WriteToNew(CStream_AC*) {}

bool TLayoutObject::ContainsPoint(const CLongPoint_AC& p) const {
    // The right and bottom edges lie outside, so a point on the edge shared by two adjoining
    // objects belongs to one of them.
    return p.v >= fBounds.top && p.v < fBounds.bottom && p.h >= fBounds.left && p.h < fBounds.right;
}

short TLayoutObject::HandleContainsPoint(const CLongPoint_AC& p) const {
    // Half-open areas from 4 points before a corner to 2 points after it, in fixed point.
    const auto near = [&](SInt32 x, SInt32 y) {
        // The margins are 64-bit so that corners near the 32-bit limits do not overflow.
        const SInt64 before = IntToFixed(4);
        const SInt64 after = IntToFixed(2);
        return SInt64(p.h) >= x - before && SInt64(p.h) < x + after && SInt64(p.v) >= y - before &&
               SInt64(p.v) < y + after;
    };
    // On an object so small that the handle areas overlap, the first match wins, here the bottom
    // right.
    if (near(fBounds.right, fBounds.bottom))
        return 4;
    if (near(fBounds.right, fBounds.top))
        return 3;
    if (near(fBounds.left, fBounds.top))
        return 1;
    if (near(fBounds.left, fBounds.bottom))
        return 2;
    return 0;
}

void TLayoutObject::Offset(const CLongPoint_AC& delta) {
    fBounds.left += delta.h;
    fBounds.right += delta.h;
    fBounds.top += delta.v;
    fBounds.bottom += delta.v;
}

void TLayoutObject::GetRealPageOffset(CLongPoint_AC& offset) const { offset = {fBounds.top, fBounds.left}; }

void TLayoutObject::SetConstants() {
    // A left of 2359296 is 36 points, giving 0.5 inch.
    fInchLeft = float(FixedToDouble(fBounds.left) / 72.0);
    fInchTop = float(FixedToDouble(fBounds.top) / 72.0);
    // Differences taken in double: bounds read from a file may lie far apart.
    fInchWidth = float((FixedToDouble(fBounds.right) - FixedToDouble(fBounds.left)) / 72.0);
    fInchHeight = float((FixedToDouble(fBounds.bottom) - FixedToDouble(fBounds.top)) / 72.0);
}

void TLayoutObject::initialise(const CLongRect_AC& bounds, OSType typeCode) {
    ILayoutObject();
    fBounds = bounds;
    fTypeCode = typeCode;
}

tLayoutInfo TLayoutObject::head() const {
    tLayoutInfo head;
    head.top = fBounds.top;
    head.left = fBounds.left;
    head.bottom = fBounds.bottom;
    head.right = fBounds.right;
    head.inchLeft = fInchLeft;
    head.inchTop = fInchTop;
    head.inchWidth = fInchWidth;
    head.inchHeight = fInchHeight;
    return head;
}

void TLayoutObject::takeInches(const tLayoutInfo& head) {
    fInchLeft = head.inchLeft;
    fInchTop = head.inchTop;
    fInchWidth = head.inchWidth;
    fInchHeight = head.inchHeight;
}

CLongRect_AC boundsFromHead(const tLayoutInfo& head) { return {head.top, head.left, head.bottom, head.right}; }

void DeleteLayoutObjectList(tLayoutObjectList* list) {
    if (!list)
        return;
    // Resetting one by one fixes the order of deletion, which clear alone does not promise.
    for (auto& object : *list)
        object.reset();
    list->clear();
}
