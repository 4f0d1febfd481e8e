#include "layout/graphics/GraphicDecoding.h"

#include "imaging/ImageFileReading.h"

GWorldPtr decodeGraphicFile(const FSSpec& file, short& resolution) {
    short read = resolution;
    GWorldPtr world = getGWorldFromFileSpec(file, read);
    if (world)
        resolution = read > 0 ? read : 72;
    return world;
}
