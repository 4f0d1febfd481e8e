/*
 * Chooses a canvas's layout code from its toning boxes: with both off, 99 becomes 1 while 5 stays
 * 5.
 */
#include "settings/CanvasToning.h"

SInt16 layoutCodeWithToning(SInt16 layoutCode, bool sepia, bool oldTime) {
    if (oldTime)
        return kOldTimeTonedLayoutCode;
    if (sepia)
        return kSepiaTonedLayoutCode;
    if (isSepiaToned(layoutCode) || isOldTimeToned(layoutCode))
        return kOneImageLayoutCode;
    return layoutCode;
}
