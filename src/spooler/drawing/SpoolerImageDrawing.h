#pragma once
// The spooler's drawing of image slots and group photos: the job's picture for the slot read
// from the images folder, framed by the job's crop and rotation settings, coloured and keyed
// with the slot's own settings.

#include "platform/graphics/QuickDraw.h"

class TImageObject;
class TGroupPhotoObject;
class TBGPrintView;

// True when done; false when the slot could not be drawn (missing or unreadable picture,
// filter out of range, failed keying...), which makes the job bad.
bool spoolerDrawImageSlot(TImageObject& slot, GWorldPtr page, short dpi, TBGPrintView& view);
bool spoolerDrawGroupPhoto(TGroupPhotoObject& photo, GWorldPtr page, short dpi, TBGPrintView& view);
