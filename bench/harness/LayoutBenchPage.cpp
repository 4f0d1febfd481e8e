/*
 * Produces the layout page and the files it shows: one tinted photo per slot, a frame graphic, and
 * the list of objects placed on the page. The photos are generated once into a work folder and
 * copied from there on each request, under a lock. The page's geometry is worked out from its size
 * in points, so the full page and the smoke page share one set of proportions. The frame object
 * refers to its graphic by category and name only, so `writeLayoutFrame` has to put the file under
 * those same names.
 */
#include "harness/LayoutBenchPage.h"

#include "layout/objects/OverlayObjects.h"
#include "layout/objects/StampObject.h"
#include "layout/objects/TextObjects.h"
#include "harness/PhotoLikePicture.h"
#include "harness/WorkFolder.h"
#include "platform/codecs/ImageWriters.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <string>

namespace bench {

namespace fs = std::filesystem;

namespace {

// Takes whole points in the order top, left, bottom, right, as a `Rect` does, and turns them into
// fixed-point numbers.
CLongRect_AC rect(int top, int left, int bottom, int right) {
    return {IntToFixed(top), IntToFixed(left), IntToFixed(bottom), IntToFixed(right)};
}

} // namespace

bool writePixels(const fs::path& file, bool png, const std::vector<UInt8>& argb, int width, int height,
                 int jpegQuality) {
    // The temporary stream closes at the end of this statement, so the one-byte file is complete
    // before the writer gets its path.
    std::ofstream(file).put('x');
    const vorn::tWriteFormat format = png ? vorn::tWriteFormat::png : vorn::tWriteFormat::jpeg;
    vorn::tWriteOptions options;
    if (jpegQuality > 0)
        options.jpegQuality = jpegQuality;
    return bool(
        vorn::writeImageFile(file, format, {argb.data(), std::ptrdiff_t(width) * 4, width, height}, options));
}

bool writeLayoutPhoto(const fs::path& file, int slot) {
    if (slot < 0 || slot >= kLayoutPageSlots)
        return false;
    // Made once per size: a 24-megapixel picture takes seconds to make, and every page
    // benchmark asks for the same four.
    static std::mutex made;
    static CWorkFolder folder("vorn-layout-photos");
    // Held through both making and copying, so a second caller for the same photo waits for the
    // finished file instead of copying half of one.
    const std::lock_guard lock(made);
    const int w = layoutPhotoWidth(), h = layoutPhotoHeight();
    // The size is part of the name, which keeps smoke photos and full ones apart.
    const fs::path original =
        folder.path() / ("photo" + std::to_string(slot) + "-" + std::to_string(w) + "x" + std::to_string(h) + ".jpg");
    std::error_code error;
    if (!fs::exists(original, error)) {
        if (folder.path().empty())
            return false;
        tPixels picture = photoLikePicture(w, h, std::uint32_t(slot) + 1);
        const auto& tint = kLayoutPageTints[std::size_t(slot)];
        // At full size 4000 * 0.06 = 240 pixels; for the smoke check 80 * 0.25 = 20.
        const double radius = std::min(w, h) * layoutPhotoMarkRadius();
        // Only the disc's bounding box is visited, cut to the picture: rows 1760 to 2240 at full
        // size.
        for (int y = std::max(0, int(h / 2.0 - radius)); y <= std::min(h - 1, int(h / 2.0 + radius)); ++y)
            for (int x = std::max(0, int(w / 2.0 - radius)); x <= std::min(w - 1, int(w / 2.0 + radius)); ++x) {
                // Measured from the pixel's centre, hence the 0.5.
                if (std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) >= radius)
                    continue;
                UInt8* p = picture.at(x, y);
                // Bytes 1 to 3 are red, green and blue; alpha in byte 0 stays as it is. The noise
                // adds at most 7 either way, so a tint of 200 gives 193 to 207.
                for (int c = 0; c < 3; ++c) // the picture's own noise, kept in the disc
                    p[c + 1] = UInt8(std::clamp(tint[std::size_t(c)] + (hashUnit(std::uint32_t(x), std::uint32_t(y),
                                                                                    std::uint32_t(c) + 99) - 0.5) * 14,
                                                0.0, 255.0));
            }
        if (!writePixels(original, false, picture.argb, w, h, kCameraJpegQuality))
            return false;
    }
    fs::copy_file(original, file, fs::copy_options::overwrite_existing, error);
    return !error;
}

bool writeLayoutFrame(const fs::path& graphicsFolder) {
    const fs::path folder = graphicsFolder / kLayoutPageFrameCategory;
    // Checked at the end through the error code, because `create_directories` also returns false
    // when the folder is already there.
    std::error_code error;
    fs::create_directories(folder, error);
    // 600 x 800 has the page's 3:4 shape. The border is 30 pixels: columns 0 to 29 and 570 to 599,
    // and rows likewise.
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
    // Multiplying before dividing keeps the integer proportions at small sizes: 43 * 180 / 432 is
    // 17, where 180 / 432 alone would be 0. At full size the columns add up to 24 + 180 + 24 + 180
    // + 24 = 432.
    const int slotW = w * 180 / 432, slotH = h * 234 / 576, gapX = w * 24 / 432, gapY = h * 24 / 576;
    for (int i = 0; i < kLayoutPageSlots; ++i) {
        // Column is i % 2 and row i / 2: slot 3 at full size starts at left 228, top 282.
        const int left = gapX + (i % 2) * (slotW + gapX), top = gapY + (i / 2) * (slotH + gapY);
        auto slot = TImageObject::New(rect(top, left, top + slotH, left + slotW));
        slot->fBorder = 1;
        slot->fBorderWidth = 2;
        // The plain pointer is taken before the move empties `slot`; the object belongs to
        // `page.objects`, so it is valid only as long as that list keeps it.
        page.slots.push_back(slot.get());
        page.objects.push_back(std::move(slot));
    }
    // At full size the line runs from 532 to 552, below the slots, which end at 516; it is at
    // least one point high on a tiny page.
    const int lineH = std::max(1, h * 20 / 576);
    auto text = TTextObject::New(rect(h - gapY - lineH, gapX, h - gapY, w / 2));
    text->fText.assign("Spring Portraits 2024");
    text->fStyle.size = 14;
    page.objects.push_back(std::move(text));
    auto stamp = TStampObject::New(rect(h - gapY - lineH, w / 2, h - gapY, w - gapX));
    stamp->fKind = 1; // the date
    stamp->fStyle.size = 14;
    page.objects.push_back(std::move(stamp));
    // Added last, since the list is in drawing order and the frame lies over everything else.
    auto frame = TFileOverlayObject::New(rect(0, 0, h, w));
    FSSpec name;
    name.name.assign(kLayoutPageFrameName);
    frame->SetNewFile(name, Str31(kLayoutPageFrameCategory));
    page.objects.push_back(std::move(frame));
    // Runs after all the fields above are set, for every object on the page.
    for (auto& object : page.objects)
        object->SetConstants();
    return page;
}

} // namespace bench
