#pragma once
// The settings the image file readers and writers read: the embedded-profile switch and the
// thumbnail size come from sources a program installs (until then the factory values hold:
// switch on, 160 x 120 thumbnails); the JPEG quality is the factory 75 percent and the
// resolution the current canvas's (72 without one).

#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

using EmbeddedProfileSwitchSource = bool (*)();
using ThumbnailSizeSource = Point (*)();

extern vorn::Installed<EmbeddedProfileSwitchSource> gEmbeddedProfileSwitchSource;
extern vorn::Installed<ThumbnailSizeSource> gThumbnailSizeSource;

bool embeddedProfileSwitchIsOn();
// The percent, never below 1.
SInt16 outputJPEGQualityPercent();
// Vertical, horizontal size of the thumbnails; each at least 1.
Point getThumbnailSize();
SInt16 currentCanvasResolution();
