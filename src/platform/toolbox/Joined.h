#pragma once
// One string made of texts in order. gcc 12, optimising std::string's operator+ with a literal
// in front, reports overflows and overlaps that cannot happen (its bugs 105329 and 105651);
// appending to one reserved string makes the same text without them. A text put together where
// the release build warned so is joined here.

#include <string>
#include <string_view>

template <typename... Texts> std::string joined(const Texts&... texts) {
    std::string out;
    out.reserve((std::string_view(texts).size() + ...));
    (out.append(std::string_view(texts)), ...);
    return out;
}
