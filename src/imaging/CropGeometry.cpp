/*
 * Computes the rectangles for placing an image in a slot: proportional crops, fits, and the source
 * and destination pair for zooming and panning. The crop and fit functions depend only on their
 * arguments. Zooming goes through InsetRectsFromWhere, which stores the current scale in
 * gScaleFactor, turns the zoom into insets, applies them to the source and then lets a DstBound
 * function derive the destination, which reads that scale. OffsetRects afterwards shifts the pair
 * and clips it to the slot. Arithmetic is done in long or floating point and held to 16 bits when
 * a Rect is built.
 */
#include "imaging/CropGeometry.h"

#include "utilities/geometry/Rotation.h"

#include <algorithm>
#include <cmath>

// Destination pixels per source pixel before the zoom. InsetRectsFromWhere sets it and the two
// DstBound functions read it, so calling those directly uses whatever scale the last zoom left, or
// 0 before the first.
float gScaleFactor = 0.0f;

namespace {

// A size or coordinate back into 16 bits: toward zero, held to the type's range, NaN as 0.
SInt16 truncToCoord(double value) {
    // NaN needs its own answer because clamp would let it through and its conversion to an integer
    // is undefined. The clamp protects the cast in the same way: 40000.0 becomes 32767, and -3.7
    // becomes -3.
    if (std::isnan(value))
        return 0;
    value = std::trunc(value);
    return SInt16(std::clamp(value, -32768.0, 32767.0));
}

// lround (halves away from zero), held to the 16-bit range.
SInt16 roundToCoord(double value) {
    if (std::isnan(value))
        return 0;
    return SInt16(std::clamp(std::round(value), -32768.0, 32767.0));
}

SInt16 toCoord(long value) { return SInt16(std::clamp(value, -32768L, 32767L)); }

// Inverted rectangles have a negative side and count as empty too. Many divisions below rely on
// this test having been made.
bool hasArea(const Rect& r) { return r.width() > 0 && r.height() > 0; }

// The arguments follow the field order of Rect: top, left, bottom, right. Each edge is clamped by
// itself, so a rectangle that passes the 16-bit limit gets smaller instead of wrapping round.
Rect rectAt(long top, long left, long bottom, long right) {
    return Rect{toCoord(top), toCoord(left), toCoord(bottom), toCoord(right)};
}

// Sizes of the proportional crop: the crop is full width with height `crop` when `fullWidth`,
// else full height with width `cropWidth`.
struct tCropSizes {
    bool fullWidth = false;
    long crop = 0;
    // Stays 0 for a full-width crop, where the caller uses the image's own width.
    long cropWidth = 0;
};

tCropSizes cropSizes(long w1, long h1, long w2, long h2) {
    const double a = double(w2) / double(h2);
    const double sx = double(w1) / double(w2);
    const double sy = double(h1) / double(h2);
    tCropSizes sizes;
    // The smaller scale decides which side is kept whole. A 2000 x 3000 image for a 1000 x 500
    // target has scales 2 and 6, so it keeps its width and gets height 1000. A 3000 x 2000 image
    // for a 500 x 1000 target has 6 and 2, so it keeps height 2000 and gets width 1000.
    if (sx < sy) {
        sizes.fullWidth = true;
        sizes.crop = std::min(long(std::trunc((1.0 / a) * double(w1))), h1);
    } else {
        sizes.crop = std::min(long(std::trunc(double(h2) * sy)), h1);
        sizes.cropWidth = std::min(long(std::trunc(double(sizes.crop) * a)), w1);
    }
    return sizes;
}

enum class Anchor { start, centre, end };

Rect anchoredCrop(Rect image, Rect target, Anchor anchor) {
    const long w1 = image.width(), h1 = image.height();
    const long w2 = target.width(), h2 = target.height();
    // The result is based at (0, 0) whatever the image's own origin is; an image without area
    // gives back its sides with negative ones raised to 0.
    if (w1 <= 0 || h1 <= 0)
        return rectAt(0, 0, std::max(h1, 0L), std::max(w1, 0L));
    // A target without area has no proportions, and cropSizes would divide by zero, so the whole
    // image is kept.
    if (w2 <= 0 || h2 <= 0)
        return rectAt(0, 0, h1, w1);
    const tCropSizes s = cropSizes(w1, h1, w2, h2);
    const long free = s.fullWidth ? h1 - s.crop : w1 - s.cropWidth;
    long offset = 0;
    if (anchor == Anchor::centre)
        offset = free / 2;
    else if (anchor == Anchor::end)
        offset = 2 * (free / 2);
    if (s.fullWidth)
        return rectAt(offset, 0, offset + s.crop, w1);
    return rectAt(0, offset, s.crop, offset + s.cropWidth);
}

struct tFitSize {
    double width = 0;
    double height = 0;
};

// The whole-percent comparison of the fit: the fitted size of `source` in `target`.
tFitSize fitByPercent(double wt, double ht, double ws, double hs) {
    // The percentages say how many times the source exceeds the target on each axis. For a 800 x
    // 900 source in a 400 x 300 target they are 300 for the height and 200 for the width, so the
    // height is filled and the size becomes 266 x 300.
    const long pH = long(std::trunc((hs / ht) * 100.0));
    const long pW = long(std::trunc((ws / wt) * 100.0));
    if (pW < pH)
        return {std::trunc(ws * (ht / hs)), std::trunc(ht)};
    // Equal whole percentages end here as well: 1000 x 751 in 400 x 300 gives 250 on both axes and
    // so fills the width.
    return {std::trunc(wt), std::trunc(hs * (wt / ws))};
}

// The fitted size centred in a target of wt x ht at (0, 0).
Rect centredIn(double wt, double ht, tFitSize size) {
    const double dx = (wt - size.width) / 2.0;
    const double dy = (ht - size.height) / 2.0;
    // Both edges carry the same half pixel, so the size survives truncation: width 267 in 400
    // starts at 66.5 and ends at 333.5, which become 66 and 333.
    return Rect{truncToCoord(dy), truncToCoord(dx), truncToCoord(size.height + dy), truncToCoord(size.width + dx)};
}

// The empty answer for a fit without area: the centre of the target's own extent at (0, 0).
Rect emptyAtCentre(long wt, long ht) {
    // A negative extent is treated as 0, so the point returned is never left of or above the
    // origin.
    const long v = std::max(ht, 0L) / 2, h = std::max(wt, 0L) / 2;
    return rectAt(v, h, v, h);
}

Rect moved(Rect r, long dv, long dh) { return rectAt(r.top + dv, r.left + dh, r.bottom + dv, r.right + dh); }

// std::clamp requires that low does not exceed high; when the limits are crossed, raising high to
// low makes the answer low.
long limitTo(long value, long low, long high) { return std::clamp(value, low, std::max(low, high)); }

// Max over min of a rectangle's sides, in extended precision kept in single.
float proportion(const Rect& r) {
    // Both sides must be positive, which the caller ensures by checking the area first. The result
    // is at least 1 whether the rectangle is wide or tall, so orientation has to be compared
    // separately.
    const long double w = r.width(), h = r.height();
    return float(std::max(w, h) / std::min(w, h));
}

// Names the side of the slot that the picture is to span; the other side follows from the source's
// proportions.
enum class Fit { width, height };

Fit destinationFit(short slot, short image, float proportionOfImage, float proportionOfSlot) {
    switch (slot) {
    case kRectLandscape:
        // Of two landscape shapes the more elongated image spans the width: 3:2 in a 4:3 slot
        // compares 1.5 with 1.33. Equal proportions also choose width here, while in the portrait
        // case below they choose height.
        if (image == kRectLandscape)
            return proportionOfImage >= proportionOfSlot ? Fit::width : Fit::height;
        return Fit::height;
    case kRectPortrait:
        if (image == kRectPortrait)
            return proportionOfSlot > proportionOfImage ? Fit::width : Fit::height;
        return Fit::width;
    default:
        return image == kRectLandscape ? Fit::width : Fit::height;
    }
}

// Holds positive insets so that at least one pixel of the source remains on each axis,
// shrinking both by one factor so the proportions stay.
Point holdInsets(Point amounts, const Rect& source) {
    // Insets are taken from both sides, so (width - 1) / 2 leaves at least one pixel. For a 101 x
    // 51 source the limits are 50 and 25; insets of 100 and 30 get the factor 0.5 and become 50
    // and 15.
    const long maxH = std::max((long(source.width()) - 1) / 2, 0L);
    const long maxV = std::max((long(source.height()) - 1) / 2, 0L);
    double factor = 1.0;
    if (amounts.h > maxH)
        factor = std::min(factor, double(maxH) / amounts.h);
    if (amounts.v > maxV)
        factor = std::min(factor, double(maxV) / amounts.v);
    if (factor < 1.0) {
        amounts.h = truncToCoord(amounts.h * factor);
        amounts.v = truncToCoord(amounts.v * factor);
    }
    return amounts;
}

} // namespace

Rect CropAndResize(Rect image, Rect target, short position) {
    if (position == kCropTopOrLeft)
        return CropAndResizeTop(image, target);
    if (position == kCropBottomOrRight)
        return CropAndResizeBottom(image, target);
    // Any position other than the two named ones means centred.
    return anchoredCrop(image, target, Anchor::centre);
}

Rect CropAndResizeTop(Rect image, Rect target) { return anchoredCrop(image, target, Anchor::start); }

Rect CropAndResizeBottom(Rect image, Rect target) { return anchoredCrop(image, target, Anchor::end); }

Rect ResizeToFit(Rect target, Rect source) {
    const long wt = target.width(), ht = target.height();
    const long ws = source.width(), hs = source.height();
    // Without area on either side there is nothing to scale, so the answer is an empty rectangle
    // in the middle of the target.
    if (wt <= 0 || ht <= 0 || ws <= 0 || hs <= 0)
        return moved(emptyAtCentre(wt, ht), target.top, target.left);
    const Rect fitted = centredIn(double(wt), double(ht), fitByPercent(double(wt), double(ht), double(ws), double(hs)));
    // The fit is worked out for a target at (0, 0) and only then moved to the target's real
    // origin.
    return moved(fitted, target.top, target.left);
}

Rect CalculateMaximumRect(Rect target, Rect source, bool alwaysScale) {
    const long wt = target.width(), ht = target.height();
    const long ws = source.width(), hs = source.height();
    if (wt <= 0 || ht <= 0 || ws <= 0 || hs <= 0)
        return emptyAtCentre(wt, ht);
    // Starts from the source's own size, so a source smaller than the target on both axes is
    // centred unscaled unless alwaysScale is set. Unlike ResizeToFit, the result stays relative to
    // (0, 0).
    tFitSize size{double(ws), double(hs)};
    // Only the width is too large here: 800 x 200 in 400 x 300 becomes 400 x 100 and lies between
    // rows 100 and 200.
    if (wt < ws && hs < ht)
        size = {double(wt), std::trunc(double(hs) * (double(wt) / double(ws)))};
    if (ws < wt && ht < hs)
        size = {std::trunc(double(ws) * (double(ht) / double(hs))), double(ht)};
    // This test comes last so that alwaysScale replaces whatever size the two cases above chose.
    if ((wt < ws && ht < hs) || alwaysScale)
        size = fitByPercent(double(wt), double(ht), double(ws), double(hs));
    return centredIn(double(wt), double(ht), size);
}

Rect getCropRect(Rect image, short cropType, float width, float height, [[maybe_unused]] short resolution) {
    if (cropType == kCropTypeWholeImage)
        return image;
    // The width and height passed in matter only for crop types without fixed proportions; the two
    // named types overwrite them.
    double a = width, b = height;
    if (cropType == kCropType8x10)
        a = 8, b = 10;
    else if (cropType == kCropType5x7)
        a = 5, b = 7;
    // This also keeps the quotient below away from zero and NaN. The image comes back with its own
    // origin, whereas a computed crop starts at (0, 0).
    if (!std::isfinite(a) || !std::isfinite(b) || a <= 0 || b <= 0)
        return image;
    // The quotient is the short side over the long one, so it never exceeds 1 and carries no
    // orientation; 8 x 10 gives 0.8. The order of a and b only decides whether the image's width
    // or height is the starting side.
    const double q = std::min(a, b) / std::max(a, b);
    const long wr = std::max(image.width(), 0), hr = std::max(image.height(), 0);
    long w = 0, h = 0;
    if (a < b)
        w = wr, h = long(std::trunc(double(wr) * q));
    else if (b < a)
        w = hr, h = long(std::trunc(double(hr) * q));
    else
        w = h = std::min(wr, hr);
    Rect crop = rectAt(0, 0, h, w);
    // The sides are exchanged when the trial rectangle is oriented differently from the image.
    if (getRectOrientation(crop) != getRectOrientation(image))
        crop = rectAt(0, 0, w, h);
    return crop;
}

short GetRectOrientation(Rect rect) {
    if (rect.width() > rect.height())
        return kRectLandscape;
    if (rect.height() > rect.width())
        return kRectPortrait;
    // Equal sides end here, including a rectangle with both sides 0.
    return kRectSquare;
}

void InsetRects(Rect& source, Rect& destination, Rect image, Rect slot, short zoom, short position) {
    InsetRectsFromWhere(source, destination, image, slot, zoom, position);
}

void InsetRectsFromWhere(Rect& source, Rect& destination, Rect image, Rect slot, short zoom, short position) {
    // If one of the four has no area the call changes nothing, not even gScaleFactor.
    if (!hasArea(source) || !hasArea(destination) || !hasArea(image) || !hasArea(slot))
        return;
    // Must be taken before source is replaced below, because the DstBound functions need the scale
    // that applied before this zoom.
    gScaleFactor = float(destination.width()) / float(source.width());

    Point amounts;
    InsetSrcBound_Compute(amounts, zoom, source, image);
    // The held insets are used for both the source and the destination; using the raw ones for
    // either would let the two drift apart.
    amounts = holdInsets(amounts, source);

    // The insets go into a copy, so a result without area leaves the caller's source and
    // destination as they were.
    Rect zoomed = source;
    if (position == kCropTopOrLeft)
        SrcBound_ComputeTopOrLeft(zoomed, image, amounts);
    else if (position == kCropBottomOrRight)
        SrcBound_ComputeBottomOrRight(zoomed, image, amounts);
    else
        SrcBound_ComputeCenter(zoomed, image, amounts);
    // A source lying outside the image is emptied by the limits; there is nothing to show then.
    if (!hasArea(zoomed))
        return;
    source = zoomed;

    // The fit is chosen from the whole image's shape rather than the zoomed source's, so it stays
    // the same while zooming.
    const float proportionOfImage = proportion(image);
    const float proportionOfSlot = proportion(slot);
    const Fit fit =
        destinationFit(GetRectOrientation(slot), GetRectOrientation(image), proportionOfImage, proportionOfSlot);
    if (fit == Fit::width)
        DstBound_ComputeLandscape(source, destination, image, slot, amounts);
    else
        DstBound_ComputePortrait(source, destination, image, slot, amounts);
}

short InsetSrcBound_Compute(Point& amounts, short zoom, Rect source, Rect image) {
    // Zooming out (negative) follows the image's proportions, zooming in those of the current
    // source.
    const Rect& measured = zoom < 0 ? image : source;
    const float ratio = hasArea(measured) ? float(measured.width()) / float(measured.height()) : 1.0f;
    switch (GetRectOrientation(image)) {
    case kRectLandscape:
        // The zoom applies to the image's longer side and the other inset follows the ratio: zoom
        // 30 with a 300 x 200 source in a landscape image gives h 30 and v 20.
        amounts.h = zoom;
        amounts.v = roundToCoord(float(zoom) / ratio);
        break;
    case kRectPortrait:
        amounts.h = roundToCoord(float(zoom) * ratio);
        amounts.v = zoom;
        break;
    default:
        amounts.h = zoom;
        amounts.v = zoom;
        break;
    }
    return 1;
}

short SrcBound_ComputeCenter(Rect& source, Rect image, Point amounts) {
    // Positive insets shrink the source from all sides and negative ones let it grow, but no edge
    // passes the image's.
    source = rectAt(limitTo(long(source.top) + amounts.v, image.top, image.bottom),
                    limitTo(long(source.left) + amounts.h, image.left, image.right),
                    limitTo(long(source.bottom) - amounts.v, image.top, image.bottom),
                    limitTo(long(source.right) - amounts.h, image.left, image.right));
    return 1;
}

short SrcBound_ComputeTopOrLeft(Rect& source, Rect image, Point amounts) {
    long top = source.top, left = source.left;
    long bottom = limitTo(long(source.bottom) - amounts.v, image.top, image.bottom);
    long right = limitTo(long(source.right) - amounts.h, image.left, image.right);
    left += amounts.h;
    // Growing past the left edge pins that edge and applies the inset to the right a second time.
    // In an image from 0 to 300, a source from 10 to 200 with inset -30 first reaches -20 ... 230
    // and ends as 0 ... 260.
    if (left < image.left) {
        left = image.left;
        right = limitTo(right - amounts.h, image.left, image.right);
    }
    top += amounts.v;
    if (top < image.top) {
        top = image.top;
        bottom = limitTo(bottom - amounts.v, image.top, image.bottom);
    }
    source = rectAt(limitTo(top, image.top, image.bottom), limitTo(left, image.left, image.right), bottom, right);
    return 1;
}

// Mirrors SrcBound_ComputeTopOrLeft: growth past the right or bottom edge is given to the opposite
// side. In an image from 0 to 300, a source from 100 to 290 with inset -30 ends as 40 ... 300.
short SrcBound_ComputeBottomOrRight(Rect& source, Rect image, Point amounts) {
    long bottom = source.bottom, right = source.right;
    long top = limitTo(long(source.top) + amounts.v, image.top, image.bottom);
    long left = limitTo(long(source.left) + amounts.h, image.left, image.right);
    right -= amounts.h;
    if (right > image.right) {
        right = image.right;
        left = limitTo(left + amounts.h, image.left, image.right);
    }
    bottom -= amounts.v;
    if (bottom > image.bottom) {
        bottom = image.bottom;
        top = limitTo(top + amounts.v, image.top, image.bottom);
    }
    source = rectAt(top, left, limitTo(bottom, image.top, image.bottom), limitTo(right, image.left, image.right));
    return 1;
}

short DstBound_ComputeLandscape(Rect source, Rect& destination, Rect image, Rect slot, Point amounts) {
    if (!hasArea(source) || !hasArea(slot))
        return 1;
    const float k = float(source.height()) / float(source.width());
    // The height that the source needs at the slot's full width. A 300 x 200 source in a 400 x 300
    // slot at (0, 0) needs 266.67, so the destination runs from row 17 to row 284.
    const float need = float(slot.width()) * k;
    if (need == 0.0f)
        return 1;
    const long top = long(slot.top) + roundToCoord((float(slot.height()) - need) / 2.0f);
    Rect d = rectAt(top, slot.left, top + roundToCoord(need), slot.right);
    // A source equal to the whole image is simply fitted. Otherwise the fitted rectangle grows by
    // t above and below and by t / k at the sides, which keeps its proportions. Continuing the
    // example with scale 1 and amounts.v 20: t is (20 + 17) / 2 = 18 and u is 27, giving rows -1
    // ... 302 and columns -27 ... 427, beyond the slot.
    if (!(source == image)) {
        const long scaled = long(truncToCoord(gScaleFactor * float(amounts.v)));
        const long t = toCoord(scaled - (long(slot.top) - d.top)) / 2;
        const long u = roundToCoord(float(t) / k);
        d = rectAt(long(d.top) - t, long(d.left) - u, long(d.bottom) + t, long(d.right) + u);
    }
    destination = d;
    return 1;
}

short DstBound_ComputePortrait(Rect source, Rect& destination, Rect image, Rect slot, Point amounts) {
    if (!hasArea(source) || !hasArea(slot))
        return 1;
    // The portrait counterpart turns the ratio round, so the slot's full height is the given side:
    // a 200 x 300 source in a 300 x 400 slot at (0, 0) runs from column 17 to column 284.
    const float k = float(source.width()) / float(source.height());
    const float need = float(slot.height()) * k;
    if (need == 0.0f)
        return 1;
    const long left = long(slot.left) + roundToCoord((float(slot.width()) - need) / 2.0f);
    Rect d = rectAt(slot.top, left, slot.bottom, left + roundToCoord(need));
    if (!(source == image)) {
        const long scaled = long(truncToCoord(gScaleFactor * float(amounts.v)));
        // The same growth as in the landscape form with the axes exchanged: t widens the left and
        // right, and u follows for the top and bottom.
        const long t = toCoord(scaled - (long(slot.left) - d.left)) / 2;
        const long u = roundToCoord(float(t) / k);
        d = rectAt(long(d.top) - u, long(d.left) - t, long(d.bottom) + u, long(d.right) + t);
    }
    destination = d;
    return 1;
}

void OffsetRects(Rect& source, Rect& destination, Rect image, Rect slot, Point offset) {
    if (!hasArea(source) || !hasArea(destination))
        return;
    // The scale is fixed before anything moves, and every later conversion between source and
    // destination distances uses it.
    const float k = float(destination.width()) / float(source.width());
    long sTop = source.top, sLeft = source.left, sBottom = source.bottom, sRight = source.right;
    long dTop = destination.top, dLeft = destination.left, dBottom = destination.bottom, dRight = destination.right;

    // One axis of the shift: `start` and `end` are the source's edges, `dStart` and `dEnd` the
    // destination's, `slack` how far the source can move inside the image.
    auto shiftAxis = [k](long& start, long& end, long& dStart, long& dEnd, long slack, long amount) {
        const long entry = start;
        auto move = [](long& a, long& b, long by) { a += by, b += by; };
        // While the source can move inside the image, only the source moves, against the offset.
        // Beyond that it stops at the image's edge and the destination takes the rest, times k.
        // With slack 100 and start 40, offset 10 gives start 30; offset 60 gives start 0 and moves
        // the destination by 20 * k; offset -80 gives start 100 and moves it by -20 * k. Source
        // coordinates are taken to count from the image's edge at 0.
        if (slack + amount < entry || entry < amount) {
            if (slack + amount < entry) {
                move(dStart, dEnd, truncToCoord(float(slack + amount - entry) * k));
                move(start, end, -(start - slack));
            }
            if (entry < amount) {
                move(dStart, dEnd, truncToCoord(float(amount - entry) * k));
                move(start, end, -start);
            }
        } else {
            move(start, end, -amount);
        }
    };
    shiftAxis(sLeft, sRight, dLeft, dRight, long(image.width()) - source.width(), offset.h);
    shiftAxis(sTop, sBottom, dTop, dBottom, long(image.height()) - source.height(), offset.v);

    // The coordinates so far are held to 16 bits, as the records keep them.
    for (long* value : {&sTop, &sLeft, &sBottom, &sRight, &dTop, &dLeft, &dBottom, &dRight})
        *value = toCoord(*value);

    // The destination is clipped to the slot and the source edge follows by the same distance
    // divided by k, which keeps the scale. Left and top go in two steps, first to 0 and further
    // down to the slot's edge. With k 2, slot.left 10, dLeft -20 and sLeft 30, this step gives
    // sLeft 40 and the later one 45 with dLeft 10.
    if (dLeft < slot.left)
        sLeft = truncToCoord(float(sLeft) - float(dLeft) / k), dLeft = 0;
    if (dTop < slot.top)
        sTop = truncToCoord(float(sTop) - float(dTop) / k), dTop = 0;
    if (dRight > slot.right)
        sRight = truncToCoord(float(sRight) - float(dRight - slot.right) / k), dRight = slot.right;
    if (dBottom > slot.bottom)
        sBottom = truncToCoord(float(sBottom) - float(dBottom - slot.bottom) / k), dBottom = slot.bottom;
    if (dLeft < slot.left)
        sLeft = truncToCoord(float(slot.left - dLeft) / k + float(sLeft)), dLeft = slot.left;
    if (dTop < slot.top)
        sTop = truncToCoord(float(slot.top - dTop) / k + float(sTop)), dTop = slot.top;

    // The parameters are written only now, since the slack for both axes is read from the
    // unshifted source.
    source = rectAt(sTop, sLeft, sBottom, sRight);
    destination = rectAt(dTop, dLeft, dBottom, dRight);
}
