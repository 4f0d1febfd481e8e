/*
 * Translates file names between UTF-16 records and Mac OS Roman text, one function for each
 * direction. On the way to Mac OS Roman, surrogate pairs are joined and a letter followed by its
 * combining mark is folded through a table before the platform is asked for a byte. On the way
 * back each byte gives one code unit. Both functions empty their output before reading the input.
 */
#include "utilities/files/UnicodeNames.h"

#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstring>

namespace {

// Room for 254 characters and a terminator in the record's 510 bytes of characters.
constexpr size_t kMaxUnicodeNameLength = 254;

struct tComposition {
    char16_t base;
    char16_t mark;
    char16_t composed;
};

// The accented letters of Mac OS Roman as letter plus combining mark, the form names take
// on volumes that store them decomposed.
constexpr tComposition kCompositions[] = {
    {u'A', 0x300, 0xC0},  {u'A', 0x301, 0xC1}, {u'A', 0x302, 0xC2}, {u'A', 0x303, 0xC3}, {u'A', 0x308, 0xC4},
    {u'A', 0x30A, 0xC5},  {u'C', 0x327, 0xC7}, {u'E', 0x300, 0xC8}, {u'E', 0x301, 0xC9}, {u'E', 0x302, 0xCA},
    {u'E', 0x308, 0xCB},  {u'I', 0x300, 0xCC}, {u'I', 0x301, 0xCD}, {u'I', 0x302, 0xCE}, {u'I', 0x308, 0xCF},
    {u'N', 0x303, 0xD1},  {u'O', 0x300, 0xD2}, {u'O', 0x301, 0xD3}, {u'O', 0x302, 0xD4}, {u'O', 0x303, 0xD5},
    {u'O', 0x308, 0xD6},  {u'U', 0x300, 0xD9}, {u'U', 0x301, 0xDA}, {u'U', 0x302, 0xDB}, {u'U', 0x308, 0xDC},
    {u'Y', 0x308, 0x178}, {u'a', 0x300, 0xE0}, {u'a', 0x301, 0xE1}, {u'a', 0x302, 0xE2}, {u'a', 0x303, 0xE3},
    {u'a', 0x308, 0xE4},  {u'a', 0x30A, 0xE5}, {u'c', 0x327, 0xE7}, {u'e', 0x300, 0xE8}, {u'e', 0x301, 0xE9},
    {u'e', 0x302, 0xEA},  {u'e', 0x308, 0xEB}, {u'i', 0x300, 0xEC}, {u'i', 0x301, 0xED}, {u'i', 0x302, 0xEE},
    {u'i', 0x308, 0xEF},  {u'n', 0x303, 0xF1}, {u'o', 0x300, 0xF2}, {u'o', 0x301, 0xF3}, {u'o', 0x302, 0xF4},
    {u'o', 0x303, 0xF5},  {u'o', 0x308, 0xF6}, {u'u', 0x300, 0xF9}, {u'u', 0x301, 0xFA}, {u'u', 0x302, 0xFB},
    {u'u', 0x308, 0xFC},  {u'y', 0x308, 0xFF},
};

// A result of 0 means no composition, which is unambiguous because no table entry composes to 0.
char16_t composed(char16_t base, char16_t mark) {
    for (const tComposition& c : kCompositions)
        if (c.base == base && c.mark == mark)
            return c.composed;
    return 0;
}

bool isHighSurrogate(UniChar u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(UniChar u) { return u >= 0xDC00 && u <= 0xDFFF; }

} // namespace

void unicodeToPascalString(const HFSUniStr255* name, StringPtr result) {
    if (!result)
        return;
    result[0] = 0;
    if (!name)
        return;
    // The length field can claim more than the array holds, so the cap keeps the reads inside it.
    const size_t length = name->length < 255 ? name->length : 255;
    size_t out = 0;
    for (size_t i = 0; i < length && out < 255; ++i) {
        char32_t codePoint = name->unicode[i];
        // A high surrogate in the last position has no partner and is converted alone.
        if (isHighSurrogate(name->unicode[i]) && i + 1 < length && isLowSurrogate(name->unicode[i + 1])) {
            // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600.
            codePoint = 0x10000 + ((char32_t(name->unicode[i]) - 0xD800) << 10) + (name->unicode[i + 1] - 0xDC00);
            ++i;
        } else if (i + 1 < length) {
            // "e" and 0x301 become 0xE9 and use up two units. Only one mark is folded per letter;
            // a second mark is converted by itself.
            if (char16_t c = composed(char16_t(codePoint), char16_t(name->unicode[i + 1]))) {
                codePoint = c;
                ++i;
            }
        }
        const auto byte = unicodeToMacRoman(codePoint);
        // Counting up before the store leaves byte 0 free for the length.
        result[++out] = byte ? *byte : '^';
    }
    result[0] = static_cast<unsigned char>(out);
}

short ConvertCStringToHFSUniStr(const char* text, HFSUniStr255* name) {
    if (!name)
        return paramErr;
    name->length = 0;
    if (!text)
        return kUniNameNotMacRoman;
    // Looking one byte past the limit is enough to tell a fitting text from one that is too long.
    const size_t length = strnlen(text, kMaxUnicodeNameLength + 1);
    if (length > kMaxUnicodeNameLength)
        return kUniNameTooLong;
    for (size_t i = 0; i < length; ++i)
        name->unicode[i] = UniChar(macRomanToUnicode(static_cast<unsigned char>(text[i])));
    // Set last, so the record reads as empty until all units are in place. Units beyond the length
    // keep what an earlier name left there.
    name->length = UInt16(length);
    return 0;
}
