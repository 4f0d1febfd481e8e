/*
 * Converts file names between UTF-16 units and Mac Roman Pascal text and checks both directions.
 * The table of cases and the length tests go through uniName, which builds a record, and toPascal,
 * which converts it, so a case is only a list of units and the bytes expected. The last two tests
 * start from a C string instead, and one of them sends its result back through toPascal to show
 * that the two directions agree.
 */
#include "utilities/files/UnicodeNames.h"

#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The units are copied with no bound check, so a case must not hold more units than the record's
// array.
HFSUniStr255 uniName(const std::vector<UniChar>& units) {
    HFSUniStr255 name;
    name.length = UInt16(units.size());
    std::copy(units.begin(), units.end(), name.unicode);
    return name;
}

// The result starts with other text on purpose: the "empty" case passes only if the conversion
// replaces what was there.
std::string toPascal(const HFSUniStr255& name) {
    Str255 result("left over");
    unicodeToPascalString(&name, result);
    return std::string(result.text());
}

struct UniCase {
    const char* name;
    std::vector<UniChar> units;
    std::string macRoman;
};

void PrintTo(const UniCase& c, std::ostream* os) { *os << c.name; }

class UnicodeToPascal : public testing::TestWithParam<UniCase> {};

TEST_P(UnicodeToPascal, Test) { EXPECT_EQ(toPascal(uniName(GetParam().units)), GetParam().macRoman); }

// A base letter and its combining mark become one byte: 'e' followed by 0x301 gives 0x8E, just as
// 0xE9 alone does. What has no Mac Roman form becomes one caret per character, not per unit, so
// the pair 0xD83D 0xDE00 gives a single '^'.
INSTANTIATE_TEST_SUITE_P(Cases, UnicodeToPascal,
                         testing::Values(UniCase{"ascii", {'I', 'M', 'G', '.', 'j', 'p', 'g'}, "IMG.jpg"},
                                         UniCase{"empty", {}, ""}, UniCase{"precomposed", {'c', 0xE9}, "c\x8E"},
                                         UniCase{"decomposed", {'c', 'e', 0x301}, "c\x8E"},
                                         UniCase{"florin", {0x192}, "\xC4"},
                                         UniCase{"noMacRomanForm", {'a', 0x4E2D, 'b'}, "a^b"},
                                         UniCase{"strayMark", {0x301, 'x'}, "^x"},
                                         UniCase{"surrogatePairIsOneCharacter", {'a', 0xD83D, 0xDE00, 'b'}, "a^b"},
                                         UniCase{"loneSurrogate", {0xDC00}, "^"}),
                         [](const auto& info) { return info.param.name; });

TEST(UnicodeToPascal, KeepsAtMost255Characters) {
    HFSUniStr255 name;
    name.length = 255;
    std::fill(std::begin(name.unicode), std::end(name.unicode), UniChar('n'));
    EXPECT_EQ(toPascal(name), std::string(255, 'n'));
    name.length = 4000; // a damaged length reads no further than the record
    EXPECT_EQ(toPascal(name), std::string(255, 'n'));
}

TEST(UnicodeToPascal, NullNameGivesEmptyText) {
    Str255 result("x");
    unicodeToPascalString(nullptr, result);
    EXPECT_TRUE(result.empty());
}

// Six bytes must give six units: byte 3, 0x8E, becomes 0xE9 and byte 5, 0xC4, becomes 0x192.
TEST(CStringToHFSUniStr, FillsTheRecord) {
    HFSUniStr255 name;
    ASSERT_EQ(ConvertCStringToHFSUniStr("Caf\x8E \xC4", &name), 0);
    ASSERT_EQ(name.length, 6);
    EXPECT_EQ(name.unicode[3], 0xE9);
    EXPECT_EQ(name.unicode[5], 0x192);
    EXPECT_EQ(toPascal(name), "Caf\x8E \xC4") << "round trip";
}

TEST(CStringToHFSUniStr, Limits) {
    HFSUniStr255 name;
    EXPECT_EQ(ConvertCStringToHFSUniStr(std::string(254, 'a').c_str(), &name), 0);
    EXPECT_EQ(name.length, 254);
    // One character more than the longest accepted text is refused as a whole, not cut: the length
    // goes from 254 back to 0.
    EXPECT_EQ(ConvertCStringToHFSUniStr(std::string(255, 'a').c_str(), &name), kUniNameTooLong);
    EXPECT_EQ(name.length, 0);
    EXPECT_EQ(ConvertCStringToHFSUniStr(nullptr, &name), kUniNameNotMacRoman);
    EXPECT_EQ(ConvertCStringToHFSUniStr("a", nullptr), paramErr);
    EXPECT_EQ(ConvertCStringToHFSUniStr("", &name), 0);
    EXPECT_EQ(name.length, 0);
}

} // namespace
