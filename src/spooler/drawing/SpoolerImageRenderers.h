#pragma once
// The spooler's two renderers of an image slot, both answering true when the slot was drawn
// or had nothing to draw ("No File") and false when anything of it failed.
//
// The new renderer (jobs made in the single-image, two-image and one-up review modes) frames
// the picture as the photo station's main print path does, with the job's crop, orientation
// and filter settings, overridden by the image file's own property record: crop-mark format,
// turn to the slot's orientation, zoom and shift, colour. The old renderer (drop page and
// composed-page jobs) places the job's sub-job picture, or fits or fills the slot straight from
// the picture with the slot record's zoom and shift.

#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/Geometry.h"

class TImageObject;
class TBGPrintView;

bool spoolerDraw4PrintingNew(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view);
bool spoolerDraw4PrintingOld(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view);

// The factor by which a shift set in a view of `referenceWidth` pixels is scaled to a picture
// `pictureWidth` pixels wide; 1 (no scaling) when the reference width is unknown (0 or less).
float spoolerShiftScale(int pictureWidth, int referenceWidth);
