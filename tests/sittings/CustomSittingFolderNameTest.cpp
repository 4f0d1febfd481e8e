/*
 * Checks the names given to sitting folders when built from a prefix, a date and a location
 * number. Each example is composed twice, from a choice as the dialog holds it and from the same
 * choice stored in the shared settings, and both must give the same text. The location number is
 * read from the upload settings, so it is set there before a name is composed. The last test takes
 * a choice into a settings record and back, with texts that are too long and an option outside the
 * known ones.
 */
#include "sittings/CustomSittingFolderName.h"

#include "SittingFilesFixture.h"
#include "platform/toolbox/TableRows.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/InternetUploadSettings.h"
#include "preferences/general/StartSittingSettings.h"

#include <gtest/gtest.h>

namespace {

using table_rows::PrintTo;

// A fixed date keeps the expected text steady: month, day and year give 12-10-2026.
const DateTimeRec kDecember10{2026, 12, 10, 9, 30, 0, 5};

struct ExampleCase {
    const char* name;
    bool usePrefix;
    const char* prefix;
    bool useDate;
    bool useLocation;
    SInt16 location;
    const char* expected;
};

class CustomFolderNameExample : public testing::TestWithParam<ExampleCase> {};

TEST_P(CustomFolderNameExample, ShowsTheNameTheFolderWillGet) {
    const ExampleCase& c = GetParam();
    ScopedSetting<SInt16> location(getMyInternetUploadPrefs()->locationNumber, c.location);
    tCustomFolderNameChoice choice;
    choice.usePrefix = c.usePrefix;
    choice.prefix = c.prefix;
    choice.useDate = c.useDate;
    choice.useLocation = c.useLocation;
    EXPECT_EQ(exampleCustomFolderName(choice, kDecember10).text(), c.expected);

    // The folder name itself, composed from the same values stored in the settings.
    tStartSittingPrefStruct& prefs = *getMyStartSittingPrefs();
    // The settings are shared, so they are saved and put back; EXPECT does not leave the test on
    // failure, so the restoring line is still reached.
    const tStartSittingPrefStruct saved = prefs;
    applyCustomFolderNameChoice(choice, &prefs);
    EXPECT_EQ(getCustomFolderName(kDecember10).text(), c.expected);
    prefs = saved;
}

// The number is padded to four digits but not cut, so 7 gives L0007 and 12345 gives L12345. In the
// cut_to_31 row 20 letters, a separator and 10 date characters fill all 31, and the location drops
// off.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomFolderNameExample,
    testing::Values(ExampleCase{"location_alone", false, "STUDIO", false, true, 7, "L0007"},
                    ExampleCase{"empty_prefix_alone", true, "", false, false, 7, ""},
                    ExampleCase{"date_and_location", false, "", true, true, 42, "12-10-2026_L0042"},
                    ExampleCase{"location_above_9999", false, "", false, true, 12345, "L12345"},
                    ExampleCase{"all_three", true, "SCHOOL", true, true, 3, "SCHOOL_12-10-2026_L0003"},
                    ExampleCase{"cut_to_31", true, "ABCDEFGHIJKLMNOPQRST", true, true, 42,
                                "ABCDEFGHIJKLMNOPQRST_12-10-2026"},
                    ExampleCase{"prefix_with_separator_made_safe", true, "../x", false, false, 0, "_.-x"}),
    table_rows::rowName);

TEST(CustomFolderNameChoice, TakesTheViewsBackIntoTheRecord) {
    tStartSittingPrefStruct record;
    record.folderNameMode = kFolderNameDate;
    tCustomFolderNameChoice choice = customFolderNameChoice(record);
    EXPECT_EQ(choice.option, kFolderNameDate);

    choice.fixedName = std::string(40, 'F');
    choice.prefix = std::string(35, 'P');
    choice.useDate = true;
    choice.usePrefix = true;
    // An unknown option leaves the stored mode as it was, while the other fields are still taken
    // over.
    choice.option = 9; // none of the three radio buttons
    applyCustomFolderNameChoice(choice, &record);
    EXPECT_EQ(record.fixedFolderName.text(), std::string(31, 'F'));
    EXPECT_EQ(record.folderNameText.text(), std::string(31, 'P'));
    EXPECT_EQ(record.folderNameUseDate, 1);
    EXPECT_EQ(record.folderNameUseLocation, 0);
    EXPECT_EQ(record.folderNameUseText, 1);
    EXPECT_EQ(record.folderNameMode, kFolderNameDate);

    choice.option = kFolderNameCustom;
    applyCustomFolderNameChoice(choice, &record);
    EXPECT_EQ(record.folderNameMode, kFolderNameCustom);
    const tCustomFolderNameChoice shown = customFolderNameChoice(record);
    EXPECT_EQ(shown.prefix, std::string(31, 'P'));
    EXPECT_TRUE(shown.useDate);
}

} // namespace
