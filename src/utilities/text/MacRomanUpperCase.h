#pragma once
// Names upper-cased the way the category menus show them, for showing and comparing only: the
// disk keeps every name as it was given and tells case apart.

#include "utilities/text/PascalStrings.h"

#include <string>
#include <string_view>

inline std::string upperCasedMacRoman(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = char(upperMacRoman(static_cast<unsigned char>(c)));
    return result;
}
