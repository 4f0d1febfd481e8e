#pragma once
// Small camera raw files for the tests: a DNG (the documented raw format, which the raw decoder
// reads like any camera's own) of a Bayer mosaic, RGGB, 16 bits a sample, uncompressed. The
// scene is given as linear light per pixel; the colour matrix makes the camera's space linear
// sRGB and the white balance is neutral, so a development with the standard BT.709 curve gives
// back bt709(scene). The decoder knows raw files by content, so the same bytes serve under every
// camera's file name (.NEF, .CR2, .CRW, .DCR).
//
// Laid out as the cameras do: header, directories, then the preview, then the mosaic last, so a
// copy cut short loses pixel data before it loses the directories. With a preview the first
// directory describes the preview and the mosaic lies in its sub-directory.
//
// Header-only because the codec and the imaging test programs both use it.

#include "platform/codecs/ImageWriters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace rawtest {

using tLinearColour = std::array<double, 3>; // red, green, blue; 0 black, 1 the white level
using tScene = std::function<tLinearColour(int x, int y)>;

enum class tRawPreview { none, jpeg, rgb };

struct tCameraRawOptions {
    int width = 64;
    int height = 48;
    tScene scene = [](int, int) { return tLinearColour{0.18, 0.18, 0.18}; };
    int orientation = 0;    // the Orientation tag, left out when 0
    bool bigEndian = false; // "MM" as Nikon writes, or "II" as Canon writes
    tRawPreview preview = tRawPreview::none;
    int previewWidth = 32; // the preview shows the scene, developed, at this size
    int previewHeight = 24;
};

inline constexpr int kBlackLevel = 256;
inline constexpr int kWhiteLevel = 4095;

// The standard curve the decoder develops with (BT.709: power 0.45, linear slope 4.5 near black).
inline int bt709(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    const double v = linear < 0.018 ? 4.5 * linear : 1.099 * std::pow(linear, 0.45) - 0.099;
    return int(std::lround(v * 255.0));
}

inline std::array<int, 3> developed(const tLinearColour& c) { return {bt709(c[0]), bt709(c[1]), bt709(c[2])}; }

// Scenes: one colour; one colour left of `splitX` and another from it; four quadrants.
inline tScene flatScene(tLinearColour colour) {
    return [colour](int, int) { return colour; };
}
inline tScene splitScene(int splitX, tLinearColour left, tLinearColour right) {
    return [=](int x, int) { return x < splitX ? left : right; };
}
// Colours top left, top right, bottom left, bottom right.
inline tScene quadrantScene(int width, int height, std::array<tLinearColour, 4> colours) {
    return [=](int x, int y) { return colours[std::size_t((y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0))]; };
}

namespace detail {

enum tFieldType : UInt16 { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kSRational = 10 };

class CByteOrder {
public:
    explicit CByteOrder(bool big) : fBig(big) {}
    void put(std::vector<UInt8>& out, UInt32 value, int size) const {
        for (int i = 0; i < size; ++i)
            out.push_back(UInt8(value >> (8 * (fBig ? size - 1 - i : i))));
    }
    void patch(std::vector<UInt8>& out, std::size_t at, UInt32 value) const {
        for (int i = 0; i < 4; ++i)
            out[at + std::size_t(i)] = UInt8(value >> (8 * (fBig ? 3 - i : i)));
    }

private:
    bool fBig;
};

// One image directory: its entries with their values in the file's byte order.
class CDirectory {
public:
    explicit CDirectory(CByteOrder order) : fOrder(order) {}

    void bytes(UInt16 tag, std::vector<UInt8> values) {
        const auto count = UInt32(values.size());
        add(tag, kByte, count, std::move(values));
    }
    void ascii(UInt16 tag, const std::string& text) {
        std::vector<UInt8> value(text.begin(), text.end());
        value.push_back(0);
        const auto count = UInt32(value.size());
        add(tag, kAscii, count, std::move(value));
    }
    void shorts(UInt16 tag, std::vector<unsigned> values) { numbers(tag, kShort, values, 2); }
    void longs(UInt16 tag, std::vector<unsigned> values) { numbers(tag, kLong, values, 4); }
    void rationals(UInt16 tag, std::vector<double> values, bool isSigned = false) {
        std::vector<UInt8> value;
        for (double v : values) {
            fOrder.put(value, UInt32(std::int32_t(std::lround(v * 10000))), 4);
            fOrder.put(value, 10000, 4);
        }
        add(tag, isSigned ? kSRational : kRational, UInt32(values.size()), std::move(value));
    }

    // Writes the directory (and its longer values after it) at the end of `out`; the places of
    // the one-number values are kept so that offsets known later can be patched in.
    void writeTo(std::vector<UInt8>& out) {
        std::sort(fEntries.begin(), fEntries.end(), [](const tEntry& a, const tEntry& b) { return a.tag < b.tag; });
        const std::size_t start = out.size();
        std::size_t extra = start + 2 + fEntries.size() * 12 + 4;
        std::vector<UInt8> extraBytes;
        fOrder.put(out, UInt32(fEntries.size()), 2);
        for (tEntry& e : fEntries) {
            fOrder.put(out, e.tag, 2);
            fOrder.put(out, e.type, 2);
            fOrder.put(out, e.count, 4);
            e.valueAt = out.size();
            if (e.value.size() <= 4) {
                out.insert(out.end(), e.value.begin(), e.value.end());
                out.insert(out.end(), 4 - e.value.size(), 0);
            } else {
                fOrder.put(out, UInt32(extra + extraBytes.size()), 4);
                extraBytes.insert(extraBytes.end(), e.value.begin(), e.value.end());
                if (extraBytes.size() % 2)
                    extraBytes.push_back(0);
            }
        }
        fOrder.put(out, 0, 4); // no next directory
        out.insert(out.end(), extraBytes.begin(), extraBytes.end());
    }
    // Sets a LONG value of one number, after writeTo.
    void patch(std::vector<UInt8>& out, UInt16 tag, UInt32 value) const {
        for (const tEntry& e : fEntries)
            if (e.tag == tag)
                return fOrder.patch(out, e.valueAt, value);
        throw std::logic_error("no such tag in the test directory");
    }

private:
    struct tEntry {
        UInt16 tag;
        UInt16 type;
        UInt32 count;
        std::vector<UInt8> value;
        std::size_t valueAt = 0;
    };
    void add(UInt16 tag, UInt16 type, UInt32 count, std::vector<UInt8> value) {
        fEntries.push_back({tag, type, count, std::move(value)});
    }
    void numbers(UInt16 tag, UInt16 type, const std::vector<unsigned>& values, int size) {
        std::vector<UInt8> value;
        for (unsigned v : values)
            fOrder.put(value, v, size);
        add(tag, type, UInt32(values.size()), std::move(value));
    }

    CByteOrder fOrder;
    std::vector<tEntry> fEntries;
};

enum tTag : UInt16 {
    kTagNewSubfileType = 254,
    kTagImageWidth = 256,
    kTagImageLength = 257,
    kTagBitsPerSample = 258,
    kTagCompression = 259,
    kTagPhotometric = 262,
    kTagMake = 271,
    kTagModel = 272,
    kTagStripOffsets = 273,
    kTagOrientation = 274,
    kTagSamplesPerPixel = 277,
    kTagRowsPerStrip = 278,
    kTagStripByteCounts = 279,
    kTagPlanarConfiguration = 284,
    kTagSubIFDs = 330,
    kTagCFARepeatPatternDim = 33421,
    kTagCFAPattern = 33422,
    kTagDNGVersion = 50706,
    kTagDNGBackwardVersion = 50707,
    kTagUniqueCameraModel = 50708,
    kTagBlackLevel = 50714,
    kTagWhiteLevel = 50717,
    kTagColorMatrix1 = 50721,
    kTagAsShotNeutral = 50728,
    kTagCalibrationIlluminant1 = 50778,
};

inline std::vector<UInt8> previewPixelsARGB(const tCameraRawOptions& o) {
    std::vector<UInt8> argb;
    for (int y = 0; y < o.previewHeight; ++y)
        for (int x = 0; x < o.previewWidth; ++x) {
            const auto c = developed(o.scene(x * o.width / o.previewWidth, y * o.height / o.previewHeight));
            argb.insert(argb.end(), {0xFF, UInt8(c[0]), UInt8(c[1]), UInt8(c[2])});
        }
    return argb;
}

inline std::vector<UInt8> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<UInt8>(std::istreambuf_iterator<char>(in), {});
}

// The preview's bytes: a whole JPEG stream (written by our own writer through a scratch file)
// or 8-bit RGB samples.
inline std::vector<UInt8> previewBytes(const tCameraRawOptions& o, const std::filesystem::path& scratch) {
    const std::vector<UInt8> argb = previewPixelsARGB(o);
    if (o.preview == tRawPreview::rgb) {
        std::vector<UInt8> rgb;
        for (std::size_t i = 0; i < argb.size(); i += 4)
            rgb.insert(rgb.end(), {argb[i + 1], argb[i + 2], argb[i + 3]});
        return rgb;
    }
    const vorn::tImageRows rows{argb.data(), std::ptrdiff_t(o.previewWidth) * 4, o.previewWidth, o.previewHeight};
    vorn::tWriteOptions options;
    options.jpegQuality = 1024;
    if (!vorn::writeImageFile(scratch, vorn::tWriteFormat::jpeg, rows, options))
        throw std::runtime_error("cannot write the preview of a test raw file");
    std::vector<UInt8> bytes = readAll(scratch);
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    return bytes;
}

inline std::vector<UInt8> mosaicBytes(const tCameraRawOptions& o, const CByteOrder& order) {
    std::vector<UInt8> bytes;
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const int channel = (y & 1) + (x & 1); // R G / G B
            const double level = std::clamp(o.scene(x, y)[std::size_t(channel)], 0.0, 1.0);
            order.put(bytes, UInt32(kBlackLevel + std::lround(level * (kWhiteLevel - kBlackLevel))), 2);
        }
    return bytes;
}

// What a reader of a DNG needs to know of the camera: in the first directory.
inline void addCameraTags(CDirectory& d, const tCameraRawOptions& o) {
    d.ascii(kTagMake, "Vorn");
    d.ascii(kTagModel, "Test Camera");
    d.bytes(kTagDNGVersion, {1, 4, 0, 0});
    d.bytes(kTagDNGBackwardVersion, {1, 4, 0, 0});
    d.ascii(kTagUniqueCameraModel, "Vorn Test Camera");
    if (o.orientation)
        d.shorts(kTagOrientation, {unsigned(o.orientation)});
    // XYZ to linear sRGB: the camera's own space is linear sRGB.
    d.rationals(kTagColorMatrix1, {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570}, true);
    d.shorts(kTagCalibrationIlluminant1, {21}); // D65
    d.rationals(kTagAsShotNeutral, {1, 1, 1});
}

inline void addMosaicTags(CDirectory& d, const tCameraRawOptions& o, std::size_t byteCount) {
    d.longs(kTagNewSubfileType, {0});
    d.longs(kTagImageWidth, {unsigned(o.width)});
    d.longs(kTagImageLength, {unsigned(o.height)});
    d.shorts(kTagBitsPerSample, {16});
    d.shorts(kTagCompression, {1});
    d.shorts(kTagPhotometric, {32803}); // colour filter array
    d.longs(kTagStripOffsets, {0});
    d.shorts(kTagSamplesPerPixel, {1});
    d.longs(kTagRowsPerStrip, {unsigned(o.height)});
    d.longs(kTagStripByteCounts, {unsigned(byteCount)});
    d.shorts(kTagPlanarConfiguration, {1});
    d.shorts(kTagCFARepeatPatternDim, {2, 2});
    d.bytes(kTagCFAPattern, {0, 1, 1, 2});
    d.shorts(kTagBlackLevel, {unsigned(kBlackLevel)});
    d.shorts(kTagWhiteLevel, {unsigned(kWhiteLevel)});
}

inline void addPreviewTags(CDirectory& d, const tCameraRawOptions& o, std::size_t byteCount) {
    d.longs(kTagNewSubfileType, {1}); // a reduced image
    d.longs(kTagImageWidth, {unsigned(o.previewWidth)});
    d.longs(kTagImageLength, {unsigned(o.previewHeight)});
    d.shorts(kTagBitsPerSample, {8, 8, 8});
    d.shorts(kTagCompression, {o.preview == tRawPreview::jpeg ? 7u : 1u});
    d.shorts(kTagPhotometric, {o.preview == tRawPreview::jpeg ? 6u : 2u});
    d.longs(kTagStripOffsets, {0});
    d.shorts(kTagSamplesPerPixel, {3});
    d.longs(kTagRowsPerStrip, {unsigned(o.previewHeight)});
    d.longs(kTagStripByteCounts, {unsigned(byteCount)});
    d.shorts(kTagPlanarConfiguration, {1});
    d.longs(kTagSubIFDs, {0});
}

} // namespace detail

// The raw file's bytes; `scratch` is a path the JPEG preview may pass through.
inline std::vector<UInt8> cameraRawBytes(const tCameraRawOptions& o, const std::filesystem::path& scratch) {
    using namespace detail;
    const CByteOrder order(o.bigEndian);
    const std::vector<UInt8> mosaic = mosaicBytes(o, order);
    const std::vector<UInt8> preview = o.preview == tRawPreview::none ? std::vector<UInt8>() : previewBytes(o, scratch);

    std::vector<UInt8> out = o.bigEndian ? std::vector<UInt8>{'M', 'M', 0, 42} : std::vector<UInt8>{'I', 'I', 42, 0};
    order.put(out, 8, 4);
    CDirectory first(order), raw(order);
    addCameraTags(first, o);
    addMosaicTags(o.preview == tRawPreview::none ? first : raw, o, mosaic.size());
    if (o.preview != tRawPreview::none)
        addPreviewTags(first, o, preview.size());
    first.writeTo(out);
    if (o.preview != tRawPreview::none) {
        first.patch(out, kTagSubIFDs, UInt32(out.size()));
        raw.writeTo(out);
        first.patch(out, kTagStripOffsets, UInt32(out.size()));
        out.insert(out.end(), preview.begin(), preview.end());
        if (out.size() % 2)
            out.push_back(0);
        raw.patch(out, kTagStripOffsets, UInt32(out.size()));
    } else {
        first.patch(out, kTagStripOffsets, UInt32(out.size()));
    }
    out.insert(out.end(), mosaic.begin(), mosaic.end());
    return out;
}

inline void writeCameraRaw(const std::filesystem::path& file, const tCameraRawOptions& o = {}) {
    const std::vector<UInt8> bytes = cameraRawBytes(o, file.string() + ".preview.jpg");
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write a test raw file");
}

} // namespace rawtest
