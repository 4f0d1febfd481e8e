/*
 * Decodes a JPEG through a row sink into an offscreen, resamples that to the exact target size and
 * encodes the result. `beginImage` has to come before the first `putRow`, which writes into the
 * offscreen made there; `exportJpeg` then reads the filled offscreen straight from the sink. A
 * stage that fails ends the export with its own message.
 */
#include "harness/JpegExport.h"

#include "imaging/OwnedOffscreen.h"
#include "imaging/Resampling.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/codecs/ImageWriters.h"

#include <algorithm>

namespace bench {

namespace {

// Keeps the decoder's rows as they come (no averaging): the resampler does the rest. Reduced,
// it asks for the target size, which the decoder meets by DCT scaling; else for every pixel.
class CDecodedSink final : public vorn::MImageRowSink {
public:
    CDecodedSink(int width, int height, bool reduced) : fWidth(width), fHeight(height), fReduced(reduced) {}
    void requestSize(const vorn::tImageInfo& natural, int& minWidth, int& minHeight) override {
        minWidth = fReduced ? fWidth : natural.width;
        minHeight = fReduced ? fHeight : natural.height;
    }
    bool beginImage(int width, int height) override {
        // A `Rect` holds 16-bit coordinates, so neither side may exceed 32767 pixels.
        const Rect bounds{0, 0, SInt16(height), SInt16(width)};
        world.reset(myNewGWorld(&bounds));
        return bool(world);
    }
    void putRow(int y, const UInt8* argb) override {
        PixMapHandle pm = GetGWorldPixMap(world.get());
        Rect r;
        GetPortBounds(world.get(), &r);
        // The offscreen's rows may be padded: the step from row to row is its row bytes, while
        // only width * 4 bytes are copied.
        std::copy_n(argb, std::size_t(r.right) * 4, GetPixBaseAddr(pm) + std::ptrdiff_t(y) * GetPixRowBytes(pm));
    }
    vorn::tOwnedOffscreen world;

private:
    int fWidth, fHeight;
    bool fReduced;
};

std::string writeTarget(GWorldPtr target, const std::filesystem::path& out, int width, int height) {
    PixMapHandle pm = GetGWorldPixMap(target);
    const vorn::tImageRows rows{reinterpret_cast<const UInt8*>(GetPixBaseAddr(pm)), GetPixRowBytes(pm), width,
                                height};
    return vorn::writeImageFile(out, vorn::tWriteFormat::jpeg, rows, {}) ? "" : "our writing failed";
}

} // namespace

std::string exportJpeg(const std::filesystem::path& in, const std::filesystem::path& out, int width, int height,
                       bool reduced) {
    CDecodedSink sink(width, height, reduced);
    vorn::tImageInfo info;
    if (!vorn::decodeImageFile(in, {}, info, sink) || !sink.world)
        return "our decoding failed";
    const Rect target{0, 0, SInt16(height), SInt16(width)};
    vorn::tOwnedOffscreen small(myNewGWorld(&target));
    // Reduced, the decoded picture may still be larger than the target (6000 x 4000 asked for at
    // 1200 x 800 can arrive as 1500 x 1000), so the source rectangle comes from the offscreen's
    // own bounds.
    Rect source;
    GetPortBounds(sink.world.get(), &source);
    if (!small || !betterResizeGworldToGworld(sink.world.get(), source, small.get(), target, 4, false))
        return "our resizing failed";
    return writeTarget(small.get(), out, width, height);
}

} // namespace bench
