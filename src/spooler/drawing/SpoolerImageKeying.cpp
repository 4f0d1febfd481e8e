/*
 * Keys a slot's picture against a copy of the page beneath it and copies the result back. The work
 * runs in offscreens of the slot's size, so the page changes only in the last copy. With the alpha
 * switch on, the matte also goes into the innermost target of a per-thread stack, which
 * CSpoolerMatteTarget objects push and pop. The free-angle form first draws the turned picture
 * into an offscreen of its own and then takes the same path.
 */
#include "spooler/drawing/SpoolerImageKeying.h"

#include "imaging/ImageCache.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/ChromaKeyPreview.h"
#include "layout/objects/ImageObject.h"
#include "spooler/drawing/BGPrintView.h"
#include "spooler/drawing/SpoolerImageFilter.h"
#include "spooler/drawing/SpoolerImageJobSettings.h"
#include "spooler/drawing/SpoolerKeying.h"
#include "spooler/drawing/SpoolerObjectDrawing.h"

#include <algorithm>
#include <vector>

using vorn::tOwnedOffscreen;

namespace {

bool isEmptyMask(const tJunkMaskStructure& m) { return Rect{m.top, m.left, m.bottom, m.right}.isEmpty(); }

// The matte targets of the drawing under way, innermost last. The spooler draws one job at a
// time on its worker; a thread of its own never sees another's targets.
thread_local std::vector<GWorldPtr> tMatteTargets;

Rect boundsOf(GWorldPtr world) {
    Rect r;
    GetPortBounds(world, &r);
    return r;
}

} // namespace

bool spoolerKeySlotOverPage(TImageObject& slot, const TBGPrintView& view, GWorldPtr src, GWorldPtr page,
                            const Rect& srcRect, const Rect& destRect, short filter, bool cancelable,
                            const tSpoolerMaskPlacement& mask) {
    tChromaKeySettings settings;
    if (!spoolerSlotKeyingSettings(slot, &settings))
        return spoolerDrawFailed(fourCC("imag"), "it is keyed without readable chroma-key settings");
    // The same size as the destination but at the origin: a destination from (200, 100) to (1100,
    // 700) gives 900 x 600 at (0, 0).
    const Rect keyRect{0, 0, SInt16(destRect.height()), SInt16(destRect.width())};
    tOwnedOffscreen foreground(myNewGWorld(&keyRect));
    tOwnedOffscreen background(myNewGWorld(&keyRect));
    tOwnedOffscreen output(myNewGWorld(&keyRect));
    if (!foreground || !background || !output)
        return spoolerDrawFailed(fourCC("imag"), "not enough memory for its chroma-key offscreens");
    if (!spoolerDrawWithFilter(src, srcRect, foreground.get(), keyRect, filter, cancelable))
        return false;
    if (!myCopyBits(page, background.get(), &destRect, &keyRect, srcCopy, nullptr))
        return false;

    const bool alphaSwitch = spoolerAlphaSwitch(view);
    const bool selection = !isEmptyMask(settings.selectionMasks[1]);
    // The holders give up ownership before the call because the keying may take over either
    // offscreen; a holder that still owned one would dispose it a second time.
    GWorldPtr fg = foreground.release();
    GWorldPtr bg = background.release();
    const bool keyed = doNewChromaKeyingEx(fg, bg, output.get(), &settings, alphaSwitch, selection, mask.source,
                                           mask.sourceRect, keyRect, mask.angle);
    // What the keying did not take over is ours to release.
    myDisposeGWorld(fg);
    myDisposeGWorld(bg);
    // Done before the result is checked, so the cache is emptied after a failed keying too. A src
    // that came from spoolerSlotPicture must not be used after this.
    DisposeCurrentImageGWorldPtr();
    if (!keyed)
        return false;
    // The matte is gathered before the page's alpha is merged into the output; in the other order,
    // alpha painted by other objects would reach the matte target.
    GWorldPtr mattes = alphaSwitch ? spoolerInnermostMattes() : nullptr;
    if (mattes && !orAlphaChannel(output.get(), keyRect, mattes, destRect))
        return false;
    // The copy replaces the page's alpha under the slot: what it held there is first taken into
    // the output's, so that the matte only adds (drawn without a matte target, the page's alpha
    // is all there is).
    if (alphaSwitch && !orAlphaChannel(page, destRect, output.get(), keyRect))
        return false;
    return myCopyBits(output.get(), page, &keyRect, &destRect, srcCopy, nullptr);
}

bool spoolerKeySlotAtFreeAngle(TImageObject& slot, const TBGPrintView& view, GWorldPtr picture, GWorldPtr page,
                               const Rect& srcRect, const Rect& destRect, short filter) {
    tChromaKeySettings settings;
    if (!spoolerSlotKeyingSettings(slot, &settings))
        return spoolerDrawFailed(fourCC("imag"), "it is keyed without readable chroma-key settings");
    // Starts filled with the key colour, so the corners that the turned picture leaves uncovered
    // are keyed like its backdrop.
    tOwnedOffscreen angled(myNewColoredGWorld(&destRect, keyColourOf(settings.parameters)));
    if (!angled || !slot.DrawImageWithAngle(picture, angled.get(), srcRect, destRect))
        return spoolerDrawFailed(fourCC("imag"), "not enough memory for its free-angle chroma-key offscreen");
    // The mask refers to the unturned picture, hence the separate angle. The angled offscreen has
    // the destination's bounds, so destRect serves below as both source and destination.
    const tSpoolerMaskPlacement mask{picture, srcRect, slot.FreeAngleTurn()};
    return spoolerKeySlotOverPage(slot, view, angled.get(), page, destRect, destRect, filter, false, mask);
}

CSpoolerMatteTarget::CSpoolerMatteTarget(GWorldPtr mattes) : fMattes(mattes) { tMatteTargets.push_back(mattes); }

CSpoolerMatteTarget::~CSpoolerMatteTarget() {
    const auto last = std::find(tMatteTargets.rbegin(), tMatteTargets.rend(), fMattes);
    // Removes a single entry, the one nearest the top that matches, wherever it stands. A reverse
    // iterator's base lies one past its element, so std::next is needed to erase the match itself.
    if (last != tMatteTargets.rend())
        tMatteTargets.erase(std::next(last).base());
}

GWorldPtr spoolerInnermostMattes() { return tMatteTargets.empty() ? nullptr : tMatteTargets.back(); }

vorn::tOwnedOffscreen newSpoolerMattes(GWorldPtr world) {
    if (!world)
        return nullptr;
    const Rect bounds = boundsOf(world);
    tOwnedOffscreen mattes(myNewGWorld(&bounds, 32));
    // The keyed slots only add to the alpha, so it has to start at 0; an offscreen that cannot be
    // cleared is given up and null is returned.
    if (mattes && !mySetGworldAlphaChannelToByteValue(mattes.get(), 0))
        mattes.reset();
    return mattes;
}

bool writeSpoolerMattes(GWorldPtr mattes, GWorldPtr world) {
    if (!mattes || !world)
        return false;
    const Rect bounds = boundsOf(world);
    // Clearing first turns the OR into a replacement: where a background left alpha 255 and no
    // slot was keyed, the result is 0. If the OR then fails, the old alpha is already gone.
    return mySetGworldAlphaChannelToByteValue(world, 0) && orAlphaChannel(mattes, boundsOf(mattes), world, bounds);
}
