// Our Kodak camera library's image entries: a DCR file (or any raw file LibRaw reads) opened as
// an image, rendered at three resolutions as 48-bit RGB with the image's exposure and white
// balance, its processing settings kept as attributes. The settings a caller saves go into a
// trailer after the file's own bytes (raw readers read by offset and pass over it): the
// camera's data is never rewritten, and a damaged trailer is passed over as if there were none.

#include "KodakCameraLibrary.h"

#include "platform/toolbox/LargeMemory.h"

#include <libraw/libraw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#define KPDC_EXPORT extern "C" __attribute__((visibility("default")))

using namespace vorn::kodak;

namespace vorn::kodak {

namespace {

constexpr char kTrailerMagic[8] = {'V', 'O', 'R', 'N', 'K', 'P', 'D', 'C'};
constexpr std::uint32_t kTrailerVersion = 1;
constexpr std::size_t kLongestTrailer = 16u << 20; // a look profile is the largest part
constexpr unsigned kMostRawMemoryMB = 1024;
constexpr std::uint16_t kNeutralBalance = 200;

struct tValue {
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    std::vector<char> bytes;
};

// The items' bytes in one piece, sized once: growing the vector item by item made g++ 12 see
// writes past its first allocation that never happen (a false -Wstringop-overflow).
template <class T> tValue valueOf(std::uint32_t type, std::initializer_list<T> items) {
    static_assert(std::is_trivially_copyable_v<T>);
    tValue value{type, std::uint32_t(items.size()), std::vector<char>(items.size() * sizeof(T))};
    if (items.size() != 0)
        std::memcpy(value.bytes.data(), std::data(items), value.bytes.size());
    return value;
}

tValue textValue(const std::string& text) {
    tValue value{kKPDCTypeText, std::uint32_t(text.size() + 1), std::vector<char>(text.begin(), text.end())};
    value.bytes.push_back(0);
    return value;
}

// What a caller may save; the rest describes the file and is made again at each opening.
bool isPersistent(std::uint32_t attribute) {
    switch (attribute) {
    case 300:
    case 304:
    case 321:
    case 331:
    case 1800:
    case 1810:
    case 1820:
    case 1822:
    case 1841:
    case 1847:
    case 1860:
    case 1901:
    case 1903:
    case 1957:
    case 1960:
        return true;
    default:
        return false;
    }
}

// Settable attributes that a new image does not carry until a caller sets them.
bool isSettableWhenAbsent(std::uint32_t attribute) { return attribute == 1901 || attribute == 1903; }

// LibRaw after its development: imgdata.image holds the picture in linear light, four samples a
// pixel (red, green, blue and an unused one). The image's settings act after the development, so a
// change of settings renders again from it without developing again.
using tDeveloped = std::unique_ptr<LibRaw>;

struct tImage : tObject {
    tImage() : tObject(tKind::image) {}
    vorn::CLargeBuffer<char> bytes; // the picture's own, without our trailer; tens of megabytes
    int descriptor = -1; // the file's, for saving
    std::map<std::uint32_t, tValue> attributes;
    tDeveloped opened;                   // opened at allocation, developed by the first rendering
    std::array<tDeveloped, 2> developed; // full size, half size
    std::vector<std::uint16_t> curves;   // for the current settings; empty until needed
    int fullWidth = 0;
    int fullHeight = 0;
    std::string model;
};

void put32(std::vector<char>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(char((value >> shift) & 0xFF));
}

std::uint32_t get32(const char* at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(at[i]);
    return value;
}

std::vector<char> trailerOf(const tImage& image) {
    std::vector<char> body;
    put32(body, kTrailerVersion);
    for (const auto& [attribute, value] : image.attributes) {
        if (!isPersistent(attribute))
            continue;
        put32(body, attribute);
        put32(body, value.type);
        put32(body, value.count);
        put32(body, std::uint32_t(value.bytes.size()));
        body.insert(body.end(), value.bytes.begin(), value.bytes.end());
    }
    put32(body, std::uint32_t(body.size()));
    body.insert(body.end(), kTrailerMagic, kTrailerMagic + sizeof kTrailerMagic);
    return body;
}

// Splits our trailer off the bytes and takes its values; a trailer that does not read whole
// changes nothing (the bytes are then taken as the picture's own).
void takeTrailer(tImage& image) {
    auto& bytes = image.bytes;
    if (bytes.size() < 12 || std::memcmp(bytes.data() + bytes.size() - 8, kTrailerMagic, 8) != 0)
        return;
    const std::uint32_t length = get32(bytes.data() + bytes.size() - 12);
    if (length < 4 || length > kLongestTrailer || length > bytes.size() - 12)
        return;
    const char* at = bytes.data() + bytes.size() - 12 - length;
    const char* end = at + length;
    if (get32(at) != kTrailerVersion)
        return;
    std::map<std::uint32_t, tValue> values;
    for (at += 4; at < end;) {
        if (end - at < 16)
            return;
        const std::uint32_t attribute = get32(at), type = get32(at + 4), count = get32(at + 8), size = get32(at + 12);
        at += 16;
        if (std::uint64_t(size) > std::uint64_t(end - at) || !isPersistent(attribute))
            return;
        values[attribute] = tValue{type, count, std::vector<char>(at, at + size)};
        at += size;
    }
    bytes.shorten(bytes.size() - 12 - length);
    for (auto& [attribute, value] : values)
        image.attributes[attribute] = std::move(value);
}

void setDefaults(tImage& image) {
    auto& a = image.attributes;
    const std::uint16_t n = kNeutralBalance;
    a[300] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {n, n, n});
    a[305] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {n, n, n});     // daylight
    a[301] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {150, n, 290}); // tungsten
    a[303] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {180, n, 240}); // fluorescent
    a[302] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {210, n, 190}); // flash
    a[304] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {n, n, n});
    a[306] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {n, n, n});
    a[320] = valueOf<std::int32_t>(kKPDCTypeInt32, {0, 1, 2, 3});
    a[321] = valueOf<std::uint16_t>(kKPDCTypeUInt16Triple, {0, 5500, 0});
    a[322] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {4000, 5500, 7500});
    a[323] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {2500, 3200, 4000});
    a[324] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {3500, 4200, 5000});
    a[325] = valueOf<std::uint16_t>(kKPDCTypeUInt16Range, {5000, 6000, 7000});
    a[331] = valueOf<std::int16_t>(kKPDCTypeInt16Triple, {0, 0, 0});
    a[401] = valueOf<std::int32_t>(kKPDCTypeInt32, {image.fullWidth});
    a[402] = valueOf<std::int32_t>(kKPDCTypeInt32, {image.fullHeight});
    a[403] = valueOf<std::int32_t>(kKPDCTypeInt32, {(image.fullWidth + 1) / 2});
    a[404] = valueOf<std::int32_t>(kKPDCTypeInt32, {(image.fullHeight + 1) / 2});
    a[405] = valueOf<std::int32_t>(kKPDCTypeInt32, {(image.fullWidth + 3) / 4});
    a[406] = valueOf<std::int32_t>(kKPDCTypeInt32, {(image.fullHeight + 3) / 4});
    a[502] = textValue(image.model);
    a[1800] = valueOf<float>(kKPDCTypeFloat, {0.0f});
    a[1801] = valueOf<float>(kKPDCTypeFloat, {-2.0f});
    a[1802] = valueOf<float>(kKPDCTypeFloat, {2.0f});
    a[1810] = valueOf<std::int32_t>(kKPDCTypeInt32, {0});
    a[1820] = valueOf<std::int32_t>(kKPDCTypeInt32, {0});
    a[1821] = valueOf<std::int32_t>(kKPDCTypeInt32, {0, 1, 2, 3});
    a[1822] = valueOf<std::int32_t>(kKPDCTypeInt32, {0});
    a[1841] = valueOf<std::int32_t>(kKPDCTypeInt32, {0});
    a[1847] = valueOf<std::int32_t>(kKPDCTypeInt32, {0});
    a[1860] = valueOf<std::int32_t>(kKPDCTypeInt32Triple, {0, 0, 0});
    a[1861] = valueOf<std::int32_t>(kKPDCTypeInt32Triple, {0, 0, 0});
    a[1862] = valueOf<std::int32_t>(kKPDCTypeInt32Triple, {0, 0, 0});
    a[1863] = valueOf<std::int32_t>(kKPDCTypeInt32Triple, {5, 40, 4});
    a[1864] = valueOf<std::int32_t>(kKPDCTypeInt32Triple, {10, 60, 4});
    a[1865] = valueOf<std::int32_t>(kKPDCTypeInt32Triple, {15, 80, 2});
    a[1922] = valueOf<std::int32_t>(kKPDCTypeInt32, {1});
    a[1950] = valueOf<std::uint8_t>(kKPDCTypeByte, {0});
    a[1953] = valueOf<std::int32_t>(kKPDCTypeInt32, {0});
    a[1954] = valueOf<std::int32_t>(kKPDCTypeInt32, {1});
    a[1955] = valueOf<std::int32_t>(kKPDCTypeBytes, {0, 2, 4, 8});
    a[1955].count = std::uint32_t(a[1955].bytes.size());
    a[1956] = valueOf<std::int32_t>(kKPDCTypeBytes, {0, 20, 50, 80});
    a[1956].count = std::uint32_t(a[1956].bytes.size());
    a[1957] = valueOf<float>(kKPDCTypeFloatTriple, {-2.0f, 0.0f, 2.0f});
    a[1958] = valueOf<float>(kKPDCTypeFloatTriple, {-10.0f, 0.0f, 6.0f});
    a[1960] = valueOf<std::uint8_t>(kKPDCTypeByte, {0});
    a[1961] = valueOf<float>(kKPDCTypeFloat, {0.5f});
}

template <class T> T first(const tImage& image, std::uint32_t attribute, T otherwise) {
    const auto found = image.attributes.find(attribute);
    if (found == image.attributes.end() || found->second.bytes.size() < sizeof(T))
        return otherwise;
    T value;
    std::memcpy(&value, found->second.bytes.data(), sizeof value);
    return value;
}

std::array<std::uint16_t, 3> triple16(const tImage& image, std::uint32_t attribute) {
    std::array<std::uint16_t, 3> value{kNeutralBalance, kNeutralBalance, kNeutralBalance};
    const auto found = image.attributes.find(attribute);
    if (found != image.attributes.end() && found->second.bytes.size() >= sizeof value)
        std::memcpy(value.data(), found->second.bytes.data(), sizeof value);
    return value;
}

void ignoreDataError(void*, const char*, int) {}
void ignoreMemoryError(void*, const char*, const char*) {}

std::unique_ptr<LibRaw> openRaw(const vorn::CLargeBuffer<char>& bytes) {
    auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
    raw->set_dataerror_handler(ignoreDataError, nullptr);
    raw->set_memerror_handler(ignoreMemoryError, nullptr);
    raw->imgdata.params.max_raw_memory_mb = kMostRawMemoryMB;
    if (raw->open_buffer(const_cast<char*>(bytes.data()), bytes.size()) != LIBRAW_SUCCESS)
        return nullptr;
    return raw;
}

// The BT.709 curve, as LibRaw's own development applies it.
double encoded(double linear) {
    linear = std::clamp(linear, 0.0, 1.0);
    return linear < 0.018 ? 4.5 * linear : 1.099 * std::pow(linear, 0.45) - 0.099;
}

double linear(double encoded) {
    return encoded < 0.081 ? encoded / 4.5 : std::pow((encoded + 0.099) / 1.099, 1.0 / 0.45);
}

// The development a resolution is taken from: 0 full size, 1 half, any other a quarter (every other
// pixel of the half size). LibRaw develops with the camera's white balance, as exposed, in linear
// light (gamma 1): its output curve is then the identity, so the samples of imgdata.image are the
// values it would hand out.
KPDCError developedAt(tImage& image, std::uint32_t resolution, const LibRaw** out) {
    const bool half = resolution != 0;
    tDeveloped& kept = image.developed[half ? 1 : 0];
    if (!kept) {
        std::unique_ptr<LibRaw> raw = image.opened ? std::move(image.opened) : openRaw(image.bytes);
        if (!raw)
            return kKPDCNotADCRFile;
        auto& params = raw->imgdata.params;
        params.user_flip = 0;
        params.output_bps = 16;
        params.no_auto_bright = 1;
        params.use_camera_wb = 1;
        params.gamm[0] = 1.0;
        params.gamm[1] = 1.0;
        params.half_size = half;
        if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS || !raw->imgdata.image ||
            raw->imgdata.idata.colors != 3 || raw->imgdata.sizes.width <= 0 || raw->imgdata.sizes.height <= 0)
            return kKPDCNotADCRFile;
        kept = std::move(raw);
    }
    *out = kept.get();
    return kKPDCNoErr;
}

// The exposure (in stops) and the white balance triple (200 leaves a channel, more darkens it)
// act on linear light, before the curve. A sample has 65,536 values and a channel one scale, so
// the curve is worked out once per value rather than once per sample.
std::vector<std::uint16_t> curvesFor(const std::array<std::uint16_t, 3>& balance, float stops) {
    const double gain = std::exp2(double(stops));
    std::vector<std::uint16_t> curves(std::size_t(3) << 16);
    for (std::size_t c = 0; c < 3; ++c) {
        const double scale = gain * (balance[c] ? double(kNeutralBalance) / balance[c] : 1.0) / 65535.0;
        for (std::uint32_t v = 0; v < 65536; ++v)
            curves[c << 16 | v] = std::uint16_t(std::lround(encoded(v * scale) * 65535.0));
    }
    return curves;
}

const std::vector<std::uint16_t>& currentCurves(tImage& image) {
    if (image.curves.empty())
        image.curves = curvesFor(triple16(image, 300), first<float>(image, 1800, 0.0f));
    return image.curves;
}

// The size of the picture at a resolution.
std::pair<int, int> sizeAt(const tImage& image, std::uint32_t resolution) {
    const int wanted = resolution == 0 ? 0 : resolution == 1 ? 1 : 2;
    return {first<std::int32_t>(image, 401 + 2 * wanted, 0), first<std::int32_t>(image, 402 + 2 * wanted, 0)};
}

// Where the pixels of a resolution come from in its development (rows of sizes.width pixels once
// developed, as LibRaw hands them out): every pixel or every other one, the last row and column
// repeated where the size asks for more.
class CDevelopedPixels {
public:
    CDevelopedPixels(const LibRaw& raw, std::uint32_t resolution)
        : fImage(raw.imgdata.image), fWidth(raw.imgdata.sizes.width), fHeight(raw.imgdata.sizes.height),
          fStep(resolution == 0 || resolution == 1 ? 1 : 2) {}
    const std::uint16_t (*row(int y) const)[4] {
        return fImage + std::size_t(std::min(y * fStep, fHeight - 1)) * std::size_t(fWidth);
    }
    int column(int x) const { return std::min(x * fStep, fWidth - 1); }
    int step() const { return fStep; }
    // How many columns from `left` need no repeating.
    int columnsInside(int left, int columns) const {
        return std::clamp((fWidth - 1) / fStep - left + 1, 0, columns);
    }

private:
    const std::uint16_t (*fImage)[4];
    int fWidth;
    int fHeight;
    int fStep;
};

bool readAll(tIO& io, vorn::CLargeBuffer<char>* bytes) {
    if (io.descriptor < 0) {
        if (io.size == 0 || !bytes->allocate(std::size_t(io.size)))
            return false;
        std::memcpy(bytes->data(), io.data, std::size_t(io.size));
        return true;
    }
    struct stat status {};
    if (::fstat(io.descriptor, &status) != 0 || status.st_size <= 0 || !bytes->allocate(std::size_t(status.st_size)))
        return false;
    std::size_t done = 0;
    while (done < bytes->size()) {
        const ssize_t got = ::pread(io.descriptor, bytes->data() + done, bytes->size() - done, off_t(done));
        if (got <= 0)
            return false;
        done += std::size_t(got);
    }
    return true;
}

} // namespace

KPDCError imageGetAttributeInfo(tObject* object, std::uint32_t attribute, std::uint32_t* type, std::uint32_t* count) {
    const auto& attributes = static_cast<tImage*>(object)->attributes;
    const auto found = attributes.find(attribute);
    if (found == attributes.end())
        return kKPDCNoSuchAttribute;
    *type = found->second.type;
    *count = found->second.type == kKPDCTypeBytes ? std::uint32_t(found->second.bytes.size()) : found->second.count;
    return kKPDCNoErr;
}

KPDCError imageGetAttributeValue(tObject* object, std::uint32_t attribute, std::uint32_t type, std::uint32_t count,
                                 void* value) {
    const auto& attributes = static_cast<tImage*>(object)->attributes;
    const auto found = attributes.find(attribute);
    if (found == attributes.end())
        return kKPDCNoSuchAttribute;
    const tValue& stored = found->second;
    if (!value || type != stored.type)
        return kKPDCBadParameter;
    if (type == kKPDCTypeText || type == kKPDCTypeBytes) {
        if (count < stored.bytes.size() && type == kKPDCTypeBytes)
            return kKPDCBadParameter;
        if (count == 0)
            return kKPDCBadParameter;
        const std::size_t length = std::min<std::size_t>(count, stored.bytes.size());
        std::memcpy(value, stored.bytes.data(), length);
        if (type == kKPDCTypeText)
            static_cast<char*>(value)[std::min<std::size_t>(length, count - 1)] = 0;
        return kKPDCNoErr;
    }
    if (count < stored.count)
        return kKPDCBadParameter;
    std::memcpy(value, stored.bytes.data(), stored.bytes.size());
    return kKPDCNoErr;
}

KPDCError imageSetAttributeValue(tObject* object, std::uint32_t attribute, std::uint32_t type, std::uint32_t count,
                                 const void* value) {
    auto* image = static_cast<tImage*>(object);
    auto found = image->attributes.find(attribute);
    if (found == image->attributes.end()) {
        if (!isSettableWhenAbsent(attribute) || type != kKPDCTypeBytes)
            return kKPDCNoSuchAttribute;
        found = image->attributes.emplace(attribute, tValue{type, count, {}}).first;
    }
    tValue& stored = found->second;
    if (type != stored.type)
        return kKPDCBadParameter;
    std::size_t size = 0;
    if (type == kKPDCTypeBytes) {
        if (count > kLongestTrailer / 2)
            return kKPDCBadParameter;
        size = count;
    } else if (count != stored.count || stored.count == 0) {
        return kKPDCBadParameter;
    } else {
        size = stored.bytes.size();
    }
    const char* from = static_cast<const char*>(value);
    stored.bytes.assign(from, from + size);
    stored.count = count;
    image->curves.clear();
    return kKPDCNoErr;
}

} // namespace vorn::kodak

namespace {

tImage* imageOf(KPDCRef ref) { return registry().find<tImage>(ref, tKind::image); }

} // namespace

KPDC_EXPORT KPDCError KPDCAllocImage(KPDCRef libraryRef, KPDCRef ioRef, KPDCRef* imageRef) {
    tIO* io = registry().find<tIO>(ioRef, tKind::io);
    if (!registry().find<tLibrary>(libraryRef, tKind::library) || !io || !imageRef)
        return kKPDCBadParameter;
    *imageRef = nullptr;
    auto image = std::make_unique<tImage>();
    if (!readAll(*io, &image->bytes))
        return kKPDCNotADCRFile;
    image->descriptor = io->descriptor;
    std::map<std::uint32_t, tValue> saved;
    takeTrailer(*image);
    saved.swap(image->attributes);
    image->opened = openRaw(image->bytes);
    if (!image->opened)
        return kKPDCNotADCRFile;
    image->fullWidth = image->opened->imgdata.sizes.width;
    image->fullHeight = image->opened->imgdata.sizes.height;
    image->model = image->opened->imgdata.idata.model;
    if (image->fullWidth <= 0 || image->fullHeight <= 0)
        return kKPDCNotADCRFile;
    setDefaults(*image);
    for (auto& [attribute, value] : saved)
        image->attributes[attribute] = std::move(value);
    *imageRef = registry().add(std::move(image));
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCCheckImage(KPDCRef ioRef) {
    tIO* io = registry().find<tIO>(ioRef, tKind::io);
    if (!io)
        return kKPDCBadParameter;
    tImage probe;
    if (!readAll(*io, &probe.bytes))
        return kKPDCNotADCRFile;
    takeTrailer(probe);
    return openRaw(probe.bytes) ? kKPDCNoErr : kKPDCNotADCRFile;
}

// Renders straight from the development into the caller's planes, through the curves.
KPDC_EXPORT KPDCError KPDCGetImageRectangleWithTest(KPDCRef imageRef, std::uint32_t resolution, const KPDCRect* rect,
                                                    const KPDCPixelLayout* layout, KPDCTestProc test, void* context) {
    tImage* image = imageOf(imageRef);
    if (!image || !rect || !layout)
        return kKPDCBadParameter;
    if (test && test(context))
        return kKPDCNotReady;
    const auto [width, height] = sizeAt(*image, resolution);
    if (rect->top < 0 || rect->left < 0 || rect->bottom > height || rect->right > width || rect->top >= rect->bottom ||
        rect->left >= rect->right || layout->bitsPerSample != 16 || layout->planes != 3 || layout->bytesPerPixel < 6 ||
        !layout->plane[0] || !layout->plane[1] || !layout->plane[2])
        return kKPDCBadParameter;
    const int rows = rect->bottom - rect->top;
    const int columns = rect->right - rect->left;
    if (layout->bytesPerRow < columns * layout->bytesPerPixel)
        return kKPDCBadParameter;
    const LibRaw* raw = nullptr;
    if (const KPDCError error = developedAt(*image, resolution, &raw); error != kKPDCNoErr)
        return error;
    const CDevelopedPixels pixels(*raw, resolution);
    const std::uint16_t* curves = currentCurves(*image).data();
    const std::size_t pixelBytes = std::size_t(layout->bytesPerPixel);
    const int inside = pixels.columnsInside(rect->left, columns);
    for (int y = 0; y < rows; ++y) {
        const std::uint16_t(*from)[4] = pixels.row(rect->top + y);
        const std::size_t rowOffset = std::size_t(y) * std::size_t(layout->bytesPerRow);
        char* to[3];
        for (std::size_t c = 0; c < 3; ++c)
            to[c] = static_cast<char*>(layout->plane[c]) + rowOffset;
        const auto put = [&](int x, const std::uint16_t* sample) {
            for (std::size_t c = 0; c < 3; ++c) {
                const std::uint16_t value = curves[c << 16 | sample[c]];
                std::memcpy(to[c] + std::size_t(x) * pixelBytes, &value, 2);
            }
        };
        const std::uint16_t(*at)[4] = from + std::size_t(rect->left) * std::size_t(pixels.step());
        for (int x = 0; x < inside; ++x, at += pixels.step())
            put(x, *at);
        for (int x = inside; x < columns; ++x)
            put(x, from[pixels.column(rect->left + x)]);
    }
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCGetImageRectangle(KPDCRef imageRef, std::uint32_t resolution, const KPDCRect* rect,
                                            const KPDCPixelLayout* layout, KPDCProgressProc progress, void* context) {
    const KPDCError error = KPDCGetImageRectangleWithTest(imageRef, resolution, rect, layout, nullptr, nullptr);
    if (error == kKPDCNoErr && progress)
        (void)progress(rect->bottom - rect->top, rect->bottom - rect->top, context);
    return error;
}

// The white balance that makes the sampled area neutral: each channel's triple value in
// proportion to its mean against green's. Clipped or black pixels cannot be balanced.
KPDC_EXPORT KPDCError KPDCSampleBalance(KPDCRef imageRef, std::uint32_t resolution, const KPDCRect* rect,
                                        std::uint16_t* triple, void*) {
    tImage* image = imageOf(imageRef);
    if (!image || !rect || !triple)
        return kKPDCBadParameter;
    const auto [width, height] = sizeAt(*image, resolution);
    const int top = std::max(0, rect->top), left = std::max(0, rect->left);
    const int bottom = std::min(height, rect->bottom), right = std::min(width, rect->right);
    if (top >= bottom || left >= right)
        return kKPDCBadParameter;
    const LibRaw* raw = nullptr;
    if (const KPDCError error = developedAt(*image, resolution, &raw); error != kKPDCNoErr)
        return error;
    const CDevelopedPixels pixels(*raw, resolution);
    // The sample is taken of the picture as it comes from the camera, without the current
    // settings, and taken back through the curve: the balance acts on linear light.
    const std::vector<std::uint16_t> plain =
        curvesFor({kNeutralBalance, kNeutralBalance, kNeutralBalance}, 0.0f);
    std::array<double, 3> sum{};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            for (std::size_t c = 0; c < 3; ++c) {
                const std::uint16_t sample = plain[c << 16 | pixels.row(y)[pixels.column(x)][c]];
                if (sample >= 65535 - 256)
                    return kKPDCSampleTooBright;
                if (sample < 64)
                    return kKPDCSampleTooDark;
                sum[c] += linear(sample / 65535.0);
            }
    for (int c = 0; c < 3; ++c)
        triple[c] = std::uint16_t(std::clamp(std::lround(kNeutralBalance * sum[std::size_t(c)] / sum[1]), 1L, 65535L));
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCSampleBalanceKelvin(KPDCRef imageRef, std::uint32_t resolution, const KPDCRect* rect,
                                              std::uint16_t* kelvin, void* reserved) {
    std::uint16_t triple[3];
    const KPDCError error = KPDCSampleBalance(imageRef, resolution, rect, triple, reserved);
    if (error != kKPDCNoErr || !kelvin)
        return error != kKPDCNoErr ? error : kKPDCBadParameter;
    // Warmer light makes the sample redder: a rough temperature from the red-blue ratio.
    const double ratio = double(triple[2]) / double(triple[0]);
    *kelvin = std::uint16_t(std::clamp(std::lround(5500.0 * std::pow(ratio, 1.5)), 2000L, 12000L));
    return kKPDCNoErr;
}

KPDC_EXPORT KPDCError KPDCSavePersistentAttributes(KPDCRef imageRef) {
    tImage* image = imageOf(imageRef);
    if (!image)
        return kKPDCBadParameter;
    if (image->descriptor < 0)
        return kKPDCBadParameter; // a picture still in the camera has no file to keep them
    const std::vector<char> trailer = trailerOf(*image);
    const off_t end = off_t(image->bytes.size());
    std::size_t done = 0;
    while (done < trailer.size()) {
        const ssize_t wrote =
            ::pwrite(image->descriptor, trailer.data() + done, trailer.size() - done, end + off_t(done));
        if (wrote <= 0)
            return kKPDCBadParameter;
        done += std::size_t(wrote);
    }
    if (::ftruncate(image->descriptor, end + off_t(trailer.size())) != 0 || ::fsync(image->descriptor) != 0)
        return kKPDCBadParameter;
    return kKPDCNoErr;
}
