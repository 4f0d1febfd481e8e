/*
 * Checks fixed-capacity strings that keep their length in the first byte and the characters behind
 * it. Text is stored as Mac OS Roman bytes and cut at the capacity, whether it comes from plain
 * text, another Pascal string or UTF-8. Length, equality and text depend on the length byte alone,
 * with no terminator involved.
 */
#include "platform/toolbox/PascalString.h"

#include "platform/toolbox/TableRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using table_rows::PrintTo;

TEST(PascalString, HoldsTheTextBehindItsLengthByte) {
    const Str31 s("Sitting 12");
    EXPECT_EQ(s.length(), 10u);
    EXPECT_EQ(s.bytes[0], 10);
    EXPECT_EQ(s.text(), "Sitting 12");
    EXPECT_FALSE(s.empty());
}

TEST(PascalString, DefaultIsEmpty) {
    const Str63 s;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.text(), "");
}

struct CutCase {
    const char* name;
    size_t inputLength;
    size_t expectedLength;
};

class PascalStringCut : public testing::TestWithParam<CutCase> {};

TEST_P(PascalStringCut, KeepsAtMostItsCapacity) {
    std::string input;
    // The letters cycle through the alphabet, so text taken from a wrong offset would differ and
    // not only text of a wrong length.
    for (size_t i = 0; i < GetParam().inputLength; ++i)
        input += char('a' + i % 26);
    const Str31 s(input);
    EXPECT_EQ(s.length(), GetParam().expectedLength);
    EXPECT_EQ(s.text(), input.substr(0, GetParam().expectedLength));
}

INSTANTIATE_TEST_SUITE_P(Lengths, PascalStringCut,
                         testing::Values(CutCase{"empty", 0, 0}, CutCase{"below_capacity", 30, 30},
                                         CutCase{"at_capacity", 31, 31}, CutCase{"one_over", 32, 31},
                                         CutCase{"far_over", 300, 31}),
                         table_rows::rowName);

TEST(PascalString, Str255HoldsTheFullLengthByteRange) {
    // The length has to stop at 255. Merely storing 400 in one byte would wrap it to 144.
    const Str255 s(std::string(400, 'x'));
    EXPECT_EQ(s.length(), 255u);
    EXPECT_EQ(s.bytes[0], 255);
}

TEST(PascalString, FromPascalCutsALongerSourceAtTheCapacity) {
    const Str255 longName(std::string(40, 'n') + "tail");
    const Str31 cut = Str31::fromPascal(longName);
    EXPECT_EQ(cut.text(), std::string(31, 'n'));
}

TEST(PascalString, FromPascalCopiesAShorterSourceWhole) {
    const Str31 shortName("Kiosk 3");
    const Str255 copy = Str255::fromPascal(shortName);
    EXPECT_EQ(copy.text(), "Kiosk 3");
}

TEST(PascalString, FromPascalReadsOnlyTheCountedBytes) {
    // There is no terminator, and more letters follow the three counted ones; only the leading 3
    // says where the text ends.
    const unsigned char raw[] = {3, 'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(Str31::fromPascal(raw).text(), "abc");
}

TEST(PascalString, FromPascalOfNullIsEmpty) { EXPECT_TRUE(Str63::fromPascal(nullptr).empty()); }

TEST(PascalString, EqualityIgnoresBytesBehindTheLength) {
    Str31 a("abc");
    Str31 b("abcdef");
    // Shortens the string through its length byte and leaves d, e and f in the buffer.
    b.bytes[0] = 3;
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == Str31("abd"));
}

TEST(PascalString, ToUtf8ConvertsFromMacRoman) { EXPECT_EQ(Str63("Caf\x8E \xC4").toUtf8(), "Café ƒ"); }

TEST(PascalString, FromUtf8StoresMacRomanBytes) {
    const Str31 s = Str31::fromUtf8("Café ƒ");
    EXPECT_EQ(s.text(), "Caf\x8E \xC4");
}

// The capacity counts stored (Mac OS Roman) bytes, not the longer UTF-8 input.
TEST(PascalString, FromUtf8CutsAfterConverting) {
    std::string accents;
    // These are 62 bytes of UTF-8 but 31 once converted, which exactly fills the string, so the x
    // is dropped. Cutting the input at 31 bytes first would keep 15 accents and split the next.
    for (int i = 0; i < 31; ++i)
        accents += "é";
    const Str31 s = Str31::fromUtf8(accents + "x");
    EXPECT_EQ(s.text(), std::string(31, '\x8E'));
}

TEST(PascalString, ConvertsToItsPointerTypes) {
    Str31 s("ab");
    StringPtr p = s;
    // Index 0 is the length byte, so the first character is at 1.
    p[1] = 'A';
    ConstStringPtr cp = static_cast<const Str31&>(s);
    EXPECT_EQ(pascalText(cp), "Ab");
}

TEST(PascalString, FreeFunctionsReadAnyCapacity) {
    // The literal is split because the a of "ais" is a hex digit and would be taken into the
    // escape.
    const Str255 s("Fran\x8D"
                   "ais");
    EXPECT_EQ(pascalText(s), "Fran\x8D"
                             "ais");
    EXPECT_EQ(pascalToUtf8(s), "Français");
    EXPECT_EQ(pascalText(nullptr), "");
    EXPECT_EQ(pascalToUtf8(nullptr), "");
}

} // namespace

TEST(PascalString, AssigningAShorterTextLeavesNoOldCharactersBehind) {
    Str31 name("Long Studio Name");
    name.assign("Lab");
    const Str31 fresh("Lab");
    // Compares the whole buffer, since operator== ignores what lies behind the length. The old
    // name had 16 characters, and 13 of them would remain if assign wrote only the new three.
    EXPECT_EQ(0, std::memcmp(name.bytes, fresh.bytes, sizeof name.bytes));
}
