#pragma once
// Names that the operator gives a layout file in the save dialogs. Such a name becomes one file
// name inside the chosen folder and a canvas keeps it in a 63-character field, so it must be one
// plain name: not empty, no separator ('/' or ':'), no control character, not hidden (a leading
// '.': the folder scans skip such names), with a Mac OS Roman form and at most 63 characters.

#include <optional>
#include <string>
#include <string_view>

// The Mac OS Roman name of a name given in UTF-8, or nothing when it cannot be used.
std::optional<std::string> layoutFileMacName(std::string_view utf8Name);
// Tells the operator, through the message path, that the name cannot be used.
void refuseLayoutFileName(std::string_view utf8Name);
