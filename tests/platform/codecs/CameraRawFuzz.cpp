// Fuzz entry of the camera raw reader (docs/TESTING.md): any bytes under a raw file's name go
// to the raw decoder, for the full development, the half-size one and the embedded preview.
// The seeds in tests/fixtures/fuzz/cameraRawReader/ are files of CameraRawTestFiles.h at
// 32 x 24 with a quadrant scene: the bare mosaic ("II"), a 16 x 12 JPEG preview with
// orientation 6 ("MM"), and a 16 x 12 RGB preview ("II").

#include "platform/codecs/ImageCodecs.h"
#include "platform/codecs/ImageLimits.h"
#include "support/FuzzReplay.h"
#include "support/TouchingRowSink.h"

#include <gtest/gtest.h>

using namespace vorn;

int fuzzCameraRawReader(const std::uint8_t* data, std::size_t size) {
    // Lowered so that a hostile size cannot make a run slow.
    const std::size_t before = setImagePixelLimit(std::size_t(1) << 20);
    struct {
        tImagePart part;
        int minSide;
    } const reads[] = {{tImagePart::image, 0}, {tImagePart::image, 1}, {tImagePart::thumbnail, 0}};
    for (const auto& read : reads) {
        CTouchingRowSink sink;
        tImageInfo info;
        tDecodeRequest request;
        request.part = read.part;
        request.minWidth = request.minHeight = read.minSide;
        (void)decodeImageBytes({data, size}, ".nef", request, info, sink); // a refusal is no finding
    }
    setImagePixelLimit(before);
    return 0;
}

namespace {

// Each development costs LibRaw some milliseconds, so fewer mutations than the other corpora.
TEST(CameraRawFuzzCorpus, ReplaysWithoutFaults) {
    EXPECT_GT(replayFuzzCorpus("cameraRawReader", fuzzCameraRawReader, 40), 0u);
}

} // namespace
