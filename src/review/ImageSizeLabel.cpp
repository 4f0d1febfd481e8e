/*
 * Finds an image's pixel size and writes it as label text, with width and height exchanged for
 * quarter turns.
 */
#include "review/ImageSizeLabel.h"

#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"

#include <cmath>

Point imagePixelSize(const TImageFileObject& image) {
    Point size{};
    image.GetFileSize(size);
    if (size.h != 0 || size.v != 0)
        return size;
    TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetFileSize(image.GetFileSpec()) : Point{};
}

std::string imageSizeLabel(Point size, float rotation) {
    // The remainder keeps its sign in C++, so 360 is added: -90 gives 270, and 450 gives 90.
    const long turn = (std::lround(rotation) % 360 + 360) % 360;
    const bool sideways = turn == 90 || turn == 270;
    const int width = sideways ? size.v : size.h, height = sideways ? size.h : size.v;
    return "  [W:" + std::to_string(width) + " H:" + std::to_string(height) + "]";
}
