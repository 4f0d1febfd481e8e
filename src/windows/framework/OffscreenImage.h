#pragma once
// The offscreen as a QImage lives with the graphics layer, which the printer shares.
#include "platform/graphics/OffscreenImage.h"
