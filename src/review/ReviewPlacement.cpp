/*
 * Works out frames and positions from rectangles and sizes passed in, keeping no state. For the
 * window, reviewWindowFrame takes the default frame for its size and the default location for its
 * top left, then trims the result to the display and moves it clear of a floating window. The
 * other functions place views inside the window or a view, in coordinates that start at its own
 * top left. Sums are done in int and narrowed to 16 bits when the rectangle or point is built.
 */
#include "review/ReviewPlacement.h"

#include "settings/ReviewWindowModes.h"

#include <algorithm>

namespace {

constexpr short kStripMargin = 15; // below the strip, above the window's bottom
constexpr short kLocationBelowStrip = 33;
constexpr short kBelowFloatingWindow = 23; // a title bar and a pixel
constexpr short kToolColumnLeft = 246;     // mode 6 keeps the chroma-key tools' column free
constexpr short kReservedColumn = 282;
constexpr short kCentringColumn = 280;
constexpr short kBarAllowance = 24;
constexpr short kBarHeight = 29;
constexpr short kMainViewInset = 5;
constexpr short kFileLabelHeight = 14;

int nonNegativeWidth(const Rect& r) { return std::max(0, r.width()); }

Rect rect(int top, int left, int bottom, int right) {
    return Rect{SInt16(top), SInt16(left), SInt16(bottom), SInt16(right)};
}

} // namespace

short thumbnailStripHeight(short thumbnailSize) {
    switch (thumbnailSize) {
    case 2:
        return 162;
    case 3:
        return 220;
    default:
        return 106;
    }
}

std::optional<tThumbnailDimensions> thumbnailDimensionsFor(short thumbnailSize) {
    switch (thumbnailSize) {
    case 1:
        return tThumbnailDimensions{56, 106};
    case 2:
        return tThumbnailDimensions{105, 162};
    case 3:
        return tThumbnailDimensions{194, 220};
    default:
        return std::nullopt;
    }
}

bool isWideScreen(const Rect& screen) {
    const int height = screen.height();
    // The height test comes first, so the division never meets a zero. 1440 by 900 gives 1.6 and
    // is wide.
    return height > 0 && double(screen.width()) / double(height) > 1.5;
}

Rect reviewDefaultFrame(const Rect& screen, short stripHeight, SInt16 mode) {
    Rect frame = screen;
    frame.bottom = SInt16(frame.bottom - (stripHeight + kStripMargin));
    if (mode == kChromaKeyTemplateReviewMode) {
        // The right edge becomes the display's width, so that the new left edge takes the column
        // off it. A display from 100 to 1540 gives 1440 less 246, a frame 1194 wide;
        // reviewDefaultLocation adds the display's own left again.
        frame.right = SInt16(frame.right - frame.left);
        frame.bottom = SInt16(frame.bottom + 3);
        frame.left = kToolColumnLeft;
    }
    return frame;
}

Point reviewDefaultLocation(const Rect& screen, const Rect& frame, short stripHeight, SInt16 mode) {
    const bool toolColumn = mode == kChromaKeyTemplateReviewMode;
    // A display at the origin keeps the window's edge a pixel in; one left of the main display
    // (negative) the same from its own edge rather than the main display's.
    const int inset = screen.left < 1 ? 1 : 0;
    const int h = screen.left + inset + (toolColumn ? frame.left : 0);
    return Point{SInt16(screen.top + stripHeight + kLocationBelowStrip), SInt16(h)};
}

Rect reviewWindowFrame(const Rect& screen, short stripHeight, SInt16 mode, const std::optional<Rect>& over,
                       short leastHeight) {
    const Rect frame = reviewDefaultFrame(screen, stripHeight, mode);
    const Point at = reviewDefaultLocation(screen, frame, stripHeight, mode);
    const int left = at.h;
    // The default frame can run past the display once it is moved. On 1440 by 900 at the origin
    // with a strip of 106, mode 1 has a frame 779 high starting at 139, which would end at 918 and
    // is cut to 900.
    const int right = std::min<int>(left + frame.width(), screen.right);
    int top = at.v;
    // Only a window that overlaps this one sideways and reaches below its top counts. One ending
    // at 200 moves the top to 223. The inner minimum keeps the least height free, and the outer
    // maximum stops that limit from pulling the top upwards.
    if (over && over->left < right && over->right > left && over->top < screen.bottom && over->bottom > top)
        top = std::max(top, std::min(over->bottom + kBelowFloatingWindow, screen.bottom - leastHeight));
    // Keeps the frame at least one pixel high, and the next line one pixel wide, even when the
    // display leaves no room.
    const int bottom = std::max<int>(std::min<int>(top + frame.height(), screen.bottom), top + 1);
    return rect(top, left, bottom, std::max(right, left + 1));
}

short computeMaxWindowWidth(const Rect& a, const Rect& b, bool reserve) {
    const int wa = nonNegativeWidth(a), wb = nonNegativeWidth(b);
    if (!reserve)
        return SInt16(a.width());
    // A window 1440 wide is narrowed to 1158, but only when that is strictly wider than the view.
    const int narrower = wa - kReservedColumn;
    return SInt16(narrower > wb ? narrower : wa);
}

Point centerPreviewImageView(const Rect& a, const Rect& b, bool reserve) {
    const int h = (a.width() - b.width() - (reserve ? kCentringColumn : 0)) / 2;
    // Half of the allowance moves the view down: 600 in 800 lands at 112 instead of 100.
    const int v = (a.height() - b.height() + kBarAllowance) / 2;
    return Point{SInt16(std::max(0, v)), SInt16(std::max(0, h))};
}

Rect reviewMainViewFrame(const Rect& windowExtent) {
    return rect(windowExtent.top + kBarHeight, windowExtent.left + kMainViewInset, windowExtent.bottom - kMainViewInset,
                windowExtent.right - kMainViewInset);
}

tTwoUpFrames twoUpContainerFrames(short width, short height) {
    // A width of 800 gives containers from 5 to 395 and from 405 to 795. An odd width leaves its
    // spare pixel at the right.
    const int half = width / 2;
    const Rect first = rect(kMainViewInset, kMainViewInset, height - kMainViewInset, half - kMainViewInset);
    Rect second = first;
    second.left = SInt16(second.left + half);
    second.right = SInt16(second.right + half);
    return {first, second};
}

Rect twoUpFileLabelFrame(short width, short labelTop) {
    return rect(labelTop, 0, labelTop + kFileLabelHeight, width / 2 - kMainViewInset);
}

Rect twoUpButtonFrame(short viewWidth, short viewHeight, short buttonWidth, short buttonHeight) {
    const int left = (viewWidth - buttonWidth) / 2;
    return rect(viewHeight - buttonHeight, left, viewHeight, left + buttonWidth);
}

Point fileLabelLocation(short viewWidth, short viewHeight, short labelWidth, short labelHeight) {
    // A label wider than the view starts at the left edge instead of at a negative position.
    return Point{SInt16(viewHeight - labelHeight + 4), SInt16(std::max(0, (viewWidth - labelWidth) / 2))};
}
