/*
 * Checks the save-type table, the range repair and the save-options question of the output-file
 * settings. The table and repair tests run as lists of cases, the repair on a local record, while
 * the others work on the global record from getMyOutputPrefs. The question tests therefore save
 * that record first and put it back afterwards. Where a call must leave a record alone, the test
 * compares the bytes that recordBytes makes of it before and after.
 */
#include "preferences/general/OutputFileSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct tExtensionCase {
    short type;
    const char* extension;
};

class SaveAsExtension : public testing::TestWithParam<tExtensionCase> {};

TEST_P(SaveAsExtension, FollowsTheTypeTable) {
    EXPECT_EQ(getExtensionStringForSaveAsType(GetParam().type), GetParam().extension);
}

// Types 2 and 6 share .TIF, so an extension does not lead back to a single type. Types 1 and 10
// give an empty extension, and so do the numbers 0 and -1.
INSTANTIATE_TEST_SUITE_P(Types, SaveAsExtension,
                         testing::Values(tExtensionCase{1, ""}, tExtensionCase{2, ".TIF"}, tExtensionCase{3, ".JPG"},
                                         tExtensionCase{4, ".PCT"}, tExtensionCase{5, ".RAW"},
                                         tExtensionCase{6, ".TIF"}, tExtensionCase{7, ".TGA"},
                                         tExtensionCase{8, ".PSD"}, tExtensionCase{9, ".PNG"}, tExtensionCase{10, ""},
                                         tExtensionCase{0, ""}, tExtensionCase{-1, ""}));

struct tOutputRepairCase {
    const char* name;
    SInt16 saveMarked, saveAs, printToFile, quality;
    // The same four fields in the same order as the inputs above, so each case reads as four
    // values in and four values out.
    SInt16 expectedSaveMarked, expectedSaveAs, expectedPrintToFile, expectedQuality;
};

class OutputRepair : public testing::TestWithParam<tOutputRepairCase> {};

TEST_P(OutputRepair, PutsTypesAndQualityInRange) {
    const tOutputRepairCase& c = GetParam();
    tOutputPrefStruct prefs;
    // The factory values come first so that the record is fully set before the case overwrites the
    // four fields under test.
    setMyOutputPrefToFactoryDefaults(&prefs);
    prefs.saveMarkedType = c.saveMarked;
    prefs.saveAsType = c.saveAs;
    prefs.printToFileType = c.printToFile;
    prefs.jpegQuality = c.quality;
    validateOutputPrefs(&prefs);
    EXPECT_EQ(prefs.saveMarkedType, c.expectedSaveMarked);
    EXPECT_EQ(prefs.saveAsType, c.expectedSaveAs);
    EXPECT_EQ(prefs.printToFileType, c.expectedPrintToFile);
    EXPECT_EQ(prefs.jpegQuality, c.expectedQuality);
}

// A bad value goes to a fixed default, not to the nearest bound: save types 0 and 11 both become
// 1, and qualities 0 and -1 both become 75, while 100 is kept. Print to file falls back to 3,
// since 1 is not allowed there although the two other types accept it.
INSTANTIATE_TEST_SUITE_P(Cases, OutputRepair,
                         testing::Values(tOutputRepairCase{"inRange", 10, 1, 2, 100, 10, 1, 2, 100},
                                         // Print to file has no plain copy.
                                         tOutputRepairCase{"plainCopyForPrintToFile", 1, 1, 1, 75, 1, 1, 3, 75},
                                         tOutputRepairCase{"below", 0, -2, 0, 0, 1, 1, 3, 75},
                                         tOutputRepairCase{"above", 11, 11, 11, -1, 1, 1, 3, 75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFileSettings, CurrentSaveAsTypeIsKeptApartFromTheRecord) {
    const short before = getCurrentSaveAsType();
    tOutputPrefStruct& prefs = *getMyOutputPrefs();
    // This is a copy, while prefs refers to the live record, so the later comparison would show a
    // change made by setCurrentSaveAsType.
    const tOutputPrefStruct saved = prefs;
    setCurrentSaveAsType(kSaveAsPNG);
    EXPECT_EQ(getCurrentSaveAsType(), kSaveAsPNG);
    EXPECT_EQ(recordBytes(prefs, ByteOrder::big), recordBytes(saved, ByteOrder::big));
    // The current type lives outside the record and has to be put back by hand for later tests.
    setCurrentSaveAsType(before);
}

// The save-options question: asked only when the settings say so; an answer is taken whole, a
// declined or headless one leaves the arguments; the record never changes.
class SaveOptionsQuestion : public testing::Test, public MSaveOptionsQuestion {
protected:
    // The global record is copied before the factory reset, otherwise TearDown would put back
    // factory values.
    void SetUp() override {
        fSaved = *getMyOutputPrefs();
        setMyOutputPrefToFactoryDefaults(getMyOutputPrefs());
    }
    // The fixture itself is the installed handler, so it is taken out before the object is
    // destroyed and the pointer goes stale.
    void TearDown() override {
        gSaveOptionsQuestion.install(nullptr);
        *getMyOutputPrefs() = fSaved;
    }
    // Writes all three arguments even when it returns false. The declined case thus shows that the
    // caller passes on the answers only after a true result.
    bool AskSaveOptions(short& type, Point& size, bool& crop) override {
        ++fAsked;
        type = kSaveAsTarga;
        size = Point{100, 200};
        crop = true;
        return fAnswer;
    }

    int fAsked = 0;
    bool fAnswer = true;
    tOutputPrefStruct fSaved;
};

TEST_F(SaveOptionsQuestion, AskedOnlyWhenTheSettingsSaySo) {
    struct tCase {
        const char* name;
        SInt16 ask;
        bool installed;
        bool answer;
        bool result;
        short type; // what the arguments hold afterwards
        bool crop;
    };
    // With asking off the result is true and the arguments stand. With asking on, only the
    // answered case changes them; a refusal and a missing handler both give false and leave JPEG
    // with no crop.
    for (const tCase c : {tCase{"not asked", 0, true, true, true, kSaveAsJPEG, false},
                          tCase{"answered", 1, true, true, true, kSaveAsTarga, true},
                          tCase{"declined", 1, true, false, false, kSaveAsJPEG, false},
                          tCase{"headless", 1, false, true, false, kSaveAsJPEG, false}}) {
        getMyOutputPrefs()->askBeforeSaving = c.ask;
        gSaveOptionsQuestion.install(c.installed ? this : nullptr);
        fAnswer = c.answer;
        // Taken after askBeforeSaving is set, so the comparison below covers only what the call
        // itself does.
        const tOutputPrefStruct before = *getMyOutputPrefs();
        short type = kSaveAsJPEG;
        Point size{512, 768};
        bool crop = false;
        EXPECT_EQ(getFileTypeAndCropSettings(type, size, crop), c.result) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(crop, c.crop) << c.name;
        // Point takes the vertical value first: the answer {100, 200} has h 200, and the untouched
        // {512, 768} has h 768.
        EXPECT_EQ(size.h, c.crop ? 200 : 768) << c.name;
        EXPECT_EQ(recordBytes(*getMyOutputPrefs(), ByteOrder::big), recordBytes(before, ByteOrder::big)) << c.name;
    }
}

} // namespace
