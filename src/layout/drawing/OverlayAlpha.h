#pragma once
// Resizing a graphic together with its alpha channel, for the reduced copies of the graphics
// folder. Each answers 0 on success and -1 (or -2 for a failed scaled copy) otherwise. The
// pixel work runs over whole rows of the buffers.

#include "imaging/Offscreen.h"

// Every pixel takes its alpha byte into all four bytes. -1 after 4101/2 for a null offscreen,
// 4101/3 when it has no pixel map, 4101/4 when its pixels have no address.
short myCopyAlphaChannelToRGB(GWorldPtr world);
// The red byte of each source pixel becomes the alpha byte of the destination pixel at the same
// place; the destination keeps its colours. -1 when the sizes differ or either cannot be reached.
short myCopyRChannelToAlpha(GWorldPtr source, GWorldPtr destination);
// Gives `destination` (already holding the resized colours) the source's alpha scaled to its
// size. The source's colours are spent. A scaled copy that cannot be made leaves the
// destination's alpha as it was, with 0.
short myResizeAlphaChannel(GWorldPtr source, GWorldPtr destination);
// Scales the source's colours and alpha into the destination; the source is spent.
short myResizeOverlayWithMask(GWorldPtr source, GWorldPtr destination);
