#pragma once
// Printing an image slot in the photo station (TImageObject::Draw4Printing and its helpers,
// declared with the object): the rectangles of the main path worked out apart from the pixels,
// so that they can be checked on their own, and the main path itself.

#include "chromakey/ChromaKeySettings.h"
#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "settings/ColorAdjustRecords.h"

class TImageObject;
struct tCKImageProperties;
struct tSlotImage;
class TLayoutObject;
class MSlotPictureSource;
namespace vorn {
class CPrefetchedReads;
}

// Where a slot or group photo lands on a page at dpi: the nearest pixels, the far edges after
// adding one half, as for every page-filling object.
Rect slotPrintRect(const TLayoutObject& object, short dpi);

// A value truncated toward zero into 16 bits (0 for one that is not a number).
SInt16 truncatedToShort(float value);
// The mask's coordinates times the factor, truncated: masks set on the preview picture in the
// pixels of the picture drawn.
tJunkMaskStructure scaledMask(const tJunkMaskStructure& m, float factor);
// What an image's stored keying values (zoom, shift, masks) are multiplied by to be in the pixels
// of a picture `pictureWidth` wide. The record keeps them in the pixels of the picture they were
// set on, as wide as its preview size says (the Adjust editor and the page's nodes show a picture
// larger than the preview); a record without that size was set on the preview, whose factor to
// the drawn picture is `previewFactor`.
float storedKeyingFactor(const tCKImageProperties& stored, int pictureWidth, float previewFactor);

// How the picture is framed for one print: crop anchor, crop-mark kind and ratio numbers,
// shift and zoom in the picture's pixels, and the slot's fit mode (1 fill).
struct tImageSlotFraming {
    SInt16 anchor = 1;
    SInt16 kind = 1;
    float ratioA = 1;
    float ratioB = 1;
    Point offset;
    SInt16 insetSteps = 0;
    SInt16 resizeMode = 1;
};

// Shift and zoom scaled by the factor, truncated; unchanged when neither is set. A zoom alone
// scales as a shift does: both are set in the pixels of one picture.
tImageSlotFraming scaledFraming(tImageSlotFraming framing, float factor);

// The rules of a print beyond the slot's framing: whether the picture turns to the slot's
// orientation and which way, and the anchor of the crop into a filled slot. The photo station
// takes them from its preview settings, the spooler from the job.
struct tSlotPrintRules {
    bool matchOrientation = false;
    SInt16 turnDirection = 2; // 1 turns 270 degrees, any other value 90
    SInt16 finalAnchor = 1;
};
tSlotPrintRules previewSlotPrintRules();

// The rectangles of one print of a picture into a slot.
struct tImageSlotPrintPlan {
    SInt16 turn = 0;   // 0 none, else the quarter turn (1 = 270, 2 = 90 degrees) of a copy
    Rect imageRect;    // the (turned) picture's bounds
    SInt16 anchor = 1; // the crop anchor after turning
    Point offset;      // the shift after turning
    Rect cropRect;     // the crop offscreen's bounds
    Rect cropSource;   // from the picture ...
    Rect cropDest;     // ... into the crop offscreen (plain scaled copy)
    Rect slotSource;   // from the crop offscreen ...
    Rect slotDest;     // ... into the page (one resampling)
};

tImageSlotPrintPlan planImageSlotPrint(const Rect& pictureRect, const Rect& slotRect, const tImageSlotFraming& framing,
                                       const tSlotPrintRules& rules);

// Keys srcRect of src over what the page holds under destRect, as DoChromaKeying does, with
// the page's resolution for the matte defocus. The slot's masks are in the picture's pixels:
// when src is not the picture, they are mapped from `pictureRect` of the picture onto
// `sourceRect` of src, and `pictureWidth` is the picture's width (else src's). False when nothing
// was keyed (the page is then unchanged).
bool keySlotOverPage(TImageObject& slot, GWorldPtr src, GWorldPtr page, const Rect& srcRect, const Rect& destRect,
                     short method, short dpi, const Rect& pictureRect = {}, const Rect& sourceRect = {},
                     int pictureWidth = 0);

// The main path: the source's current image into the slot on the page at dpi.
bool drawCurrentImageForPrint(TImageObject& slot, MSlotPictureSource& source, GWorldPtr page, short dpi);
// Adds to `reads` the read of the file drawCurrentImageForPrint will make for the source's
// current image at dpi, where the source reads it reduced from the file.
void readCurrentImageAhead(TImageObject& slot, MSlotPictureSource& source, short dpi, vorn::CPrefetchedReads& reads);
// What the operator gave an image, as a slot that shows it takes it: the turn (the slot's own and
// the image's together) and the image's colour.
struct tSlotImageLook {
    float rotation = 0;
    myImageColorAdjustInfo color;
};
tSlotImageLook slotImageLook(const TImageObject& slot, const tSlotImage& image);

// What drawCurrentImageForPrint draws the source's current image with, given to `slot` as a
// job's slot carries it: the turn (the slot's own and the image's), the colour, and the shift
// and zoom (one-up review only) in the pixels of the image's whole picture. The spooler then
// prints the picture as the station's print does. The slot's graphic is left as it is. False
// without a current image.
bool giveSlotTheCurrentImageLook(TImageObject& slot, MSlotPictureSource& source);

// The slot's own keying settings, as a job's chroma-key block carries them; false when it has
// none (or they do not read).
bool slotOwnKeyingSettings(const TImageObject& slot, tChromaKeySettings* settings);
// The slot keyed with `settings` in every print: its job block carries them, and its own masks
// are theirs.
void giveSlotKeyingSettings(TImageObject& slot, const tChromaKeySettings& settings);

// A slot that carries its own look (the drop page's: turn, colour, zoom and shift in the
// pixels of the file's picture, free angle, masks and key), drawn from `file` the way the
// spooler prints it: the picture read whole and turned, coloured and masked, placed by the
// slot's own framing (placeByOwnFraming), then keyed, turned freely or resampled, with its
// graphic and border.
bool drawSlotByOwnFraming(TImageObject& slot, const FSSpec& file, GWorldPtr page, short dpi);
