/*
 * Checks the preview-window record in three ways: the repair of single fields, the byte layout of
 * its stored value, and the byte swap done in place. The repair and swap tests use local records.
 * The layout tests change the global record, build a value from it through the registered settings
 * record and, in one case, read a shortened value back with take.
 */
#include "preferences/general/WindowAndImageRecordsFixture.h"

#include <functional>
#include <string>

namespace {

struct tRepairCase {
    const char* name;
    // A setter and a getter for each case let one test body reach any field, whatever its name.
    std::function<void(tPreviewPrefStruct&)> set;
    std::function<SInt16(const tPreviewPrefStruct&)> get;
    SInt16 expected;
};

// Out-of-range values do not always go to the nearest bound: a day count of 1 becomes 7, just as 8
// does, while 2 is kept. A print crop position of 4 drops to 1, but a rotation of 3 becomes 2.
// previewImagesChoice is raised from 0 to 1, yet 9 passes unchanged.
const tRepairCase kRepairs[] = {
    {"days8", [](auto& p) { p.daysToDeleteSittingFolders = 8; }, [](auto& p) { return p.daysToDeleteSittingFolders; }, 7},
    {"days1", [](auto& p) { p.daysToDeleteSittingFolders = 1; }, [](auto& p) { return p.daysToDeleteSittingFolders; }, 7},
    {"days2Kept", [](auto& p) { p.daysToDeleteSittingFolders = 2; }, [](auto& p) { return p.daysToDeleteSittingFolders; }, 2},
    {"rotation3", [](auto& p) { p.matchRotation = 3; }, [](auto& p) { return p.matchRotation; }, 2},
    {"rotation1Kept", [](auto& p) { p.matchRotation = 1; }, [](auto& p) { return p.matchRotation; }, 1},
    {"cropPositionNegative", [](auto& p) { p.cropPosition = -1; }, [](auto& p) { return p.cropPosition; }, 1},
    {"printCropPosition4", [](auto& p) { p.printCropPosition = 4; }, [](auto& p) { return p.printCropPosition; }, 1},
    {"previewImagesChoice0", [](auto& p) { p.previewImagesChoice = 0; }, [](auto& p) { return p.previewImagesChoice; }, 1},
    {"previewImagesChoice9Kept", [](auto& p) { p.previewImagesChoice = 9; }, [](auto& p) { return p.previewImagesChoice; }, 9},
    {"resolution0", [](auto& p) { p.systemPrintResolution = 0; }, [](auto& p) { return p.systemPrintResolution; }, 300},
    {"resolutionNegative", [](auto& p) { p.systemPrintResolution = -5; }, [](auto& p) { return p.systemPrintResolution; }, 300},
    // Fields outside the rules stay as they are.
    {"thumbnailSize9Kept", [](auto& p) { p.thumbnailSize = 9; }, [](auto& p) { return p.thumbnailSize; }, 9},
};

class PreviewWindowRepair : public testing::TestWithParam<tRepairCase> {};

TEST_P(PreviewWindowRepair, PutsTheFieldInRange) {
    tPreviewPrefStruct prefs;
    // The record starts from factory values, so the field set next is the only one that departs
    // from them.
    setMyPreviewPrefToFactoryDefaults(&prefs);
    GetParam().set(prefs);
    validatePreviewPrefs(&prefs);
    EXPECT_EQ(GetParam().get(prefs), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, PreviewWindowRepair, testing::ValuesIn(kRepairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewWindowSettings, FactorySetterRefusesNull) { EXPECT_FALSE(setMyPreviewPrefToFactoryDefaults(nullptr)); }

// A value that ends after the colour-adjust record (its first 106 bytes) leaves the later
// fields as they were; the repair then fills the two it checks.
TEST_F(WindowAndImageRecordsTest, PreviewValueEndingAfterTheColourAdjustKeepsTheLaterFields) {
    tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    setMyPreviewPrefToFactoryDefaults(&prefs);
    prefs.previewMode = 4;
    prefs.defaultColorAdjust.gamma = -7;
    // std::get throws if the value is not held as raw data, which fails the test before any bytes
    // are used.
    tDefaultsData value = std::get<tDefaultsData>(registeredSettingsRecord("previewWindowPref")->makeValue(0));
    value.resize(106);

    // The live record is reset after the value is made, so the 4 and -7 seen later can only have
    // come from the value.
    setMyPreviewPrefToFactoryDefaults(&prefs);
    // These four fields lie past the cut and get marks of their own, which would be lost if
    // reading a short value cleared the rest of the record.
    prefs.askBeforeRemoving = 1;
    prefs.previewImagesChoice = 0;
    prefs.systemPrintResolution = 0;
    prefs.reserved[0] = 9;
    EXPECT_EQ(take("previewWindowPref", value), "");
    EXPECT_EQ(prefs.previewMode, 4);
    EXPECT_EQ(prefs.defaultColorAdjust.gamma, -7);
    EXPECT_EQ(prefs.askBeforeRemoving, 1);
    EXPECT_EQ(prefs.reserved[0], 9);
    // The read left both zeros in place; only this call turns them into 1 and 300.
    validatePreviewPrefs(&prefs);
    EXPECT_EQ(prefs.previewImagesChoice, 1);
    EXPECT_EQ(prefs.systemPrintResolution, 300);
}

// The stored order writes the point horizontal first and the word at 90 after the one at 108.
TEST_F(WindowAndImageRecordsTest, PreviewStoredOrderPlacesThePointAndTheLateWord) {
    tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    setMyPreviewPrefToFactoryDefaults(&prefs);
    // Each byte is different, so a wrong order of words or of bytes within a word would show.
    prefs.defaultOffset = Point{0x0102, 0x0304};
    prefs.askBeforeRemoving = 0x0506;
    prefs.previewImagesChoice = 0x0708;
    const tDefaultsData value = std::get<tDefaultsData>(registeredSettingsRecord("previewWindowPref")->makeValue(0));
    // 19 words and two doubles come first: the point starts at 56, the late words at 106.
    EXPECT_EQ(tDefaultsData(value.begin() + 56, value.begin() + 60), (tDefaultsData{0x04, 0x03, 0x02, 0x01}));
    // Low byte first: 0x0506 is stored as 06 05, and 0x0708 follows directly as 08 07.
    EXPECT_EQ(tDefaultsData(value.begin() + 106, value.begin() + 110), (tDefaultsData{0x06, 0x05, 0x08, 0x07}));
}

TEST(PreviewWindowSettings, SwapLeavesTheUnconvertedWordsAsTheyLie) {
    tPreviewPrefStruct prefs;
    setMyPreviewPrefToFactoryDefaults(&prefs);
    // Two different bytes are needed here: a swap would give 0x0201, whereas a value such as
    // 0x0101 would hide it.
    prefs.askBeforeRemoving = 0x0102;
    swapFromHost_MyPreviewPrefStruct(prefs, true);
    // The factory mode 1 has its two bytes exchanged and reads as 0x0100.
    EXPECT_EQ(prefs.previewMode, 0x0100);
    EXPECT_EQ(prefs.previewImagesChoice, 1);
    EXPECT_EQ(prefs.askBeforeRemoving, 0x0102);
    EXPECT_EQ(prefs.systemPrintResolution, 300);
    // Exchanging bytes twice gives the original, so the same call with the same flag restores the
    // mode.
    swapFromHost_MyPreviewPrefStruct(prefs, true);
    EXPECT_EQ(prefs.previewMode, 1);
}

} // namespace
