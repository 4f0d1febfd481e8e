/*
 * Works out which part of a preview is shown and where in the view it goes. placeOneUp is the full
 * path: the crop mark settings give a proportion, the proportion a crop of the preview, the crop
 * is fitted into the view, and the print framing then places the picture in that area. The other
 * functions supply window titles, resolutions and framing defaults scaled to a resolution. Nothing
 * is kept between calls.
 */
#include "review/PreviewFraming.h"

#include "imaging/CropGeometry.h"
#include "layout/drawing/SlotRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr short kCropResolution = 150;

bool hasArea(Rect r) { return r.width() > 0 && r.height() > 0; }

// Fits are worked out at (0, 0) and moved into place with this, the size unchanged.
Rect sizedAt(Rect r, short top, short left) {
    return Rect{top, left, SInt16(top + r.height()), SInt16(left + r.width())};
}

std::string ratioText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

std::optional<tCropProportion> cropMarkProportion(const tCropMarkSettings& marks) {
    switch (marks.kind) {
    case kCropMarkOff:
        return std::nullopt;
    case kCropMark8x10:
        return tCropProportion{8, 10};
    case kCropMark10x8:
        return tCropProportion{10, 8};
    case kCropMark5x7:
        return tCropProportion{5, 7};
    case kCropMark7x5:
        return tCropProportion{7, 5};
    // An unknown kind also uses the free ratio here, while cropMarkTitle gives no title for it.
    default:
        return tCropProportion{marks.ratioA, marks.ratioB};
    }
}

Rect previewCropRect(Rect preview, const tCropMarkSettings& marks) {
    const std::optional<tCropProportion> proportion = cropMarkProportion(marks);
    if (!proportion)
        return getCropRect(preview, kCropTypeWholeImage, 1, 1, kCropResolution);
    return getCropRect(preview, kCropMarkRatio, float(proportion->a), float(proportion->b), kCropResolution);
}

Rect cropFrameIn(Rect destination, Rect crop, short placement) {
    // Without an area on either side the result is an empty rectangle at the destination's corner.
    if (!hasArea(destination) || !hasArea(crop))
        return Rect{destination.top, destination.left, destination.top, destination.left};
    const Rect frame = CropAndResize(sizedAt(destination, 0, 0), crop, placement);
    return sizedAt(frame, SInt16(destination.top + frame.top), SInt16(destination.left + frame.left));
}

std::optional<std::string> cropMarkTitle(const tCropMarkSettings& marks) {
    constexpr const char* kTitle = "Image Preview Window";
    switch (marks.kind) {
    case kCropMarkOff:
        return std::string(kTitle);
    case kCropMark8x10:
        return std::string(kTitle) + " - 8x10 Cropping Mark";
    case kCropMark10x8:
        return std::string(kTitle) + " - 10x8 Cropping Mark";
    case kCropMark5x7:
        return std::string(kTitle) + " - 5x7 Cropping Mark";
    case kCropMark7x5:
        return std::string(kTitle) + " - 7x5 Cropping Mark";
    case kCropMarkRatio:
        return std::string(kTitle) + " - " + ratioText(marks.ratioA) + " X " + ratioText(marks.ratioB) +
               " Cropping Mark";
    default:
        return std::nullopt;
    }
}

// The roles differ from cropFrameIn: here the preview is the area the frame is cut from, and the
// view gives the shape.
Rect fillSourceRect(Rect preview, Rect view, short placement) { return CropAndResize(preview, view, placement); }

// A preview 1500 wide and 1200 high gives 1500 * 100 / 720 = 208, and so does the upright one,
// 1200 * 100 / 576. A square counts as upright, and the cap keeps the result within a short.
short previewResolution(Rect preview) {
    const long width = std::max(preview.width(), 0);
    return short(std::min<long>(width * 100 / (preview.width() > preview.height() ? 720 : 576), 32767));
}

short previewPixels(short points, short resolution) { return short(long(points) * resolution / 72); }

// The division cuts the fraction: at 208 the step is 3 * 208 / 72 = 8 pixels, and below 24 it is
// 0.
short zoomStep(short resolution) { return previewPixels(3, resolution); }

tShiftAndZoom scaledDefaults(tShiftAndZoom defaults, short defaultResolution, short resolution) {
    // This also keeps a default resolution of 0 from being divided by. From 100 to 208, a shift of
    // -15 becomes -31.2 and is cut towards zero to -31.
    if (defaultResolution <= 0 || defaultResolution == resolution)
        return defaults;
    const double scale = double(resolution) / double(defaultResolution);
    const auto scaled = [scale](SInt16 value) { return SInt16(std::trunc(double(value) * scale)); };
    return tShiftAndZoom{Point{scaled(defaults.shift.v), scaled(defaults.shift.h)}, scaled(defaults.zoom)};
}

tOneUpPlacement placeOneUp(Rect preview, Rect view, const tCropMarkSettings& marks, const tShiftAndZoom& edits) {
    tOneUpPlacement placed;
    if (!hasArea(preview) || !hasArea(view)) {
        placed.empty = true;
        return placed;
    }
    const Rect crop = previewCropRect(preview, marks);
    // A crop of 1200 by 1500 in a view 800 wide and 600 high is fitted as 480 by 600.
    const Rect fitted = CalculateMaximumRect(sizedAt(view, 0, 0), crop, true);
    placed.cropArea = sizedAt(fitted, SInt16(view.top + fitted.top), SInt16(view.left + fitted.left));
    // Framed as a print frames its slot, the crop area standing for the slot: the zoomed and
    // shifted picture stays inside the crop frame, where the print cuts it.
    const tOwnFramingRects framed =
        placeByOwnFraming(preview, placed.cropArea, true, marks.placement, edits.zoom, edits.shift);
    placed.source = framed.source;
    placed.destination = framed.destination;
    placed.empty = !hasArea(placed.source) || !hasArea(placed.destination);
    return placed;
}
