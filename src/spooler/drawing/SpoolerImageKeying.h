#pragma once
// A keyed image slot of a job keyed over the page: the slot's picture resampled to the slot,
// the page under the slot as background, keyed with the slot's own settings.
//
// With the job's alpha switch the page's alpha is to carry the mattes of all its keyed slots,
// and only those. Every other object paints alpha of its own (a background under a slot would
// make the whole slot opaque), so the mattes are gathered apart: each drawing target (the page,
// the sub-job, a node's layer) has a matte offscreen that starts clear once, the keyed slots OR
// their matte into the innermost one, a node ORs its own into the one outside it, turned as the
// node is, and the finished page's alpha is replaced by its mattes.

#include "imaging/OwnedOffscreen.h"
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

// Keyed slots OR their mattes into `mattes` while this lives; the one made last is the innermost.
class CSpoolerMatteTarget {
public:
    explicit CSpoolerMatteTarget(GWorldPtr mattes);
    ~CSpoolerMatteTarget();
    CSpoolerMatteTarget(const CSpoolerMatteTarget&) = delete;
    CSpoolerMatteTarget& operator=(const CSpoolerMatteTarget&) = delete;

private:
    GWorldPtr fMattes;
};

// The innermost matte offscreen; null when no target gathers mattes.
GWorldPtr spoolerInnermostMattes();
// A clear matte offscreen of `world`'s size; null when it cannot be made.
vorn::tOwnedOffscreen newSpoolerMattes(GWorldPtr world);
// The alpha of `world` replaced by the mattes gathered for it (of its size); false when either
// cannot be reached.
bool writeSpoolerMattes(GWorldPtr mattes, GWorldPtr world);
