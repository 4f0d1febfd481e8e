#pragma once
// The size of the thumbnail strip's pictures, which the image readers fit thumbnails into: the
// size the strip last read a picture at, else (before the strip has shown one) the width the
// preview settings' thumbnail size gives and three quarters of it in height. Any thread may ask.

#include "platform/toolbox/Geometry.h"

// Vertical, horizontal size in pixels; each at least 1.
Point thumbnailPictureSize();
// The strip read a picture at this size.
void setThumbnailPictureSize(Point size);
// Forgets the strip's size: the settings' size holds again.
void forgetThumbnailPictureSize();
