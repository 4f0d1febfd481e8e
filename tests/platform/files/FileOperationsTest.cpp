/*
 * Checks creating, deleting, renaming, moving and locking items, and the Finder information of
 * files, through calls that take an FSSpec and through others that take a path. SetUp makes a
 * folder Jobs on the test volume, spec turns a name in it into an FSSpec, and the outcome is
 * checked by result code and mostly on the real disk too. Many tests follow the side file, "._"
 * plus the item's name, which holds type and creator and has to go wherever its item goes.
 */
#include "platform/files/FileOperations.h"

#include "FilesFixture.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

namespace {

Str255 mac(std::string_view text) { return Str255(text); }

class FileOperationsTest : public FilesTest {
protected:
    // The base comes first: makeFolder can only give an id once the volume is mounted.
    void SetUp() override {
        FilesTest::SetUp();
        fFolderID = makeFolder("Jobs");
    }
    // Folder 0 stands for Jobs. fnfErr is accepted because the specification is filled in for a
    // missing item too, which is how a test names a file it is about to create. The check is an
    // EXPECT since an ASSERT cannot be used in a function that returns a value.
    FSSpec spec(std::string_view name, SInt32 folder = 0) {
        FSSpec result;
        const OSErr err = FSMakeFSSpec(cardRefNum(), folder ? folder : fFolderID, mac(name), &result);
        EXPECT_TRUE(err == noErr || err == fnfErr) << name << ": " << err;
        return result;
    }
    std::filesystem::path jobs() const { return volumeRoot() / "Jobs"; }
    // Looks at the item itself without following a link, so a link whose target is gone still
    // counts as existing.
    static bool exists(const std::filesystem::path& path) {
        return std::filesystem::exists(std::filesystem::symlink_status(path));
    }
    SInt32 fFolderID = 0;
};

TEST_F(FileOperationsTest, CreateGivesAnEmptyFileWithTypeAndCreator) {
    const FSSpec job = spec("TempFile");
    // The creator comes before the type in this call, so "kuvj" is what must come back as fdType.
    ASSERT_EQ(FSpCreate(&job, fourCC("KUVb"), fourCC("kuvj"), smSystemScript), noErr);
    EXPECT_EQ(std::filesystem::file_size(jobs() / "TempFile"), 0u);
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&job, &info), noErr);
    EXPECT_EQ(info.fdType, fourCC("kuvj"));
    EXPECT_EQ(info.fdCreator, fourCC("KUVb"));
    EXPECT_EQ(FSpCreate(&job, 0, 0, smSystemScript), dupFNErr);
}

TEST_F(FileOperationsTest, CreateWithoutTypeLeavesNoSideFileAndDropsAStaleOne) {
    // Left over from some earlier file of the same name. If it stayed, the new file would seem to
    // have the information stored there.
    writeFile(jobs() / "._plain", "stale");
    const FSSpec plain = spec("plain");
    ASSERT_EQ(FSpCreate(&plain, 0, 0, smSystemScript), noErr);
    EXPECT_FALSE(exists(jobs() / "._plain"));
}

TEST_F(FileOperationsTest, CreateRefusesMissingFoldersAndEmptyNames) {
    // These specifications are built by hand: FSMakeFSSpec fills in nothing for a missing folder,
    // and takes an empty name to mean the folder itself.
    FSSpec nowhere{cardRefNum(), 987654321, Str63("x")};
    EXPECT_EQ(FSpCreate(&nowhere, 0, 0, smSystemScript), dirNFErr);
    FSSpec unnamed{cardRefNum(), fFolderID, Str63()};
    EXPECT_EQ(FSpCreate(&unnamed, 0, 0, smSystemScript), bdNamErr);
    EXPECT_EQ(FSpCreate(nullptr, 0, 0, smSystemScript), paramErr);
}

TEST_F(FileOperationsTest, FolderCreationGivesAnIdThatResolves) {
    const FSSpec folder = spec("All Files");
    SInt32 id = 0;
    ASSERT_EQ(FSpDirCreate(&folder, smSystemScript, &id), noErr);
    std::filesystem::path path;
    // Looks the new id up the other way, which shows that it is registered and not merely a
    // number.
    ASSERT_EQ(pathForFolder(cardRefNum(), id, &path), noErr);
    EXPECT_EQ(path, jobs() / "All Files");
    EXPECT_EQ(FSpDirCreate(&folder, smSystemScript, &id), dupFNErr);
}

TEST_F(FileOperationsTest, DeleteTakesTheSideFileAlong) {
    const FSSpec job = spec("job");
    ASSERT_EQ(FSpCreate(&job, fourCC("KUVb"), fourCC("kuvj"), smSystemScript), noErr);
    // Makes sure there is a side file to lose, or its absence after the deletion would prove
    // nothing.
    ASSERT_TRUE(exists(jobs() / "._job"));
    ASSERT_EQ(FSpDelete(&job), noErr);
    EXPECT_FALSE(exists(jobs() / "job"));
    EXPECT_FALSE(exists(jobs() / "._job"));
    // The specification holds only a volume, a folder id and a name, so it can still be used after
    // the item is gone and is simply not found.
    EXPECT_EQ(FSpDelete(&job), fnfErr);
}

TEST_F(FileOperationsTest, AFolderWithItemsIsNotDeletedButOneWithOnlySideFilesIs) {
    makeFolder("Jobs/full");
    writeFile(jobs() / "full/item");
    const FSSpec full = spec("full");
    // The refusal must come before anything is removed, hence the look at the item afterwards.
    EXPECT_EQ(FSpDelete(&full), fBsyErr);
    EXPECT_TRUE(exists(jobs() / "full/item"));

    makeFolder("Jobs/leftovers");
    // A side file without its item does not count as content, so the folder is deleted along with
    // it.
    writeFile(jobs() / "leftovers/._gone", "x");
    const FSSpec leftovers = spec("leftovers");
    EXPECT_EQ(FSpDelete(&leftovers), noErr);
    EXPECT_FALSE(exists(jobs() / "leftovers"));
}

TEST_F(FileOperationsTest, RenameCarriesTheSideFileAndRefusesATakenName) {
    const FSSpec job = spec("TempFile");
    ASSERT_EQ(FSpCreate(&job, fourCC("KUVb"), fourCC("kuvj"), smSystemScript), noErr);
    writeFile(jobs() / "Taken");
    // A plain rename by the system would replace the file "Taken" without a word, so the name has
    // to be checked beforehand.
    EXPECT_EQ(FSpRename(&job, mac("Taken")), dupFNErr);
    EXPECT_TRUE(exists(jobs() / "TempFile"));
    ASSERT_EQ(FSpRename(&job, mac("Job 1")), noErr);
    EXPECT_FALSE(exists(jobs() / "TempFile"));
    EXPECT_FALSE(exists(jobs() / "._TempFile"));
    FInfo info;
    const FSSpec renamed = spec("Job 1");
    ASSERT_EQ(FSpGetFInfo(&renamed, &info), noErr);
    // The type is stored in the side file, so reading it under the new name shows that the side
    // file was moved and not dropped.
    EXPECT_EQ(info.fdType, fourCC("kuvj"));
    // The colon separates folders in Mac paths and cannot be part of a name.
    EXPECT_EQ(FSpRename(&renamed, mac("bad:name")), bdNamErr);
}

TEST_F(FileOperationsTest, ARenamedFolderKeepsItsIdAndItsSubfolders) {
    const SInt32 outer = makeFolder("Jobs/2024");
    // March is not renamed itself; its path changes only because its parent's does. Both ids must
    // stay valid, and the inner one must now give "2024 done/March".
    const SInt32 inner = makeFolder("Jobs/2024/March");
    const FSSpec folder = spec("2024");
    ASSERT_EQ(FSpRename(&folder, mac("2024 done")), noErr);
    std::filesystem::path path;
    ASSERT_EQ(pathForFolder(cardRefNum(), outer, &path), noErr);
    EXPECT_EQ(path, jobs() / "2024 done");
    ASSERT_EQ(pathForFolder(cardRefNum(), inner, &path), noErr);
    EXPECT_EQ(path, jobs() / "2024 done/March");
}

TEST_F(FileOperationsTest, AVolumeRootIsNeitherRenamedNorDeleted) {
    FSSpec root;
    ASSERT_EQ(FSMakeFSSpec(cardRefNum(), fsRtDirID, nullptr, &root), noErr);
    EXPECT_EQ(FSpRename(&root, mac("Other")), fBsyErr);
    // Empties the volume first, since a folder with items gives fBsyErr as well. Now the code can
    // only come from the item being the root.
    std::filesystem::remove_all(jobs());
    EXPECT_EQ(FSpDelete(&root), fBsyErr);
    EXPECT_TRUE(exists(volumeRoot()));
}

TEST_F(FileOperationsTest, CatMoveMovesIntoAFolderOfTheSameVolume) {
    const SInt32 done = makeFolder("Jobs/Finished");
    writeFile(jobs() / "job");
    ASSERT_EQ(writeFinderComment(jobs() / "job", "printed"), noErr);
    const FSSpec job = spec("job");
    // An empty name with a folder's own id means that folder. Further down, byName gives the same
    // folder by its parent and name, and both forms are accepted as a destination.
    const FSSpec destination{cardRefNum(), done, Str63()};
    ASSERT_EQ(FSpCatMove(&job, &destination), noErr);
    EXPECT_TRUE(exists(jobs() / "Finished/job"));
    std::string comment;
    ASSERT_EQ(readFinderComment(jobs() / "Finished/job", &comment), noErr);
    EXPECT_EQ(comment, "printed");

    writeFile(jobs() / "job");
    const FSSpec again = spec("job");
    const FSSpec byName = spec("Finished");
    // Finished still holds the job moved before, so the second one is refused instead of replacing
    // it.
    EXPECT_EQ(FSpCatMove(&again, &byName), dupFNErr);
}

TEST_F(FileOperationsTest, CatMoveRefusesOtherVolumesAndAFolderIntoItself) {
    const SInt32 parent = makeFolder("Jobs/parent");
    const SInt32 child = makeFolder("Jobs/parent/child");
    const FSSpec folder = spec("parent");
    // A folder moved below itself would be cut off from the tree, so the whole chain of parents
    // matters and not just the direct one.
    const FSSpec intoChild{cardRefNum(), child, Str63()};
    EXPECT_EQ(FSpCatMove(&folder, &intoChild), badMovErr);
    const FSSpec intoItself{cardRefNum(), parent, Str63()};
    EXPECT_EQ(FSpCatMove(&folder, &intoItself), badMovErr);

    // Lies beside "vol" and so belongs to the volume mounted at "/". Both are on the same disk,
    // where a rename could succeed, so the refusal has to come from comparing volumes.
    std::filesystem::create_directory(fRoot / "elsewhere");
    FSSpec otherVolume;
    ASSERT_EQ(myMakeFSSpecFromPath(fRoot / "elsewhere", &otherVolume), noErr);
    writeFile(jobs() / "job");
    const FSSpec job = spec("job");
    EXPECT_EQ(FSpCatMove(&job, &otherVolume), badMovErr);
}

TEST_F(FileOperationsTest, FinderInfoRoundTripsAndEmptyInfoRemovesTheSideFile) {
    writeFile(jobs() / "image.jpg");
    const FSSpec image = spec("image.jpg");
    FInfo info;
    ASSERT_EQ(FSpGetFInfo(&image, &info), noErr);
    // A file without stored information is no error: it reads as type 0.
    EXPECT_EQ(info.fdType, 0u);
    info.fdType = fourCC("JPEG");
    info.fdCreator = fourCC("8BIM");
    info.fdFlags = kIsInvisible | kHasBeenInited;
    info.fdLocation = Point{10, 20};
    ASSERT_EQ(FSpSetFInfo(&image, &info), noErr);
    FInfo back;
    ASSERT_EQ(FSpGetFInfo(&image, &back), noErr);
    EXPECT_EQ(back.fdType, info.fdType);
    EXPECT_EQ(back.fdCreator, info.fdCreator);
    EXPECT_EQ(back.fdFlags, info.fdFlags);
    EXPECT_EQ(back.fdLocation, info.fdLocation);
    // With every field empty there is nothing worth storing, so the side file goes instead of
    // staying behind with zeros.
    const FInfo empty;
    ASSERT_EQ(FSpSetFInfo(&image, &empty), noErr);
    EXPECT_FALSE(exists(jobs() / "._image.jpg"));
}

TEST_F(FileOperationsTest, FinderInfoOfAFolderIsRefusedAndDotFilesStayInvisible) {
    makeFolder("Jobs/folder");
    const FSSpec folder = spec("folder");
    FInfo info;
    EXPECT_EQ(FSpGetFInfo(&folder, &info), notAFileErr);
    // Nothing is stored for this file; the invisible flag follows from the leading dot of its
    // name.
    writeFile(jobs() / ".DS_Store");
    const FSSpec dotFile = spec(".DS_Store");
    ASSERT_EQ(FSpGetFInfo(&dotFile, &info), noErr);
    EXPECT_TRUE(info.fdFlags & kIsInvisible);
}

TEST_F(FileOperationsTest, LockingTakesAwayWritePermission) {
    writeFile(jobs() / "locked");
    const FSSpec file = spec("locked");
    ASSERT_EQ(FSpSetFLock(&file), noErr);
    tCatalogEntry entry;
    // The entry is a snapshot, so it has to be fetched again after unlocking to show the change.
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("locked"), &entry), noErr);
    EXPECT_TRUE(entry.attributes & kioFlAttribLockedMask);
    ASSERT_EQ(FSpRstFLock(&file), noErr);
    ASSERT_EQ(getCatalogEntry(cardRefNum(), fFolderID, mac("locked"), &entry), noErr);
    EXPECT_FALSE(entry.attributes & kioFlAttribLockedMask);
}

TEST_F(FileOperationsTest, FlushVolFindsTheVolumeByNumberOrName) {
    EXPECT_EQ(FlushVol(nullptr, cardRefNum()), noErr);
    // Names are compared without regard to case: the volume is mounted as "Card".
    EXPECT_EQ(FlushVol(Str63("card"), 0), noErr);
    EXPECT_EQ(FlushVol(Str63("No Such Volume"), 0), nsvErr);
    // Volume numbers are negative. Counting down to the first one not in use avoids relying on the
    // numbers the table happened to give out.
    SInt16 unknown = -1;
    while (volumeByRefNum(unknown))
        --unknown;
    EXPECT_EQ(FlushVol(nullptr, unknown), nsvErr);
}

TEST_F(FileOperationsTest, PathOperationsTakeLongNames) {
    // Longer than the 63 characters an FSSpec can hold, so these calls have to work on the path
    // without going through one.
    const std::string longName(120, 'q');
    ASSERT_EQ(createFileAtPath(jobs() / longName, fourCC("KUVz"), fourCC("TEXT")), noErr);
    tFinderInfo info;
    ASSERT_EQ(readFinderInfo(jobs() / longName, &info), noErr);
    EXPECT_EQ(info.type, fourCC("TEXT"));
    EXPECT_EQ(info.creator, fourCC("KUVz"));
    EXPECT_EQ(createFileAtPath(jobs() / longName, 0, 0), dupFNErr);
    // A missing parent is told apart from a missing file: dirNFErr, not fnfErr.
    EXPECT_EQ(createFileAtPath(jobs() / "missing/file", 0, 0), dirNFErr);
    ASSERT_EQ(moveItemAtPath(jobs() / longName, jobs() / "short"), noErr);
    EXPECT_TRUE(exists(jobs() / "._short"));
    ASSERT_EQ(deleteItemAtPath(jobs() / "short"), noErr);
    EXPECT_FALSE(exists(jobs() / "._short"));
}

} // namespace
