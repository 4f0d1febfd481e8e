#pragma once
// Areas of the display written as text, for another program started on the same display (the
// spooler the station starts): "left,top,width,height" in global coordinates, several apart by ';'.

#include "platform/framework/Displays.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string areasAsText(const std::vector<tGlobalRect>& areas);
// The areas of such a text; none for a text that is not one (an empty text is no area).
std::optional<std::vector<tGlobalRect>> areasFromText(std::string_view text);
