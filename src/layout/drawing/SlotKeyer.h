#pragma once
// How an image slot keys its picture over the page: a small interface, so that tests and other
// keyers can stand in for the chroma-key code. Each call carries the slot's own keying
// settings and the page's resolution; nothing program-wide is read or changed by the slot.

#include "chromakey/ChromaKeySettings.h"
#include "chromakey/PrintPathKeying.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/Installed.h"

// Everything one keyed slot keys with.
struct tSlotKeying {
    fixcoef parameters;
    // Selection mask 1: its rectangle, when not empty, is the external mask.
    tJunkMaskStructure selection;
    tJunkMaskStructure exclusion;
    tPrintKeyingOptions options;
};

class MSlotKeyer {
public:
    virtual ~MSlotKeyer() = default;
    // Keys the foreground over the background into `out` (all three of one size). May take
    // the foreground and background over: each one it disposes is set to null, the caller
    // disposes what is left. `maskSource`, `sourceRect`, `destRect` and `angle` place the
    // exclusion mask. False when nothing was keyed (out is then not to be used).
    virtual bool Key(GWorldPtr& foreground, GWorldPtr& background, GWorldPtr out, const tSlotKeying& keying,
                     GWorldPtr maskSource, const Rect& sourceRect, const Rect& destRect, short angle) = 0;
};

// The keyer of the print path (doNewChromaKeying2).
class TPrintPathSlotKeyer : public MSlotKeyer {
public:
    bool Key(GWorldPtr& foreground, GWorldPtr& background, GWorldPtr out, const tSlotKeying& keying,
             GWorldPtr maskSource, const Rect& sourceRect, const Rect& destRect, short angle) override;
};

// The keyer slots use: the one installed (tests), else the print path's.
extern vorn::Installed<MSlotKeyer*> gSlotKeyer;
