/*
 * Makes display-sized copies of images and keeps one for a window. SetDrawOffscreen scales a
 * source into the pane's own copy, while the adopt, forget and take calls move a finished page in
 * or out. These four change the copy first, then raise the generation, then call the handler, so a
 * handler that reads the pane finds the new state. SetOrientation must come before the
 * SetDrawOffscreen it is meant for, since it leaves the copy already held as it is.
 */
#include "review/ExternalDisplayPane.h"

#include "imaging/CropGeometry.h"
#include "imaging/Resampling.h"
#include "imaging/Rotation.h"
#include "utilities/geometry/Rotation.h"

#include <algorithm>

namespace {

constexpr short kLinearResample = 2;

Rect boundsAtOrigin(GWorldPtr world) {
    const Rect bounds = portBounds(world);
    return Rect{0, 0, SInt16(bounds.height()), SInt16(bounds.width())};
}

} // namespace

vorn::tOwnedOffscreen makeDisplayCopy(GWorldPtr source, const Rect& extent, bool turn, SInt16 rotationCode) {
    if (!source || extent.isEmpty())
        return nullptr;
    const Rect sourceBounds = portBounds(source);
    // Rect takes top, left, bottom, right, so a turn puts the width where the bottom goes. A
    // source 3000 wide and 2000 high, turned for a display 1080 wide and 1920 high, fits as 1080
    // by 1620, and its unturned copy is 1620 by 1080.
    const Rect shown =
        turn ? Rect{0, 0, SInt16(sourceBounds.width()), SInt16(sourceBounds.height())} : boundsAtOrigin(source);
    const Rect fitted = CalculateMaximumRect(extent, shown, true);
    if (fitted.isEmpty())
        return nullptr;
    // Scaled before turning, so the turn moves only the display's pixels: the unturned copy has
    // the fitted size with its sides exchanged.
    const Rect unturned = turn ? Rect{0, 0, SInt16(fitted.width()), SInt16(fitted.height())}
                               : Rect{0, 0, SInt16(fitted.height()), SInt16(fitted.width())};
    vorn::tOwnedOffscreen scaled(myNewGWorldToCover(&unturned));
    if (!scaled)
        return nullptr;
    if (!betterResizeGworldToGworld(source, sourceBounds, scaled.get(), unturned, kLinearResample, false))
        return nullptr;
    if (!turn)
        return scaled;
    if (GWorldPtr turned = rotateGWorld90DegreesDoNotDispose(rotationCode, scaled.get()))
        return vorn::tOwnedOffscreen(turned);
    return scaled;
}

TExternalDisplayPane::TExternalDisplayPane(const tGlobalRect& windowRect) : fWindowRect(windowRect) {}

void TExternalDisplayPane::SetDrawOffscreen(GWorldPtr source) {
    // The source may be a neighbour's copy, never this pane's own: a copy is made before the
    // held one goes.
    vorn::tOwnedOffscreen copy;
    // Without a source, or when no copy can be made, the pane ends up empty rather than keeping
    // its old image.
    if (source) {
        const Rect extent = Extent();
        const bool turn = fDoMatchOrientation && fOrientationRotation != kNoRotation &&
                          isLandscape(portBounds(source)) != isLandscape(extent);
        copy = makeDisplayCopy(source, extent, turn, fOrientationRotation);
    }
    fDrawOffscreen = std::move(copy);
    ++fGeneration;
    Changed();
}

void TExternalDisplayPane::AdoptDrawOffscreen(vorn::tOwnedOffscreen page) {
    fDrawOffscreen = std::move(page);
    ++fGeneration;
    Changed();
}

void TExternalDisplayPane::ForgetDrawOffscreen() {
    fDrawOffscreen.reset();
    ++fGeneration;
    Changed();
}

vorn::tOwnedOffscreen TExternalDisplayPane::TakeDrawOffscreen() {
    vorn::tOwnedOffscreen page = std::move(fDrawOffscreen);
    ++fGeneration;
    Changed();
    return page;
}

void TExternalDisplayPane::SetOrientation(bool matchOrientation, SInt16 rotationCode) {
    fDoMatchOrientation = matchOrientation;
    fOrientationRotation = rotationCode;
}

Rect TExternalDisplayPane::Extent() const {
    // The sides are clamped because Rect holds 16-bit values; an inverted window gives 0, an empty
    // extent for which makeDisplayCopy returns null.
    return Rect{0, 0, SInt16(std::clamp<SInt32>(fWindowRect.height(), 0, 0x7FFF)),
                SInt16(std::clamp<SInt32>(fWindowRect.width(), 0, 0x7FFF))};
}

Rect TExternalDisplayPane::FittedRect() const {
    if (!fDrawOffscreen)
        return {};
    return ResizeToFit(Extent(), boundsAtOrigin(fDrawOffscreen.get()));
}

void TExternalDisplayPane::Changed() const {
    if (fChanged)
        fChanged();
}
