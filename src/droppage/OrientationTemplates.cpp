/*
 * Works out the name of a template's landscape or portrait variant and moves a page to that
 * template if it exists. The name comes from the page's current template and the image's
 * orientation alone; the slots are counted after the switch, because the variant may have a
 * different number of them.
 */
#include "droppage/OrientationTemplates.h"

#include "sittings/ImageFileObject.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kLandscapePart = "_LANDSCAPE";
constexpr const char* kPortraitPart = "_PORTRAIT";

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

std::optional<std::string> orientationTemplateName(const std::string& templateName, short orientation) {
    if (orientation != kLandscapeImage && orientation != kPortraitImage)
        return std::nullopt;
    const std::string upper = upperCase(templateName);
    const bool landscape = orientation == kLandscapeImage;
    const char* wanted = landscape ? kLandscapePart : kPortraitPart;
    const char* other = landscape ? kPortraitPart : kLandscapePart;
    if (upper.find(wanted) != std::string::npos)
        return std::nullopt;
    // Without the other part `otherAt` is npos and the whole name is kept. Otherwise the part and
    // all behind it go: "Card_Portrait_2" becomes "CARD_LANDSCAPE".
    const size_t otherAt = upper.find(other);
    return upper.substr(0, otherAt) + wanted;
}

bool loadNewTemplateIfNecessary(TImageFileObject& image, MOrientationTemplatePage& page) {
    if (!page.UsesOrientationTemplates())
        return false;
    if (const std::optional<std::string> variant =
            orientationTemplateName(page.CurrentTemplateName(), image.GetOrientation());
        variant && page.TemplateExists(*variant))
        page.SwitchTemplate(*variant);
    return page.CountImageSlots() == 1 && page.ShowInImageView(image);
}
