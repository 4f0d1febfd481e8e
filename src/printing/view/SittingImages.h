#pragma once
// The current sitting as the print view sees it: its images by 1-based position, the static
// ones and the marked ones, and the current image that the slots draw. Without an input
// handler the sitting is empty.

#include "platform/toolbox/MacTypes.h"

namespace vorn {

short sittingImageCount();
bool isStaticSittingImage(short position);
short sittingNonStaticImageCount();
short sittingMarkedImageCount();
// The first marked image at or after `from`; -1 when none.
short nextMarkedSittingImage(short from);
// The k-th marked image (1-based); -1 when fewer are marked.
short markedSittingImage(short k);
// Makes the image the current one of the input handler and of the slots' picture source.
void setCurrentSittingImage(short position);
bool isSittingInPreview();

} // namespace vorn
