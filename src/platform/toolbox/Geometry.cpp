/*
 * Intersects and joins rectangles by comparing their edges.
 */
#include "platform/toolbox/Geometry.h"

#include <algorithm>

bool SectRect(const Rect& a, const Rect& b, Rect& result) {
    Rect r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
    // Touching edges do not overlap: bottom 10 against top 10 leaves no rows.
    if (r.isEmpty()) {
        result = Rect{};
        return false;
    }
    result = r;
    return true;
}

// The edges of an empty rectangle count like any others.
void UnionRect(const Rect& a, const Rect& b, Rect& result) {
    result = Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                  std::max(a.right, b.right)};
}
