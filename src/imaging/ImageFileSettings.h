#pragma once
// The settings the image file readers and writers read, each from a source the settings
// records plug in when they come: the embedded-profile switch of the ColorSync settings, the
// JPEG quality percent of the output settings, the thumbnail size of the thumbnail strip and
// the resolution of the current canvas. Until a source is installed the factory values hold:
// switch on, 75 percent, 160 x 120 thumbnails, the current canvas's resolution (72 without one).
// Vorn-Processor installs its own switch (its flag gApplyEmbedded) the same way.

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"

using EmbeddedProfileSwitchSource = bool (*)();
using JPEGQualitySource = SInt16 (*)();
using ThumbnailSizeSource = Point (*)();
using CanvasResolutionSource = SInt16 (*)();

// Each setter returns the source installed before; null goes back to the factory value.
EmbeddedProfileSwitchSource setEmbeddedProfileSwitchSource(EmbeddedProfileSwitchSource source);
JPEGQualitySource setJPEGQualitySource(JPEGQualitySource source);
ThumbnailSizeSource setThumbnailSizeSource(ThumbnailSizeSource source);
CanvasResolutionSource setCanvasResolutionSource(CanvasResolutionSource source);

bool embeddedProfileSwitchIsOn();
// The percent, never below 1.
SInt16 outputJPEGQualityPercent();
// Vertical, horizontal size of the thumbnails; each at least 1.
Point getThumbnailSize();
SInt16 currentCanvasResolution();
