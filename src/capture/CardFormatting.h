#pragma once
// Formatting the memory card in the tethered camera, for the card-formatting window (1186): the
// operator is asked first, told how many images the card holds, and a failure is told. A camera
// that cannot format from here answers kFormatCardUnsupported (CameraHandler.h), which the
// operator is told: nothing counts as formatted unless the camera said so.

#include "platform/toolbox/MacTypes.h"

#include <string>

class TCameraHandler;

enum : short {
    kFormatCardAlert = 1189, // ^0 the images on the card; item 2 formats
};

enum class tCardFormatResult { formatted, cancelled, failed };

tCardFormatResult formatCameraCard(TCameraHandler& camera);
// What the card holds, as the window and the question say it ("12 images", "no images").
std::string cardContentsText(TCameraHandler& camera);
