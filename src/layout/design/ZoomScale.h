#pragma once
// The designer's zoom: a document in real units (16.16 fixed point, layout pixels) shown in
// whole view pixels through one scale per axis. The operator steps through 21 zoom levels, -8
// (20 %) to 12 (400 %); each level is a factor of the scale held when the view was first zoomed,
// so stepping out and back in returns to exactly that scale. Headless: the view keeps one and
// asks it for every conversion.

#include "layout/design/FixedMath.h"

#include <optional>
#include <vector>

inline constexpr short kMinZoomLevel = -8;
inline constexpr short kMaxZoomLevel = 12;
// The zoom cursors: no zoom possible, zoom out, zoom in.
inline constexpr short kNoZoomCursor = 2000;
inline constexpr short kZoomOutCursor = 2001;
inline constexpr short kZoomInCursor = 2002;

// The factor of a level: 1 + 0.25 L above 0, and the base divided by 1 / (1 + 0.1 L) below.
Fixed zoomLevelScale(Fixed baseScale, short level);

class CZoomScale {
public:
    short Level() const { return fLevel; }
    const CLongPoint_AC& Scale() const { return fScale; }
    // The horizontal scale, which fonts and pictures are scaled by.
    float ScalingFactor() const { return float(FixedToDouble(fScale.h)); }

    // Each conversion acts in place, each axis on its own scale.
    void Real2ViewPt(CLongPoint_AC& point) const;
    void View2RealPt(CLongPoint_AC& point) const;
    void Real2ViewRect(CLongRect_AC& rect) const;
    void View2RealRect(CLongRect_AC& rect) const;
    // A real extent scaled, kept in fixed point.
    void Real2UserSize(CLongPoint_AC& size) const;
    // Whole view pixels as a real extent (one-pixel nudges, drag offsets).
    void View2RealSize(CLongPoint_AC& size) const;

    // Whether a view of that size (whole pixels) may zoom: out while both sides exceed 15
    // pixels, in while both stay below 16384.
    static bool CanZoom(bool zoomOut, const CLongPoint_AC& viewSize);
    // One level out or in; false, with nothing changed, beyond the last level.
    bool Step(bool zoomOut);

private:
    CLongPoint_AC fScale{kFixedOne, kFixedOne};
    CLongPoint_AC fBaseScale{kFixedOne, kFixedOne};
    short fLevel = 0;
    bool fFirstZoom = true;
};

// A zoom at the click point `where` (view pixels) of a view whose visible area has `visibleSize`:
// the rectangle of that size to reveal afterwards, centred on the spot clicked, in the new
// view pixels. Nothing when the level cannot change (the caller beeps).
std::optional<CLongRect_AC> zoomAt(CZoomScale& scale, bool zoomOut, CLongPoint_AC where,
                                   const CLongPoint_AC& visibleSize);

// The outlines of the zoom animation: `frameCount` rectangles between `visible` and the click
// point `centre`, shrinking toward it when zooming out and growing from it when zooming in. The
// view shows one per frame from a timer; nothing waits.
std::vector<CLongRect_AC> zoomOutlines(CLongPoint_AC centre, const CLongRect_AC& visible, bool zoomOut,
                                       short frameCount);
