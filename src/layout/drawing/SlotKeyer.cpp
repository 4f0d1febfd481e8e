/*
 * Lets image slots key through a replaceable object, by default one that hands the slot's settings
 * to doNewChromaKeying2.
 */
#include "layout/drawing/SlotKeyer.h"

namespace {

// Holds no data of its own, as the settings come with each call, so one instance can serve every
// slot.
TPrintPathSlotKeyer gPrintPathKeyer;

} // namespace

// Not a question: the print path's keyer serves every program; tests install their own.
constinit vorn::Installed<MSlotKeyer*> gSlotKeyer{&gPrintPathKeyer};

bool TPrintPathSlotKeyer::Key(GWorldPtr& foreground, GWorldPtr& background, GWorldPtr out,
                              const tSlotKeying& keying, GWorldPtr maskSource, const Rect& sourceRect,
                              const Rect& destRect, short angle) {
    // Only the selection's rectangle is passed on, as the external mask.
    const Rect external{keying.selection.top, keying.selection.left, keying.selection.bottom,
                        keying.selection.right};
    return doNewChromaKeying2(foreground, background, out, &keying.parameters, external, keying.exclusion, nullptr,
                              sourceRect, destRect, angle, maskSource, keying.options);
}
