#include "imaging/OffscreenDecoding.h"

#include "imaging/Offscreen.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace vorn {

namespace {

// Source range [first, end) of target index t when `from` items map onto `to`.
struct tSpan {
    int first, end;
};
tSpan spanOf(int t, int from, int to) {
    const int first = int(std::int64_t(t) * from / to);
    const int end = std::max(first + 1, int(std::int64_t(t + 1) * from / to));
    return {first, std::min(end, from)};
}

// The pixel word with `alpha` in the alpha byte (memory order alpha first) and zero elsewhere,
// and the mask of that byte, for copying whole words with the alpha replaced.
UInt32 alphaWord(UInt8 alpha) {
    const UInt8 bytes[4] = {alpha, 0, 0, 0};
    UInt32 word;
    std::memcpy(&word, bytes, 4);
    return word;
}

void copyRowWithAlpha(const UInt8* argb, UInt8* out, int width, UInt8 alpha) {
    const UInt32 mask = alphaWord(0xFF), value = alphaWord(alpha);
    for (int x = 0; x < width; ++x) {
        UInt32 word;
        std::memcpy(&word, argb + std::ptrdiff_t(x) * 4, 4);
        word = (word & ~mask) | value;
        std::memcpy(out + std::ptrdiff_t(x) * 4, &word, 4);
    }
}

class COffscreenSink final : public MImageRowSink {
public:
    // How `target` is taken: the offscreen's size, or only the least size asked of a decoder
    // that can decode reduced (the offscreen then has the size the decoder gives).
    enum class tTargetUse { offscreenSize, leastDecoded };

    // `info` is the description the decoder fills; decoders describe the file before its rows.
    COffscreenSink(const tTargetSize& target, tTargetUse use, tOpaqueAlpha opaqueAlpha, const tImageInfo& info)
        : fTarget(target), fUse(use), fOpaqueAlpha(opaqueAlpha), fInfo(info) {}

    tOwnedOffscreen takeWorld() { return std::move(fWorld); }

    void requestSize(const tImageInfo& natural, int& minWidth, int& minHeight) override {
        if (fUse == tTargetUse::leastDecoded) {
            if (fTarget)
                askHalvings(natural, fTarget(natural.width, natural.height), minWidth, minHeight);
            return;
        }
        chooseTarget(natural.width, natural.height);
        minWidth = std::max(minWidth, fWidth);
        minHeight = std::max(minHeight, fHeight);
    }

    bool beginImage(int width, int height) override {
        if (fUse == tTargetUse::leastDecoded) {
            // A decoder that cannot reduce (PNG, TIFF, ...) delivers its natural rows: they are
            // averaged down by the same halvings as they arrive, so the whole image is never held.
            const Point size = fTarget ? halvedSize(width, height, fTarget(fInfo.width, fInfo.height))
                                       : Point{SInt16(height), SInt16(width)};
            fWidth = size.h, fHeight = size.v;
        } else if (fWidth == 0)
            chooseTarget(width, height);
        fSourceWidth = width;
        fSourceHeight = height;
        fClearAlpha = fOpaqueAlpha == tOpaqueAlpha::cleared && fInfo.depth == 24;
        const Rect bounds{0, 0, SInt16(fHeight), SInt16(fWidth)};
        fWorld.reset(myNewGWorldToCover(&bounds));
        if (!fWorld)
            return false;
        PixMapHandle pm = GetGWorldPixMap(fWorld.get());
        fBase = reinterpret_cast<UInt8*>(GetPixBaseAddr(pm));
        fRowBytes = GetPixRowBytes(pm);
        fDirect = width == fWidth && height == fHeight;
        if (!fDirect) {
            fColumns.resize(std::size_t(fWidth));
            for (int t = 0; t < fWidth; ++t)
                fColumns[std::size_t(t)] = spanOf(t, width, fWidth);
            fRowSum.assign(std::size_t(fWidth) * 4, 0);
            fSum.assign(std::size_t(fWidth) * 4, 0);
        }
        return true;
    }

    void putRow(int y, const UInt8* argb) override {
        if (!fWorld)
            return;
        if (fDirect) {
            UInt8* out = fBase + std::ptrdiff_t(y) * fRowBytes;
            if (fClearAlpha)
                copyRowWithAlpha(argb, out, fWidth, 0);
            else
                std::copy_n(argb, std::size_t(fWidth) * 4, out);
            return;
        }
        for (int t = 0; t < fWidth; ++t) {
            const tSpan s = fColumns[std::size_t(t)];
            UInt64 sum[4] = {};
            for (int x = s.first; x < s.end; ++x)
                for (int c = 0; c < 4; ++c)
                    sum[c] += argb[x * 4 + c];
            for (int c = 0; c < 4; ++c)
                fRowSum[std::size_t(t) * 4 + std::size_t(c)] = sum[c];
        }
        // Every target row whose source rows include y takes this row; those ending at y are done.
        while (fRow < fHeight) {
            const tSpan rows = spanOf(fRow, fSourceHeight, fHeight);
            if (rows.first > y)
                break;
            for (std::size_t i = 0; i < fSum.size(); ++i)
                fSum[i] += fRowSum[i];
            ++fRowsSummed;
            if (y < rows.end - 1)
                break;
            emitRow();
        }
    }

private:
    // The most halvings (1/2, 1/4, 1/8: the decoders' fast reduced paths) of width x height that
    // keep both sides at least `least`, as the size a halving gives (sides rounded up); the size
    // itself when even one halving is too small.
    static Point halvedSize(int width, int height, Point least) {
        for (int divisor = 8; divisor >= 2; divisor /= 2) {
            const int w = (width + divisor - 1) / divisor;
            const int h = (height + divisor - 1) / divisor;
            if (w >= least.h && h >= least.v)
                return Point{SInt16(h), SInt16(w)};
        }
        return Point{SInt16(height), SInt16(width)};
    }

    static void askHalvings(const tImageInfo& natural, Point least, int& minWidth, int& minHeight) {
        const Point size = halvedSize(natural.width, natural.height, least);
        if (size.h == natural.width && size.v == natural.height)
            return;
        minWidth = std::max(minWidth, int(size.h));
        minHeight = std::max(minHeight, int(size.v));
    }

    void chooseTarget(int width, int height) {
        const Point size = fTarget ? fTarget(width, height) : Point{SInt16(height), SInt16(width)};
        fWidth = std::max<int>(1, size.h);
        fHeight = std::max<int>(1, size.v);
    }

    void emitRow() {
        UInt8* out = fBase + std::ptrdiff_t(fRow) * fRowBytes;
        for (int t = 0; t < fWidth; ++t) {
            const tSpan s = fColumns[std::size_t(t)];
            const UInt64 count = UInt64(s.end - s.first) * UInt64(fRowsSummed);
            for (int c = 0; c < 4; ++c) {
                UInt64& sum = fSum[std::size_t(t) * 4 + std::size_t(c)];
                out[t * 4 + c] = UInt8((sum + count / 2) / count);
                sum = 0;
            }
            if (fClearAlpha)
                out[t * 4] = 0;
        }
        fRowsSummed = 0;
        ++fRow;
    }

    tTargetSize fTarget;
    tTargetUse fUse;
    tOpaqueAlpha fOpaqueAlpha;
    const tImageInfo& fInfo;
    bool fClearAlpha = false;
    int fWidth = 0, fHeight = 0;
    int fSourceWidth = 0, fSourceHeight = 0;
    tOwnedOffscreen fWorld;
    UInt8* fBase = nullptr;
    std::ptrdiff_t fRowBytes = 0;
    bool fDirect = true;
    std::vector<tSpan> fColumns;
    std::vector<UInt64> fRowSum, fSum;
    int fRow = 0;
    int fRowsSummed = 0;
};

tDecodedOffscreen finish(COffscreenSink& sink, tImageInfo& info, tCodecResult result) {
    tDecodedOffscreen decoded;
    decoded.info = std::move(info);
    decoded.result = std::move(result);
    if (decoded.result)
        decoded.world = sink.takeWorld();
    return decoded;
}

} // namespace

tDecodedOffscreen decodeFileToOffscreen(const std::filesystem::path& file, tImagePart part, const tTargetSize& target,
                                        tOpaqueAlpha opaqueAlpha) {
    tImageInfo info;
    COffscreenSink sink(target, COffscreenSink::tTargetUse::offscreenSize, opaqueAlpha, info);
    tDecodeRequest request;
    request.part = part;
    tCodecResult result = decodeImageFile(file, request, info, sink);
    return finish(sink, info, std::move(result));
}

tDecodedOffscreen decodeFileAtLeast(const std::filesystem::path& file, const tTargetSize& least,
                                    tOpaqueAlpha opaqueAlpha) {
    tImageInfo info;
    COffscreenSink sink(least, COffscreenSink::tTargetUse::leastDecoded, opaqueAlpha, info);
    tCodecResult result = decodeImageFile(file, {}, info, sink);
    return finish(sink, info, std::move(result));
}

tDecodedOffscreen decodeBytesToOffscreen(std::span<const UInt8> bytes, const std::string& extension, tImagePart part,
                                         const tTargetSize& target, tOpaqueAlpha opaqueAlpha) {
    tImageInfo info;
    COffscreenSink sink(target, COffscreenSink::tTargetUse::offscreenSize, opaqueAlpha, info);
    tDecodeRequest request;
    request.part = part;
    tCodecResult result = decodeImageBytes(bytes, extension, request, info, sink);
    return finish(sink, info, std::move(result));
}

} // namespace vorn
