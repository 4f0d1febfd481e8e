#pragma once
// Length-prefixed strings: one length byte, then that many Mac OS Roman characters.
// Bytes behind the length are kept zero, so a record that holds a string stores the same bytes
// whatever the string held before.

#include "platform/toolbox/MacTypes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

template <size_t Capacity>
struct PascalString {
    static_assert(Capacity >= 1 && Capacity <= 255);
    static constexpr size_t kCapacity = Capacity;

    unsigned char bytes[Capacity + 1] = {0};

    PascalString() = default;
    // From Mac OS Roman bytes; longer text is cut at the capacity.
    explicit PascalString(std::string_view macRoman) { assign(macRoman); }
    // From another length-prefixed string (of any capacity), cut at this one's.
    static PascalString fromPascal(ConstStringPtr source) {
        PascalString s;
        if (source)
            s.assign(std::string_view(reinterpret_cast<const char*>(source + 1), source[0]));
        return s;
    }
    static PascalString fromUtf8(std::string_view utf8);

    void assign(std::string_view macRoman) {
        const size_t n = std::min(macRoman.size(), Capacity);
        bytes[0] = static_cast<unsigned char>(n);
        std::copy_n(macRoman.begin(), n, bytes + 1);
        std::fill(bytes + 1 + n, bytes + Capacity + 1, 0);
    }

    size_t length() const { return bytes[0]; }
    bool empty() const { return bytes[0] == 0; }
    // The characters as Mac OS Roman bytes.
    std::string_view text() const { return {reinterpret_cast<const char*>(bytes + 1), bytes[0]}; }
    std::string toUtf8() const;

    operator StringPtr() { return bytes; }
    operator ConstStringPtr() const { return bytes; }

    friend bool operator==(const PascalString& a, const PascalString& b) { return a.text() == b.text(); }
};

using Str255 = PascalString<255>;
using Str63 = PascalString<63>;
using Str31 = PascalString<31>;
using Str32 = PascalString<32>;

// The text of a length-prefixed string given by pointer (null reads as empty).
inline std::string_view pascalText(ConstStringPtr s) {
    return s ? std::string_view(reinterpret_cast<const char*>(s + 1), s[0]) : std::string_view();
}

std::string pascalToUtf8(ConstStringPtr s);

#include "platform/toolbox/MacRoman.h"

template <size_t Capacity>
PascalString<Capacity> PascalString<Capacity>::fromUtf8(std::string_view utf8) {
    return PascalString(utf8ToMacRoman(utf8));
}

template <size_t Capacity>
std::string PascalString<Capacity>::toUtf8() const {
    return macRomanToUtf8(text());
}
