#pragma once
// The picture an image view shows of an image: from the current-image cache when it holds the
// file (event thread only), else decoded for the view's size; then adjusted by the image's
// colour record. The decoding and the colour touch nothing but the new offscreen, so the view
// runs them off the event thread.

#include "imaging/ImageAdjustments.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "settings/ColorAdjustRecords.h"

// A copy of the cached picture of `file` turned by `rotation`, unadjusted and of any size; null
// when the cache holds another (which, as every miss does, empties it).
vorn::tOwnedOffscreen cachedPreviewPicture(const FSSpec& file, float rotation);

// The picture as read, and a copy adjusted by the colour record (null when the record is
// neutral, or the picture could not be adjusted).
struct tPreviewPictures {
    vorn::tOwnedOffscreen original;
    vorn::tOwnedOffscreen adjusted;
};
// Decodes unless `cached` already holds the picture and passes it through the file's fine
// adjustment (`fine`; neutral for a picture that went through it already), then makes the copy adjusted by the colour record; no original when the
// file cannot be read. Safe off the event thread.
tPreviewPictures finishPreviewPicture(vorn::tOwnedOffscreen cached, const FSSpec& file, float rotation, Point room,
                                      const myImageColorAdjustInfo& colour,
                                      const vorn::tImageAdjustments& fine = vorn::tImageAdjustments{});

// A copy of `original` adjusted by the colour record; null when the record is neutral or the
// copy cannot be made. Safe off the event thread.
vorn::tOwnedOffscreen adjustedPreviewCopy(GWorldPtr original, const myImageColorAdjustInfo& colour);

// Adjusts the picture's colours in place; true when done (or nothing to do). Safe off the event
// thread: it keeps its tables to itself.
bool adjustPreviewColours(GWorldPtr picture, const myImageColorAdjustInfo& colour);
