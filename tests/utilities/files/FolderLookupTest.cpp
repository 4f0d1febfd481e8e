/*
 * Checks the lookups that turn folder ids, specifications and names into one another, and the
 * labels and menu items made from them. Two forms of specification occur: specIn gives the
 * parent's id with the item's name, while folderForm puts the folder's own id in parID. Failure is
 * told by -1, kNoFolderDirID, an error code or an empty name, depending on the routine. Tests of a
 * vanished folder take its specification first and remove the folder afterwards, so the id was
 * once real.
 */
#include "utilities/files/FolderLookup.h"

#include "platform/files/FileSpecs.h"
#include "platform/framework/Menus.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FolderLookupTest = FolderTreeTest;

TEST_F(FolderLookupTest, AFolderGivesItsOwnId) {
    const SInt32 id = makeFolder("Sittings/Smith");
    const FSSpec spec = specIn("Sittings", "Smith");
    EXPECT_EQ(GetFolderDirID(&spec), id);
}

TEST_F(FolderLookupTest, NoIdForAFileAMissingItemOrNothing) {
    writeFile("Sittings/notes.txt");
    const FSSpec file = specIn("Sittings", "notes.txt");
    const FSSpec missing = specIn("Sittings", "Jones");
    EXPECT_EQ(GetFolderDirID(&file), kNoFolderDirID);
    EXPECT_EQ(GetFolderDirID(&missing), kNoFolderDirID);
    EXPECT_EQ(GetFolderDirID(nullptr), kNoFolderDirID);
}

TEST_F(FolderLookupTest, TheParentOfAFolderIdTakesTheFoldersName) {
    const SInt32 sittings = makeFolder("Sittings");
    // No image.jpg is written: the lookup starts from parID, the id of Smith, and not from the
    // file.
    FSSpec spec = specIn("Sittings/Smith", "image.jpg");
    EXPECT_EQ(GetParIDFromDirID(&spec), sittings);
    EXPECT_EQ(spec.name.text(), "Smith");
    // With the id that was returned put beside the new name, the specification becomes the
    // ordinary form of Smith and leads to its path.
    spec.parID = sittings;
    EXPECT_EQ(pathOf(spec), disk() / "Sittings/Smith");
}

TEST_F(FolderLookupTest, AnUnknownFolderIdHasNoParent) {
    FSSpec spec = specIn("Gone", "image.jpg");
    std::filesystem::remove(disk() / "Gone");
    EXPECT_EQ(GetParIDFromDirID(&spec), -1);
    // A failed lookup leaves the name as it was.
    EXPECT_EQ(spec.name.text(), "image.jpg");
    EXPECT_EQ(GetParIDFromDirID(nullptr), -1);
}

TEST_F(FolderLookupTest, TheOrdinaryFormOfAFolder) {
    const FSSpec folder = folderForm("Sittings/Smith");
    FSSpec spec;
    ASSERT_EQ(GetFolderFSSpec(folder.vRefNum, folder.parID, &spec), noErr);
    // makeFolder on a folder that already exists gives its id, so it serves as a lookup here.
    EXPECT_EQ(spec.parID, makeFolder("Sittings"));
    EXPECT_EQ(spec.name.text(), "Smith");
    EXPECT_EQ(pathOf(spec), disk() / "Sittings/Smith");
}

TEST_F(FolderLookupTest, TheOrdinaryFormOfTheVolumesRoot) {
    FSSpec spec;
    ASSERT_EQ(GetFolderFSSpec(diskRefNum(), fsRtDirID, &spec), noErr);
    // The root has no real parent folder, so fsRtParID stands in for one, and its name is that of
    // the volume.
    EXPECT_EQ(spec.parID, fsRtParID);
    EXPECT_EQ(spec.name.text(), "Photos");
}

TEST_F(FolderLookupTest, NoOrdinaryFormOfAnUnreadableFolder) {
    const FSSpec folder = folderForm("Gone");
    std::filesystem::remove(disk() / "Gone");
    FSSpec spec;
    EXPECT_EQ(GetFolderFSSpec(folder.vRefNum, folder.parID, &spec), -1);
    EXPECT_EQ(GetFolderFSSpec(diskRefNum(), fsRtDirID, nullptr), -1);
}

TEST_F(FolderLookupTest, TheNameOfAFolderIsItsFullName) {
    // 87 characters, more than the 63 that the name in a file specification can hold, so the full
    // name has to come from the disk.
    const std::string longName = std::string(80, 'F') + " ORDERS";
    const FSSpec folder = folderForm(longName);
    EXPECT_EQ(getFolderName(folder).text(), longName);
    Str255 name;
    getFolderName(folder, name);
    EXPECT_EQ(name.text(), longName);
    FSSpec gone = folderForm("Gone");
    std::filesystem::remove(disk() / "Gone");
    EXPECT_TRUE(getFolderName(gone).empty());
}

TEST_F(FolderLookupTest, AFolderByVolumeAndIdIsNamedWithItsVolume) {
    const FSSpec folder = folderForm("Sittings");
    Str255 name;
    Str63 volume;
    EXPECT_EQ(getFolderName(folder.vRefNum, folder.parID, name, volume), noErr);
    EXPECT_EQ(name.text(), "Sittings");
    EXPECT_EQ(volume.text(), "Photos");

    // A folder gone from a volume still there: no name, the volume named.
    const FSSpec gone = folderForm("Gone");
    std::filesystem::remove(disk() / "Gone");
    EXPECT_NE(getFolderName(gone.vRefNum, gone.parID, name, volume), noErr);
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(volume.text(), "Photos");
}

TEST_F(FolderLookupTest, AnUnreadableVolumeIsNamedUnknown) {
    const FSSpec folder = folderForm("Sittings");
    fVolumes.fMounts = {folderTreeMount("Root", "/")}; // the disk is no longer mounted
    // Filled beforehand, so that a routine that left its outputs alone on failure would be
    // noticed.
    Str255 name("stale");
    Str63 volume("stale");
    EXPECT_NE(getFolderName(folder.vRefNum, folder.parID, name, volume), noErr);
    EXPECT_EQ(volume.text(), "Unknown Volume Name!");
    EXPECT_NE(getFolderName(SInt16(-32000), folder.parID, name, volume), noErr);
    EXPECT_EQ(volume.text(), "Unknown Volume Name!");
    EXPECT_TRUE(name.empty());
}

TEST_F(FolderLookupTest, AFolderChoiceIsShownByWhatIsLeftOfIt) {
    const FSSpec kept = folderForm("Sittings");
    const FSSpec gone = folderForm("Gone");
    std::filesystem::remove(disk() / "Gone");
    // The volume name remembered with the choice. It is shown only while the folder cannot be
    // found; otherwise the volume's present name, Photos, takes its place.
    const Str31 stored("Old Disk");
    struct tCase {
        const char* name;
        SInt16 vRefNum;
        SInt32 dirID;
        const char* folder;
        const char* volume;
        bool found;
    };
    const tCase cases[] = {
        {"unset", 0, kNoFolderDirID, "No directory selected", "Old Disk", false},
        {"gone", gone.vRefNum, gone.parID, "[Can not find directory]", "Old Disk", false},
        {"kept", kept.vRefNum, kept.parID, "Sittings", "Photos", true},
        {"root", diskRefNum(), fsRtDirID, "<Root>", "Photos", true},
    };
    for (const tCase& c : cases) {
        // The two failures read differently: kNoFolderDirID means that nothing was chosen, while
        // an id that leads nowhere means that the chosen folder is gone.
        const tFolderChoiceLabels labels = folderChoiceLabels(c.vRefNum, c.dirID, stored);
        EXPECT_EQ(labels.folder.text(), c.folder) << c.name;
        EXPECT_EQ(labels.volume.text(), c.volume) << c.name;
        EXPECT_EQ(labels.found, c.found) << c.name;
    }
}

struct tFindCase {
    // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
    // and underscores.
    const char* name;
    std::vector<std::string> folders; // made inside "Main"
    std::vector<std::string> files;
    const char* wanted;
    const char* expected; // the folder whose id comes back; null for none
};

class FindFolderTest : public FolderTreeTest, public testing::WithParamInterface<tFindCase> {};

TEST_P(FindFolderTest, FindsTheFolderIgnoringCase) {
    const tFindCase& c = GetParam();
    const FSSpec main = folderForm("Main");
    for (const std::string& folder : c.folders)
        makeFolder("Main/" + folder);
    for (const std::string& file : c.files)
        writeFile("Main/" + file);
    // The expected folder is among those made above, so this call only fetches its id. Without one
    // the answer has to be -1.
    const SInt32 expected = c.expected ? makeFolder(std::string("Main/") + c.expected) : -1;
    const Str255 wanted = Str255::fromUtf8(c.wanted);
    EXPECT_EQ(findFolder(main, wanted), expected);
    // Both functions are held to the same answers.
    EXPECT_EQ(FindFolderParID(main, wanted), expected);
}

// An exact name wins over one in another case, and a single match in another case is accepted. Two
// such matches leave the choice open: with "SITTING 12" and "sitting 12" present, "Sitting 12"
// finds neither. Files do not count, even with the exact name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindFolderTest,
    testing::Values(tFindCase{"same_name", {"Sitting 11", "Sitting 12"}, {}, "Sitting 12", "Sitting 12"},
                    tFindCase{"other_case", {"SITTING 12"}, {}, "Sitting 12", "SITTING 12"},
                    tFindCase{"accented_other_case", {"CAF\xC3\x89"}, {}, "caf\xC3\xA9", "CAF\xC3\x89"},
                    tFindCase{"exact_name_first", {"SITTING 12", "Sitting 12"}, {}, "Sitting 12", "Sitting 12"},
                    tFindCase{"neither_of_two_other_cases", {"SITTING 12", "sitting 12"}, {}, "Sitting 12", nullptr},
                    tFindCase{"files_passed_over", {"sitting 12"}, {"Sitting 12"}, "Sitting 12", "sitting 12"},
                    tFindCase{"only_a_file", {}, {"Sitting 12"}, "Sitting 12", nullptr},
                    tFindCase{"none", {"Sitting 1"}, {}, "Sitting 12", nullptr},
                    tFindCase{"empty_name", {"Sitting 1"}, {}, "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderLookupTest, NoFolderInAnUnreadableFolder) {
    const FSSpec gone = folderForm("Gone");
    std::filesystem::remove(disk() / "Gone");
    EXPECT_EQ(findFolder(gone, Str255("Sitting 12")), -1);
}

struct tSelectCase {
    const char* name;
    const char* typed;
    bool valid;
};

class SelectFolderTest : public FolderTreeTest, public testing::WithParamInterface<tSelectCase> {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        makeFolder("Main/Kiosk 7");
        // Outside and Main/a/b really exist, so "../Outside" and "a/b" are refused for their form
        // and not because nothing is there.
        makeFolder("Outside");
        makeFolder("Main/a/b");
        writeFile("Main/order.txt");
    }
};

TEST_P(SelectFolderTest, OnlyAFolderInsideTheMainImagesFolder) {
    const tSelectCase& c = GetParam();
    // Main is given by its parent's id and its name here, not in the folder form that findFolder
    // takes.
    const FSSpec main = specIn("", "Main");
    EXPECT_EQ(selectedAValidFolder(main, Str255(c.typed), true), c.valid);
    const std::vector<std::string> warning = {"Please Select a Folder Inside the MAIN IMAGES FOLDER!"};
    // The whole list is compared, so a valid folder must give no message and a refused one exactly
    // one.
    EXPECT_EQ(fMessages.texts(), c.valid ? std::vector<std::string>{} : warning);
}

// The typed text has to be the name of one folder directly inside Main. Dots, slashes and the
// colon, the old Mac path separator, are refused since they could lead elsewhere or deeper.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectFolderTest,
    testing::Values(tSelectCase{"same_name", "Kiosk 7", true}, tSelectCase{"other_case", "KIOSK 7", true},
                    tSelectCase{"missing", "Kiosk 8", false}, tSelectCase{"a_file", "order.txt", false},
                    tSelectCase{"empty", "", false}, tSelectCase{"dot", ".", false},
                    tSelectCase{"dot_dot", "..", false}, tSelectCase{"up_and_out", "../Outside", false},
                    tSelectCase{"slash", "/", false}, tSelectCase{"nested_with_slash", "a/b", false},
                    tSelectCase{"nested_with_colon", "a:b", false}, tSelectCase{"absolute", "/tmp", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FolderLookupTest, NoWarningWhenNotAsked) {
    makeFolder("Main");
    EXPECT_FALSE(selectedAValidFolder(specIn("", "Main"), Str255("Kiosk 8"), false));
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(FolderLookupTest, TheMainImagesFolderMustExist) {
    EXPECT_FALSE(selectedAValidFolder(specIn("", "Missing"), Str255("Kiosk 7"), true));
    // A missing main folder is met with a message as well, not only with the refusal.
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

class FolderPopupTest : public FolderTreeTest {
protected:
    void TearDown() override {
        // Menus are not tied to a test, and both tests below create one with the id 300.
        DisposeAllMenus();
        FolderTreeTest::TearDown();
    }
};

TEST_F(FolderPopupTest, SubfoldersUpperCasedInIndexOrder) {
    makeFolder("Categories/borders");
    makeFolder("Categories/.hidden");
    makeFolder("Categories/Caf\xC3\xA9s");
    writeFile("Categories/readme.txt");
    MenuRef menu = NewMenu(300, Str255("Categories"));
    menu->appendItem("Existing");
    // The menu is found by its id, and the folders are appended after the item already there.
    EXPECT_EQ(addFoldersToPopup(folderForm("Categories"), 300), noErr);
    // The order is that of the names on disk, where the capital C sorts before the small b, and
    // the change to upper case comes after. A leading dot does not keep a folder out, while
    // readme.txt is left out as a file. The é is upper-cased as well: \x83 is É in MacRoman.
    EXPECT_EQ(menu->itemTexts(), (std::vector<std::string>{"Existing", ".HIDDEN", "CAF\x83S", "BORDERS"}));
}

TEST_F(FolderPopupTest, AnUnreadableFolderAddsNothing) {
    MenuRef menu = NewMenu(300, Str255("Categories"));
    const FSSpec gone = folderForm("Gone");
    std::filesystem::remove(disk() / "Gone");
    EXPECT_NE(addFoldersToPopup(gone, 300), noErr);
    EXPECT_EQ(menu->countItems(), 0);
}

} // namespace
