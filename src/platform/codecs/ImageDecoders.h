#pragma once
// Private to the codec layer: the decoder of each format, over a file held in memory or, for
// the libraries that read files themselves, over a path. Each fills `info` (with its format)
// and, unless `sink` is null, decodes into it.

#include "platform/codecs/ImageCodecs.h"

namespace vorn {

tCodecResult decodeJPEG(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                        MImageRowSink* sink);
tCodecResult decodePNG(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                       MImageRowSink* sink);
tCodecResult decodeTIFF(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                        MImageRowSink* sink);
tCodecResult decodeCameraRaw(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                             MImageRowSink* sink);
tCodecResult decodePICT(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                        MImageRowSink* sink);
tCodecResult decodeTarga(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                         MImageRowSink* sink);
tCodecResult decodePhotoshop(std::span<const UInt8> bytes, const tDecodeRequest& request, tImageInfo& info,
                             MImageRowSink* sink);

// Size checks shared by the decoders: tooLarge beyond the limits, corrupt for empty sizes.
tCodecResult checkImageSize(long long width, long long height);
// corrupt when `stored` bytes of image data cannot decode to the `decoded` bytes that fill
// width x height (`compressed`: up to kMostDecodedBytesPerStoredByte each; else one each).
tCodecResult checkDataFillsImage(const char* format, UInt64 stored, UInt64 decoded, bool compressed, int width,
                                 int height);
// Calls sink.beginImage and turns a refusal into tCodecStatus::refused.
tCodecResult beginSink(MImageRowSink& sink, int width, int height);

} // namespace vorn
