/*
 * Checks copying, appending, comparing, converting and number reading for Pascal strings, whose
 * first byte holds the length and is followed by the characters. One byte can't count beyond 255,
 * so the append and conversion tests work around that limit and expect longer input to be cut. The
 * comparison and upper-case tests also use MacRoman bytes above 127. Tables drive the suites with
 * many inputs, and single tests handle raw buffers, null pointers and the reported error.
 */
#include "utilities/text/PascalStrings.h"

#include "platform/toolbox/PascalString.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Gives an owning std::string, so results compare by value with literals and with strings built in
// the tests.
std::string text(ConstStr255Param s) { return std::string(pascalText(s)); }

TEST(PascalStrings, CopyTakesLengthAndCharacters) {
    Str255 source("Sitting 12");
    unsigned char dest[256];
    // The fill makes a stray write visible: the length byte and ten characters take bytes 0 to 10,
    // so byte 11 is the first that must keep 0xAA.
    std::fill(std::begin(dest), std::end(dest), 0xAA);
    pstrcpy(dest, source);
    EXPECT_EQ(text(dest), "Sitting 12");
    EXPECT_EQ(dest[11], 0xAA) << "nothing behind the characters is written";
}

TEST(PascalStrings, BlockCopyAllowsOverlapAndReturnsDestination) {
    // The source lies in bytes 0 to 3 and the copy goes to bytes 2 to 5. A plain forward loop
    // would write the length 3 over 'b' before reading it, so the copy has to cope with overlap.
    unsigned char buffer[16] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(pStrcpy(buffer + 2, buffer), buffer + 2);
    EXPECT_EQ(text(buffer + 2), "abc");
}

struct ConcatCase {
    const char* name;
    size_t destLength;
    size_t srcLength;
    size_t expectedLength;
};

void PrintTo(const ConcatCase& c, std::ostream* os) { *os << c.name; }

class PascalConcat : public testing::TestWithParam<ConcatCase> {};

TEST_P(PascalConcat, CutsAt255) {
    const ConcatCase& c = GetParam();
    Str255 dest(std::string(c.destLength, 'a'));
    const Str255 src(std::string(c.srcLength, 'b'));
    pstrcat(dest, src);
    ASSERT_EQ(dest.length(), c.expectedLength);
    // For 250 and 10 this expects 250 times 'a' and then five times 'b'. A case's expectedLength
    // must not be below its destLength, or the unsigned subtraction wraps round.
    EXPECT_EQ(text(dest), std::string(c.destLength, 'a') + std::string(c.expectedLength - c.destLength, 'b'));
}

INSTANTIATE_TEST_SUITE_P(Cases, PascalConcat,
                         testing::Values(ConcatCase{"fits", 3, 4, 7}, ConcatCase{"exactly255", 250, 5, 255},
                                         ConcatCase{"cutToFirstFive", 250, 10, 255},
                                         ConcatCase{"fullDestination", 255, 3, 255},
                                         ConcatCase{"emptySource", 10, 0, 10}),
                         [](const auto& info) { return info.param.name; });

struct CompareCase {
    const char* name;
    std::string a;
    std::string b;
    bool exact;
    bool ignoringCase;
    // The result of pstrcomp3 for a against b: -1, 0 or 1. It ignores case, so "abc" against "ABC"
    // gives 0 although pstrcomp calls them different.
    short order;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class PascalCompare : public testing::TestWithParam<CompareCase> {};

TEST_P(PascalCompare, AllThreeComparisons) {
    const CompareCase& c = GetParam();
    const Str255 a(c.a), b(c.b);
    EXPECT_EQ(pstrcomp(a, b), c.exact);
    EXPECT_EQ(pstrcomp2(a, b), c.ignoringCase);
    EXPECT_EQ(pstrcomp3(a, b), c.order);
    EXPECT_EQ(pstrcomp3(b, a), -c.order) << "the order is symmetric";
}

// In "IMG_2" against "img_10" the fifth character decides, '2' above '1', so the result is 1 even
// though the second text is longer. Length counts only when one text is the beginning of the
// other, as with "IMG_1" and "IMG_10".
INSTANTIATE_TEST_SUITE_P(Cases, PascalCompare,
                         testing::Values(CompareCase{"equal", "IMG_1", "IMG_1", true, true, 0},
                                         CompareCase{"caseOnly", "abc", "ABC", false, true, 0},
                                         CompareCase{"prefixIsSmaller", "IMG_1", "IMG_10", false, false, -1},
                                         CompareCase{"firstDifferenceDecides", "IMG_2", "img_10", false, false, 1},
                                         CompareCase{"bothEmpty", "", "", true, true, 0},
                                         CompareCase{"emptyIsSmallest", "", "a", false, false, -1},
                                         CompareCase{"accentedCase",
                                                     "\x8E"
                                                     "t\x8E",
                                                     "\x83T\x83", false, true, 0}, // été / ÉTÉ
                                         CompareCase{"sameLengthDifferent", "abd", "abc", false, false, 1}),
                         [](const auto& info) { return info.param.name; });

TEST(PascalStrings, ToCString) {
    char c[256];
    // Filled with a character other than zero, so the text ends in the right place only if the
    // conversion writes its own terminator.
    std::fill(std::begin(c), std::end(c), 'x');
    ptocStrcpy(c, Str255("Disk:Photos"));
    EXPECT_STREQ(c, "Disk:Photos");
    ptocStrcpy(c, Str255());
    EXPECT_STREQ(c, "");
    ptocStrcpy(nullptr, Str255("a"));
    ptocStrcpy(c, nullptr);
    EXPECT_STREQ(c, "") << "a null source leaves the destination as it was";
}

TEST(PascalStrings, FromCStringCutsAt255) {
    Str255 dest("old");
    // 300 characters don't fit a one-byte length; the first 255 stay and the rest is dropped.
    ctopStrcpy(dest, std::string(300, 'z').c_str());
    EXPECT_EQ(text(dest), std::string(255, 'z'));
    ctopStrcpy(dest, "");
    EXPECT_TRUE(dest.empty());
    ctopStrcpy(dest, nullptr);
    EXPECT_TRUE(dest.empty());
}

TEST(PascalStrings, UpperCaseTouchesAsciiLettersOnly) {
    Str255 s("abc-xyz_09 \x8E"); // é stays: only ASCII letters change
    // Narrower than upperMacRoman, which does map the same byte 0x8E to 0x83.
    convertStringToUpper(s);
    EXPECT_EQ(text(s), "ABC-XYZ_09 \x8E");
}

TEST(PascalStrings, MacRomanUpperCase) {
    EXPECT_EQ(upperMacRoman('q'), 'Q');
    EXPECT_EQ(upperMacRoman(0x8E), 0x83); // é -> É
    EXPECT_EQ(upperMacRoman(0x9A), 0x85); // ö -> Ö
    EXPECT_EQ(upperMacRoman(0xD8), 0xD9); // ÿ -> Ÿ
    EXPECT_EQ(upperMacRoman(0xCF), 0xCE); // œ -> Œ
    EXPECT_EQ(upperMacRoman(0xA7), 0xA7); // ß has no upper case of its own
    // '[' follows 'Z' directly in the character table, so it checks the edge of the letter range.
    EXPECT_EQ(upperMacRoman('['), '[');
}

struct DigitsCase {
    const char* name;
    std::string text;
    bool allDigits;
};

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }

class PascalAllDigits : public testing::TestWithParam<DigitsCase> {};

// An empty text gives false, so a true result also promises at least one digit.
TEST_P(PascalAllDigits, Test) { EXPECT_EQ(IsCStrAllDigits(Str255(GetParam().text)), GetParam().allDigits); }

INSTANTIATE_TEST_SUITE_P(Cases, PascalAllDigits,
                         testing::Values(DigitsCase{"digits", "0042", true}, DigitsCase{"empty", "", false},
                                         DigitsCase{"letterInside", "12a4", false}, DigitsCase{"blank", "12 ", false},
                                         DigitsCase{"sign", "-12", false}),
                         [](const auto& info) { return info.param.name; });

struct NumberCase {
    const char* name;
    std::string text;
    // Limits the value, not the count of characters: with 4 the largest result is 9999, yet 200
    // zeros followed by a 7 pass with a limit of 1.
    short digits;
    SInt32 expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

class PascalTrailingNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(PascalTrailingNumber, Test) {
    const NumberCase& c = GetParam();
    // Only the run of digits at the very end counts: "a1b2" gives 2, and "12a" gives -1 because
    // its last character is a letter.
    EXPECT_EQ(ConvertCStrToLong(Str255(c.text), c.digits), c.expected);
}

// A number above the limit is refused, not shortened: "A12345" with 4 digits gives -1 rather than
// 2345. The run of 200 nines must end in -1 as well, without the sum overflowing SInt32 on the
// way.
INSTANTIATE_TEST_SUITE_P(
    Cases, PascalTrailingNumber,
    testing::Values(NumberCase{"imageName", "IMG_0042", 4, 42}, NumberCase{"leadingZeros", "0042", 4, 42},
                    NumberCase{"tooLarge", "A12345", 4, -1}, NumberCase{"largerThanDigits", "10000", 4, -1},
                    NumberCase{"largestThatFits", "9999", 4, 9999}, NumberCase{"noDigits", "abc", 4, -1},
                    NumberCase{"empty", "", 4, -1}, NumberCase{"oneLetter", "a", 4, -1},
                    NumberCase{"trailingRunOnly", "a1b2", 4, 2}, NumberCase{"digitThenLetter", "12a", 4, -1},
                    NumberCase{"nineDigits", "x999999999", 9, 999999999},
                    NumberCase{"tenDigitsForNine", "1000000000", 9, -1},
                    NumberCase{"longRunNeverOverflows", std::string(200, '9'), 9, -1},
                    NumberCase{"longZerosThenNumber", std::string(200, '0') + "7", 1, 7}),
    [](const auto& info) { return info.param.name; });

TEST(PascalTrailingNumber, DigitCountOutOfRangeIsReported) {
    // Just outside the range 1 to 9. Nine digits stay within SInt32, while ten could exceed
    // 2147483647.
    for (short digits : {0, 10, -1}) {
        // A new collector for each round, so the check expects exactly one message per call.
        ShownMessages messages;
        EXPECT_EQ(ConvertCStrToLong(Str255("12"), digits), -1);
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>{"Error in getImageNumberFromFileName: numOfDigits out of range!"})
            << digits << " digits";
    }
}

} // namespace
