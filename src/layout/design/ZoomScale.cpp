/*
 * Converts between real and view coordinates through fScale, which Step recomputes from a base
 * scale and the current level. zoomAt ties the two together, carrying the clicked point through
 * real units across a step, while zoomOutlines works on view rectangles alone.
 */
#include "layout/design/ZoomScale.h"

Fixed zoomLevelScale(Fixed baseScale, short level) {
    if (level > 0)
        return fixMul(baseScale, doubleToFixed(1.0 + 0.25 * level));
    // Level -5 divides by 1 / 0.5 = 2, halving the base. Level 0 also comes here and divides by
    // exactly 1, giving the base back unchanged.
    return fixDiv(baseScale, doubleToFixed(1.0 / (1.0 + 0.1 * level)));
}

void CZoomScale::Real2ViewPt(CLongPoint_AC& point) const {
    point.h = fixedToLong(fixMul(point.h, fScale.h));
    point.v = fixedToLong(fixMul(point.v, fScale.v));
}

void CZoomScale::View2RealPt(CLongPoint_AC& point) const {
    point.h = fixDiv(longToFixed(point.h), fScale.h);
    point.v = fixDiv(longToFixed(point.v), fScale.v);
}

void CZoomScale::Real2ViewRect(CLongRect_AC& rect) const {
    CLongPoint_AC topLeft{rect.top, rect.left}, bottomRight{rect.bottom, rect.right};
    Real2ViewPt(topLeft);
    Real2ViewPt(bottomRight);
    rect = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

void CZoomScale::View2RealRect(CLongRect_AC& rect) const {
    CLongPoint_AC topLeft{rect.top, rect.left}, bottomRight{rect.bottom, rect.right};
    View2RealPt(topLeft);
    View2RealPt(bottomRight);
    rect = {topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
}

void CZoomScale::Real2UserSize(CLongPoint_AC& size) const {
    // Unlike Real2ViewPt, the result is not rounded to whole pixels, so fractions survive.
    size.h = fixMul(size.h, fScale.h);
    size.v = fixMul(size.v, fScale.v);
}

void CZoomScale::View2RealSize(CLongPoint_AC& size) const { View2RealPt(size); }

bool CZoomScale::CanZoom(bool zoomOut, const CLongPoint_AC& viewSize) {
    if (zoomOut)
        return viewSize.h > 15 && viewSize.v > 15;
    return viewSize.h < 16384 && viewSize.v < 16384;
}

bool CZoomScale::Step(bool zoomOut) {
    if (zoomOut ? fLevel <= kMinZoomLevel : fLevel >= kMaxZoomLevel)
        return false;
    // The base is captured once, at the first step away from level 0; later passes through level 0
    // keep it.
    if (fLevel == 0 && fFirstZoom) {
        fFirstZoom = false;
        fBaseScale = fScale;
    }
    fLevel += zoomOut ? -1 : 1;
    // Computed from the base and not from the current scale, so rounding errors do not build up
    // over repeated steps.
    fScale = {zoomLevelScale(fBaseScale.v, fLevel), zoomLevelScale(fBaseScale.h, fLevel)};
    return true;
}

std::optional<CLongRect_AC> zoomAt(CZoomScale& scale, bool zoomOut, CLongPoint_AC where,
                                   const CLongPoint_AC& visibleSize) {
    // Must come before Step: the click was made at the old scale, and the real point is what stays
    // fixed while the scale changes.
    scale.View2RealPt(where);
    if (!scale.Step(zoomOut))
        return std::nullopt;
    scale.Real2ViewPt(where);
    const CLongPoint_AC topLeft{where.v - visibleSize.v / 2, where.h - visibleSize.h / 2};
    return CLongRect_AC{topLeft.v, topLeft.h, topLeft.v + visibleSize.v, topLeft.h + visibleSize.h};
}

std::vector<CLongRect_AC> zoomOutlines(CLongPoint_AC centre, const CLongRect_AC& visible, bool zoomOut,
                                       short frameCount) {
    std::vector<CLongRect_AC> outlines;
    SInt32 divisor = zoomOut ? 1 : frameCount;
    // With 4 frames, an edge 120 pixels from the centre lies at 120, 60, 40, 30 zooming out and at
    // 30, 40, 60, 120 zooming in.
    for (short frame = 1; frame <= frameCount && divisor > 0; ++frame) {
        outlines.push_back(
            {centre.v + (visible.top - centre.v) / divisor, centre.h + (visible.left - centre.h) / divisor,
             centre.v + (visible.bottom - centre.v) / divisor, centre.h + (visible.right - centre.h) / divisor});
        divisor += zoomOut ? 1 : -1;
    }
    return outlines;
}
