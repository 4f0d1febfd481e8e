#pragma once
// The file information palette (view resource 1254, identifier 'fiin', TFileInfoWindow): the
// name, pixel size and rotation of the image the review window shows, in 'flnm', 'wdth',
// 'hght' and 'rost'. A floating aligned window, which the review window keeps and refreshes
// with every picture it shows ("No Image" without one). A rotation other than 0, 90, 180 or 270
// degrees has no text, so 'rost' keeps what it said.

#include "windows/framework/AlignWindow.h"
#include "platform/toolbox/Geometry.h"

#include <optional>
#include <string>

inline constexpr short kFileInfoViewID = 1254;

// The text of a rotation cut to whole degrees: 0, 90, 180 and 270 have one; any other angle
// none, and the window keeps the text it had.
std::optional<std::string> rotationText(float degrees);

class TFileInfoWindow : public TAlignWindow {
public:
    // `size` as v (height), h (width); the name in UTF-8.
    void SetFileInfo(const std::string& name, Point size, float rotation);
};
