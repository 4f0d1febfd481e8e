#pragma once
// Reading a graphic file of the graphics folder into a new 32-bit offscreen, with the file's
// horizontal resolution in dots per inch (72 when the file has none). The one place where the
// graphics folder meets the image file readers.

#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"

// Null when the file cannot be read; `resolution` is then unchanged.
GWorldPtr decodeGraphicFile(const FSSpec& file, short& resolution);
