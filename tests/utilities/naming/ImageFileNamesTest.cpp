/*
 * Checks how image file names are put together, taken apart and made unique in a folder. Tables of
 * cases feed parameterised tests, which compare the resulting text with the row's. The naming
 * record is shared state: ScopedBaseNameRecord fills it in, and functions without padding
 * arguments read it. The free-name tests first put files into a folder, then pass an FSSpec whose
 * name the search replaces. Numbers remembered between searches are a second piece of shared
 * state, with tests of their own.
 */
#include "utilities/naming/ImageFileNames.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/TableRows.h"
#include "utilities/naming/ImageFolderFixture.h"
#include "utilities/naming/NamingSettings.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using table_rows::PrintTo;

std::string text(ConstStr255Param s) { return std::string(pascalText(s)); }
Str255 p(const std::string& s) { return Str255(s); }

// Longer than both name limits, 63 and 31, so a name formed from it has to be cut.
const std::string k70(70, 'x');

// --- Number texts ---

struct NumberTextCase {
    const char* name;
    // -1 stands for no number and gives an empty text. Other negative values read as 0, and
    // 1234567 is held to 999999.
    SInt32 number;
    short padFlag;
    // A minimum width, held to 1 through 6 and used when padFlag is exactly 1. Then 5 with a count
    // of 9 gives 000005, while 12345 with a count of 3 keeps its five digits.
    short digitCount;
    const char* expected;
};

class NumberText : public testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberText, IsFormedAsTheRuleSays) {
    const NumberTextCase& c = GetParam();
    EXPECT_EQ(text(FormImageNumber(c.number, c.padFlag, c.digitCount)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, NumberText,
                         testing::Values(NumberTextCase{"minus_one_is_no_number", -1, 1, 4, ""},
                                         NumberTextCase{"padded_to_four", 37, 1, 4, "0037"},
                                         NumberTextCase{"unpadded", 37, 0, 4, "37"},
                                         NumberTextCase{"pad_flag_other_than_one_does_not_pad", 37, 2, 4, "37"},
                                         NumberTextCase{"seven_digits_give_the_largest_six", 1234567, 1, 4, "999999"},
                                         NumberTextCase{"negative_reads_zero", -5, 1, 3, "000"},
                                         NumberTextCase{"a_longer_number_widens", 12345, 1, 3, "12345"},
                                         NumberTextCase{"digit_count_zero_held_to_one", 5, 1, 0, "5"},
                                         NumberTextCase{"digit_count_nine_held_to_six", 5, 1, 9, "000005"}),
                         table_rows::rowName);

TEST(NumberTextAsPerPrefs, TakesPadFlagAndDigitCountFromTheRecord) {
    // Sets scheme 0, padding on and five digits. The later change to the live record shows that
    // the pad flag is read at each call.
    ScopedBaseNameRecord prefs(0, 1, 5);
    EXPECT_EQ(text(FormImageNumberAsPerPrefs(42)), "00042");
    ScopedBaseNameRecord::record().padZeros = 0;
    EXPECT_EQ(text(FormImageNumberAsPerPrefs(42)), "42");
}

// --- Names within a limit ---

struct LimitedNameCase {
    const char* name;
    std::string base;
    std::string numberText;
    std::string extension;
    size_t limit; // 63: FormFileName, 31: FormFileNameOld
    std::string expected;
};

class LimitedName : public testing::TestWithParam<LimitedNameCase> {};

TEST_P(LimitedName, JoinsAndCuts) {
    const LimitedNameCase& c = GetParam();
    const std::string name = c.limit == 63 ? text(FormFileName(p(c.base), p(c.numberText), p(c.extension)))
                                           : text(FormFileNameOld(p(c.base), p(c.numberText), p(c.extension)));
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), c.limit);
}

// The base gives way first: 63 minus the nine characters of _0001.jpg leaves 54 of the 70, and 31
// minus nine leaves 22. Without a number one character is still set aside for the separator, so 63
// - 4 - 1 gives 58. An extension is cut to eight characters with its dot; jpeg gets a missing dot,
// a single j does not. A number text of 70 characters is cut to 63 and pushes out base and
// extension.
INSTANTIATE_TEST_SUITE_P(
    Rules, LimitedName,
    testing::Values(
        LimitedNameCase{"number_joined_with_underscore", "Smith", "0012", ".jpg", 63, "Smith_0012.jpg"},
        LimitedNameCase{"no_number_no_separator", "Smith", "", ".jpg", 63, "Smith.jpg"},
        LimitedNameCase{"empty_base_no_separator", "", "0012", ".jpg", 63, "0012.jpg"},
        LimitedNameCase{"extension_gets_its_dot", "A", "1", "jpeg", 63, "A_1.jpeg"},
        LimitedNameCase{"long_extension_cut_to_eight", "A", "1", ".verylongext", 63, "A_1.verylon"},
        LimitedNameCase{"one_character_extension_unchanged", "A", "1", "j", 63, "A_1j"},
        LimitedNameCase{"seventy_character_base_cut_to_54", k70, "0001", ".jpg", 63,
                        std::string(54, 'x') + "_0001.jpg"},
        LimitedNameCase{"room_kept_for_a_separator_without_number", k70, "", ".jpg", 63, std::string(58, 'x') + ".jpg"},
        LimitedNameCase{"overlong_number_text_still_within_63", "A", std::string(70, '9'), ".jpg", 63,
                        std::string(63, '9')},
        LimitedNameCase{"print_to_file_base_cut", k70, "0001", ".jpg", 31, std::string(22, 'x') + "_0001.jpg"},
        LimitedNameCase{"print_to_file_short_name", "Job", "01", "tif", 31, "Job_01.tif"}),
    table_rows::rowName);

TEST(LimitedNameWithNumber, FormsTheNumberFirst) {
    EXPECT_EQ(text(FormFileName(p("Smith"), -1, p(".jpg"), 1, 4)), "Smith.jpg");
    EXPECT_EQ(text(FormFileName(p("Smith"), 12, p(".jpg"), 1, 4)), "Smith_0012.jpg");
    EXPECT_EQ(text(FormFileNameOld(p("Smith"), 12, p(".jpg"), 0, 4)), "Smith_12.jpg");
}

// --- The camera's and the sitting's name formers ---

struct FormedNameCase {
    const char* name;
    // 3 is the date-coded scheme. It takes effect only when the base also looks date-coded, so
    // Smith under scheme 3 and CP070012 under scheme 0 both get an underscore and ordinary
    // padding.
    SInt16 scheme;
    std::string base;
    SInt32 number;
    std::string extension;
    short padFlag;
    short digitCount;
    std::string expected;
};

class CameraName : public testing::TestWithParam<FormedNameCase> {};

TEST_P(CameraName, FollowsTheScheme) {
    const FormedNameCase& c = GetParam();
    ScopedBaseNameRecord prefs(c.scheme);
    const std::string name = text(createName(p(c.base), c.number, p(c.extension), c.padFlag, c.digitCount));
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), kImageFileNameLimit);
}

// Date-coded names have no underscore and use five digits even with a digit count of 4. Cutting
// takes from the base first: 63 - 5 - 4 leaves 54 characters, CP07 and 50 more. If the extension
// alone is too long, base and underscore go and it is cut as well: "5." and 61 characters make 63.
INSTANTIATE_TEST_SUITE_P(
    Rules, CameraName,
    testing::Values(
        FormedNameCase{"date_coded", 3, "CP070012", 37, ".jpg", 1, 4, "CP07001200037.jpg"},
        FormedNameCase{"date_coded_scheme_plain_base", 3, "Smith", 37, ".jpg", 1, 4, "Smith_0037.jpg"},
        FormedNameCase{"date_coded_base_under_another_scheme", 0, "CP070012", 37, ".jpg", 1, 4, "CP070012_0037.jpg"},
        FormedNameCase{"trailing_underscore_dropped", 0, "Smith_", 5, ".jpg", 1, 4, "Smith_0005.jpg"},
        FormedNameCase{"unpadded", 0, "Smith", 5, ".jpg", 0, 4, "Smith_5.jpg"},
        FormedNameCase{"extension_used_as_given", 0, "A", 5, "jpg", 0, 1, "A_5jpg"},
        FormedNameCase{"empty_base", 0, "", 5, ".jpg", 1, 3, "005.jpg"},
        FormedNameCase{"digit_count_held_to_six", 0, "A", 5, ".jpg", 1, 40, "A_000005.jpg"},
        FormedNameCase{"digit_count_held_to_one", 0, "A", 5, ".jpg", 1, 0, "A_5.jpg"},
        FormedNameCase{"long_base_cut_to_63", 0, k70, 5, ".jpg", 1, 4, std::string(54, 'x') + "_0005.jpg"},
        FormedNameCase{"long_date_coded_base_cut_to_63", 3, "CP07" + k70, 37, ".jpg", 1, 4,
                       "CP07" + std::string(50, 'x') + "00037.jpg"},
        FormedNameCase{"long_extension_cut_to_63", 0, "A", 5, "." + k70, 0, 1, "5." + std::string(61, 'x')}),
    table_rows::rowName);

class SittingName : public testing::TestWithParam<FormedNameCase> {};

// createNameForSittingImages has no padding parameters, so pad flag and digit count go into the
// record, which has to be in place before the call.
TEST_P(SittingName, FollowsTheScheme) {
    const FormedNameCase& c = GetParam();
    ScopedBaseNameRecord prefs(c.scheme, c.padFlag, c.digitCount);
    const std::string name = text(createNameForSittingImages(p(c.base), c.number, p(c.extension)));
    EXPECT_EQ(name, c.expected);
    EXPECT_LE(name.size(), kImageFileNameLimit);
}

// Unlike createName, this function cuts a date-coded base to eight characters, so the old 00099 is
// replaced by 00037 instead of staying in front of it. It also gives tif its dot. The long
// extension gets what is left: 14 characters up to the dot plus 49 make 63.
INSTANTIATE_TEST_SUITE_P(
    Rules, SittingName,
    testing::Values(
        FormedNameCase{"trailing_underscore_not_doubled", 0, "Sitting_", 5, ".jpg", 1, 4, "Sitting_0005.jpg"},
        FormedNameCase{"date_coded", 3, "CP070012", 37, ".jpg", 1, 4, "CP07001200037.jpg"},
        FormedNameCase{"date_coded_base_cut_to_eight", 3, "CP07001200099", 37, ".jpg", 1, 4, "CP07001200037.jpg"},
        FormedNameCase{"plain_base_under_date_coded_scheme", 3, "Smith", 37, ".jpg", 1, 4, "Smith_0037.jpg"},
        FormedNameCase{"extension_normalised", 1, "Smith", 3, "tif", 0, 1, "Smith_3.tif"},
        FormedNameCase{"date_coded_long_extension_within_63", 3, "CP070012", 37, "." + k70, 1, 4,
                       "CP07001200037." + std::string(49, 'x')}),
    table_rows::rowName);

TEST(SittingNameDateTime, UsesTheCurrentTimeAsBaseAndKeepsTheNumber) {
    ScopedBaseNameRecord prefs(kBaseNameSchemeDateTime, 1, 4);
    const std::string name = text(createNameForSittingImages(p("ignored"), 5, p(".jpg")));
    // The clock can't be foreseen, so just the shape is matched: 20 and twelve more digits, then
    // the number. The base passed in must not appear.
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(20\d{12}_0005\.jpg)"))) << name;
}

TEST(NameNew, JoinsBaseAndNumberAsTheRecordSaysWithin63) {
    ScopedBaseNameRecord prefs(0, 1, 4);
    EXPECT_EQ(text(createNameNew(p("Smith"), 12, p(".jpg"))), "Smith_0012.jpg");
    EXPECT_EQ(text(createNameNew(p(k70), 12, p(".jpg"))), std::string(54, 'x') + "_0012.jpg");
}

// --- Date-coded names ---

struct BexaBaseCase {
    const char* name;
    // Accepted from 1 to 9999, since the name has four digits for it.
    SInt32 station;
    SInt16 year, month, day;
    // 0 when formed; -1 refuses the station, -31 the month, -32 the day and -33 a year outside
    // 2000 to 2040.
    short result;
    const char* base; // "keep" when unchanged
};

class BexaBase : public testing::TestWithParam<BexaBaseCase> {};

TEST_P(BexaBase, IsFormedOrRefused) {
    const BexaBaseCase& c = GetParam();
    DateTimeRec date;
    date.year = c.year;
    date.month = c.month;
    date.day = c.day;
    // Filled beforehand, so that a refused call that had already written part of the code would
    // show.
    Str255 base("keep");
    EXPECT_EQ(formBexaBasePrefix(base, date, c.station), c.result);
    EXPECT_EQ(text(base), c.base);
}

// Month and day take one character each, digits first and then letters from A for 10: month 12 is
// C, day 25 is P, day 31 is V. Two digits of the year and four of the station follow, so 25
// December 2007 at station 12 gives CP070012. The refused rows break one value each, so they don't
// settle which code wins when several are out of range.
INSTANTIATE_TEST_SUITE_P(Rules, BexaBase,
                         testing::Values(BexaBaseCase{"christmas_2007_station_12", 12, 2007, 12, 25, 0, "CP070012"},
                                         BexaBaseCase{"first_day_of_2000", 1, 2000, 1, 1, 0, "11000001"},
                                         BexaBaseCase{"day_31_is_V", 345, 2040, 10, 31, 0, "AV400345"},
                                         BexaBaseCase{"station_9999_fills_four_digits", 9999, 2007, 12, 25, 0,
                                                      "CP079999"},
                                         BexaBaseCase{"station_10000_refused", 10000, 2007, 12, 25, -1, "keep"},
                                         BexaBaseCase{"station_0_refused", 0, 2007, 12, 25, -1, "keep"},
                                         BexaBaseCase{"negative_station_refused", -3, 2007, 12, 25, -1, "keep"},
                                         BexaBaseCase{"month_13", 12, 2007, 13, 25, -31, "keep"},
                                         BexaBaseCase{"month_0", 12, 2007, 0, 25, -31, "keep"},
                                         BexaBaseCase{"day_32", 12, 2007, 12, 32, -32, "keep"},
                                         BexaBaseCase{"day_0", 12, 2007, 12, 0, -32, "keep"},
                                         BexaBaseCase{"year_2041", 12, 2041, 1, 31, -33, "keep"},
                                         BexaBaseCase{"year_1999", 12, 1999, 1, 31, -33, "keep"}),
                         table_rows::rowName);

// This overload takes today's date, so the first four characters change from day to day and are
// checked by pattern; the station part is compared exactly.
TEST(BexaBaseToday, HasEightCharactersThatPassTheTest) {
    Str255 base("keep");
    ASSERT_EQ(formBexaBasePrefix(base, 12), 0);
    EXPECT_EQ(base.length(), kBexaBaseLength);
    EXPECT_TRUE(validateBexaBaseFileName(base));
    EXPECT_EQ(text(base).substr(4), "0012");
    EXPECT_EQ(formBexaBasePrefix(base, 0), -1);
    EXPECT_EQ(formBexaBasePrefix(base, 10000), -1);
}

// The number is appended to the string passed in. The refused call comes first and leaves the base
// whole, so the second adds 00037 to the original eight characters.
TEST(BexaFileName, AppendsFiveDigitsOrRefusesNegativeNumbers) {
    Str255 base("CP070012");
    EXPECT_EQ(formBexaFileNameNoExt(base, -1), -1);
    EXPECT_EQ(text(base), "CP070012");
    EXPECT_EQ(formBexaFileNameNoExt(base, 37), 0);
    EXPECT_EQ(text(base), "CP07001200037");
}

struct BexaTestCase {
    const char* name;
    std::string text;
    bool valid;
};

class BexaNameTest : public testing::TestWithParam<BexaTestCase> {};

// A month code, a day code and a digit are wanted, in either case of letters. Month codes end at C
// and day codes at V, which is why D and W fail in these places.
TEST_P(BexaNameTest, LooksAtTheFirstThreeCharacters) {
    EXPECT_EQ(validateBexaBaseFileName(p(GetParam().text)), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Rules, BexaNameTest,
                         testing::Values(BexaTestCase{"lower_case_passes", "cp0", true},
                                         BexaTestCase{"eight_character_base", "CP070012", true},
                                         BexaTestCase{"whole_name", "CP07001200037.jpg", true},
                                         BexaTestCase{"W_is_no_day_code", "CW070012", false},
                                         BexaTestCase{"third_not_a_digit", "CPX70012", false},
                                         BexaTestCase{"zero_is_no_month_code", "0P070012", false},
                                         BexaTestCase{"D_is_no_month_code", "DP070012", false},
                                         BexaTestCase{"too_short", "CP", false}, BexaTestCase{"empty", "", false}),
                         table_rows::rowName);

struct BexaNumberCase {
    const char* name;
    std::string text;
    SInt32 number;
};

class BexaNumber : public testing::TestWithParam<BexaNumberCase> {};

TEST_P(BexaNumber, ReadsPositionsNineToThirteen) {
    // A start value that no row expects, so a call that returns true without writing the number is
    // caught.
    SInt32 number = -7;
    EXPECT_TRUE(getImageNumberFromBexaBaseFileName(p(GetParam().text), &number));
    EXPECT_EQ(number, GetParam().number);
}

// The five characters after the eight of the base are the number: CP070012 and 00037 give 37.
// Missing digits, a non-digit or zero give 1 with the return value still true, so a caller can't
// tell these from a real 1.
INSTANTIATE_TEST_SUITE_P(Rules, BexaNumber,
                         testing::Values(BexaNumberCase{"number_37", "CP07001200037", 37},
                                         BexaNumberCase{"with_extension", "CP07001200037.jpg", 37},
                                         BexaNumberCase{"base_only_reads_1", "CP070012", 1},
                                         BexaNumberCase{"zero_reads_1", "CP07001200000", 1},
                                         BexaNumberCase{"not_digits_reads_1", "CP0700120003x", 1}),
                         table_rows::rowName);

// --- Name parts ---

TEST(NameParts, ExtensionOfInputType) {
    EXPECT_EQ(text(getExtensionFromInputType(2)), ".TIF");
    EXPECT_EQ(text(getExtensionFromInputType(3)), ".jpg");
    EXPECT_EQ(text(getExtensionFromInputType(5)), ".pct");
    EXPECT_EQ(text(getExtensionFromInputType(6)), ".tif");
    EXPECT_EQ(text(getExtensionFromInputType(4)), "");
}

TEST(NameParts, ExtensionOfSourceFile) {
    EXPECT_EQ(text(getExtensionFromSourceFile(p("IMG_1.JPG 2"))), ".JPG");
    EXPECT_EQ(text(getExtensionFromSourceFile(p("README"))), ".gen");
    EXPECT_EQ(text(getExtensionFromSourceFile(p("a.b.tif"))), ".tif");
}

TEST(NameParts, BaseAndExtension) {
    Str255 base("old"), extension("old");
    EXPECT_EQ(getBaseNameAndExtension(p("Smith_0012.jpg"), base, extension, p(".")), 0);
    EXPECT_EQ(text(base), "Smith_0012");
    EXPECT_EQ(text(extension), ".jpg");
    EXPECT_EQ(getBaseNameAndExtension(p("a.b.c"), base, extension, p(".")), 0);
    EXPECT_EQ(text(base), "a.b");
    EXPECT_EQ(text(extension), ".c");
    // Without a dot both outputs are emptied, whereas getBaseNameFromName below returns the whole
    // name. An empty name is an error here, -1.
    EXPECT_EQ(getBaseNameAndExtension(p("README"), base, extension, p(".")), 0);
    EXPECT_EQ(text(base), "");
    EXPECT_EQ(text(extension), "");
    EXPECT_EQ(getBaseNameAndExtension(p(""), base, extension, p(".")), -1);

    EXPECT_EQ(text(getBaseNameFromName(p("a.b.c"))), "a.b");
    EXPECT_EQ(text(getBaseNameFromName(p("README"))), "README");
}

struct TrailingNumberCase {
    const char* name;
    std::string text;
    // The most digits looked for before the extension. Fewer are accepted: 12.jpg with a count of
    // 4 gives 12.
    short digitCount;
    SInt32 number;
};

class TrailingNumber : public testing::TestWithParam<TrailingNumberCase> {};

TEST_P(TrailingNumber, IsReadBeforeTheExtension) {
    ShownMessages messages;
    EXPECT_EQ(getImageNumberFromFileName(p(GetParam().text), GetParam().digitCount), GetParam().number);
    EXPECT_TRUE(messages.texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Rules, TrailingNumber,
                         testing::Values(TrailingNumberCase{"four_digits", "Smith_0012.jpg", 4, 12},
                                         TrailingNumberCase{"no_extension", "Smith_0012", 4, 12},
                                         TrailingNumberCase{"shorter_than_the_count", "12.jpg", 4, 12},
                                         TrailingNumberCase{"no_digits", "Smith.jpg", 4, -1},
                                         TrailingNumberCase{"nothing_before_the_dot", ".jpg", 4, -1}),
                         table_rows::rowName);

// Counts of 0 and 10 return the same -1 as a name without a number, so the message, one per call,
// is what tells them apart.
TEST(TrailingNumberCount, OutOfRangeIsReported) {
    ShownMessages messages;
    EXPECT_EQ(getImageNumberFromFileName(p("Smith_0012.jpg"), 0), -1);
    EXPECT_EQ(getImageNumberFromFileName(p("Smith_0012.jpg"), 10), -1);
    const std::string message = "Error in getImageNumberFromFileName: numOfDigits out of range!";
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{message, message}));
}

TEST(Power, WholePowers) {
    EXPECT_EQ(simplePower(10, 0), 1);
    EXPECT_EQ(simplePower(10, 6), 1000000);
    EXPECT_EQ(simplePower(2, 3), 8);
}

// --- Free names ---

class FreeNameTest : public ImageFolderTest {
protected:
    // Scheme 0 with four padded digits. gtest makes a new fixture for each test, so a scheme
    // changed by one test is set afresh for the next.
    ScopedBaseNameRecord fPrefs{0, 1, 4};
};

struct FromExistingCase {
    const char* name;
    SInt16 scheme;
    std::string present;
    std::vector<std::string> existing;
    std::string expected;
};

// FreeNameTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FromExisting : public FreeNameTest, public testing::WithParamInterface<FromExistingCase> {};

TEST_P(FromExisting, CountsUpFromTheNumberOfThePresentName) {
    const FromExistingCase& c = GetParam();
    ScopedBaseNameRecord::record().scheme = c.scheme;
    for (const std::string& name : c.existing)
        touch("Sitting/" + name);
    FSSpec spec = item("Sitting", c.present);
    ASSERT_EQ(getUniqueNameFromExisting(&spec), noErr);
    EXPECT_EQ(text(spec.name), c.expected);
    EXPECT_TRUE(fMessages.texts().empty());
}

// The present name is split into base, number and extension, and the search starts at that number:
// a taken Smith_0012.jpg leads to 0013, a free one is kept. 0007.jpg has an empty base, so no
// underscore is added. In Smith_abc.jpg the part after the underscore is no usable number; it is
// dropped and counting starts at 1. Under scheme 3 a plain name keeps its whole stem, which gives
// Smith_0012_0001.jpg.
INSTANTIATE_TEST_SUITE_P(
    Rules, FromExisting,
    testing::Values(
        FromExistingCase{"taken_name_counts_up", 0, "Smith_0012.jpg", {"Smith_0012.jpg"}, "Smith_0013.jpg"},
        FromExistingCase{"free_name_stays", 0, "Smith_0012.jpg", {}, "Smith_0012.jpg"},
        FromExistingCase{"no_extension_starts_at_12", 0, "Smith_0012", {"Smith_0012"}, "Smith_0013"},
        FromExistingCase{"leading_digit_empty_base", 0, "0007.jpg", {"0007.jpg"}, "0008.jpg"},
        FromExistingCase{"no_number_starts_at_1", 0, "Portrait.jpg", {}, "Portrait_0001.jpg"},
        FromExistingCase{"no_number_counts_up", 0, "Portrait.jpg", {"Portrait_0001.jpg"}, "Portrait_0002.jpg"},
        FromExistingCase{"number_above_999999_reads_1", 0, "Smith_1234567.jpg", {}, "Smith_0001.jpg"},
        FromExistingCase{"number_text_not_digits_reads_1", 0, "Smith_abc.jpg", {}, "Smith_0001.jpg"},
        FromExistingCase{"date_coded_counts_up", 3, "CP07001200037.jpg", {"CP07001200037.jpg"}, "CP07001200038.jpg"},
        FromExistingCase{"date_coded_scheme_plain_name", 3, "Smith_0012.jpg", {}, "Smith_0012_0001.jpg"}),
    table_rows::rowName);

TEST_F(FreeNameTest, ALongPresentNameIsReadWhole) {
    // 89 characters, beyond the 63 of a formed name. If it were cut before it was read, 0012 would
    // be lost and counting would start at 1.
    const std::string longName = std::string(80, 'A') + "_0012.jpg";
    touch("Sitting/" + longName);
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(volumeRoot() / "Sitting" / longName, &spec), noErr);
    ASSERT_EQ(getUniqueNameFromExisting(&spec), noErr);
    // The present name is longer than any candidate, so the first candidate is free.
    EXPECT_EQ(text(spec.name), std::string(54, 'A') + "_0012.jpg");
}

// Smith_0012 stays the base and the number comes from the second argument: 5 is tried first and,
// being taken, gives way to 6. The ordinary search would have read 12 as the number.
TEST_F(FreeNameTest, CustomerModeKeepsTheWholeBase) {
    touch("Sitting/Smith_0012_0005.jpg");
    FSSpec spec = item("Sitting", "Smith_0012.jpg");
    ASSERT_EQ(getUniqueNameFromExistingForCustomerMode(&spec, 5), noErr);
    EXPECT_EQ(text(spec.name), "Smith_0012_0006.jpg");
}

TEST_F(FreeNameTest, TheCallerLearnsTheNumberUsed) {
    for (const char* name : {"Smith_0001.jpg", "Smith_0002.jpg", "Smith_0003.jpg"})
        touch(std::string("Sitting/") + name);
    FSSpec spec = item("Sitting", "");
    SInt32 number = 1;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
    EXPECT_EQ(text(spec.name), "Smith_0004.jpg");
    EXPECT_EQ(number, 4);
}

TEST_F(FreeNameTest, AFolderThatIsADirectoryOfItsOwnCountsToo) {
    // The file inside makes Smith_0001.jpg a directory, and a directory takes the name just as a
    // file does.
    touch("Sitting/Smith_0001.jpg/inside");
    FSSpec spec = item("Sitting", "");
    SInt32 number = 1;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
    EXPECT_EQ(text(spec.name), "Smith_0002.jpg");
}

// Exhaustion: every candidate the number space allows exists. The search fails and names
// nothing, where it used to hand back the last (existing) name.
struct ExhaustedCase {
    const char* name;
    SInt16 scheme;
    std::string base;
    SInt32 start;
    std::vector<std::string> existing;
};

const std::string kSittingExhausted = "getUniqueName: counter > kMaxFileNameLoop value";

class Exhausted : public FreeNameTest, public testing::WithParamInterface<ExhaustedCase> {};

// Failure shows as dupFNErr, an emptied name and one message, while the caller's number stays as
// it was. The spec starts as Smith.jpg, so an untouched name would be noticed.
TEST_P(Exhausted, FailsWithoutAName) {
    const ExhaustedCase& c = GetParam();
    ScopedBaseNameRecord::record().scheme = c.scheme;
    for (const std::string& name : c.existing)
        touch("Sitting/" + name);
    FSSpec spec = item("Sitting", "Smith.jpg");
    SInt32 number = c.start;
    EXPECT_EQ(getUniqueName(p(c.base), &number, p(".jpg"), &spec), dupFNErr);
    EXPECT_EQ(text(spec.name), "");
    EXPECT_EQ(number, c.start);
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{kSittingExhausted});
}

// Six digits end at 999999, so a start of 999998 leaves two candidates, and 1000000 leaves none
// even in an empty folder. Date-coded names have five digits, so with 99999 taken the search is
// over at once.
INSTANTIATE_TEST_SUITE_P(
    Rules, Exhausted,
    testing::Values(ExhaustedCase{"last_numbers_taken", 0, "Smith", 999998, {"Smith_999998.jpg", "Smith_999999.jpg"}},
                    ExhaustedCase{"start_above_the_largest_number", 0, "Smith", 1000000, {}},
                    ExhaustedCase{"date_coded_numbers_end_at_99999", 3, "CP070012", 99999, {"CP07001299999.jpg"}}),
    table_rows::rowName);

TEST_F(FreeNameTest, NegativeNumbersDoNotRepeatTheZeroName) {
    touch("Sitting/Smith_0000.jpg");
    FSSpec spec = item("Sitting", "");
    // The numbers from -5 to 0 would form the same name, Smith_0000.jpg, which is taken. The first
    // different candidate is 1.
    SInt32 number = -5;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
    EXPECT_EQ(text(spec.name), "Smith_0001.jpg");
    EXPECT_EQ(number, 1);
}

TEST_F(FreeNameTest, AFolderThatIsGoneIsNotFree) {
    FSSpec spec = item("Gone", "Smith_0001.jpg");
    // Removed after the spec is made, so the spec points into a folder that no longer exists. No
    // file is found there either, and that must not pass for a free name.
    std::filesystem::remove_all(volumeRoot() / "Gone");
    SInt32 number = 1;
    EXPECT_NE(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
    EXPECT_EQ(text(spec.name), "");
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

TEST_F(FreeNameTest, ANameThePlatformCannotTestIsNotFree) {
    // A folder so deep that the path of any name inside it is too long to look up.
    std::filesystem::path deep = volumeRoot();
    // Grows the path to 4084 or 4085 characters, in steps of at most 200 so that no single folder
    // name is too long. The 2 covers a slash and at least one letter. A further slash and the 14
    // characters of Smith_0001.jpg go past the 4096 bytes Linux allows for a path, while the
    // folder itself stays within them.
    while (deep.string().size() + 2 <= 4085)
        deep /= std::string(std::min<size_t>(200, 4085 - deep.string().size() - 1), 'd');
    FSSpec spec = item(deep.lexically_relative(volumeRoot()), "");
    SInt32 number = 1;
    const OSErr result = getUniqueName(p("Smith"), &number, p(".jpg"), &spec);
    EXPECT_NE(result, noErr);
    // fnfErr is the File Manager's answer for a name that does not exist, which here would mean a
    // free one, so a failed lookup has to come back as something else.
    EXPECT_NE(result, fnfErr);
    EXPECT_EQ(text(spec.name), "");
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

TEST_F(FreeNameTest, AnUnreadableFolderIsNotFree) {
    // Root gets past permission bits, so the lookup would succeed and the test would prove
    // nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for root";
    FSSpec spec = item("Locked", "Smith_0001.jpg");
    std::filesystem::permissions(volumeRoot() / "Locked", std::filesystem::perms::none);
    SInt32 number = 1;
    const OSErr result = getUniqueName(p("Smith"), &number, p(".jpg"), &spec);
    // Access is restored before the checks, so that the folder can be entered and deleted again
    // whatever they find.
    std::filesystem::permissions(volumeRoot() / "Locked", std::filesystem::perms::owner_all);
    EXPECT_NE(result, noErr);
    EXPECT_NE(result, fnfErr);
    EXPECT_EQ(text(spec.name), "");
}

// --- The remembered numbers ---

TEST_F(FreeNameTest, ARememberedNumberIsTestedBeforeUse) {
    FSSpec spec = item("Sitting", "");
    for (int n = 1; n <= 3; ++n)
        touch("Sitting/Smith_000" + std::to_string(n) + ".jpg");
    SInt32 number = 1;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
    EXPECT_EQ(number, 4);
    // Made behind the search's back: the remembered start is taken now.
    touch("Sitting/Smith_0004.jpg");
    touch("Sitting/Smith_0005.jpg");
    // The caller asks from 1 again. Going on from 4, the search finds 4 and 5 taken and settles on
    // 6.
    number = 1;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
    EXPECT_EQ(text(spec.name), "Smith_0006.jpg");
}

// Sixty captures mix low and rising start numbers with files added and removed between searches.
// The name is checked for absence before its file is made, since afterwards it would exist in any
// case.
TEST_F(FreeNameTest, RememberedNumbersNeverHandOutAnExistingName) {
    FSSpec spec = item("Sitting", "");
    for (int capture = 0; capture < 60; ++capture) {
        SInt32 number = capture % 7 == 0 ? 1 : capture / 2;
        ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
        const std::string name = text(spec.name);
        ASSERT_FALSE(exists("Sitting/" + name)) << name;
        touch("Sitting/" + name);
        // Others write into the folder too, ahead of and behind the search.
        if (capture % 5 == 0) {
            // Takes the number right after the one just used, where a search that counts on from
            // its last result would look first.
            SInt32 ahead = number + 1;
            touch("Sitting/" + text(createNameForSittingImages(p("Smith"), ahead, p(".jpg"))));
        }
        if (capture % 11 == 0)
            std::filesystem::remove(volumeRoot() / "Sitting" / name);
    }
}

// With 1 and 2 taken, the first search ends at 3. Another base in the same folder and the same
// base in another folder both have to begin at 1, so neither base nor folder alone can identify a
// remembered number.
TEST_F(FreeNameTest, RememberedNumbersBelongToTheirBaseAndFolder) {
    FSSpec sitting = item("Sitting", "");
    FSSpec other = item("Other", "");
    touch("Sitting/Smith_0001.jpg");
    touch("Sitting/Smith_0002.jpg");
    SInt32 number = 1;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &sitting), noErr);
    EXPECT_EQ(number, 3);
    number = 1;
    ASSERT_EQ(getUniqueName(p("Jones"), &number, p(".jpg"), &sitting), noErr);
    EXPECT_EQ(number, 1);
    number = 1;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &other), noErr);
    EXPECT_EQ(number, 1);
}

TEST_F(FreeNameTest, ForgettingStartsFromTheCallersNumberAgain) {
    FSSpec spec = item("Sitting", "");
    touch("Sitting/Smith_0001.jpg");
    SInt32 number = 1;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
    EXPECT_EQ(number, 2);
    touch("Sitting/Smith_0002.jpg");
    std::filesystem::remove(volumeRoot() / "Sitting/Smith_0001.jpg");
    // By now 2 is taken and 1 is free again. Without this call, a search that goes on from the
    // remembered number would pass over 1.
    forgetFreeNameNumbers();
    number = 1;
    ASSERT_EQ(getUniqueName(p("Smith"), &number, p(".jpg"), &spec), noErr);
    EXPECT_EQ(number, 1);
}

// --- Copy names ---

struct CopyNameCase {
    const char* name;
    bool longForm;
    std::string present;
    std::vector<std::string> existing;
    std::string expected;
};

class CopyName : public FreeNameTest, public testing::WithParamInterface<CopyNameCase> {};

TEST_P(CopyName, FindsTheFirstFreeCopy) {
    const CopyNameCase& c = GetParam();
    touch("Sitting/" + c.present);
    for (const std::string& name : c.existing)
        touch("Sitting/" + name);
    FSSpec spec = item("Sitting", c.present);
    const OSErr result =
        c.longForm ? getUniqueNameWithCopyBeforeExtForLongNames(&spec) : getUniqueNameWithCopyBeforeExtension(&spec);
    ASSERT_EQ(result, noErr);
    EXPECT_EQ(text(spec.name), c.expected);
    EXPECT_LE(spec.name.length(), kImageFileNameLimit);
}

// An existing copy mark is taken off first, so Image copy 3.jpg leads to Image copy.jpg and, if
// that is taken, to Image copy 1.jpg. Mark and extension keep their room: " copy.jpg" is nine
// characters and leaves 54 for the root, and " copy 1.jpg" is eleven and leaves 52.
INSTANTIATE_TEST_SUITE_P(
    Rules, CopyName,
    testing::Values(
        CopyNameCase{"copy_of_a_copy_goes_back_to_the_root", false, "Image copy 3.jpg", {}, "Image copy.jpg"},
        CopyNameCase{
            "numbered_when_plain_copy_taken", false, "Image copy 3.jpg", {"Image copy.jpg"}, "Image copy 1.jpg"},
        CopyNameCase{"counts_up", false, "Image.jpg", {"Image copy.jpg", "Image copy 1.jpg"}, "Image copy 2.jpg"},
        CopyNameCase{"no_extension", false, "README", {}, "README copy"},
        CopyNameCase{"root_cut_to_fit", false, std::string(59, 'x') + ".jpg", {}, std::string(54, 'x') + " copy.jpg"},
        CopyNameCase{"numbered_root_cut_to_fit",
                     false,
                     std::string(59, 'x') + ".jpg",
                     {std::string(54, 'x') + " copy.jpg"},
                     std::string(52, 'x') + " copy 1.jpg"},
        CopyNameCase{"long_form_appends_copy", true, "Wedding.jpg", {}, "Wedding copy.jpg"},
        CopyNameCase{"long_form_cuts_after_copy", true, "Wedding copy 3.jpg", {}, "Wedding copy.jpg"},
        CopyNameCase{"long_form_counts_up", true, "Wedding.jpg", {"Wedding copy.jpg"}, "Wedding copy 1.jpg"}),
    table_rows::rowName);

TEST_F(FreeNameTest, LongFormGivesWayBeforeTheCopyMark) {
    // 104 characters. The root is cut to 63 - 9 = 54; a cut at the end of the name would lose the
    // copy mark and the extension.
    const std::string longName = std::string(100, 'W') + ".jpg";
    touch("Sitting/" + longName);
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath(volumeRoot() / "Sitting" / longName, &spec), noErr);
    ASSERT_EQ(getUniqueNameWithCopyBeforeExtForLongNames(&spec), noErr);
    EXPECT_EQ(text(spec.name), std::string(54, 'W') + " copy.jpg");
}

TEST_F(FreeNameTest, CopyNamesRunOutWithAFailure) {
    touch("Sitting/Image.jpg");
    touch("Sitting/Image copy.jpg");
    // Together with the unnumbered copy this makes kMaxCopyNameCandidates names, so the last
    // number tried is one below that limit.
    for (int n = 1; n < kMaxCopyNameCandidates; ++n)
        touch("Sitting/Image copy " + std::to_string(n) + ".jpg");
    FSSpec spec = item("Sitting", "Image.jpg");
    EXPECT_EQ(getUniqueNameWithCopyBeforeExtension(&spec), dupFNErr);
    EXPECT_EQ(text(spec.name), "");
    EXPECT_EQ(fMessages.texts(), ShownMessages::entries(4100, {19}));

    // The failed search emptied the name, so the spec is built again for the long form.
    spec = item("Sitting", "Image.jpg");
    EXPECT_EQ(getUniqueNameWithCopyBeforeExtForLongNames(&spec), dupFNErr);
    EXPECT_EQ(text(spec.name), "");
}

} // namespace
