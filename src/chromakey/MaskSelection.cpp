/*
 * Converts mask rectangles between image pixels and a fitted view, turns them by quarter turns,
 * and runs the editing of slots 1 and 2. Load stores the image records and makes view copies;
 * BeginDrag picks the slot that the following SetSelection calls fill; Read converts back. A
 * touched flag per slot decides whether Read and Refit start from the edited view copy or from the
 * loaded record.
 */
#include "chromakey/MaskSelection.h"

#include "imaging/CropGeometry.h"

#include <cmath>

namespace {

// The division drops the fraction, so a round trip can lose pixels: at scale 4 and origin 10,
// image 103 becomes view 35, which toImage turns into 100.
SInt16 toView(SInt16 value, float scale, SInt16 origin) {
    return SInt16(SInt16(std::trunc(double(value) / double(scale))) + origin);
}

SInt16 toImage(SInt16 value, float scale, SInt16 origin) {
    return SInt16(std::trunc(double(value - origin) * double(scale)));
}

bool contains(const tJunkMaskStructure& mask, Point p) {
    return p.v >= mask.top && p.v < mask.bottom && p.h >= mask.left && p.h < mask.right;
}

void clearRect(tJunkMaskStructure& mask) { mask.top = mask.left = mask.bottom = mask.right = 0; }

} // namespace

bool isEmptyMask(const tJunkMaskStructure& mask) {
    return mask.top == 0 && mask.left == 0 && mask.bottom == 0 && mask.right == 0;
}

tMaskFit fitMaskImage(const Rect& viewExtent, const Rect& imageBounds) {
    tMaskFit fit;
    fit.fitted = ResizeToFit(viewExtent, imageBounds);
    fit.origin = {fit.fitted.top, fit.fitted.left};
    // Without this test a zero width could make the scale zero or divide by zero, and toView
    // divides by it. The width alone sets the scale for both directions.
    if (fit.fitted.width() > 0 && imageBounds.width() > 0)
        fit.scale = float(imageBounds.width()) / float(fit.fitted.width());
    return fit;
}

tJunkMaskStructure maskImageToView(const tJunkMaskStructure& mask, const tMaskFit& fit) {
    if (isEmptyMask(mask))
        return mask;
    tJunkMaskStructure view = mask;
    view.top = toView(mask.top, fit.scale, fit.origin.v);
    view.left = toView(mask.left, fit.scale, fit.origin.h);
    view.bottom = toView(mask.bottom, fit.scale, fit.origin.v);
    view.right = toView(mask.right, fit.scale, fit.origin.h);
    return view;
}

tJunkMaskStructure maskViewToImage(const tJunkMaskStructure& mask, const tMaskFit& fit) {
    if (isEmptyMask(mask))
        return mask;
    tJunkMaskStructure image = mask;
    image.top = toImage(mask.top, fit.scale, fit.origin.v);
    image.left = toImage(mask.left, fit.scale, fit.origin.h);
    image.bottom = toImage(mask.bottom, fit.scale, fit.origin.v);
    image.right = toImage(mask.right, fit.scale, fit.origin.h);
    return image;
}

void CMaskSelection::Load(const tMaskSet& masks, const tMaskFit& fit) {
    fLoaded = fMasks = masks;
    fTouched = {};
    // From here fMasks holds slots 1 and 2 in view coordinates, while fLoaded keeps them in image
    // coordinates.
    for (int slot : {1, 2})
        fMasks[std::size_t(slot)] = maskImageToView(masks[std::size_t(slot)], fit);
}

tMaskSet CMaskSelection::Read(const tMaskFit& fit) const {
    tMaskSet masks = fMasks;
    for (int slot : {1, 2}) {
        const std::size_t i = std::size_t(slot);
        masks[i] = fTouched[i] ? maskViewToImage(fMasks[i], fit) : fLoaded[i];
    }
    return masks;
}

void CMaskSelection::Refit(const tMaskFit& from, const tMaskFit& to) {
    for (int slot : {1, 2}) {
        const std::size_t i = std::size_t(slot);
        // Untouched slots are converted afresh from the loaded record, so repeated refits add no
        // rounding. `from` must be the fit the view copies were made with.
        fMasks[i] = maskImageToView(fTouched[i] ? maskViewToImage(fMasks[i], from) : fLoaded[i], to);
    }
}

void CMaskSelection::BeginDrag(Point click, bool shift, OSType shape) {
    tJunkMaskStructure& first = fMasks[1];
    tJunkMaskStructure& second = fMasks[2];
    if (shift) {
        // With both slots filled, a click outside the first replaces the second, even if it lies
        // in neither. Otherwise the empty slot is filled, slot 1 first.
        if (!isEmptyMask(first) && !isEmptyMask(second))
            fCurrent = contains(first, click) ? 1 : 2;
        else
            fCurrent = isEmptyMask(first) ? 1 : 2;
    } else {
        fCurrent = 1;
        clearRect(first);
        clearRect(second);
        // Slot 2 was cleared too, and without this mark Read would bring its loaded mask back.
        Touch(2);
    }
    Touch(fCurrent);
    fMasks[std::size_t(fCurrent)].shape = shape;
}

void CMaskSelection::SetSelection(const Rect& area) {
    tJunkMaskStructure& mask = fMasks[std::size_t(fCurrent)];
    Touch(fCurrent);
    // isEmptyMask recognises only four zeros, so an area of zero width elsewhere must be zeroed to
    // count as empty.
    if (area.isEmpty()) {
        clearRect(mask);
        return;
    }
    mask.top = area.top, mask.left = area.left, mask.bottom = area.bottom, mask.right = area.right;
}

void CMaskSelection::Reset() {
    fCurrent = 1;
    clearRect(fMasks[1]);
    clearRect(fMasks[2]);
    Touch(1);
    Touch(2);
}

tJunkMaskStructure quarterTurnedMask(const tJunkMaskStructure& mask, short degrees, Point size) {
    if (isEmptyMask(mask))
        return mask;
    const auto s = [](long value) { return SInt16(value); };
    const long w = size.h, h = size.v;
    tJunkMaskStructure turned = mask;
    // Brings negative and large angles into 0 to 359: -90 becomes 270, 450 becomes 90.
    switch (((degrees % 360) + 360) % 360) {
    case 90: // the left edge becomes the top
        turned.top = mask.left;
        turned.bottom = mask.right;
        // Bottom gives left so that left stays below right: with h = 100, top 10 and bottom 30
        // become left 70 and right 90.
        turned.left = s(h - mask.bottom);
        turned.right = s(h - mask.top);
        break;
    case 180:
        turned.top = s(h - mask.bottom);
        turned.bottom = s(h - mask.top);
        turned.left = s(w - mask.right);
        turned.right = s(w - mask.left);
        break;
    case 270: // the top edge becomes the left
        turned.top = s(w - mask.right);
        turned.bottom = s(w - mask.left);
        turned.left = mask.top;
        turned.right = mask.bottom;
        break;
    default:
        break;
    }
    return turned;
}
