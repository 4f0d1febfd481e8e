/*
 * Checks how base names and sitting folder names are put together from the settings, the station's
 * location number and a moment in time. The fixture resets the input, start-sitting and upload
 * records, sets location 7 and supplies the sitting folder name through an installed source.
 * Passing fixedMoment() instead of reading the clock keeps the date and time parts constant. Most
 * tests walk a table of cases, set the shared records for a row and compare the composed text.
 */
#include "preferences/general/BaseNameComposition.h"

#include "SittingRecordsFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Kept at namespace scope because the source installed in SetUp is a lambda without captures,
// which could not reach a fixture member.
Str63 gSittingFolderName;

class BaseNameCompositionTest : public testing::Test {
protected:
    void SetUp() override {
        setMyInputPrefToFactoryDefaults(getMyInputPrefs());
        setMyStartSittingPrefToFactoryDefaults(getMyStartSittingPrefs());
        setMyInternetUploadPrefToFactoryDefaults(getMyInternetUploadPrefs());
        // Location 7 is what appears as L0007 in custom names and as the closing 0007 of the
        // date-coded name.
        ASSERT_TRUE(setMyLocationNumber(7));
        gSittingFolderName = Str63{};
        gSittingFolderNameSource.install([] { return gSittingFolderName; });
    }
    // The source is a global, so it is cleared here and does not answer for tests outside this
    // fixture.
    void TearDown() override { gSittingFolderNameSource.install(nullptr); }

    // Builds a record with the custom1 scheme set, so the same record suits both
    // formCustom1BaseNameType and the general getBaseNameNew, which chooses by scheme.
    static tBaseNameStruct custom1(bool useText, const char* text, bool useDate, bool useLocation) {
        tBaseNameStruct record;
        record.scheme = kBaseNameSchemeCustom1;
        record.custom1UseText = useText;
        record.custom1Text.assign(text);
        record.custom1UseDate = useDate;
        record.custom1UseLocation = useLocation;
        return record;
    }

    ScopedSittingRecords fSaved;
};

TEST_F(BaseNameCompositionTest, Custom1Composition) {
    struct tCase {
        const char* name;
        tBaseNameStruct record;
        const char* expected;
    };
    // The chosen parts follow in the order text, date, location, and an underscore stands only
    // between parts that have content: empty text with a date gives no leading underscore. The
    // result is held to 31 characters, so a text of 30 leaves room for the underscore and nothing
    // of the date. Slash and colon in the text become hyphens.
    const tCase cases[] = {
        {"text and date", custom1(true, "ABC", true, false), "ABC_05-31-2007"},
        {"date alone", custom1(false, "ABC", true, false), "05-31-2007"},
        {"no flag", custom1(false, "ABC", false, false), ""},
        {"empty text and date", custom1(true, "", true, false), "05-31-2007"},
        {"location alone", custom1(false, "", false, true), "L0007"},
        {"all three", custom1(true, "ABC", true, true), "ABC_05-31-2007_L0007"},
        {"text and location", custom1(true, "ABC", false, true), "ABC_L0007"},
        {"cut to 31", custom1(true, "Thirty characters of text here", true, false), "Thirty characters of text here_"},
        {"separator in text", custom1(true, "A/B:C", false, false), "A-B-C"},
    };
    for (const tCase& c : cases) {
        EXPECT_EQ(formCustom1BaseNameType(&c.record, fixedMoment()).text(), c.expected) << c.name;
        // The general function must give the same name as the direct one when the scheme is
        // custom1.
        EXPECT_EQ(getBaseNameNew(&c.record, fixedMoment()).text(), c.expected) << c.name;
    }
    EXPECT_TRUE(formCustom1BaseNameType(nullptr, fixedMoment()).empty());
}

TEST_F(BaseNameCompositionTest, BaseNameBySchemeWithAFixedClock) {
    struct tCase {
        const char* name;
        SInt16 scheme;
        SInt16 numberingModeOfGlobal;
        std::string folderName;
        const char* expected;
    };
    const std::string longFolder(40, 'F');
    // 28 characters leave room for three more, so of the time 090507 only 090 is kept. The
    // 40-character folder name is itself cut to 31 and leaves no room for the time.
    const std::string nearlyFull(28, 'N');
    // The date-coded name 5V070007 is made of month 5, day 31 written as V (A stands for 10, so V
    // is 31), year 07 and location 0007. The last four rows give an empty name, for schemes that
    // this function does not compose and for an unknown one.
    const tCase cases[] = {
        {"fixed text", kBaseNameSchemeFixedText, 0, "", "Smith"},
        {"sitting folder", kBaseNameSchemeSittingFolder, 0, "Jones Family", "Jones Family"},
        {"sitting folder and time", kBaseNameSchemeSittingFolder, 3, "Jones", "Jones090507"},
        {"long folder cut", kBaseNameSchemeSittingFolder, 0, longFolder, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
        {"full folder leaves no time", kBaseNameSchemeSittingFolder, 3, longFolder, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
        {"time cut after folder", kBaseNameSchemeSittingFolder, 3, nearlyFull, "NNNNNNNNNNNNNNNNNNNNNNNNNNNN090"},
        {"date coded", kBaseNameSchemeDateCoded, 0, "", "5V070007"},
        {"original name", kBaseNameSchemeOriginalName, 0, "", ""},
        {"custom3", kBaseNameSchemeCustom3, 0, "", ""},
        {"date and time", kBaseNameSchemeDateTime, 0, "", ""},
        {"unknown", 9, 0, "", ""},
    };
    for (const tCase& c : cases) {
        tBaseNameStruct record;
        record.scheme = c.scheme;
        record.fixedText.assign("Smith");
        // The numbering mode is set in the shared start-sitting record, not in the record passed
        // to the call. Mode 3 there is what adds the time to the folder name.
        getMyBaseNamePrefs()->numberingMode = c.numberingModeOfGlobal;
        gSittingFolderName.assign(c.folderName);
        EXPECT_EQ(getBaseNameNew(&record, fixedMoment()).text(), c.expected) << c.name;
    }
    EXPECT_TRUE(getBaseNameNew(nullptr, fixedMoment()).empty());
}

TEST_F(BaseNameCompositionTest, DateCodedNameNeedsAStationAndADateInRange) {
    tBaseNameStruct record;
    record.scheme = kBaseNameSchemeDateCoded;
    DateTimeRec late = fixedMoment();
    // The station number is still 7 here, so the year alone makes the name empty.
    late.year = 2041;
    EXPECT_TRUE(getBaseNameNew(&record, late).empty());
    // Now the date is in range again, so the empty result comes from the missing location number.
    getMyInternetUploadPrefs()->locationNumber = 0;
    EXPECT_TRUE(getBaseNameNew(&record, fixedMoment()).empty());
}

TEST_F(BaseNameCompositionTest, DefaultSittingFolderName) {
    struct tCase {
        const char* name;
        SInt16 mode;
        bool useText, useDate, useLocation;
        const char* text;
        const char* fixedName;
        const char* expected;
    };
    // Mode 0 takes the fixed name; modes 1 and 2 compose the name from the chosen parts by the
    // custom1 pattern, and with no part chosen it is empty. The fixed name is made fit for a
    // folder: in "../Elsewhere" the leading dot becomes an underscore and the slash a hyphen,
    // while the second dot stays, which gives "_.-Elsewhere".
    const tCase cases[] = {
        {"fixed name", 0, true, true, false, "Ignored", "Customer Name", "Customer Name"},
        {"fixed name made safe", 0, false, false, false, "", "../Elsewhere", "_.-Elsewhere"},
        {"custom text and date", 1, true, true, false, "Prom", "x", "Prom_05-31-2007"},
        {"custom date and location", 1, false, true, true, "", "x", "05-31-2007_L0007"},
        {"time of day mode gives the custom name", 2, true, false, false, "Prom", "x", "Prom"},
        {"nothing chosen", 1, false, false, false, "Prom", "x", ""},
    };
    for (const tCase& c : cases) {
        tStartSittingPrefStruct& prefs = *getMyStartSittingPrefs();
        prefs.folderNameMode = c.mode;
        prefs.folderNameUseText = c.useText;
        prefs.folderNameUseDate = c.useDate;
        prefs.folderNameUseLocation = c.useLocation;
        prefs.folderNameText.assign(c.text);
        prefs.fixedFolderName.assign(c.fixedName);
        EXPECT_EQ(FormDefaultSittingFolderName(fixedMoment()).text(), c.expected) << c.name;
    }
}

// The summary may change the record it describes: the undefined scheme 7 is set to 2, custom1,
// while its text still asks for an edit. School mode replaces the description but leaves the
// scheme as it was. That is why each row also names the scheme expected afterwards.
TEST_F(BaseNameCompositionTest, SummaryLine) {
    struct tCase {
        const char* name;
        SInt16 scheme;
        const char* fixedText;
        bool school;
        const char* expected;
        SInt16 schemeAfter;
    };
    const tCase cases[] = {
        {"fixed text", 0, "Smith", false, "Default Text String: \"Smith\"", 0},
        {"empty fixed text", 0, "", false, "Default Text String: \"(Empty String)\"", 0},
        {"sitting folder", 1, "", false, "Sitting Folder Name", 1},
        {"custom1", 2, "", false, "Custom1: \"05-31-2007\"", 2},
        {"date coded", 3, "", false, "Custom2 (Orlendax): \"MDYYLLLLNNNNN.EXT\"", 3},
        {"original", 4, "", false, "Original Image Name", 4},
        {"custom3", 5, "", false, "Custom3 (Orlendax)", 5},
        {"custom4", 6, "", false, "Custom4 \"YYYYMMDDHHMMSS_n.ext\"", 6},
        {"undefined becomes custom1", 7, "", false, "Undefined Option - Please Edit Base Name Option =>", 2},
        {"school mode", 0, "Smith", true, "( School Photography Mode )", 0},
    };
    for (const tCase& c : cases) {
        // Written for every row, so the school mode of one case does not carry over to the next.
        getMyInputPrefs()->schoolPhotographyMode = c.school ? 1 : 0;
        tCopyImagesPref copy;
        setCopyImagePrefToFactoryDefaults(&copy);
        copy.baseName.scheme = c.scheme;
        copy.baseName.fixedText.assign(c.fixedText);
        EXPECT_EQ(baseNameOptionSummary(&copy, fixedMoment()), c.expected) << c.name;
        EXPECT_EQ(copy.baseName.scheme, c.schemeAfter) << c.name;
    }
    EXPECT_TRUE(baseNameOptionSummary(nullptr, fixedMoment()).empty());
}

TEST(StartingNumber, IsHeldToTheWindowsRange) {
    // Zero is allowed and kept, yet a negative number becomes 1, not 0. At the upper end 1234567
    // is held to 999999.
    const std::pair<SInt32, SInt32> cases[] = {{-5, 1}, {0, 0}, {1, 1}, {999999, 999999}, {1234567, 999999}};
    for (const auto& [given, kept] : cases)
        EXPECT_EQ(startingNumberInRange(given), kept) << given;
}

TEST_F(BaseNameCompositionTest, TheFileNameRulesReadTheStartSittingRecord) {
    // Connects the file name rules to the start-sitting record: they get the very same pointer, so
    // a later change such as digitCount 5 is seen without a copy. Once the source is removed they
    // answer with some other record.
    gBaseNamePrefSource.install(getMyBaseNamePrefs);
    getMyBaseNamePrefs()->digitCount = 5;
    EXPECT_EQ(getBaseNamePrefPtr(), getMyBaseNamePrefs());
    EXPECT_EQ(getBaseNamePrefPtr()->digitCount, 5);
    gBaseNamePrefSource.install(nullptr);
    EXPECT_NE(getBaseNamePrefPtr(), getMyBaseNamePrefs());
}

} // namespace
