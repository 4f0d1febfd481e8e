#pragma once
// Text is Mac OS Roman inside stored records and length-prefixed strings, UTF-8 in file
// names and on screen; these convert at that boundary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The Unicode code point of one Mac OS Roman byte.
char32_t macRomanToUnicode(unsigned char byte);
// The Mac OS Roman byte of a code point, or nothing when it has none.
std::optional<unsigned char> unicodeToMacRoman(char32_t codePoint);

std::string macRomanToUtf8(std::string_view macRoman);
// Characters without a Mac OS Roman form become `replacement`; invalid UTF-8 bytes too.
std::string utf8ToMacRoman(std::string_view utf8, char replacement = '?');

// Decodes one UTF-8 sequence at `pos`, advancing it; invalid input yields U+FFFD and one byte,
// and a position at or past the end yields U+FFFD without moving.
char32_t decodeUtf8(std::string_view text, size_t& pos);
void appendUtf8(std::string& out, char32_t codePoint);
