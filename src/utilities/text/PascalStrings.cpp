/*
 * Works on strings whose first byte is the length and whose characters start at index 1. The
 * comparisons that ignore case share one upper-case table, built on first use, whereas
 * convertStringToUpper changes ASCII letters only. Copies use memmove so that source and
 * destination may overlap. Joining and conversion from C strings cut at 255 characters, the
 * largest length the first byte can hold.
 */
#include "utilities/text/PascalStrings.h"

#include "platform/toolbox/MacRoman.h"
#include "utilities/operator/UserMessages.h"

#include <array>
#include <cstring>

namespace {

const std::array<unsigned char, 256>& upperTable() {
    // A local static is initialized once, even when several threads make the first call together.
    static const auto table = [] {
        std::array<unsigned char, 256> t{};
        for (int c = 0; c < 256; ++c) {
            t[c] = static_cast<unsigned char>(c);
            if (c >= 'a' && c <= 'z') {
                t[c] = static_cast<unsigned char>(c - 'a' + 'A');
                continue;
            }
            if (c < 0x80)
                continue;
            // Latin-1 letters upper-case 0x20 lower; the others of the set are listed.
            const char32_t lower = macRomanToUnicode(static_cast<unsigned char>(c));
            // Zero means that no upper-case form is known, and the character then maps to itself.
            char32_t upper = 0;
            // 0xF7 is the division sign, which sits among the letters but has no case. For é, 0xE9
            // less 0x20 gives 0xC9, É, which is then turned back into its Mac OS Roman byte.
            if (lower >= 0xE0 && lower <= 0xFE && lower != 0xF7)
                upper = lower - 0x20;
            else if (lower == 0xFF)
                upper = 0x178;
            else if (lower == 0x153)
                upper = 0x152;
            if (upper)
                if (auto mapped = unicodeToMacRoman(upper))
                    t[c] = *mapped;
        }
        return t;
    }();
    return table;
}

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

} // namespace

void pstrcpy(StringPtr dest, ConstStr255Param src) {
    if (dest && src)
        std::memmove(dest, src, size_t(src[0]) + 1);
}

StringPtr pStrcpy(StringPtr dest, ConstStr255Param src) {
    pstrcpy(dest, src);
    return dest;
}

void pstrcat(StringPtr dest, ConstStr255Param src) {
    if (!dest || !src)
        return;
    // With 250 characters in dest and 10 in src, room is 5, so five are copied and the length
    // becomes 255.
    const size_t room = 255 - dest[0];
    const size_t count = src[0] < room ? src[0] : room;
    std::memmove(dest + 1 + dest[0], src + 1, count);
    // The length is changed last because the copy position depends on the old one; this also lets
    // a string be appended to itself.
    dest[0] = static_cast<unsigned char>(dest[0] + count);
}

bool pstrcomp(ConstStr255Param a, ConstStr255Param b) {
    // Two null strings are equal, and a null one differs from any other, even an empty one.
    if (!a || !b)
        return a == b;
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

bool pstrcomp2(ConstStr255Param a, ConstStr255Param b) {
    if (!a || !b)
        return a == b;
    if (a[0] != b[0])
        return false;
    for (int i = 1; i <= a[0]; ++i)
        if (upperMacRoman(a[i]) != upperMacRoman(b[i]))
            return false;
    return true;
}

// Null counts as empty here, unlike in the two equality tests. Characters are ordered by their
// upper-cased byte values, so "Ab" against "abc" agrees over the common two and gives -1 for the
// shorter.
short pstrcomp3(ConstStr255Param a, ConstStr255Param b) {
    static const unsigned char kEmpty[1] = {0};
    if (!a)
        a = kEmpty;
    if (!b)
        b = kEmpty;
    const int common = a[0] < b[0] ? a[0] : b[0];
    for (int i = 1; i <= common; ++i) {
        const unsigned char ua = upperMacRoman(a[i]);
        const unsigned char ub = upperMacRoman(b[i]);
        if (ua != ub)
            return ua > ub ? 1 : -1;
    }
    if (a[0] == b[0])
        return 0;
    return a[0] < b[0] ? -1 : 1;
}

void ptocStrcpy(char* cdest, ConstStr255Param src) {
    if (!cdest || !src)
        return;
    std::memmove(cdest, src + 1, src[0]);
    cdest[src[0]] = '\0';
}

void ctopStrcpy(StringPtr dest, const char* csrc) {
    if (!dest || !csrc)
        return;
    const size_t length = strnlen(csrc, 255);
    std::memmove(dest + 1, csrc, length);
    dest[0] = static_cast<unsigned char>(length);
}

void convertStringToUpper(StringPtr text) {
    if (!text)
        return;
    for (int i = 1; i <= text[0]; ++i)
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<unsigned char>(text[i] - 'a' + 'A');
}

unsigned char upperMacRoman(unsigned char c) { return upperTable()[c]; }

bool IsCStrAllDigits(ConstStr255Param text) {
    if (!text || text[0] == 0)
        return false;
    for (int i = 1; i <= text[0]; ++i)
        if (!isDigit(text[i]))
            return false;
    return true;
}

SInt32 ConvertCStrToLong(ConstStr255Param text, short digits) {
    // Nine digits is the limit because every value below 10^9 fits in an SInt32.
    if (digits < 1 || digits > 9) {
        DisplayNormalMessage("Error in getImageNumberFromFileName: numOfDigits out of range!");
        return -1;
    }
    if (!text || text[0] == 0)
        return -1;
    // The number is the trailing run of digits: cutting characters from the front until
    // the rest is all digits ends at the same run.
    int first = text[0];
    // For "IMG_0042" the scan stops at the underscore, index 4, and the run starts at 5.
    while (first >= 1 && isDigit(text[first]))
        --first;
    ++first;
    if (first > text[0])
        return -1;
    // The limit applies to the value and not to the length of the run: with digits 3 it is 1000,
    // so "0042" gives 42 and "1000" gives -1.
    SInt64 limit = 1;
    for (short i = 0; i < digits; ++i)
        limit *= 10;
    // The value stays below 10^9 between steps, so one more digit always fits in 64 bits
    // however long the run is.
    SInt64 value = 0;
    for (int i = first; i <= text[0]; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value >= limit)
            return -1;
    }
    return SInt32(value);
}
