/*
 * Checks the conversions between three ways to name an item: an FSSpec with volume, parent folder
 * id and a short name, a plain path, and an FSRef. SetUp puts one picture into a folder Sitting on
 * the volume Card. The tests ask for a specification, compare its fields and the result code, and
 * often resolve it back to a path to close the circle. Names get the closest look: colons against
 * slashes, accents, characters without a Mac form, and names too long for a specification.
 */
#include "platform/files/FileSpecs.h"

#include "FilesFixture.h"
#include "platform/files/MacNames.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/CapturedDiagnostics.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

Str255 mac(std::string_view text) { return Str255(text); }

class FileSpecsTest : public FilesTest {
protected:
    // The order matters: the volume must be mounted before makeFolder can give an id, and
    // writeFile does not make missing folders.
    void SetUp() override {
        FilesTest::SetUp();
        fFolderID = makeFolder("Sitting");
        writeFile(volumeRoot() / "Sitting/IMG_0001.jpg", "jpeg");
    }
    SInt32 fFolderID = 0;
};

TEST_F(FileSpecsTest, AnExistingFileGivesItsSpecification) {
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac("IMG_0001.jpg"), &spec), noErr);
    EXPECT_EQ(spec.vRefNum, cardRefNum());
    EXPECT_EQ(spec.parID, fFolderID);
    EXPECT_EQ(spec.name.text(), "IMG_0001.jpg");
    std::filesystem::path path;
    ASSERT_EQ(pathFromFSSpec(&spec, &path), noErr);
    EXPECT_EQ(path, volumeRoot() / "Sitting/IMG_0001.jpg");
}

TEST_F(FileSpecsTest, AMissingFileInAnExistingFolderIsFilledAndNotFound) {
    FSSpec spec;
    // fnfErr here still comes with a usable result: the folder exists, so the specification is
    // filled in and can serve to create the file.
    EXPECT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac("IMG_0002.jpg"), &spec), fnfErr);
    EXPECT_EQ(spec.parID, fFolderID);
    EXPECT_EQ(spec.name.text(), "IMG_0002.jpg");
    std::filesystem::path path;
    EXPECT_EQ(pathFromFSSpec(&spec, &path), fnfErr);
    EXPECT_EQ(path, volumeRoot() / "Sitting/IMG_0002.jpg") << "the path the item would have";
}

TEST_F(FileSpecsTest, AMissingFolderOrVolumeStopsTheResolution) {
    FSSpec spec;
    // A marker that shows whether the failing call wrote to the specification. With no folder to
    // refer to, it must leave it alone.
    spec.name.assign("untouched");
    EXPECT_EQ(FSMakeFSSpec(cardRefNum(), 987654321, mac("x"), &spec), dirNFErr);
    EXPECT_EQ(spec.name.text(), "untouched");
    // Walks down to a number no volume has, whatever the table gave out.
    SInt16 unknown = -1;
    while (volumeByRefNum(unknown))
        --unknown;
    EXPECT_EQ(FSMakeFSSpec(unknown, fFolderID, mac("x"), &spec), nsvErr);
    EXPECT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac("x"), nullptr), paramErr);
}

TEST_F(FileSpecsTest, AnEmptyNameGivesTheFolderInTheOrdinaryForm) {
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac(""), &spec), noErr);
    // The folder is described as a file would be, by its parent and its own name. Sitting lies at
    // the top of the volume, so its parent is the root folder.
    EXPECT_EQ(spec.parID, fsRtDirID);
    EXPECT_EQ(spec.name.text(), "Sitting");
}

TEST_F(FileSpecsTest, TheRootFolderIsItsVolumeUnderTheRootParent) {
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fsRtDirID, mac(""), &spec), noErr);
    // The root has no parent folder, so fsRtParID stands in for one and the volume's name serves
    // as the item's name.
    EXPECT_EQ(spec.parID, fsRtParID);
    EXPECT_EQ(spec.name.text(), "Card");
    FSSpec again;
    // Found in spite of the lower-case letter, but the specification gets the volume's own
    // spelling.
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fsRtParID, mac("card"), &again), noErr);
    EXPECT_EQ(again.name.text(), "Card");
    std::filesystem::path path;
    ASSERT_EQ(pathFromFSSpec(&spec, &path), noErr);
    EXPECT_EQ(path, volumeRoot());
    // Under the root's parent only the volume's own name fits. Another name is a missing folder
    // there, not a missing file.
    EXPECT_EQ(FSMakeFSSpec(cardRefNum(), fsRtParID, mac("Other"), &again), dirNFErr);
}

TEST_F(FileSpecsTest, NamesWithAColonAreRefused) {
    FSSpec spec;
    // This partial path would lead to an existing file, so the refusal is due to the colons: only
    // a single name is taken.
    EXPECT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac(":Sitting:IMG_0001.jpg"), &spec), bdNamErr);
}

TEST_F(FileSpecsTest, AColonOnDiskIsASlashInTheSpecification) {
    // Each side uses the other's separator as an ordinary character, so the two are exchanged:
    // "10:30" on disk is "10/30" in a specification. Both directions are tested, from name to file
    // and from path to name.
    writeFile(volumeRoot() / "Sitting/10:30 Smith.jpg");
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac("10/30 Smith.jpg"), &spec), noErr);
    FSSpec fromPath;
    ASSERT_EQ(myMakeFSSpecFromPath(volumeRoot() / "Sitting/10:30 Smith.jpg", &fromPath), noErr);
    EXPECT_EQ(fromPath.name.text(), "10/30 Smith.jpg");
}

TEST_F(FileSpecsTest, ADecomposedNameOnDiskIsFoundByItsMacName) {
    writeFile(volumeRoot() / "Sitting/Cafe\xCC\x81.jpg");
    FSSpec spec;
    // On disk the accented letter is an e followed by a combining accent, while in Mac Roman it is
    // the single byte 8E. The two must match, yet the path has to keep the spelling on disk, since
    // another sequence of bytes would not open the file.
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac("Caf\x8E.jpg"), &spec), noErr);
    std::filesystem::path path;
    ASSERT_EQ(pathFromFSSpec(&spec, &path), noErr);
    EXPECT_EQ(path.filename(), "Cafe\xCC\x81.jpg");
}

TEST_F(FileSpecsTest, ANameWithoutMacFormIsAnError) {
    writeFile(volumeRoot() / "Sitting/\xE5\x86\x99\xE7\x9C\x9F.jpg");
    FSSpec spec;
    // The file exists, but its characters are not in Mac Roman. An error is better than a
    // specification that could not be resolved back to it.
    EXPECT_EQ(myMakeFSSpecFromPath(volumeRoot() / "Sitting/\xE5\x86\x99\xE7\x9C\x9F.jpg", &spec), bdNamErr);
}

TEST_F(FileSpecsTest, ALongNameIsShortenedAndResolvesBack) {
    const std::string longName = "Smith family portrait session, second sitting, outdoor set, final selection.jpg";
    // Guards the test itself: a name within the limit would not be shortened at all.
    ASSERT_GT(longName.size(), kSpecNameLimit);
    writeFile(volumeRoot() / "Sitting" / longName, "long");
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac(longName), &spec), noErr);
    EXPECT_LE(spec.name.length(), kSpecNameLimit);
    // The inode number goes into the shortened name, which ties it to this one file and lets it be
    // resolved back to the long name.
    EXPECT_EQ(spec.name.text(), shortenedMacName(longName, inodeOf(volumeRoot() / "Sitting" / longName)));
    std::filesystem::path path;
    ASSERT_EQ(pathFromFSSpec(&spec, &path), noErr);
    EXPECT_EQ(path, volumeRoot() / "Sitting" / longName);
    EXPECT_EQ(GetFullFileName(&spec).text(), longName);

    FSSpec fromPath;
    ASSERT_EQ(myMakeFSSpecFromPath(path, &fromPath), noErr);
    EXPECT_EQ(fromPath.name, spec.name);
}

TEST_F(FileSpecsTest, AShortenedNameOfAnotherInodeDoesNotResolve) {
    const std::string longName(70, 'L');
    writeFile(volumeRoot() / "Sitting" / longName);
    // The text is that of the real file, but made for the next inode number. Matching the visible
    // part alone would find the file, so fnfErr shows that the number is compared.
    const std::string wrong = shortenedMacName(longName, inodeOf(volumeRoot() / "Sitting" / longName) + 1);
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac(wrong), &spec), fnfErr);
}

TEST_F(FileSpecsTest, AMissingItemWithALongNameCannotBeCarried) {
    FSSpec spec;
    // 64 is one more than a specification holds. There is no file and therefore no inode number to
    // shorten with, so the answer is bdNamErr and not fnfErr.
    EXPECT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac(std::string(64, 'n')), &spec), bdNamErr);
}

TEST_F(FileSpecsTest, PathsGiveSpecificationsOfFilesFoldersAndRoots) {
    FSSpec spec;
    ASSERT_EQ(myMakeFSSpecFromPath((volumeRoot() / "Sitting/IMG_0001.jpg").c_str(), &spec), noErr);
    EXPECT_EQ(spec.parID, fFolderID);
    // The last component of a path that ends in a slash is empty, yet the folder must still be
    // found under its name.
    ASSERT_EQ(myMakeFSSpecFromPath(volumeRoot() / "Sitting/", &spec), noErr);
    EXPECT_EQ(spec.parID, fsRtDirID);
    EXPECT_EQ(spec.name.text(), "Sitting");
    ASSERT_EQ(myMakeFSSpecFromPath(volumeRoot(), &spec), noErr);
    EXPECT_EQ(spec.parID, fsRtParID);
    EXPECT_EQ(spec.name.text(), "Card");
    EXPECT_EQ(myMakeFSSpecFromPath(volumeRoot() / "Sitting/none.jpg", &spec), fnfErr);
    // The cast picks the overload for C strings, which has to check for null before it makes a
    // path of it.
    EXPECT_EQ(myMakeFSSpecFromPath(static_cast<const char*>(nullptr), &spec), paramErr);
}

TEST_F(FileSpecsTest, ReferencesRoundTrip) {
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac("IMG_0001.jpg"), &spec), noErr);
    FSRef ref;
    ASSERT_EQ(FSpMakeFSRef(&spec, &ref), noErr);
    EXPECT_EQ(ref.path, volumeRoot() / "Sitting/IMG_0001.jpg");
    FSSpec back;
    ASSERT_EQ(FSRefMakeFSSpec(&ref, &back), noErr);
    EXPECT_EQ(back.vRefNum, spec.vRefNum);
    EXPECT_EQ(back.parID, spec.parID);
    EXPECT_EQ(back.name, spec.name);
    EXPECT_EQ(FSRefMakeFSSpec(&ref, nullptr), paramErr);

    UInt8 buffer[512];
    ASSERT_EQ(FSRefMakePath(&ref, buffer, sizeof buffer), noErr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), ref.path.string());
    // Four bytes cannot hold the path. It is refused, not cut short, as a shortened path could
    // name something else.
    EXPECT_EQ(FSRefMakePath(&ref, buffer, 4), paramErr);

    FSRef folderRef;
    bool isDirectory = false;
    const std::string folder = (volumeRoot() / "Sitting").string();
    ASSERT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(folder.c_str()), &folderRef, &isDirectory), noErr);
    EXPECT_TRUE(isDirectory);
    const std::string missing = (volumeRoot() / "nothing").string();
    // A caller that does not care whether the item is a folder may pass null for the flag.
    EXPECT_EQ(FSPathMakeRef(reinterpret_cast<const UInt8*>(missing.c_str()), &folderRef, nullptr), fnfErr);

    FSSpec absent;
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fFolderID, mac("absent"), &absent), fnfErr);
    // Unlike a specification, a reference cannot stand for an item that does not exist yet.
    EXPECT_EQ(FSpMakeFSRef(&absent, &ref), fnfErr);
}

TEST_F(FileSpecsTest, AnUnresolvableSpecificationKeepsItsOwnNameAsFullName) {
    FSSpec spec;
    spec.vRefNum = cardRefNum();
    spec.parID = 987654321;
    spec.name.assign("own name");
    // Has to be in place before the call. GetFullFileName returns only a name and no result code,
    // so the failure shows nowhere but in the diagnostics.
    CCapturedDiagnostics diagnostics;
    const Str255 name = GetFullFileName(&spec);
    EXPECT_EQ(name.text(), "own name");
    EXPECT_NE(diagnostics.lines().find("GetFullFileName => Error"), std::string::npos);
}

TEST_F(FileSpecsTest, VolumeAndFolderZeroMeanTheCurrentFolder) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(volumeRoot() / "Sitting");
    FSSpec spec;
    const OSErr err = FSMakeFSSpec(0, 0, mac("IMG_0001.jpg"), &spec);
    // The current folder belongs to the whole process, so it is put back before the first ASSERT,
    // which could leave the test early. That is why the result is kept in err.
    std::filesystem::current_path(previous);
    ASSERT_EQ(err, noErr);
    EXPECT_EQ(spec.vRefNum, cardRefNum());
    EXPECT_EQ(spec.parID, fFolderID);
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), 0, mac("Sitting"), &spec), noErr) << "not the current volume: its root";
    EXPECT_EQ(spec.parID, fsRtDirID);
}

} // namespace
