#pragma once
// The fine adjustment an image file keeps in its own record, applied where a picture of the
// image is read to be shown or printed: the thumbnails, the review and one-up views, the drop
// page, the pair, the e-mail window, the print preview, the printed and the spooled page. The
// decoders and the caches below them stay unadjusted, so a changed record needs no decode again.

#include "imaging/ImageAdjustments.h"
#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"

// What `file` keeps while the station adjusts images that way (the one-up settings' switch; the
// spooler always reads what a spooled copy carries); the neutral values otherwise. Any thread:
// the decode and thumbnail workers read the record without waiting for the event thread.
vorn::tImageAdjustments keptImageAdjustments(const FSSpec& file);

// Adjusts `picture` in place by `values`; true when done or nothing to do. Any thread.
bool adjustPicture(GWorldPtr picture, const vorn::tImageAdjustments& values);
// Adjusts `picture`, read from `file`, in place as the file keeps; true when done or nothing to
// do. Any thread.
bool adjustAsImageKeeps(GWorldPtr picture, const FSSpec& file);
