/*
 * Checks a growing list of Pascal strings that is read by an index starting at 1. Insert appends
 * at the end and At hands back a copy; indexes outside the stored range, such as 0 or one past the
 * end, give an empty text instead of an error. An empty result can therefore also be a stored
 * empty text, and only GetSize tells the two apart.
 */
#include "utilities/text/StringArray.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(TStringArray, StartsEmpty) {
    const TStringArray array;
    EXPECT_EQ(array.GetSize(), 0);
    EXPECT_TRUE(array.At(1).empty());
}

TEST(TStringArray, InsertAppendsAndAtCountsFromOne) {
    TStringArray array;
    array.Insert(Str255("A"));
    array.Insert(Str255("B"));
    EXPECT_EQ(array.GetSize(), 2);
    EXPECT_EQ(array.At(1).text(), "A");
    EXPECT_EQ(array.At(2).text(), "B");
}

struct IndexCase {
    const char* name;
    long index;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class IndexOutside : public testing::TestWithParam<IndexCase> {};

TEST_P(IndexOutside, GivesAnEmptyText) {
    TStringArray array;
    array.Insert(Str255("only"));
    EXPECT_TRUE(array.At(GetParam().index).empty());
}

// With one entry stored, index 1 is the only valid one. The far case needs a platform whose long
// has 64 bits.
INSTANTIATE_TEST_SUITE_P(Cases, IndexOutside,
                         testing::Values(IndexCase{"zero", 0}, IndexCase{"negative", -1}, IndexCase{"pastTheEnd", 2},
                                         IndexCase{"far", 1L << 40}),
                         [](const auto& info) { return info.param.name; });

struct TextCase {
    const char* name;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class StoredText : public testing::TestWithParam<TextCase> {};

TEST_P(StoredText, ComesBackWhole) {
    TStringArray array;
    array.Insert(Str255(GetParam().text));
    EXPECT_EQ(array.At(1).text(), GetParam().text);
}

// The embedded zero needs the explicit length 3, because a std::string made from the bare literal
// would stop after "a". The entry must come back by its length byte, not up to the first zero.
INSTANTIATE_TEST_SUITE_P(Cases, StoredText,
                         testing::Values(TextCase{"empty", ""}, TextCase{"longest", std::string(255, 'x')},
                                         TextCase{"macRomanBytes", "Caf\x8E \xA5 5\xA1"},
                                         TextCase{"embeddedZero", std::string("a\0b", 3)}),
                         [](const auto& info) { return info.param.name; });

TEST(TStringArray, AtGivesACopy) {
    TStringArray array;
    array.Insert(Str255("first"));
    Str255 copy = array.At(1);
    copy.assign("changed");
    EXPECT_EQ(array.At(1).text(), "first");
}

TEST(TStringArray, InsertingNullKeepsTheIndexes) {
    TStringArray array;
    // Null is stored as an empty entry, so the next text gets index 2 and doesn't slide to 1.
    array.Insert(nullptr);
    array.Insert(Str255("second"));
    EXPECT_EQ(array.GetSize(), 2);
    EXPECT_TRUE(array.At(1).empty());
    EXPECT_EQ(array.At(2).text(), "second");
}

} // namespace
