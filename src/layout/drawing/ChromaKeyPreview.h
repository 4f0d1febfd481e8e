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
// when the slot is, then framed with its border scaled to dpi. The slot first takes the image's
// look as giveSlotTheKeyedImageLook gives it: the cell shows what the order prints. The current
// port is left as it was.
short Draw4CKPreview(TImageObject& slot, GWorldPtr page, long imageNumber, short dpi);

// The look image `imageNumber` of the installed slot picture source shows with in a keyed
// template's slot, given to `slot` (a job's copy of it), filled at the preview settings' crop
// position, so that the spooler frames the file as Draw4CKPreview frames the cell: with the
// chroma-key settings' switch for stored properties on and a stored record, that record's turn,
// colour, shift, zoom, masks and key (in the pixels of the image file); else what the operator
// gave the image itself, its turn (added to the slot's) and its colour. False, the slot
// unchanged, without that image.
bool giveSlotTheKeyedImageLook(TImageObject& slot, long imageNumber);

// The key colour of a keying parameter block (its first three values) as a colour.
RGBColor keyColourOf(const fixcoef& parameters);
