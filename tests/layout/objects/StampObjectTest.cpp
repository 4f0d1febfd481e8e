/*
 * Checks how a stamp turns a file name into the text it prints. Tables of cases set a stamp's hide
 * and swap options and compare the string it returns, while the functions that pick a piece of a
 * name or turn a name around are called directly with plain strings. Asking a stamp for its string
 * can change its options, so each test makes its own stamp, and one test reads the options back to
 * pin that down.
 */
#include "layout/objects/StampObject.h"
#include "layout/LayoutTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct FileNameCase {
    const char* name;
    const char* input;
    bool hideExtension, hideNumber;
    short swapNames;
    const char* expected;
};

class FileNameStamps : public testing::TestWithParam<FileNameCase> {};

TEST_P(FileNameStamps, TreatTheNameAsTheOptionsSay) {
    const FileNameCase& c = GetParam();
    auto stamp = TStampObject::New(pointsRect(0, 0, 10, 10));
    stamp->fHideExtension = c.hideExtension;
    stamp->fHideNumber = c.hideNumber;
    stamp->fSwapNames = c.swapNames;
    EXPECT_EQ(stamp->GetFileNameStampString(Str255(c.input)).text(), c.expected);
}

// A number goes only when digits follow the underscore and something stands before it: "A_7"
// becomes "A", while "Smith_Jr" and "_0007" stay. Swapping drops extension and number though both
// flags are false: "Smith, John_0003.jpg" loses ".jpg" and "_0003" and is turned into "John
// Smith".
INSTANTIATE_TEST_SUITE_P(
    Options, FileNameStamps,
    testing::Values(FileNameCase{"hideExtension", "IMG_0001.JPG", true, false, 0, "IMG_0001"},
                    FileNameCase{"hideExtensionAndNumber", "IMG_0001.JPG", true, true, 0, "IMG"},
                    FileNameCase{"noDotKeepsAll", "IMG_0001", true, false, 0, "IMG_0001"},
                    FileNameCase{"wordAfterUnderscoreStays", "Smith_Jr", false, true, 0, "Smith_Jr"},
                    FileNameCase{"leadingUnderscoreStays", "_0007", false, true, 0, "_0007"},
                    FileNameCase{"shortTextLosesNumber", "A_7", false, true, 0, "A"},
                    FileNameCase{"swapNames", "Smith, John_0003.jpg", false, false, 1, "John Smith"}),
    [](const testing::TestParamInfo<FileNameCase>& info) { return std::string(info.param.name); });

TEST(StampObject, SwapNamesSwitchesBothHideFlagsOnForGood) {
    auto stamp = TStampObject::New(pointsRect(0, 0, 10, 10));
    stamp->fSwapNames = 1;
    // Called for its side effect; the returned string is covered by the swapNames case above.
    stamp->GetFileNameStampString(Str255("Smith, John_0003.jpg"));
    CStampDesc record;
    stamp->Get(&record);
    EXPECT_EQ(record.hideExtension, 1);
    EXPECT_EQ(record.hideNumber, 1);
}

// Part 1 is the whole name, and 2, 3 and 4 are the first, second and third pieces between
// underscores.
struct PartCase {
    const char* name;
    const char* input;
    short part;
    const char* expected;
};

class NameParts : public testing::TestWithParam<PartCase> {};

TEST_P(NameParts, PickOnePieceOfTheName) {
    const PartCase& c = GetParam();
    EXPECT_EQ(stampNamePart(c.input, c.part, "other"), c.expected);
}

// A piece the name does not have gives an empty string, as part 4 of "A_B" does; the fallback
// "other" comes back for a part number out of range, such as 7. Without an underscore the whole
// name counts as the first piece.
INSTANTIATE_TEST_SUITE_P(Parts, NameParts,
                         testing::Values(PartCase{"whole", "School_Class4B_2009", 1, "School_Class4B_2009"},
                                         PartCase{"first", "School_Class4B_2009", 2, "School"},
                                         PartCase{"firstWithoutSeparator", "School", 2, "School"},
                                         PartCase{"second", "School_Class4B_2009", 3, "Class4B"},
                                         PartCase{"third", "School_Class4B_2009", 4, "2009"},
                                         PartCase{"secondOfNone", "School", 3, ""},
                                         PartCase{"thirdOfOne", "A_B", 4, ""}, PartCase{"thirdOfTwo", "A_B_C", 4, "C"},
                                         PartCase{"outOfRange", "A_B", 7, "other"}),
                         [](const testing::TestParamInfo<PartCase>& info) { return std::string(info.param.name); });

TEST(StampObject, SwapFirstLastName) {
    EXPECT_EQ(swapFirstLastName("Smith, John"), "John Smith");
    EXPECT_EQ(swapFirstLastName("Smith,   John"), "John Smith");
    EXPECT_EQ(swapFirstLastName("Smith"), "Smith");
    // After the comma only one space is left. As the last character it is kept as the first name,
    // then come the joining space and "Smith", which makes two leading spaces.
    EXPECT_EQ(swapFirstLastName("Smith, "), "  Smith") << "the last character is never skipped";
}

} // namespace
