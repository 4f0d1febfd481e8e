#pragma once
// Reading a graphic file of the graphics folder into a new 32-bit offscreen, with the file's
// horizontal resolution in dots per inch (72 when the file has none). The one place where the
// graphics folder meets the image file readers.

#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"

#include <filesystem>
#include <string>
#include <vector>

// Null when the file cannot be read; `resolution` is then unchanged.
GWorldPtr decodeGraphicFile(const FSSpec& file, short& resolution);

// The name endings (lower or upper case) and the file types of the pictures a graphic may be: what a file
// dialog on the graphics folder offers, and never the graphics' cache files beside them.
const std::vector<std::string>& graphicNameEndings();
const std::vector<OSType>& graphicFileTypes();
// Whether the file holds a picture the graphics reader takes, by its content.
bool isReadableGraphic(const std::filesystem::path& file);
