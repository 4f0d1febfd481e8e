/*
 * Checks the table of settings keys from both sides: from a row and a number to the text of a key,
 * and from a text back to its row and number. Totals for the read and write passes, a comparison
 * of the keys that are not exported and a list of near misses pin down which keys the program
 * accepts. The tests read the table alone and need no store or setup, so they can run in any
 * order.
 */
#include "settings/SettingsKeyTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace {

// Counts keys, not rows: a row whose key ends in a number adds one for each number it allows. The
// filter is a plain function pointer, so only lambdas without captures can be passed.
size_t keyCount(bool (*wanted)(const tSettingsKeyInfo&)) {
    size_t count = 0;
    for (const tSettingsKeyInfo& row : settingsKeyTable())
        if (wanted(row))
            count += settingsKeyNumbers(row).size();
    return count;
}

// The 134 keys of the older program's store, and eleven for records it kept only in memory or
// cut to 16 bits.
TEST(SettingsKeyTable, WritePassStoresItsHundredFortyFiveKeys) {
    // The total is fixed on purpose. A new row, or a wider range of numbers in an old one, changes
    // it and has to be matched here.
    EXPECT_EQ(keyCount([](const tSettingsKeyInfo& r) { return r.inWritePass; }), 145u);
}

TEST(SettingsKeyTable, ReadPassTakesThreeKeysMore) {
    EXPECT_EQ(keyCount([](const tSettingsKeyInfo& r) { return r.inReadPass; }), 148u);
}

TEST(SettingsKeyTable, EveryPassKeyIsDistinctAndMatchesItsOwnRow) {
    std::set<std::string> seen;
    for (const tSettingsKeyInfo& row : settingsKeyTable()) {
        // Rows in neither pass are left out, so nothing is claimed here about their keys being
        // distinct.
        if (!row.inReadPass && !row.inWritePass)
            continue;
        for (int number : settingsKeyNumbers(row)) {
            const std::string key = settingsKeyText(row, number);
            // The insertion reports false for a text already in the set, which catches two rows,
            // or two numbers of one row, that produce the same key.
            EXPECT_TRUE(seen.insert(key).second) << key;
            const auto match = matchSettingsKey(key);
            ASSERT_TRUE(match) << key;
            // Compares addresses, so the match must point into the table itself and not to an
            // equal copy of the row.
            EXPECT_EQ(match->row, &row) << key;
            EXPECT_EQ(match->number, number) << key;
        }
    }
}

TEST(SettingsKeyTable, OnlyTheOwnersOwnKeysStayOutOfTheExport) {
    // Holds the key texts of rows without a number, hence "floatWindow  " with its two trailing
    // blanks. Comparing whole sets catches a key that is missing as well as one too many.
    std::set<std::string> notExported;
    for (const tSettingsKeyInfo& row : settingsKeyTable())
        if (!row.exported)
            notExported.insert(std::string(row.key));
    EXPECT_EQ(notExported, (std::set<std::string>{"CanonCameraPrefs", "cocoaColorDefaults", "floatWindow  ",
                                                  "settingsPasswordHash"}));
}

struct KeyCase {
    const char* name;
    const char* key;
    std::optional<int> number; // nothing: no row takes the key
    const char* row = "";
};

// gtest finds this by the type of its argument and prints the case's name instead of the raw bytes
// of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SettingsKeyMatch : public testing::TestWithParam<KeyCase> {};

TEST_P(SettingsKeyMatch, FindsTheRowAndNumber) {
    const auto match = matchSettingsKey(GetParam().key);
    // Fatal, because the lines below read both optionals. After it they are either both filled or
    // both empty, and the empty pair ends the test.
    ASSERT_EQ(match.has_value(), GetParam().number.has_value());
    if (!match)
        return;
    EXPECT_EQ(match->number, *GetParam().number);
    EXPECT_EQ(match->row->key, GetParam().row);
}

// A number counts only in the exact form its row writes: "OutputCanvases " wants two digits, so 09
// matches and 9 does not, while "mediaPrefs " takes 9 but neither 09 nor +9. Blanks and letter
// case count too, and a number outside the row's range, such as package 101, finds nothing. A key
// without a number yields 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsKeyMatch,
    testing::Values(KeyCase{"canvases_two_digits", "OutputCanvases 09", 9, "OutputCanvases "},
                    KeyCase{"canvases_one_digit", "OutputCanvases 9", std::nullopt},
                    KeyCase{"canvases_of_type_14", "OutputCanvases 14", std::nullopt},
                    KeyCase{"canvases_of_type_45", "OutputCanvases 45", std::nullopt},
                    KeyCase{"media_decimal", "mediaPrefs 9", 9, "mediaPrefs "},
                    KeyCase{"media_leading_zero", "mediaPrefs 09", std::nullopt},
                    KeyCase{"media_type_without_block", "mediaPrefs 1", std::nullopt},
                    KeyCase{"print_to_file_set_4", "print2FileSetPrefs 4", 4, "print2FileSetPrefs "},
                    KeyCase{"print_to_file_set_5", "print2FileSetPrefs 5", std::nullopt},
                    KeyCase{"backup_two_blanks", "BackupFolder  10", 10, "BackupFolder  "},
                    KeyCase{"backup_one_blank", "BackupFolder 10", std::nullopt},
                    KeyCase{"fixed_key", "generalDefaultsPref", 0, "generalDefaultsPref"},
                    KeyCase{"fixed_key_other_case", "GeneralDefaultsPref", std::nullopt},
                    KeyCase{"package", "Package 100", 100, "Package "},
                    KeyCase{"package_101", "Package 101", std::nullopt},
                    KeyCase{"alias", "AliasHandle 4500", 4500, "AliasHandle "},
                    KeyCase{"number_with_sign", "mediaPrefs +9", std::nullopt},
                    KeyCase{"foreign", "someOtherProgramKey", std::nullopt},
                    KeyCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
