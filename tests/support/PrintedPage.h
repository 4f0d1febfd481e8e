#pragma once
// A printed page decoded for probing: which colours lie where. The road's tests find each sample
// picture on a page by its sky colour inside the slot its template places it in.

#include "platform/codecs/ImageCodecs.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

// A decoded page: rows of 0xRRGGBB.
class TPrintedPage : public vorn::MImageRowSink {
public:
    bool Read(const std::filesystem::path& file) {
        vorn::tImageInfo info;
        return bool(vorn::decodeImageFile(file, {}, info, *this));
    }

    bool beginImage(int width, int height) override {
        fWidth = width;
        fHeight = height;
        fPixels.assign(size_t(width) * size_t(height), 0);
        return true;
    }
    void putRow(int y, const UInt8* argb) override {
        for (int x = 0; x < fWidth; ++x)
            fPixels[size_t(y) * size_t(fWidth) + size_t(x)] =
                UInt32(argb[4 * x + 1]) << 16 | UInt32(argb[4 * x + 2]) << 8 | argb[4 * x + 3];
    }

    // Pixels inside the rectangle (in pixels) within `tolerance` of the colour in every channel.
    long CountNear(UInt32 colour, int top, int left, int bottom, int right, int tolerance) const {
        long count = 0;
        for (int y = std::max(top, 0); y < std::min(bottom, fHeight); ++y)
            for (int x = std::max(left, 0); x < std::min(right, fWidth); ++x) {
                const UInt32 pixel = fPixels[size_t(y) * size_t(fWidth) + size_t(x)];
                bool near = true;
                for (int shift : {16, 8, 0})
                    near = near && std::abs(int(pixel >> shift & 0xFF) - int(colour >> shift & 0xFF)) <= tolerance;
                count += near;
            }
        return count;
    }

    int fWidth = 0;
    int fHeight = 0;
    std::vector<UInt32> fPixels;
};

// The mean difference of two pages of one size over a rectangle (in pixels), per channel (0 to
// 255).
inline double meanDifference(const TPrintedPage& a, const TPrintedPage& b, int top, int left, int bottom, int right) {
    double total = 0;
    long count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const UInt32 pa = a.fPixels[size_t(y) * size_t(a.fWidth) + size_t(x)];
            const UInt32 pb = b.fPixels[size_t(y) * size_t(b.fWidth) + size_t(x)];
            for (int shift : {16, 8, 0})
                total += std::abs(int(pa >> shift & 0xFF) - int(pb >> shift & 0xFF));
            count += 3;
        }
    return count ? total / double(count) : 0;
}

// The visible files of a folder (no side files), by name.
inline std::vector<std::filesystem::path> printedPagesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> pages;
    std::error_code ignored;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder, ignored))
        if (entry.is_regular_file() && !entry.path().filename().string().starts_with("."))
            pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    return pages;
}
