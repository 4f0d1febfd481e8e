/*
 * Checks four searches in Pascal strings that report positions counted from 1 and use 0 for "not
 * found". FindPos looks forward with exact case, and FindPosFromPosition does so from behind a
 * given position. FindPosInReverse gives the last match and ignores case, while FindPosBackward
 * looks for a single character, in exact case, from a position towards the start.
 */
#include "utilities/text/StringSearch.h"

#include "platform/toolbox/PascalString.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct SearchCase {
    const char* name;
    std::string pattern;
    std::string text;
    SInt16 expected;
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

// Shared by both suites. GoogleTest accepts only letters, digits and underscores here, and names
// must be unique within a suite.
std::string caseName(const testing::TestParamInfo<SearchCase>& info) { return info.param.name; }

class FindPosCases : public testing::TestWithParam<SearchCase> {};

TEST_P(FindPosCases, Test) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(FindPos(Str255(c.pattern), Str255(c.text)), c.expected);
}

// For "aab" in "aaab" the try at position 1 fails on its third character; the next try must start
// at 2, not behind the characters already compared.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindPosCases,
    testing::Values(SearchCase{"emptyPattern", "", "abc", 1}, SearchCase{"patternLonger", "abcd", "abc", 0},
                    SearchCase{"firstColon", ":", "a:b:", 2}, SearchCase{"atTheEnd", "JPG", "a.JPG", 3},
                    SearchCase{"wholeText", "abc", "abc", 1}, SearchCase{"caseMatters", "jpg", "a.JPG", 0},
                    SearchCase{"partialOverlap", "aab", "aaab", 2}),
    caseName);

TEST(FindPosFromPosition, SearchesAfterTheGivenPosition) {
    const Str255 text("a:b:c");
    const Str255 colon(":");
    EXPECT_EQ(FindPosFromPosition(colon, text, 0), 2);
    // The given position itself is left out, so passing each result back in walks through the
    // matches: 0 gives 2, 2 gives 4, 4 gives 0.
    EXPECT_EQ(FindPosFromPosition(colon, text, 2), 4);
    EXPECT_EQ(FindPosFromPosition(colon, text, 4), 0);
    EXPECT_EQ(FindPosFromPosition(colon, text, 40), 0);
    // A negative position searches from the start, like 0.
    EXPECT_EQ(FindPosFromPosition(colon, text, -3), 2);
}

class FindPosInReverseCases : public testing::TestWithParam<SearchCase> {};

TEST_P(FindPosInReverseCases, Test) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(FindPosInReverse(Str255(c.pattern), Str255(c.text)), c.expected);
}

// An empty pattern gives 3 for "abc", the last character, and not the position 4 behind it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindPosInReverseCases,
    testing::Values(SearchCase{"lastDot", ".", "photo.jpg", 6}, SearchCase{"dotAtTheEnd", ".", "photo.", 6},
                    SearchCase{"extensionAtTheEnd", "JPG", "a.JPG", 3}, SearchCase{"ignoresCase", "JPG", "a.jpg.x", 3},
                    SearchCase{"lastOfSeveral", "_", "a_b_c", 4}, SearchCase{"absent", "x", "abc", 0},
                    SearchCase{"patternIsText", "abc", "ABC", 1}, SearchCase{"patternLonger", "abcd", "abc", 0},
                    SearchCase{"emptyText", ".", "", 0}, SearchCase{"emptyPatternStaysInside", "", "abc", 3}),
    caseName);

TEST(FindPosBackward, FindsTheCharacterAtOrBeforeFrom) {
    const Str255 text("Disk:Photos:Sitting");
    EXPECT_EQ(FindPosBackward(':', text, 19), 12);
    // Here the start position is included, so to find the colon before this one the caller has to
    // pass 11.
    EXPECT_EQ(FindPosBackward(':', text, 12), 12);
    EXPECT_EQ(FindPosBackward(':', text, 11), 5);
    EXPECT_EQ(FindPosBackward(':', text, 4), 0);
    EXPECT_EQ(FindPosBackward('D', text, 1), 1);
    EXPECT_EQ(FindPosBackward('d', text, 19), 0) << "exact case";
}

TEST(FindPosBackward, NeverReadsBehindTheLength) {
    // The length says 3, but colons follow in bytes 4 to 7. A start of 7 or 200 has to be pulled
    // back to 3, and 200 would even lie outside the array.
    unsigned char text[8] = {3, 'a', 'b', 'c', ':', ':', ':', ':'};
    EXPECT_EQ(FindPosBackward(':', text, 7), 0);
    EXPECT_EQ(FindPosBackward('c', text, 200), 3);
}

} // namespace
