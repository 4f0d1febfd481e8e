#pragma once
// The pixel size the review window's path labels show after an image's name.

#include "platform/toolbox/Geometry.h"

#include <string>

class TImageFileObject;

// The image's pixel size as its file stands (v height, h width): the object's own, else what the
// current input handler reads from the file; 0 by 0 when neither knows it.
Point imagePixelSize(const TImageFileObject& image);

// "  [W:w H:h]" for a file of `size` shown turned by `rotation` degrees: a quarter turn (90 or
// 270, also as -270 or -90) exchanges width and height, as the picture shown stands.
std::string imageSizeLabel(Point size, float rotation);
