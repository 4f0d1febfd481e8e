#include "layout/drawing/SlotKeyer.h"

namespace {

MSlotKeyer* gInstalledKeyer = nullptr;

} // namespace

bool TPrintPathSlotKeyer::Key(GWorldPtr& foreground, GWorldPtr& background, GWorldPtr out,
                              const tSlotKeying& keying, GWorldPtr maskSource, const Rect& sourceRect,
                              const Rect& destRect, short angle) {
    const Rect external{keying.selection.top, keying.selection.left, keying.selection.bottom,
                        keying.selection.right};
    return doNewChromaKeying2(foreground, background, out, &keying.parameters, external, keying.exclusion, nullptr,
                              sourceRect, destRect, angle, maskSource, keying.options);
}

MSlotKeyer* getSlotKeyer() {
    static TPrintPathSlotKeyer printPathKeyer;
    return gInstalledKeyer ? gInstalledKeyer : &printPathKeyer;
}

MSlotKeyer* setSlotKeyer(MSlotKeyer* keyer) {
    MSlotKeyer* before = gInstalledKeyer;
    gInstalledKeyer = keyer;
    return before;
}
