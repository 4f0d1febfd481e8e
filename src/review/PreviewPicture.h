#pragma once
// The picture an image view shows of an image: from the current-image cache when it holds the
// file (event thread only), else decoded for the view's size; then adjusted by the image's
// colour record. The decoding and the colour touch nothing but the new offscreen, so the view
// runs them off the event thread.

#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "settings/ColorAdjustRecords.h"

// A copy of the cached picture of `file` turned by `rotation`, unadjusted and of any size; null
// when the cache holds another (which, as every miss does, empties it).
vorn::tOwnedOffscreen cachedPreviewPicture(const FSSpec& file, float rotation);

// Decodes unless `picture` already holds one, then adjusts its colours; null when the file
// cannot be read. Safe off the event thread.
vorn::tOwnedOffscreen finishPreviewPicture(vorn::tOwnedOffscreen picture, const FSSpec& file, float rotation,
                                           Point room, const myImageColorAdjustInfo& colour);

// Adjusts the picture's colours in place; true when done (or nothing to do). Safe off the event
// thread: it keeps its tables to itself.
bool adjustPreviewColours(GWorldPtr picture, const myImageColorAdjustInfo& colour);
