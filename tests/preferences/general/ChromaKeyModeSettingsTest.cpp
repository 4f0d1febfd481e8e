/*
 * Checks how the chroma-key settings are read from a stored value and repaired, and how loose
 * templates are moved into the default chroma-key folder. The reading tests take the registered
 * record's own stored form, shorten or damage it, and give it back to a record whose fields were
 * changed first, so the results can be traced to the read. The folder tests work on a real folder
 * tree and a memory defaults backend, because the move also changes the folder name and saves the
 * settings.
 */
#include "preferences/general/WindowAndImageRecordsFixture.h"

#include "settings/SettingsPasses.h"
#include "utilities/files/FolderTreeFixture.h"

#include <string>

namespace {

// Gives the value the store would write for the shared record as it stands, so the record has to
// be filled before the call. std::get throws if the record made a value of another kind.
tDefaultsData storedValue() {
    return std::get<tDefaultsData>(registeredSettingsRecord("chromaKeyModePref")->makeValue(0));
}

// A value that ends after the folder name (3 words and two counted strings) still gives the
// later fields their factory values, not zeros: the images keep their chroma-key properties
// and fill their nodes by cropping.
TEST_F(WindowAndImageRecordsTest, ChromaKeyModeValueEndingAfterTheFolderNameKeepsFactoryValues) {
    tNewOneUpPrefStruct& prefs = *getMyNewOneUpPrefs();
    setMyNewOneUpPrefToFactoryDefaults(&prefs);
    prefs.ckMatchOrientation = 1;
    prefs.ckFolderName = Str63("WEDDINGS");
    tDefaultsData value = storedValue();
    // Three 16-bit words take 6 bytes, and a counted string takes one length byte plus its
    // characters: "WEDDINGS" needs 1 + 8 = 9. The value thus ends exactly behind the folder name.
    value.resize(6 + 1 + prefs.defaultCKTemplateName.length() + 1 + prefs.ckFolderName.length());

    prefs = tNewOneUpPrefStruct{};
    // Set to zero so that the 1 expected below must come from the factory values applied by the
    // read.
    prefs.keepCKPropertiesInImage = 0;
    // An empty string reports success, so a value that ends early is accepted.
    EXPECT_EQ(take("chromaKeyModePref", value), "");
    EXPECT_EQ(prefs.ckMatchOrientation, 1);
    EXPECT_EQ(prefs.ckFolderName.text(), "WEDDINGS");
    EXPECT_EQ(prefs.keepCKPropertiesInImage, 1);
    EXPECT_EQ(prefs.ckResizeMode, 1);
    EXPECT_EQ(prefs.ckPreviewResolution, 72);
}

// A counted string longer than its field stops the reading there.
TEST_F(WindowAndImageRecordsTest, ChromaKeyModeTemplateNameTooLongStopsTheRead) {
    tDefaultsData value = storedValue();
    // Offset 6 is the first byte behind the three words.
    value[6] = 40; // the template name's length byte; its field holds 31 characters
    tNewOneUpPrefStruct& prefs = *getMyNewOneUpPrefs();
    prefs = tNewOneUpPrefStruct{};
    EXPECT_EQ(take("chromaKeyModePref", value), "");
    EXPECT_EQ(prefs.defaultCKTemplateName.text(), kDefaultChromaKeyTemplateName);
    // The folder name follows the template name in the value, so it is not reached and keeps its
    // factory text too.
    EXPECT_EQ(prefs.ckFolderName.text(), kDefaultChromaKeyFolderName);
}

TEST(ChromaKeyModeSettings, RepairClearsNegativePreviewModesAndAZeroResolution) {
    struct tCase {
        SInt16 mode, resolution, expectedMode, expectedResolution;
    };
    // A negative mode becomes 0 and a resolution of exactly 0 becomes 72; the other values pass
    // through unchanged.
    for (const tCase& c : {tCase{-1, 0, 0, 72}, tCase{3, 150, 3, 150}, tCase{1, -5, 1, -5}}) {
        tNewOneUpPrefStruct prefs;
        prefs.ckPreviewMode = c.mode;
        prefs.ckPreviewResolution = c.resolution;
        validatetMyNewOneUpPrefs(&prefs);
        EXPECT_EQ(prefs.ckPreviewMode, c.expectedMode) << c.mode;
        EXPECT_EQ(prefs.ckPreviewResolution, c.expectedResolution) << c.resolution;
    }
    EXPECT_FALSE(setMyNewOneUpPrefToFactoryDefaults(nullptr));
}

class SetupChromaKeyFolder : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        fOldBackend = setUserDefaultsBackend(&fBackend);
        // The record must be registered for the save in setupNewCKFolder to find it and for the
        // tests to look it up by key.
        registerWindowAndImageRecords();
        fSaved = *getMyNewOneUpPrefs();
        setMyNewOneUpPrefToFactoryDefaults(getMyNewOneUpPrefs());
        // A name unlike the default, so a test can tell whether setupNewCKFolder changed the
        // setting or left it.
        getMyNewOneUpPrefs()->ckFolderName = Str63("OLD");
        gTemplateFSSpec2 = folderForm("CK");
    }
    void TearDown() override {
        *getMyNewOneUpPrefs() = fSaved;
        setUserDefaultsBackend(fOldBackend);
        FolderTreeTest::TearDown();
    }

    CMemoryUserDefaultsBackend fBackend;
    MUserDefaultsBackend* fOldBackend = nullptr;
    tNewOneUpPrefStruct fSaved;
};

TEST_F(SetupChromaKeyFolder, MovesTheLooseTemplatesIntoTheDefaultFolderAndSaves) {
    writeFile("CK/Beach.tmp2", "beach");
    writeFile("CK/.hidden", "hidden");
    setupNewCKFolder();
    EXPECT_TRUE(exists("CK/Default ChromaKey Folder/Beach.tmp2"));
    EXPECT_FALSE(exists("CK/Beach.tmp2"));
    // Files whose name begins with a dot are left where they are.
    EXPECT_TRUE(exists("CK/.hidden"));
    EXPECT_EQ(getMyNewOneUpPrefs()->ckFolderName.text(), kDefaultChromaKeyFolderName);

    // The settings were saved with the new folder name.
    const auto stored = fBackend.saved().find("chromaKeyModePref");
    // Ends the test if nothing was saved, since the iterator is dereferenced below.
    ASSERT_NE(stored, fBackend.saved().end());
    setMyNewOneUpPrefToFactoryDefaults(getMyNewOneUpPrefs());
    // The record in memory already holds the expected name, so it is changed first; only the saved
    // value can bring the default name back.
    getMyNewOneUpPrefs()->ckFolderName = Str63("OTHER");
    ASSERT_EQ(registeredSettingsRecord("chromaKeyModePref")->takeValue(stored->second, 0), "");
    EXPECT_EQ(getMyNewOneUpPrefs()->ckFolderName.text(), kDefaultChromaKeyFolderName);
}

TEST_F(SetupChromaKeyFolder, LeavesAFolderWithASubFolderAlone) {
    writeFile("CK/Beach.tmp2", "beach");
    // Called for its effect on the disk: it makes the subfolder whose presence keeps the setup
    // from moving anything.
    folderForm("CK/Studio");
    setupNewCKFolder();
    EXPECT_TRUE(exists("CK/Beach.tmp2"));
    EXPECT_FALSE(exists("CK/Default ChromaKey Folder"));
    EXPECT_EQ(getMyNewOneUpPrefs()->ckFolderName.text(), "OLD");
    // Nothing was changed, so nothing may be saved either.
    EXPECT_TRUE(fBackend.saved().empty());
}

TEST_F(SetupChromaKeyFolder, DoesNothingWhileTheFolderIsUnset) {
    writeFile("CK/Beach.tmp2", "beach");
    // The template file exists, so the unset folder reference alone has to stop the setup.
    gTemplateFSSpec2 = unsetFolderSpec();
    setupNewCKFolder();
    EXPECT_TRUE(exists("CK/Beach.tmp2"));
    EXPECT_EQ(getMyNewOneUpPrefs()->ckFolderName.text(), "OLD");
}

} // namespace
