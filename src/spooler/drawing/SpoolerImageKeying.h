#pragma once
// A keyed image slot of a job keyed over the page: the slot's picture resampled to the slot,
// the page under the slot as background, keyed with the slot's own settings. With the job's
// alpha switch the page's alpha channel carries the mattes of the page's keyed slots: it is
// cleared once, by the page's first keyed slot, and each slot ORs its matte into it.

#include "platform/graphics/QuickDraw.h"

class TImageObject;
class TBGPrintView;

// Where the keying places the exclusion mask: the offscreen the mask's coordinates refer to,
// its rectangle that lands on the slot, and the free-angle turn.
struct tSpoolerMaskPlacement {
    GWorldPtr source = nullptr;
    Rect sourceRect;
    short angle = 0;
};

// Keys srcRect of src over the page under destRect; the picture is resampled by the filter
// switch. False, with the page under the slot unchanged, when the slot has no readable
// settings, an offscreen cannot be made, the filter draws nothing or the keying fails. The
// current-image cache is emptied: a cached picture is not to be used after this.
bool spoolerKeySlotOverPage(TImageObject& slot, const TBGPrintView& view, GWorldPtr src, GWorldPtr page,
                            const Rect& srcRect, const Rect& destRect, short filter, bool cancelable,
                            const tSpoolerMaskPlacement& mask);

// The free-angle form: srcRect of the picture drawn turned at the slot's free angle into an
// offscreen of the destination's bounds painted in the key colour, then keyed over the page.
bool spoolerKeySlotAtFreeAngle(TImageObject& slot, const TBGPrintView& view, GWorldPtr picture, GWorldPtr page,
                               const Rect& srcRect, const Rect& destRect, short filter);
