/*
 * Decides whether a template's page can be printed and words the reason for the operator. The
 * checks all sit in templatePageRefusal, which works on the page that templatePageOf makes from a
 * header; the file functions read that header and pass it on. An empty string means there is
 * nothing to refuse.
 */
#include "layout/files/TemplatePageLimits.h"

#include "platform/codecs/ImageLimits.h"
#include "platform/streams/CBufferStream_AC.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Whole numbers; a side of absurd inches is held to what the text can say.
std::string sizeText(double width, double height, const char* unit) {
    // The clamp keeps the value inside the range of long long, whose cast would otherwise be
    // undefined; the cast drops the fraction, so 612.7 reads 612.
    const auto whole = [](double value) { return std::to_string((long long)std::clamp(value, -9.0e18, 9.0e18)); };
    return whole(width) + " x " + whole(height) + " " + unit;
}

} // namespace

// Each side falls back by itself: 612 points without an inch width become 612 / 72 = 8.5 inches. A
// NaN fails the comparison and falls back too, while an infinity is kept and refused later by
// templatePageRefusal.
tTemplatePage templatePageOf(const tTemplateHeader& header) {
    return tTemplatePage{header.pageWidth, header.pageHeight,
                         header.inchWidth > 0 ? header.inchWidth : float(header.pageWidth) / 72,
                         header.inchHeight > 0 ? header.inchHeight : float(header.pageHeight) / 72};
}

std::string templatePageRefusal(const tTemplatePage& page, short resolution) {
    if (page.widthPoints < 1 || page.heightPoints < 1)
        return "its page of " + sizeText(page.widthPoints, page.heightPoints, "points") + " has no size";
    if (page.widthPoints > vorn::kLargestImageSide || page.heightPoints > vorn::kLargestImageSide)
        return "its page of " + sizeText(page.widthPoints, page.heightPoints, "points") +
               " is larger than a page can be (" + std::to_string(vorn::kLargestImageSide) + " points a side)";
    if (!std::isfinite(page.widthInches) || !std::isfinite(page.heightInches) || !(page.widthInches > 0) ||
        !(page.heightInches > 0))
        return "its page has no usable size in inches";
    if (resolution == 0)
        return {};
    // What the spooler could make of the page: the same limits as its offscreen.
    const double width = double(resolution) * double(page.widthInches);
    // A page of 8.5 x 11 inches at 300 dpi gives 2550 x 3300 pixels.
    const double height = double(resolution) * double(page.heightInches);
    // Catches a negative resolution and pages below one pixel, such as 0.01 inch at 72 dpi, which
    // gives 0.72.
    if (resolution < 1 || !(width >= 1) || !(height >= 1))
        return "its page has no size at " + std::to_string(resolution) + " dpi";
    // The sides are compared first, so the casts to long long see only values within
    // kLargestImageSide.
    if (width > vorn::kLargestImageSide || height > vorn::kLargestImageSide ||
        !vorn::imageSizeAllowed((long long)width, (long long)height))
        return "its page would be " + sizeText(width, height, "pixels") + " at " + std::to_string(resolution) +
               " dpi, more than a page can hold";
    return {};
}

std::string templateFilePageRefusal(const FSSpec& file, short resolution) {
    std::vector<unsigned char> bytes;
    if (readTemplateFileBytes(file, bytes) != noErr)
        return {};
    CBufferStream_AC stream(std::span<const unsigned char>(bytes.data(), bytes.size()));
    tTemplateHeader header;
    if (readTemplateHeader(stream, header) != kTemplateRead)
        return {};
    return templatePageRefusal(templatePageOf(header), resolution);
}

// The reason is a clause without a full stop, such as "its page has no usable size in inches"; the
// stop is added here.
std::string templateRefusalMessage(std::string_view templateName, std::string_view reason) {
    return "The template \"" + std::string(templateName) + "\" cannot be used: " + std::string(reason) + ".";
}

bool refuseTemplatePage(const FSSpec& file, short resolution) {
    const std::string reason = templateFilePageRefusal(file, resolution);
    if (reason.empty())
        return false;
    DisplayNormalMessage(templateRefusalMessage(file.name.text(), reason).c_str());
    return true;
}
