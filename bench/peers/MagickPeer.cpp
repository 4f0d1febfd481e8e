/*
 * Reads, resizes and writes a JPEG through one MagickWand, stopping at the first failing step and
 * answering its name with ImageMagick's description. The wand is freed on every return path.
 */
#include "peers/ImagePeers.h"

#include <wand/MagickWand.h>

#include <memory>

namespace bench::peers {

namespace {

struct tWandFree {
    void operator()(MagickWand* wand) const { DestroyMagickWand(wand); }
};

std::string wandError(MagickWand* wand, const char* what) {
    ExceptionType type;
    char* description = MagickGetException(wand, &type);
    // Copied into the string first, since the description is ImageMagick's memory and is released
    // on the next line.
    std::string text = std::string(what) + ": " + (description ? description : "");
    MagickRelinquishMemory(description);
    return text;
}

} // namespace

std::string magickReadResizeWrite(const std::string& in, const std::string& out, int width, int height, bool reduced) {
    // A static initialiser runs once per process, so repeated calls do not start the library
    // again.
    static const bool started = (MagickWandGenesis(), true);
    (void)started;
    std::unique_ptr<MagickWand, tWandFree> wand(NewMagickWand());
    if (reduced) {
        // What `convert -define jpeg:size=WxH` sets: the decoder's DCT scaling to at least that size.
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        // Must be set before the read, because the decoder consults it while loading.
        MagickSetOption(wand.get(), "jpeg:size", size.c_str());
    }
    if (MagickReadImage(wand.get(), in.c_str()) == MagickFalse)
        return wandError(wand.get(), "MagickReadImage");
    if (MagickResizeImage(wand.get(), std::size_t(width), std::size_t(height), LanczosFilter, 1.0) == MagickFalse)
        return wandError(wand.get(), "MagickResizeImage");
    // Applies to the image the wand holds, so it follows the read.
    MagickSetImageCompressionQuality(wand.get(), 75);
    if (MagickWriteImage(wand.get(), out.c_str()) == MagickFalse)
        return wandError(wand.get(), "MagickWriteImage");
    return {};
}

} // namespace bench::peers
