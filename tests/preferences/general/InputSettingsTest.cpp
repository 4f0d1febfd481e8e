/*
 * Checks how the input settings are reset, repaired, translated to input types and stored. The
 * tests change the live record behind getMyInputPrefs in place, then call validateInputPrefs, the
 * translation functions or the TInputPrefs stream methods, and look at the same record again. The
 * fixture puts it at factory values before each test, so a test states only the fields that matter
 * to it.
 */
#include "preferences/general/InputSettings.h"

#include "SittingRecordsFixture.h"
#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class InputSettingsTest : public testing::Test {
protected:
    void SetUp() override {
        setMyInputPrefToFactoryDefaults(getMyInputPrefs());
        setMyStartSittingPrefToFactoryDefaults(getMyStartSittingPrefs());
    }
    tInputPrefs& prefs() { return *getMyInputPrefs(); }
    // The test framework builds a new fixture object for each test, so this member exists before
    // SetUp changes the shared records and goes away after the test body is done.
    ScopedSittingRecords fSaved;
};

TEST_F(InputSettingsTest, FactoryThenValidationNamesEveryConfiguration) {
    EXPECT_EQ(prefs().currentConfiguration, 0);
    EXPECT_TRUE(prefs().configurationName.empty());
    // Starts at 2 because configuration 1 is the live record itself, whose name was just seen to
    // be empty. Validation has to find every name empty to fill in "Input 1", "Input 2" and so on.
    for (short n = 2; n <= kInputConfigurationCount; ++n)
        getNewInputPrefs(n)->configurationName = Str31{};
    validateInputPrefs(&prefs());
    // Validation also moves the current configuration from the factory's 0 to 1.
    EXPECT_EQ(prefs().currentConfiguration, 1);
    for (short n = 1; n <= kInputConfigurationCount; ++n)
        EXPECT_EQ(getNewInputPrefs(n)->configurationName.text(), "Input " + std::to_string(n));
    EXPECT_FALSE(setMyInputPrefToFactoryDefaults(nullptr));
}

// One stored pair of input type and source kind, with the type, kind and camera source that
// validation must leave.
struct tRepairCase {
    const char* name;
    SInt16 inputType;
    OSType sourceKind;
    SInt16 expectedType;
    OSType expectedKind;
    SInt16 expectedCameraSource;
};

class InputTypeRepair : public InputSettingsTest, public testing::WithParamInterface<tRepairCase> {};

TEST_P(InputTypeRepair, LeavesKindTypeAndSourceAgreeing) {
    const tRepairCase& c = GetParam();
    prefs().inputType = c.inputType;
    prefs().sourceKind = c.sourceKind;
    // Both sources get values of their own first, so a row shows which one the repair touches: the
    // file source's mode goes from 2 to 1 when the type is replaced, while camera source 4 stays
    // unless the row expects the hot folder.
    prefs().fileSource = {5, 2, 0};
    prefs().cameraSource = {4, 3, 0};
    validateInputPrefs(&prefs());
    EXPECT_EQ(prefs().inputType, c.expectedType);
    EXPECT_EQ(prefs().sourceKind, c.expectedKind);
    EXPECT_EQ(prefs().cameraSource.source, c.expectedCameraSource);
    // The file source is checked only where the repair itself chose the all-readable type, not
    // where that type was stored already.
    if (c.expectedType == kInputTypeAllReadableFiles && c.inputType != kInputTypeAllReadableFiles) {
        EXPECT_EQ(prefs().fileSource.source, kFileSourceAllReadable);
        EXPECT_EQ(prefs().fileSource.mode, 1);
    }
}

// Types 0, 19 and -1 fall back to type 2 and turn the camera kind into the file kind. Types 7 and
// 9 are kept with their kind. Types 11 and 12 both become 15, and their camera source moves from 4
// to the hot folder.
INSTANTIATE_TEST_SUITE_P(
    Types, InputTypeRepair,
    testing::Values(tRepairCase{"zero", 0, kCameraSourceKind, 2, kFileSourceKind, 4},
                    tRepairCase{"nineteen", 19, kCameraSourceKind, 2, kFileSourceKind, 4},
                    tRepairCase{"negative", -1, kCameraSourceKind, 2, kFileSourceKind, 4},
                    tRepairCase{"kodak", 7, kCameraSourceKind, 7, kCameraSourceKind, 4},
                    tRepairCase{"unused nine", 9, kFileSourceKind, 9, kFileSourceKind, 4},
                    tRepairCase{"fuji", 11, kCameraSourceKind, 15, kCameraSourceKind, kCameraSourceHotFolder},
                    tRepairCase{"fuji proofing", 12, kCameraSourceKind, 15, kCameraSourceKind, kCameraSourceHotFolder}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "unused nine" becomes
        // "unused_nine".
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST_F(InputSettingsTest, RepairsSwitchesAndRanges) {
    struct tCase {
        SInt16 mode, showNew, kodakOrder, trim;
        SInt16 expectedMode, expectedShowNew, expectedKodakOrder, expectedTrim;
    };
    // The fallbacks differ from field to field. A camera mode of 4 becomes 1, and a search order
    // of 0 or 6 becomes 4. A showNewImages of 2 or -1 turns off, but a trim value of 2 or -3 turns
    // on.
    const tCase cases[] = {
        {4, 2, 0, 2, 1, 0, 4, 1},
        {3, 1, 6, 0, 3, 1, 4, 0},
        {1, 0, 5, 1, 1, 0, 5, 1},
        {2, -1, 1, -3, 2, 0, 1, 1},
    };
    for (const tCase& c : cases) {
        prefs().cameraSource.mode = c.mode;
        prefs().showNewImages = c.showNew;
        prefs().kodakSearchOrder = c.kodakOrder;
        prefs().trimPendingHotFolderFiles = c.trim;
        validateInputPrefs(&prefs());
        EXPECT_EQ(prefs().cameraSource.mode, c.expectedMode) << c.mode;
        EXPECT_EQ(prefs().showNewImages, c.expectedShowNew) << c.showNew;
        EXPECT_EQ(prefs().kodakSearchOrder, c.expectedKodakOrder) << c.kodakOrder;
        EXPECT_EQ(prefs().trimPendingHotFolderFiles, c.expectedTrim) << c.trim;
    }
    prefs().cameraName = Str31{};
    validateInputPrefs(&prefs());
    EXPECT_EQ(prefs().cameraName.text(), "My Camera");
}

TEST_F(InputSettingsTest, SourceTranslation) {
    struct tCase {
        bool camera;
        tSource source;
        SInt16 type;
    };
    // Some sources need more than their number. Camera source 1 gives 8, 13 or 1 for modes 1, 2
    // and 3, and camera source 3 gives 10 or 7 by its third member. A source with no input type
    // gives -1.
    const tCase cases[] = {
        {false, {1, 2, 1}, 1}, {false, {2, 1, 0}, 3},  {false, {3, 1, 0}, 2},  {false, {4, 1, 0}, 6},
        {false, {5, 1, 0}, 5}, {false, {6, 1, 0}, 14}, {false, {7, 1, 0}, -1}, {false, {0, 1, 0}, -1},
        {true, {1, 1, 0}, 8},  {true, {1, 2, 0}, 13},  {true, {1, 3, 0}, 1},   {true, {2, 1, 0}, 4},
        {true, {3, 1, 1}, 10}, {true, {3, 1, 0}, 7},   {true, {4, 1, 0}, 11},  {true, {4, 3, 0}, 12},
        {true, {5, 1, 0}, 15}, {true, {6, 1, 0}, 17},  {true, {7, 1, 0}, 18},  {true, {9, 1, 0}, -1},
    };
    for (const tCase& c : cases) {
        const SInt16 type = c.camera ? translateCameraSourceToInput(&c.source) : translateFileSourceToInput(&c.source);
        EXPECT_EQ(type, c.type) << (c.camera ? "camera " : "file ") << c.source.source << " mode " << c.source.mode;
    }
    // Translating can also change the live record: the PC card source gives the hot folder type
    // and sets usePCCard. This check shows that no row of the table has set it.
    EXPECT_EQ(prefs().usePCCard, 0);
    const tSource card{kCameraSourcePCCard, 1, 0};
    EXPECT_EQ(translateCameraSourceToInput(&card), kInputTypeCameraHotFolder);
    EXPECT_EQ(prefs().usePCCard, 1);
}

TEST_F(InputSettingsTest, StoredValueEndingEarlyChangesOnlyWhatItHolds) {
    prefs().settleDelay = 2.5f;
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC out(buffer);
    // Three 16-bit values, 6 bytes in all, fill the type, rotation and thumbnail fields in that
    // order. The stream then ends, and the later fields must keep what the live record held, such
    // as the delay of 2.5.
    for (SInt16 value : {SInt16(5), SInt16(1), SInt16(0)})
        out.WriteInteger(value);
    const auto bytes = buffer.Bytes();
    CBufferStream_AC in(std::span<const unsigned char>(bytes.data(), bytes.size()));
    CLittleEndianFilter_AC filtered(in);
    TInputPrefs().ReadFrom(&filtered);
    EXPECT_EQ(prefs().inputType, 5);
    EXPECT_EQ(prefs().defaultRotation, 1);
    EXPECT_EQ(prefs().useEmbeddedThumbnails, 0);
    EXPECT_EQ(prefs().sourceKind, kFileSourceKind);
    EXPECT_EQ(prefs().settleDelay, 2.5f);
    EXPECT_EQ(prefs().cameraName.text(), "My Camera");
}

TEST_F(InputSettingsTest, StoredFormLeavesTheConfigurationNameOut) {
    prefs().cameraAppName.assign("Capture One");
    // Were this name stored, it would add 7 bytes, a length byte and six characters, to the size
    // expected below.
    prefs().configurationName.assign("Studio");
    prefs().settleDelay = 1.25f;
    prefs().rotateByMetadata = 1;
    CBufferStream_AC buffer;
    CLittleEndianFilter_AC out(buffer);
    TInputPrefs().WriteTo(&out);
    const auto bytes = buffer.Bytes();
    // 66 bytes of numbers, then "My Camera" and "Capture One" with their length bytes.
    ASSERT_EQ(bytes.size(), 66u + 10 + 12);
    // A copy, not a reference: the next line resets the live record that prefs() refers to.
    const tInputPrefs written = prefs();
    setMyInputPrefToFactoryDefaults(&prefs());
    CBufferStream_AC in(std::span<const unsigned char>(bytes.data(), bytes.size()));
    CLittleEndianFilter_AC filtered(in);
    TInputPrefs().ReadFrom(&filtered);
    EXPECT_EQ(prefs().cameraAppName, written.cameraAppName);
    EXPECT_EQ(prefs().settleDelay, 1.25f);
    EXPECT_EQ(prefs().rotateByMetadata, 1);
    // The reset emptied the name and the stream has nothing to fill it with, so "Studio" does not
    // come back.
    EXPECT_TRUE(prefs().configurationName.empty());
}

TEST_F(InputSettingsTest, KodakDirectConnectAndSchoolMode) {
    EXPECT_FALSE(IsSchoolPhotographyMode());
    prefs().schoolPhotographyMode = 2;
    EXPECT_TRUE(IsSchoolPhotographyMode());
    EXPECT_EQ(getNewInputPrefs(1), getMyInputPrefs());
    // Number 0 gives the live record just as 1 does, while 10 has a record of its own.
    EXPECT_EQ(getNewInputPrefs(0), getMyInputPrefs());
    EXPECT_NE(getNewInputPrefs(10), getMyInputPrefs());
}

} // namespace
