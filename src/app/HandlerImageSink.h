#pragma once
// The current input handler's list as the image searches see it (ImageNumberSearch.h): the
// station installs it, so that finding an image by number (the kiosk, the barcode copies) fills
// the list the review window shows.

#include "utilities/naming/ImageNumberSearch.h"

// The sink over the current input handler; null while there is none.
MFoundImageSink* currentInputHandlerSink();
