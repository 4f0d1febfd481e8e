// Fuzz entries of the readers of outside image files (docs/TESTING.md): our own PICT, Targa,
// Photoshop and raw RGB readers, the EXIF block, and the library readers through the layer.
// Each replays its corpus in the ordinary tests, with the pixel limit lowered so that a hostile
// header cannot make a run slow.

#include "platform/codecs/ExifReader.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/codecs/ImageLimits.h"
#include "platform/codecs/ImageWriters.h"
#include "support/FuzzReplay.h"
#include "support/TouchingRowSink.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vorn;

namespace {

constexpr std::size_t kFuzzPixelLimit = 1u << 20;

int decodeAs(const std::uint8_t* data, std::size_t size, const char* extension) {
    const std::size_t before = setImagePixelLimit(kFuzzPixelLimit);
    CTouchingRowSink sink;
    tImageInfo info;
    for (tImagePart part : {tImagePart::image, tImagePart::thumbnail}) {
        tDecodeRequest request;
        request.part = part;
        // A fuzz input may well be refused; only a crash or a hang is a finding.
        (void)decodeImageBytes({data, size}, extension, request, info, sink);
    }
    setImagePixelLimit(before);
    return 0;
}

} // namespace

int fuzzPictReader(const std::uint8_t* data, std::size_t size) { return decodeAs(data, size, ".pct"); }
int fuzzTargaReader(const std::uint8_t* data, std::size_t size) {
    // Targa has no signature: any bytes that pass the header check are read as Targa.
    return decodeAs(data, size, ".tga");
}
int fuzzPhotoshopReader(const std::uint8_t* data, std::size_t size) { return decodeAs(data, size, ".psd"); }
int fuzzLibraryReaders(const std::uint8_t* data, std::size_t size) { return decodeAs(data, size, ".img"); }

int fuzzRawRGBReader(const std::uint8_t* data, std::size_t size) {
    // The first two bytes give the size the caller would pass.
    if (size < 2)
        return 0;
    const std::size_t before = setImagePixelLimit(kFuzzPixelLimit);
    CTouchingRowSink sink;
    (void)decodeRawRGB({data + 2, size - 2}, data[0], data[1], sink); // a refusal is no finding
    setImagePixelLimit(before);
    return 0;
}

int fuzzExifReader(const std::uint8_t* data, std::size_t size) {
    tExifData exif;
    if (parseExif({data, size}, exif) && exif.thumbnailLength > 0 &&
        (exif.thumbnailOffset > size || exif.thumbnailLength > size - exif.thumbnailOffset))
        std::abort(); // the thumbnail must lie inside the block
    return 0;
}

namespace {

struct tFuzzCase {
    const char* corpus;
    tFuzzTarget target;
};

class CodecFuzzCorpus : public ::testing::TestWithParam<tFuzzCase> {};

TEST_P(CodecFuzzCorpus, ReplaysWithoutFaults) {
    EXPECT_GT(replayFuzzCorpus(GetParam().corpus, GetParam().target), 0u);
}

INSTANTIATE_TEST_SUITE_P(Codecs, CodecFuzzCorpus,
                         ::testing::Values(tFuzzCase{"pictReader", fuzzPictReader},
                                           tFuzzCase{"targaReader", fuzzTargaReader},
                                           tFuzzCase{"photoshopReader", fuzzPhotoshopReader},
                                           tFuzzCase{"rawRGBReader", fuzzRawRGBReader},
                                           tFuzzCase{"exifReader", fuzzExifReader},
                                           tFuzzCase{"libraryReaders", fuzzLibraryReaders}),
                         [](const auto& info) { return std::string(info.param.corpus); });

} // namespace
