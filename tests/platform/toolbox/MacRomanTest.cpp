/*
 * Checks the conversion between Mac OS Roman bytes and UTF-8 from single code points up to whole
 * strings. Full sweeps over the 256 bytes show that the mapping loses nothing, and tables of known
 * characters pin it to the right values, which a round trip alone cannot do. The remaining tests
 * feed text that has no Mac OS Roman form or is not valid UTF-8, and fix how many replacements
 * come out and how far the decoder advances.
 */
#include "platform/toolbox/MacRoman.h"

#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace {

using table_rows::PrintTo;

std::string allBytes() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

TEST(MacRoman, EveryByteSurvivesTheRoundTripThroughUtf8) {
    // The string starts with a zero byte, so both conversions must go by the length and not stop
    // at a terminator.
    const std::string bytes = allBytes();
    EXPECT_EQ(utf8ToMacRoman(macRomanToUtf8(bytes)), bytes);
}

TEST(MacRoman, EveryByteHasItsOwnCodePoint) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = macRomanToUnicode(static_cast<unsigned char>(b));
        // insert reports false in second when the code point was already there, which would mean
        // that two bytes share it and one of them could not be converted back.
        EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats U+" << std::hex << unsigned(cp);
        EXPECT_EQ(unicodeToMacRoman(cp), static_cast<unsigned char>(b)) << "byte " << b;
    }
}

struct KnownCharacter {
    // GoogleTest builds the test's name from this, so it has to be unique within its table and use
    // only letters, digits and underscores.
    const char* name;
    const char* utf8;
    unsigned char byte;
};

class MacRomanKnown : public testing::TestWithParam<KnownCharacter> {};

TEST_P(MacRomanKnown, ConvertsBothWays) {
    const KnownCharacter& c = GetParam();
    EXPECT_EQ(macRomanToUtf8(std::string(1, char(c.byte))), c.utf8);
    EXPECT_EQ(utf8ToMacRoman(c.utf8), std::string(1, char(c.byte)));
}

INSTANTIATE_TEST_SUITE_P(
    Characters, MacRomanKnown,
    testing::Values(KnownCharacter{"ascii_letter", "A", 0x41}, KnownCharacter{"control_byte", "\x01", 0x01},
                    KnownCharacter{"delete", "\x7F", 0x7F}, KnownCharacter{"first_high_byte", "Ä", 0x80},
                    KnownCharacter{"e_acute", "é", 0x8E}, KnownCharacter{"florin", "ƒ", 0xC4},
                    KnownCharacter{"trade_mark", "™", 0xAA}, KnownCharacter{"no_break_space", "\u00A0", 0xCA},
                    KnownCharacter{"euro", "€", 0xDB}, KnownCharacter{"fi_ligature", "ﬁ", 0xDE},
                    KnownCharacter{"apple_logo", "\uF8FF", 0xF0}, KnownCharacter{"dotless_i", "ı", 0xF5},
                    KnownCharacter{"caron", "ˇ", 0xFF}),
    table_rows::rowName);

TEST(MacRoman, MixedTextConvertsInBothDirections) {
    // The literal is split after \xD2 because a hex escape takes in every hex digit that follows:
    // joined up, the C of the next word would become part of the escape.
    const std::string macRoman = "Caf\x8E \xD2"
                                 "Cr\x8Fme\xD3 \xA9 2008 \xC9";
    const std::string utf8 = "Café “Crème” © 2008 …";
    EXPECT_EQ(macRomanToUtf8(macRoman), utf8);
    EXPECT_EQ(utf8ToMacRoman(utf8), macRoman);
}

TEST(MacRoman, EmptyTextStaysEmpty) {
    EXPECT_EQ(macRomanToUtf8(""), "");
    EXPECT_EQ(utf8ToMacRoman(""), "");
}

TEST(MacRoman, CodePointsWithoutAByteHaveNone) {
    // A byte's number is not its code point: byte 0x80 is Ä, while U+0080 has no byte at all.
    // U+20AD sits directly behind the euro sign U+20AC, so a lookup that settles for a near
    // neighbour would show here.
    for (char32_t cp : {char32_t(0x80), char32_t(0x9F), char32_t(0x20AD), char32_t(0xFFFD), char32_t(0x1F600)})
        EXPECT_FALSE(unicodeToMacRoman(cp).has_value()) << std::hex << unsigned(cp);
}

struct ReplacedInput {
    const char* name;
    std::string utf8;
    std::string expected;
};

class MacRomanReplacement : public testing::TestWithParam<ReplacedInput> {};

// Each code point without a Mac OS Roman form, and each byte that is not part of a valid
// sequence, becomes one replacement; the valid text around it is kept.
TEST_P(MacRomanReplacement, ReplacesWhatHasNoForm) { EXPECT_EQ(utf8ToMacRoman(GetParam().utf8), GetParam().expected); }

// The number of question marks follows from the decoder giving up one byte at a time. In
// "ok\xE2\x82" the lead byte fails and yields one, then 0x82 stands alone and yields another. The
// same holds for sequences that look complete but are forbidden: \xC0\xAF would spell a slash in
// two bytes, \xED\xA0\x80 would be U+D800, and \xF4\x90\x80\x80 would be U+110000, one past the
// last code point.
INSTANTIATE_TEST_SUITE_P(Inputs, MacRomanReplacement,
                         testing::Values(ReplacedInput{"cjk", "a日本b", "a??b"},
                                         ReplacedInput{"outside_basic_plane", "x\U0001F600y", "x?y"},
                                         ReplacedInput{"c1_control", "\u0085", "?"},
                                         ReplacedInput{"lone_continuation_byte", "a\x80z", "a?z"},
                                         ReplacedInput{"invalid_lead_byte", "a\xFFz", "a?z"},
                                         ReplacedInput{"truncated_at_end", "ok\xE2\x82", "ok??"},
                                         ReplacedInput{"broken_by_ascii",
                                                       "\xE2\x82"
                                                       "A",
                                                       "??A"},
                                         ReplacedInput{"overlong_slash", "\xC0\xAF", "??"},
                                         ReplacedInput{"utf16_surrogate", "\xED\xA0\x80", "???"},
                                         ReplacedInput{"beyond_unicode", "\xF4\x90\x80\x80", "????"},
                                         ReplacedInput{"valid_after_invalid",
                                                       "\xFF"
                                                       "é",
                                                       "?\x8E"}),
                         table_rows::rowName);

// A sequence cut by the end of the view stays cut, whatever bytes follow in memory.
TEST(MacRoman, ReadsNothingPastTheEndOfTheView) {
    // The string still holds the third byte behind the shortened view, so a decoder that looked
    // beyond the view would find a valid euro sign instead of failing.
    const std::string euro = "\xE2\x82\xAC";
    EXPECT_EQ(utf8ToMacRoman(std::string_view(euro).substr(0, 2)), "??");
    size_t pos = 0;
    EXPECT_EQ(decodeUtf8(std::string_view(euro).substr(0, 2), pos), U'\uFFFD');
    EXPECT_EQ(pos, 1u);
}

// ASCII is copied a word at a time: a character outside ASCII at any place of a word, or a
// broken sequence there, must come out as at the end of a short text.
TEST(MacRoman, TextOutsideAsciiAtEveryPlaceOfAWord) {
    for (const auto& [utf8, macRoman] : {std::pair<std::string, std::string>{"é", "\x8E"},
                                         {"€", "\xDB"},
                                         {"日", "?"},
                                         {"\xE2\x82", "??"},
                                         {"\xFF", "?"}}) {
        // Positions 0 to 17 pass through every offset of an eight-byte word at least twice. The
        // filler adds up to 20 letters each time, so at least three follow the character and the
        // copying has to resume after it.
        for (size_t at = 0; at <= 17; ++at) {
            const std::string before(at, 'a'), after(20 - at, 'z');
            EXPECT_EQ(utf8ToMacRoman(before + utf8 + after), before + macRoman + after) << "at " << at;
        }
    }
}

// The three bytes of 日 are one valid code point and give one replacement, and the stray \xFF gives
// the second.
TEST(MacRoman, ReplacementCharacterIsTheCallersChoice) { EXPECT_EQ(utf8ToMacRoman("a日\xFF", '_'), "a__"); }

struct Utf8Sequence {
    const char* name;
    char32_t codePoint;
    // A std::string and not a C string, because the row for U+0000 consists of a single zero byte,
    // which would read as empty text.
    std::string utf8;
};

class Utf8Coding : public testing::TestWithParam<Utf8Sequence> {};

TEST_P(Utf8Coding, EncodesAtEachLengthBoundary) {
    std::string out;
    appendUtf8(out, GetParam().codePoint);
    EXPECT_EQ(out, GetParam().utf8);
}

TEST_P(Utf8Coding, DecodesAndAdvancesPastTheSequence) {
    // Starting at position 1, behind a bracket, shows that the decoder counts from the given
    // position. For a four-byte sequence the position must go from 1 to 5, where the closing
    // bracket stands.
    const std::string text = "<" + GetParam().utf8 + ">";
    size_t pos = 1;
    EXPECT_EQ(decodeUtf8(text, pos), GetParam().codePoint);
    EXPECT_EQ(pos, 1 + GetParam().utf8.size());
}

// The rows sit on both sides of each change of length. Two bytes carry 11 bits, so 0x7FF is the
// last code point to fit them (\xDF\xBF) and 0x800 needs a third byte.
INSTANTIATE_TEST_SUITE_P(Boundaries, Utf8Coding,
                         testing::Values(Utf8Sequence{"nul", 0x0, std::string(1, '\0')},
                                         Utf8Sequence{"last_one_byte", 0x7F, "\x7F"},
                                         Utf8Sequence{"first_two_byte", 0x80, "\xC2\x80"},
                                         Utf8Sequence{"last_two_byte", 0x7FF, "\xDF\xBF"},
                                         Utf8Sequence{"first_three_byte", 0x800, "\xE0\xA0\x80"},
                                         Utf8Sequence{"last_three_byte", 0xFFFF, "\xEF\xBF\xBF"},
                                         Utf8Sequence{"first_four_byte", 0x10000, "\xF0\x90\x80\x80"},
                                         Utf8Sequence{"last_code_point", 0x10FFFF, "\xF4\x8F\xBF\xBF"}),
                         table_rows::rowName);

TEST(Utf8Coding, InvalidSequenceYieldsReplacementAndOneByte) {
    const std::string text = "\xE2\x82";
    size_t pos = 0;
    EXPECT_EQ(decodeUtf8(text, pos), U'\uFFFD');
    // Both bytes belong to the broken sequence, yet the position moves by one only, so the next
    // call starts at 0x82. Callers that loop can rely on the position advancing even on bad input.
    EXPECT_EQ(pos, 1u);
}

} // namespace
