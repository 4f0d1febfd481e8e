#pragma once
// One string made of texts in order. Wherever a message or name is put together from a literal
// and a string, it is joined here rather than with std::string's operator+: gcc 12 optimising
// such a chain reports overflows and overlaps that cannot happen (its bugs 105329 and 105651),
// and appending to one reserved string makes the same text without them.

#include <string>
#include <string_view>

template <typename... Texts> std::string joined(const Texts&... texts) {
    std::string out;
    out.reserve((std::string_view(texts).size() + ...));
    (out.append(std::string_view(texts)), ...);
    return out;
}
