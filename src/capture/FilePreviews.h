#pragma once
// The file preview of an image file (a 'PICT' resource named by 'pnot' 0 in its resource fork)
// and the thumbnail stored inside it. Reading never writes: only createThumbnailResourceForFile
// and a create request add or renew a preview, and only an operator's command asks for those.

#include "platform/files/FileTypes.h"
#include "platform/graphics/Pictures.h"
#include "utilities/files/FileObject.h"

// The longer side of a file preview.
inline constexpr short kFilePreviewSide = 128;

// True when the file's resource fork holds 'pnot' 0.
bool hasThumbNail(CFileObject* file);
// The file's preview picture (the caller owns it), or null. With `create` a missing preview is
// added, and one smaller than 128 pixels both ways is renewed, in the file; without it a small
// preview is answered by a new 128-pixel picture and the file is left as it is.
PicHandle GetThumbnailResourceFromFile(const FSSpec& file, bool create);
// Adds a preview when the file has none; true only when a new one was added.
bool createThumbnailResourceForFile(const FSSpec& file);
// The thumbnail stored inside the image file (EXIF thumbnail, camera preview), or null.
PicHandle GetThumbnailFromFile(const FSSpec& file);
