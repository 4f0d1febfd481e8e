#include "harness/LayoutBenchPage.h"

#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "platform/codecs/ImageWriters.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace bench {

namespace fs = std::filesystem;

namespace {

CLongRect_AC rect(int top, int left, int bottom, int right) {
    return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}

} // namespace

bool writePixels(const fs::path& file, bool png, const std::vector<UInt8>& argb, int width, int height) {
    std::ofstream(file).put('x');
    const vorn::tWriteFormat format = png ? vorn::tWriteFormat::png : vorn::tWriteFormat::jpeg;
    return bool(vorn::writeImageFile(file, format, {argb.data(), std::ptrdiff_t(width) * 4, width, height}, {}));
}

bool writeLayoutPhoto(const fs::path& file, const std::array<UInt8, 3>& tint) {
    const int w = layoutPhotoWidth(), h = layoutPhotoHeight();
    std::vector<UInt8> pixels(std::size_t(w) * std::size_t(h) * 4);
    const double scale = 6000.0 / w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            UInt8* p = &pixels[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            const double shade = 12 * std::sin(x * scale / 310.0) * std::cos(y * scale / 270.0) +
                                 4 * std::sin((x + 2 * y) * scale / 90.0);
            p[0] = 0xFF;
            for (int c = 0; c < 3; ++c)
                p[c + 1] = UInt8(std::clamp(tint[c] + shade, 0.0, 255.0));
        }
    return writePixels(file, false, pixels, w, h);
}

bool writeLayoutFrame(const fs::path& graphicsFolder) {
    const fs::path folder = graphicsFolder / kLayoutPageFrameCategory;
    std::error_code error;
    fs::create_directories(folder, error);
    const int w = 600, h = 800, border = w / 20;
    std::vector<UInt8> pixels(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            UInt8* p = &pixels[(std::size_t(y) * w + x) * 4];
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            p[0] = edge ? 0xFF : 0, p[1] = 30, p[2] = 30, p[3] = 40; // a border, clear inside
        }
    return !error && writePixels(folder / kLayoutPageFrameName, true, pixels, w, h);
}

tLayoutBenchPage makeLayoutBenchPage() {
    tLayoutBenchPage page;
    // Four slots of 2.5 x 3.25 inches in two rows (scaled with the page for the smoke check).
    const int w = layoutPageWidthPoints(), h = layoutPageHeightPoints();
    const int slotW = w * 180 / 432, slotH = h * 234 / 576, gapX = w * 24 / 432, gapY = h * 24 / 576;
    for (int i = 0; i < kLayoutPageSlots; ++i) {
        const int left = gapX + (i % 2) * (slotW + gapX), top = gapY + (i / 2) * (slotH + gapY);
        auto slot = TImageObject::New(rect(top, left, top + slotH, left + slotW));
        slot->fBorder = 1;
        slot->fBorderWidth = 2;
        page.slots.push_back(slot.get());
        page.objects.push_back(std::move(slot));
    }
    const int lineH = std::max(1, h * 20 / 576);
    auto text = TTextObject::New(rect(h - gapY - lineH, gapX, h - gapY, w / 2));
    text->fText.assign("Spring Portraits 2024");
    text->fStyle.size = 14;
    page.objects.push_back(std::move(text));
    auto stamp = TStampObject::New(rect(h - gapY - lineH, w / 2, h - gapY, w - gapX));
    stamp->fKind = 1; // the date
    stamp->fStyle.size = 14;
    page.objects.push_back(std::move(stamp));
    auto frame = TFileOverlayObject::New(rect(0, 0, h, w));
    FSSpec name;
    name.name.assign(kLayoutPageFrameName);
    frame->SetNewFile(name, Str31(kLayoutPageFrameCategory));
    page.objects.push_back(std::move(frame));
    for (auto& object : page.objects)
        object->SetConstants();
    return page;
}

} // namespace bench
