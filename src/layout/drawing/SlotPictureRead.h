#pragma once
// Reading an image slot's picture no larger than its drawing needs, for both programs: the
// decoder reduces (JPEG by DCT scaling, camera raw files at half size) where the slot's need
// allows and never below it, then the picture is turned by the slot's quarter turns. A cached
// picture read reduced serves a later slot only while it still holds that slot's need.

#include "imaging/OwnedOffscreen.h"
#include "imaging/PrefetchedReads.h"
#include "layout/drawing/SlotRenderer.h"
#include "platform/files/FileTypes.h"

// `size` (height, width) turned by `degrees`: swapped for 90 and 270.
Point turnedSize(Point size, int degrees);

// The file's picture in its own orientation: whole without a need, else at the decoder's least
// size that still holds the need of the picture turned by `degrees`. `natural` gets the file's
// natural size (unturned). Adjusted as the image keeps (KeptImageAdjustments.h). Null when it
// cannot be read.
GWorldPtr readSlotPictureAtLeast(const FSSpec& file, const tSlotPictureNeed& need, int degrees, Point& natural);
// The same read, made ahead with the page's other reads.
void readSlotPictureAhead(vorn::CPrefetchedReads& reads, const FSSpec& file, const tSlotPictureNeed& need, int degrees);

// The picture turned by `degrees`: 90 and 270 into a new offscreen, 180 in place, any other value
// left as it is. False (the picture disposed) when a turn fails.
bool turnSlotPicture(vorn::tOwnedOffscreen& picture, int degrees);

// A picture whose natural size turned as it is is `turnedNatural` serves a slot when it has that
// size, or when it was read reduced and still holds the slot's need.
bool slotPictureServes(GWorldPtr picture, Point turnedNatural, const tSlotPictureNeed& need);
