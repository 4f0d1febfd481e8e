#pragma once
// The chroma-key preview of an image slot: one image of the sitting rendered into the slot of
// a preview page at the page's resolution and, for a keyed slot, keyed over what the page
// already holds (the template's background), so the operator sees the print before it is made.

#include "chromakey/ChromaKeySettings.h"
#include "platform/graphics/QuickDraw.h"

class TImageObject;

// What Draw4CKPreview answers.
enum : short {
    kCKPreviewDrawn = 1,
    kCKPreviewNotDrawn = 0,    // keying failed, or nothing to draw
    kCKPreviewNoImage = -97,   // no image at that number
    kCKPreviewNoPicture = -98, // the picture could not be read
    kCKPreviewResampleFailed = -99,
};

// Renders image `imageNumber` of the installed slot picture source (which it makes the current
// image) into the slot on the page at dpi: filled at the preview settings' crop position, with
// the slot's zoom, shift, colour and selection, at the free angle when the slot has one, keyed
// when the slot is, then framed with its border scaled to dpi. With the chroma-key settings'
// switch for stored properties on, the image's stored keying framing is taken into the slot
// first. The current port is left as it was.
short Draw4CKPreview(TImageObject& slot, GWorldPtr page, long imageNumber, short dpi);

// The image's stored keying look (turn, colour, shift, zoom and masks, in the pixels of the image
// file) given to `slot`, a job's copy of a keyed slot that prints image `imageNumber` of the
// installed slot picture source, filled at the preview settings' crop position: the spooler then
// frames the file as Draw4CKPreview frames the cell. False, the slot unchanged, with the switch
// for stored properties off or no stored record.
bool giveSlotTheStoredKeyLook(TImageObject& slot, long imageNumber);

// The key colour of a keying parameter block (its first three values) as a colour.
RGBColor keyColourOf(const fixcoef& parameters);
