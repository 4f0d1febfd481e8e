#include "sittings/EmailAddresses.h"

#include <cctype>

bool isValidEmailAddress(std::string_view address) {
    if (address.find_first_of("/\\\"'+=,;:") != std::string_view::npos)
        return false;
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address.back())))
        return false;
    if (address.find(".@") != std::string_view::npos || address.find("@.") != std::string_view::npos)
        return false;
    const size_t at = address.find('@');
    if (at != std::string_view::npos && address.find("www", at) != std::string_view::npos)
        return false;
    return at != std::string_view::npos && address.find('.') != std::string_view::npos && address.size() > 5;
}
