#pragma once
// What an image node shows, handed to its slot for every print of the page: the screen, the
// preview, a direct print and the spooled job all draw the slot from the same values. The node
// edits a picture read for the screen (its preview, turned by the image's rotation); a print
// reads the file itself, so the node's shift, zoom and masks are scaled from the pixels of the
// one to those of the other.

#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"

class TImageObject;

namespace vorn {

class TDropNode;

// The node's turn (over the image's own `imageRotation`), colour, fit, shift and zoom, free
// angle and, for a keyed node whose keying manager holds a key, that key with its masks and
// refinements (for a page drawn at `resolution`), given to `slot`, a copy of the node's slot that
// is to show the file of natural size `natural` (v height, h width, unturned). False, the slot
// unchanged, for a node without a picture.
bool giveSlotTheNodeLook(TImageObject& slot, const TDropNode& node, float imageRotation, Point natural,
                         short resolution);

// The natural size (v height, h width) of an image file; (0, 0) when it cannot be read.
Point naturalSizeOf(const FSSpec& file);

} // namespace vorn
