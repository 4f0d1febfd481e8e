/*
 * Searches length-prefixed texts for a pattern or a single character and returns 1-based
 * positions, with 0 for not found or a null text. The forward searches compare exactly, while
 * FindPosInReverse ignores case.
 */
#include "utilities/text/StringSearch.h"

#include "utilities/text/PascalStrings.h"

namespace {

enum class Case { exact, ignored };

bool matchesAt(ConstStr255Param pattern, ConstStr255Param text, int position, Case mode) {
    for (int j = 1; j <= pattern[0]; ++j) {
        const unsigned char t = text[position + j - 1];
        const unsigned char p = pattern[j];
        if (mode == Case::exact ? t != p : upperMacRoman(t) != upperMacRoman(p))
            return false;
    }
    return true;
}

// The last position at which the pattern still fits in the text (below 1 when it never does).
int lastFit(ConstStr255Param pattern, ConstStr255Param text) { return int(text[0]) - int(pattern[0]) + 1; }

} // namespace

SInt16 FindPos(ConstStr255Param pattern, ConstStr255Param text) { return FindPosFromPosition(pattern, text, 0); }

SInt16 FindPosFromPosition(ConstStr255Param pattern, ConstStr255Param text, SInt16 from) {
    if (!pattern || !text)
        return 0;
    const int last = lastFit(pattern, text);
    // The search starts after from, so passing the last hit finds the next: "ab" in "abcab" gives
    // 1 from 0, 4 from 1 and 0 from 4. A negative start counts as the beginning.
    for (int p = from < 0 ? 1 : from + 1; p <= last; ++p)
        if (matchesAt(pattern, text, p, Case::exact))
            return SInt16(p);
    return 0;
}

SInt16 FindPosInReverse(ConstStr255Param pattern, ConstStr255Param text) {
    if (!pattern || !text)
        return 0;
    // An empty pattern is found at the last character, never past the text.
    const int last = lastFit(pattern, text);
    for (int p = last > text[0] ? text[0] : last; p >= 1; --p)
        if (matchesAt(pattern, text, p, Case::ignored))
            return SInt16(p);
    return 0;
}

SInt16 FindPosBackward(unsigned char character, ConstStr255Param text, SInt16 from) {
    if (!text)
        return 0;
    // Here from itself is examined first, and a start past the end is pulled back to the last
    // character.
    for (int p = from > text[0] ? text[0] : from; p >= 1; --p)
        if (text[p] == character)
            return SInt16(p);
    return 0;
}
