/*
 * Writes an image's name, pixel size and rotation into the palette's four labels; a label absent
 * from the layout is passed over and the others are still set.
 */
#include "windows/sittings/FileInfoWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"

#include <cmath>

std::optional<std::string> rotationText(float degrees) {
    // NaN and infinity have no whole number to be cut to, so converting them to long would be
    // undefined.
    if (!std::isfinite(degrees))
        return std::nullopt;
    // The fraction is dropped toward zero: 90.7 reads as 90 and -0.5 as 0, but 89.99 becomes 89
    // and -90 stays -90, and neither of those has a text.
    switch (long(std::trunc(degrees))) {
    case 0:
        return "No Rotation";
    case 90:
        return "90\xC2\xB0 CW";
    case 180:
        return "180\xC2\xB0";
    case 270:
        return "90\xC2\xB0 CCW";
    default:
        return std::nullopt;
    }
}

void TFileInfoWindow::SetFileInfo(const std::string& name, Point size, float rotation) {
    const auto show = [this](const char* identifier, const std::string& text) {
        if (auto* label = findSubViewAs<TStaticText>(*this, fourCCFromString(identifier)))
            label->SetText(text);
    };
    show("flnm", name);
    show("wdth", std::to_string(size.h));
    show("hght", std::to_string(size.v));
    if (const std::optional<std::string> text = rotationText(rotation))
        show("rost", *text);
}
