/*
 * Keys one image slot for print by setting up a TKeyerMgr2, handing it the offscreens, masks and
 * defocus values, and asking it to display. The order matters: parameters and sources go in before
 * InitializeNew, everything else before DisplayImage. Separately, drawSelection renders selection
 * masks 1 and 2 as white on black, either for the caller to keep or to be copied into an alpha
 * channel.
 */
#include "chromakey/PrintPathKeying.h"

#include "chromakey/KeyerManager.h"
#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/PortStateGuard.h"
#include "settings/CanvasModel.h"
#include "utilities/operator/UserMessages.h"

SInt16 gDefaultCKTempateDPI = 300;

namespace {

// Empty here means four zero edges, not a lack of area: {5, 5, 5, 5} counts as set.
bool emptyRect(const Rect& r) { return r.top == 0 && r.left == 0 && r.bottom == 0 && r.right == 0; }

bool emptyMask(const tJunkMaskStructure& m) { return emptyRect(Rect{m.top, m.left, m.bottom, m.right}); }

// Black everywhere, white inside selection masks 1 and 2.
GWorldPtr drawSelection(GWorldPtr like, const tJunkMaskStructure* masks) {
    if (!like || !masks)
        return nullptr;
    Rect bounds{};
    GetPortBounds(like, &bounds);
    GWorldPtr selection = myNewGWorld(&bounds);
    if (!selection)
        return nullptr;
    protectTheGworld(selection);
    CPortStateGuard scope(selection);
    RGBForeColor(&gRGBBlackColor);
    // PaintRect fills with the foreground colour and the Erase calls with the background colour,
    // hence white shapes on black.
    RGBBackColor(&gRGBWhiteColor);
    PaintRect(&bounds);
    for (int n = 1; n <= 2; ++n) {
        const Rect area{masks[n].top, masks[n].left, masks[n].bottom, masks[n].right};
        if (masks[n].shape == kOvalMaskShape)
            EraseOval(&area);
        else
            EraseRect(&area);
    }
    return selection;
}

} // namespace

float keyingScalingFactor(double outputResolution) {
    // Written as a negation so that NaN is caught along with zero and negative values.
    if (!(outputResolution > 0))
        return 1.0f;
    // With templates at 300, an output of 150 gives 2, and 1200 gives 0.25, raised to 0.5.
    const float factor = float(gDefaultCKTempateDPI / outputResolution);
    return factor < 0.5f ? 0.5f : factor;
}

bool doNewChromaKeying2(GWorldPtr& foreground, GWorldPtr& background, GWorldPtr out, const fixcoef* block,
                        const Rect& exclusionRect, const tJunkMaskStructure& mask, GWorldPtr, const Rect& sourceRect,
                        const Rect& destRect, short angle, GWorldPtr maskSource, const tPrintKeyingOptions& options) {
    // The manager's block alone is over 10 KB; it lives on the heap, owned by this call.
    auto keyer = std::make_unique<TKeyerMgr2>();
    if (block)
        keyer->SetParameters(*block);
    keyer->SetFGGWorldPtr(foreground);
    keyer->SetBGGWorldPtr(background);
    // The result is tested only after both pointers are read back, so the caller's variables are
    // up to date on failure too.
    const int initialised = keyer->InitializeNew();
    // The manager disposes each offscreen it converted; the caller keeps the others.
    foreground = keyer->GetFGGWorldPtr();
    background = keyer->GetBGGWorldPtr();
    if (initialised != 0) {
        DisplayNormalMessage("Not enough memory availabe to do Chroma Keying!");
        return false;
    }
    keyer->SetOutGWorldPtr(out);
    // Only whether the rectangle is set counts here; its coordinates are not passed on.
    if (!emptyRect(exclusionRect))
        keyer->SetDoExternalMask(1);
    if (!emptyMask(mask) && !keyer->SetDoExclusionMask(mask, maskSource, sourceRect, destRect, angle, false)) {
        DisplayNormalMessage("Not enough memory availabe to do Chroma Keying!");
        return false;
    }
    keyer->SetScalingFactor(keyingScalingFactor(options.outputResolution));
    keyer->SetDefocusValues(options.defocusValue, options.inwardFlag, options.shrinkValue);
    if (keyer->DisplayImage() != noErr) {
        DisplayNormalMessage("Not enough memory availabe to do Chroma Keying!");
        return false;
    }
    return true;
}

void copySelectionToAlphaChannelOffscreen(GWorldPtr world, const tJunkMaskStructure* masks) {
    // Drawn before the world is cleared, so a failure here returns with the world's contents
    // unchanged.
    vorn::tOwnedOffscreen selection(drawSelection(world, masks));
    if (!selection)
        return;
    myClearOffscreen(world);
    protectTheGworld(world);
    myCopyMaskGworldToAlphaChannel(world, selection.get());
}

GWorldPtr getNewSelectionGWorld(GWorldPtr like, const tJunkMaskStructure* masks) { return drawSelection(like, masks); }
