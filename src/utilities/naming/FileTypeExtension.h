#pragma once
// The file-name extension of each image file type code (imaging/ImageFileWriting.h: 2 TIFF, 3 and
// 10 JPEG, 4 PICT, 5 raw RGB, 6 uncompressed TIFF, 7 Targa, 8 Photoshop, 9 PNG): the one the rest
// of the desktop knows the kind by, in lower case, so that image programs open the files by name.

#include <string>
#include <string_view>

// ".tif" (2, 6), ".jpg" (3, 10), ".pct", ".raw", ".tga", ".psd", ".png"; empty for a code that
// names no file type.
std::string_view fileTypeExtension(short typeCode);

// The name with its extension (from the last ".") in lower case: names written with an upper-case
// extension before (".PSD", ".PNG") are found among those written now.
std::string withFoldedExtension(std::string_view name);
