/*
 * Decodes a graphic file into an offscreen through the shared image reader, tests by content
 * whether a file is readable, and hands out two fixed lists that are built once on first use.
 */
#include "layout/graphics/GraphicDecoding.h"

#include "imaging/ImageFileReading.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/toolbox/FourCharCode.h"

#include <cctype>

GWorldPtr decodeGraphicFile(const FSSpec& file, short& resolution) {
    short read = resolution;
    GWorldPtr world = getGWorldFromFileSpec(file, read);
    // The reader works on a copy, so a failed read leaves the caller's value alone. A result of 0
    // or less becomes 72.
    if (world)
        resolution = read > 0 ? read : 72;
    return world;
}

const std::vector<std::string>& graphicNameEndings() {
    // Each in lower and upper case, as cameras and other programs name their files.
    static const std::vector<std::string> endings = [] {
        std::vector<std::string> both;
        for (std::string ending : {".png", ".jpg", ".jpeg", ".tif", ".tiff", ".psd", ".pct", ".pict", ".tga"}) {
            // Pushed before the loop upper-cases `ending` in place: ".png", then ".PNG".
            both.push_back(ending);
            for (char& c : ending)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            both.push_back(ending);
        }
        return both;
    }();
    return endings;
}

const std::vector<OSType>& graphicFileTypes() {
    static const std::vector<OSType> types{fourCC("PNGf"), fourCC("JPEG"), fourCC("TIFF"),
                                           fourCC("8BPS"), fourCC("PICT"), fourCC("TPIC")};
    return types;
}

bool isReadableGraphic(const std::filesystem::path& file) {
    vorn::tImageInfo info;
    return vorn::readImageInfo(file, info).status == vorn::tCodecStatus::ok;
}
