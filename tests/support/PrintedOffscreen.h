#pragma once
// An offscreen read as a printed page, so that a page drawn on screen or for a preview is probed
// the same way as one the spooler wrote to a file.

#include "imaging/LockedPixels.h"
#include "support/PrintedPage.h"

inline TPrintedPage printedPageOf(GWorldPtr world) {
    TPrintedPage page;
    vorn::CLockedPixels pixels(world);
    const vorn::tPixelView& view = pixels.view();
    page.beginImage(view.width, view.height);
    for (int y = 0; y < view.height; ++y)
        page.putRow(y, view.row(y));
    return page;
}
