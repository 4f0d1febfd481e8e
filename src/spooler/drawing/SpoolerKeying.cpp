/*
 * Keys one slot's foreground over its background and handles the alpha bytes that carry the
 * mattes. The keying call sets up a keyer of its own, draws the composite and, when asked, draws
 * the key a second time as a grey matte that becomes the output's alpha. The other two functions
 * touch alpha bytes only: one fills them with a value, the other merges the mattes of one
 * offscreen into another's.
 */
#include "spooler/drawing/SpoolerKeying.h"

#include "chromakey/KeyerManager.h"
#include "imaging/LockedPixels.h"
#include "imaging/Masks.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/ImageSlotDrawing.h"
#include "layout/objects/ImageObject.h"
#include "utilities/operator/LogFile.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kNoKeyingMemory = "Not enough memory availabe to do Chroma Keying!";

// A rectangle without area means no mask, and the exclusion step is then skipped.
bool isEmptyMask(const tJunkMaskStructure& m) { return Rect{m.top, m.left, m.bottom, m.right}.isEmpty(); }

} // namespace

bool spoolerSlotKeyingSettings(const TImageObject& slot, tChromaKeySettings* settings) {
    return slotOwnKeyingSettings(slot, settings);
}

bool doNewChromaKeyingEx(GWorldPtr& foreground, GWorldPtr& background, GWorldPtr output,
                         const tChromaKeySettings* settings, bool matteToAlpha, bool useExternalMask,
                         GWorldPtr maskSource, const Rect& rectA, const Rect& rectB, short angle) {
    if (!settings || !output)
        return false;
    // The manager's block alone is over 10 KB: it lives on the heap, owned by this call.
    auto keyer = std::make_unique<TKeyerMgr2>();
    keyer->SetParameters(settings->parameters);
    keyer->SetFGGWorldPtr(foreground);
    keyer->SetBGGWorldPtr(background);
    const int initialised = keyer->InitializeNew();
    // Both pointers are read back before the result is checked, so that after a failure too the
    // caller holds only what is left.
    foreground = keyer->GetFGGWorldPtr();
    background = keyer->GetBGGWorldPtr();
    if (initialised != 0) {
        keyer->CleanMemory();
        writeToLogFileOskel(kNoKeyingMemory);
        return false;
    }
    // This slot's own values; the manager's constructor took the program-wide ones.
    keyer->SetDefocusValues(settings->defocusValue, settings->inwardFlag, settings->shrinkValue);
    if (useExternalMask)
        keyer->SetDoExternalMask(1);
    keyer->SetOutGWorldPtr(output);
    if (!isEmptyMask(settings->exclusionMask) &&
        !keyer->SetDoExclusionMask(settings->exclusionMask, maskSource, rectA, rectB, angle, false)) {
        writeToLogFileOskel(kNoKeyingMemory);
        return false;
    }
    if (keyer->DisplayImage() != noErr) {
        writeToLogFileOskel(kNoKeyingMemory);
        return false;
    }
    if (!matteToAlpha)
        return true;
    // The same key drawn again as its matte (grey) into a copy, whose grey becomes the alpha.
    vorn::tOwnedOffscreen matte(myDuplicateGWorld(output));
    if (!matte) {
        writeToLogFileOskel(kNoKeyingMemory);
        return false;
    }
    keyer->SetOutGWorldPtr(matte.get());
    keyer->SetDisplayMode(1);
    const bool drawn = keyer->DisplayImage() == noErr;
    // The matte is declared after the keyer and so is destroyed first; putting the output back
    // keeps the keyer from holding a pointer to it.
    keyer->SetOutGWorldPtr(output);
    if (!drawn || !myCopyMaskGworldToAlphaChannel(output, matte.get())) {
        writeToLogFileOskel(kNoKeyingMemory);
        return false;
    }
    return true;
}

bool mySetGworldAlphaChannelToByteValue(GWorldPtr world, UInt8 value) {
    vorn::CLockedPixels pixels(world);
    if (!pixels.isLocked())
        return false;
    const vorn::tPixelView& view = pixels.view();
    for (int y = 0; y < view.height; ++y) {
        UInt8* p = view.row(y);
        for (int x = 0; x < view.width; ++x, p += 4)
            p[vorn::kAlphaByte] = value;
    }
    return true;
}

// Both rectangles are walked by one shared offset, so clipping at either offscreen keeps the
// pixels paired. With fromRect.left at -3 in an offscreen starting at 0, dx0 is 3 and the first
// three columns are skipped in both. Rectangles with no common part inside the offscreens change
// nothing and still give true.
bool orAlphaChannel(GWorldPtr from, const Rect& fromRect, GWorldPtr into, const Rect& intoRect) {
    if (fromRect.width() != intoRect.width() || fromRect.height() != intoRect.height())
        return false;
    vorn::CLockedPixels source(from);
    vorn::CLockedPixels target(into);
    if (!source.isLocked() || !target.isLocked())
        return false;
    const Rect fromBounds = portBounds(from);
    const Rect intoBounds = portBounds(into);
    // Offsets inside the rectangles that both offscreens hold, in wide arithmetic.
    const int dx0 = std::max({0, fromBounds.left - fromRect.left, intoBounds.left - intoRect.left});
    const int dy0 = std::max({0, fromBounds.top - fromRect.top, intoBounds.top - intoRect.top});
    const int dx1 =
        std::min({int(fromRect.width()), fromBounds.right - fromRect.left, intoBounds.right - intoRect.left});
    const int dy1 =
        std::min({int(fromRect.height()), fromBounds.bottom - fromRect.top, intoBounds.bottom - intoRect.top});
    for (int dy = dy0; dy < dy1; ++dy) {
        const UInt8* s = source.view().pixel(fromRect.top + dy - fromBounds.top, fromRect.left + dx0 - fromBounds.left);
        UInt8* t = target.view().pixel(intoRect.top + dy - intoBounds.top, intoRect.left + dx0 - intoBounds.left);
        // The OR is bitwise: 0 leaves the target's matte as it was, 255 makes it full, and 0x40
        // over 0x80 gives 0xC0. Mattes already gathered are never lowered.
        for (int dx = dx0; dx < dx1; ++dx, s += 4, t += 4)
            t[vorn::kAlphaByte] |= s[vorn::kAlphaByte];
    }
    return true;
}
