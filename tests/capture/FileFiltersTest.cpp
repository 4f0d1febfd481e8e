/*
 * Checks three helpers behind file selection: the test for Canon temporary names, the list of
 * files already seen, and the lookup that turns a stored card folder path into a folder ID. The
 * name cases run as a parameterized suite and the list works on invented file specs. The path
 * cases need folders made by the fixture and a global card volume that points at the test disk.
 */
#include "capture/FileFilters.h"
#include "capture/FileList.h"
#include "utilities/files/FolderTreeFixture.h"
#include "utilities/files/Volumes.h"

#include <gtest/gtest.h>

namespace {

// The label becomes the end of the generated test's name, so it may hold only letters, digits and
// underscores and must differ from case to case.
struct TempNameCase {
    const char* label;
    const char* name;
    bool temporary;
};

class CanonTempNames : public testing::TestWithParam<TempNameCase> {};

TEST_P(CanonTempNames, MatchesOnlyTheTemporaryPattern) {
    EXPECT_EQ(isCanonCameraTempFile(GetParam().name), GetParam().temporary) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, CanonTempNames,
                         testing::Values(TempNameCase{"camera_image", "IMG_0001.JPG", false},
                                         TempNameCase{"word_beginning_with_temp", "TEMPLE_01.jpg", false},
                                         TempNameCase{"word_containing_tmp", "ATMPHERE.JPG", false},
                                         TempNameCase{"word_containing_temp", "ATTEMPT_2.JPG", false},
                                         TempNameCase{"tmp_then_digits", "TMP0001.JPG", true},
                                         TempNameCase{"temp_then_separator", "temp_0001.jpg", true},
                                         TempNameCase{"tilde_prefix", "~IMG0001.JPG", true},
                                         TempNameCase{"tmp_extension", "IMG_0001.tmp", true},
                                         TempNameCase{"temp_extension", "IMG_0001.TEMP", true}),
                         [](const auto& info) { return std::string(info.param.label); });

// Positions count from 1, and -1 means not found. A match needs volume, folder and name together,
// so the same name in folder 101 or on volume -6 is another file.
TEST(SeenFileList, FindsEntriesByNameFolderAndVolume) {
    TFileList list;
    const FSSpec a{-5, 100, Str63("A.JPG")};
    list.InsertLast(std::make_unique<CFileObject>(a));
    list.InsertLast(std::make_unique<CFileObject>(FSSpec{-5, 100, Str63("B.JPG")}), tSeenFileState::listed);

    EXPECT_EQ(list.GetFilePosition(a), 1);
    EXPECT_EQ(list.GetFilePosition(FSSpec{-5, 100, Str63("B.JPG")}), 2);
    EXPECT_EQ(list.GetFilePosition(FSSpec{-5, 101, Str63("A.JPG")}), -1) << "another folder";
    EXPECT_EQ(list.GetFilePosition(FSSpec{-6, 100, Str63("A.JPG")}), -1) << "another volume";

    // Deleting the first entry moves B.JPG from position 2 to 1 with its state intact, and a
    // position past the end gives nullptr.
    list.AtDelete(1);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.At(1)->state, tSeenFileState::listed);
    EXPECT_EQ(list.At(2), nullptr);
}

// The card folder path of the settings, in each form it is kept, back to its folder on the card
// volume "Photos". A first folder that shares the volume's name, in any case, is still a folder.
class CardFolderPaths : public FolderTreeTest {
protected:
    void SetUp() override {
        FolderTreeTest::SetUp();
        fSavedCard = gPCCardVRefNum;
        gPCCardVRefNum = diskRefNum();
    }
    void TearDown() override {
        gPCCardVRefNum = fSavedCard;
        FolderTreeTest::TearDown();
    }
    SInt16 fSavedCard = 0;
};

// Slash paths start below the volume, while colon paths begin with the volume's name, so
// "Photos:Demo:Hot Folder" drops its first part and "photos/Demo/Hot Folder" keeps it. A path that
// is missing, climbs above the volume or lies elsewhere gives -1.
TEST_F(CardFolderPaths, FindsTheFolderInEveryStoredForm) {
    const SInt32 underNamesake = makeFolder("photos/Demo/Hot Folder");
    const SInt32 plain = makeFolder("Demo/Hot Folder");
    const SInt32 namesake = makeFolder("PHOTOS");
    const struct {
        std::string path;
        SInt32 folder;
    } cases[] = {
        {"photos/Demo/Hot Folder", underNamesake},
        {"Demo/Hot Folder", plain},
        {"PHOTOS", namesake},
        {"Photos:photos:Demo:Hot Folder", underNamesake},
        {"Photos:Demo:Hot Folder", plain},
        {(disk() / "photos/Demo/Hot Folder").string(), underNamesake},
        {disk().string(), fsRtDirID},
        {"Demo/Missing", -1},
        {"Demo/../../Disk", -1},
        {fRoot.string(), -1}, // absolute, but not on the card
    };
    for (const auto& c : cases)
        EXPECT_EQ(pathName2DirID(Str255(c.path)), c.folder) << c.path;
}

} // namespace
