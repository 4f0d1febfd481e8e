/*
 * Converts file names between UTF-8 on disk and Mac OS Roman, and shortens long Mac names into a
 * form from which the inode number can be read back. Conversion goes character by character and
 * gives up on the whole name at the first one it cannot carry over. Shortening and reading back
 * depend on each other: the last '#' must be the one in front of the number.
 */
#include "platform/files/MacNames.h"

#include "platform/toolbox/MacRoman.h"

#include <cstdio>

namespace {

struct Composition {
    char16_t base;
    char16_t mark;
    char16_t composed;
};

constexpr char16_t kGrave = 0x0300, kAcute = 0x0301, kCircumflex = 0x0302, kTilde = 0x0303, kDiaeresis = 0x0308,
                   kRing = 0x030A, kCedilla = 0x0327;

// Every accented letter of Mac OS Roman as letter plus combining mark.
constexpr Composition kCompositions[] = {
    {'A', kGrave, 0x00C0},      {'A', kAcute, 0x00C1},      {'A', kCircumflex, 0x00C2}, {'A', kTilde, 0x00C3},
    {'A', kDiaeresis, 0x00C4},  {'A', kRing, 0x00C5},       {'C', kCedilla, 0x00C7},    {'E', kGrave, 0x00C8},
    {'E', kAcute, 0x00C9},      {'E', kCircumflex, 0x00CA}, {'E', kDiaeresis, 0x00CB},  {'I', kGrave, 0x00CC},
    {'I', kAcute, 0x00CD},      {'I', kCircumflex, 0x00CE}, {'I', kDiaeresis, 0x00CF},  {'N', kTilde, 0x00D1},
    {'O', kGrave, 0x00D2},      {'O', kAcute, 0x00D3},      {'O', kCircumflex, 0x00D4}, {'O', kTilde, 0x00D5},
    {'O', kDiaeresis, 0x00D6},  {'U', kGrave, 0x00D9},      {'U', kAcute, 0x00DA},      {'U', kCircumflex, 0x00DB},
    {'U', kDiaeresis, 0x00DC},  {'a', kGrave, 0x00E0},      {'a', kAcute, 0x00E1},      {'a', kCircumflex, 0x00E2},
    {'a', kTilde, 0x00E3},      {'a', kDiaeresis, 0x00E4},  {'a', kRing, 0x00E5},       {'c', kCedilla, 0x00E7},
    {'e', kGrave, 0x00E8},      {'e', kAcute, 0x00E9},      {'e', kCircumflex, 0x00EA}, {'e', kDiaeresis, 0x00EB},
    {'i', kGrave, 0x00EC},      {'i', kAcute, 0x00ED},      {'i', kCircumflex, 0x00EE}, {'i', kDiaeresis, 0x00EF},
    {'n', kTilde, 0x00F1},      {'o', kGrave, 0x00F2},      {'o', kAcute, 0x00F3},      {'o', kCircumflex, 0x00F4},
    {'o', kTilde, 0x00F5},      {'o', kDiaeresis, 0x00F6},  {'u', kGrave, 0x00F9},      {'u', kAcute, 0x00FA},
    {'u', kCircumflex, 0x00FB}, {'u', kDiaeresis, 0x00FC},  {'y', kDiaeresis, 0x00FF},  {'Y', kDiaeresis, 0x0178},
};

// Returns 0 when the table has no such pair, which is unambiguous because no entry composes to 0.
char32_t composed(char32_t base, char32_t mark) {
    for (const Composition& c : kCompositions)
        if (c.base == base && c.mark == mark)
            return c.composed;
    return 0;
}

constexpr size_t kMaxKeptExtension = 16; // the dot and 15 characters
constexpr size_t kMaxPosixName = 255;

} // namespace

std::optional<std::string> macNameFromPosixName(std::string_view posixName) {
    std::string out;
    out.reserve(posixName.size());
    size_t pos = 0;
    // One character is held back until the next is seen, since a mark follows its letter: 'e' then
    // U+0301 turns pending into U+00E9, which is written only when the next character, or the end,
    // flushes it.
    char32_t pending = 0;
    bool havePending = false;
    const auto flush = [&]() -> bool {
        if (!havePending)
            return true;
        havePending = false;
        if (pending == ':') {
            out += '/';
            return true;
        }
        const auto mapped = unicodeToMacRoman(pending);
        if (!mapped)
            return false;
        out += char(*mapped);
        return true;
    };
    while (pos < posixName.size()) {
        // Invalid UTF-8 decodes as U+FFFD, which has no Mac OS Roman form either.
        const char32_t cp = decodeUtf8(posixName, pos);
        if (cp == 0xFFFD)
            return std::nullopt;
        if (havePending) {
            if (char32_t c = composed(pending, cp)) {
                pending = c;
                continue;
            }
        }
        if (!flush())
            return std::nullopt;
        pending = cp;
        havePending = true;
    }
    // The last character is still held back here; without this flush the name would lose its end.
    if (!flush())
        return std::nullopt;
    return out;
}

std::optional<std::string> posixNameFromMacName(std::string_view macName) {
    if (macName.empty() || macName == "." || macName == "..")
        return std::nullopt;
    std::string out;
    out.reserve(macName.size());
    for (const char c : macName) {
        if (c == ':' || c == '\0')
            return std::nullopt;
        if (c == '/')
            out += ':';
        else
            appendUtf8(out, macRomanToUnicode(static_cast<unsigned char>(c)));
    }
    // Counted in bytes after conversion: a character beyond ASCII takes two or three in UTF-8, so
    // a Mac name of fewer than 255 characters can still be too long.
    if (out.size() > kMaxPosixName)
        return std::nullopt;
    return out;
}

std::string shortenedMacName(std::string_view macName, UInt64 inode) {
    if (macName.size() <= kSpecNameLimit)
        return std::string(macName);
    char hex[17];
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(inode));
    std::string_view extension;
    const size_t dot = macName.rfind('.');
    // The extension is kept only if its dot is not the first character, something follows the dot,
    // and it holds no '#', which inodeOfShortenedName would take for the one before the number.
    if (dot != std::string_view::npos && dot > 0 && macName.size() - dot >= 2 &&
        macName.size() - dot <= kMaxKeptExtension && macName.substr(dot).find('#') == std::string_view::npos)
        extension = macName.substr(dot);
    const std::string_view hexText(hex);
    // Inode 0x1A2B with ".txt" keeps 63 - 1 - 4 - 4 = 54 leading characters. The subtraction
    // cannot wrap: 16 hex digits and a 16-character extension still leave 30.
    const size_t keep = kSpecNameLimit - 1 - hexText.size() - extension.size();
    std::string out(macName.substr(0, keep));
    out += '#';
    out += hexText;
    out += extension;
    return out;
}

std::optional<UInt64> inodeOfShortenedName(std::string_view macName) {
    if (macName.size() > kSpecNameLimit)
        return std::nullopt;
    const size_t hash = macName.rfind('#');
    if (hash == std::string_view::npos || hash == 0)
        return std::nullopt;
    UInt64 inode = 0;
    size_t digits = 0;
    size_t pos = hash + 1;
    for (; pos < macName.size(); ++pos) {
        const char c = macName[pos];
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            break;
        // A 17th digit would shift the first one out of the 64 bits.
        if (++digits > 16)
            return std::nullopt;
        inode = inode << 4 | UInt64(value);
    }
    // At least one digit is needed, and only the end or a dot may follow: "Report#1A2B.txt" gives
    // 0x1A2B, "Report#1A2Bx" nothing.
    if (digits == 0 || (pos < macName.size() && macName[pos] != '.'))
        return std::nullopt;
    return inode;
}
