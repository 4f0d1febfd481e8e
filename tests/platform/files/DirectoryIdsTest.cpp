/*
 * Checks that folders get numeric ids and that the ids lead back to paths after renames, moves and
 * deletions. An id is derived from the folder's inode, and directoryIdForPath records it in the
 * directory index with the path. pathForDirectoryId starts from that record, verifies the folder
 * there, and searches the volume when it no longer fits. Some tests write to the index directly,
 * to set up a record that no longer matches the disk. The parameterised part covers inode numbers
 * that the file system has given to a new folder.
 */
#include "platform/files/DirectoryIds.h"

#include "FilesFixture.h"
#include "platform/files/DirectoryIndex.h"
#include "platform/files/FileTypes.h"
#include "platform/files/ItemIdentity.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>

namespace {

// Callers that expect a failure pass err. The others compare the path, and a failure shows there
// as a mismatch.
std::filesystem::path resolve(SInt16 vRefNum, SInt32 dirID, OSErr* err = nullptr) {
    std::filesystem::path path;
    const OSErr result = pathForDirectoryId(vRefNum, dirID, &path);
    if (err)
        *err = result;
    return path;
}

std::optional<vorn::tBirthTime> birthOf(const std::filesystem::path& path) {
    struct statx sx;
    // statx can succeed without delivering a birth time, so the returned mask is checked as well
    // as the result.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) != 0 || !(sx.stx_mask & STATX_BTIME))
        return std::nullopt;
    return vorn::tBirthTime{sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec};
}

// A folder that had the inode number before `now` got it: gone, and `recorded` at `where`.
// The index is told so directly, as its owner would have recorded it; how the inode came to
// be given again does not matter.
struct ReuseCase {
    const char* name;
    const char* recordedAt; // where the deleted folder was
    const char* nowAt;      // the folder that holds its inode number now
};

// In the last case the recorded path exists and has the right inode, so neither path nor number
// can reveal the change. In the other two the path is gone, and a search by inode alone would
// settle on the wrong folder.
const ReuseCase kReuseCases[] = {
    {"elsewhere on the volume", "Sittings/Smith", "Orders/2024/June"},
    {"beside the deleted folder", "Jobs/Old", "Jobs/New"},
    {"made again at the same path", "Prints/Today", "Prints/Today"},
};

void PrintTo(const ReuseCase& c, std::ostream* out) { *out << c.name; }

// How the deleted folder was born, by how the folder there now was: a second earlier, or within
// the same tick of the file system's clock (ext4 keeps coarse ticks), where only the inode
// generation, given anew with the number, tells them apart. Nothing where the file system cannot
// tell so.
struct EarlierBirth {
    const char* name;
    // Builds the deleted folder's index entry from the identity of the present one. An empty
    // result makes the test skip.
    std::optional<vorn::tIndexEntry> (*of)(const vorn::tItemIdentity& now);
};

const EarlierBirth kEarlierBirths[] = {
    {"a second earlier",
     [](const vorn::tItemIdentity& now) -> std::optional<vorn::tIndexEntry> {
         if (!now.birth)
             return std::nullopt;
         // Only the seconds differ, for example 99 against 100 with equal nanoseconds, so the
         // birth time is enough to tell the two apart.
         return vorn::tIndexEntry{.birth = vorn::tBirthTime{now.birth->seconds - 1, now.birth->nanoseconds}};
     }},
    {"in the same tick",
     [](const vorn::tItemIdentity& now) -> std::optional<vorn::tIndexEntry> {
         if (!now.birth || !now.generation)
             return std::nullopt;
         // The birth time is the same on purpose, which leaves the generation as the only
         // difference.
         return vorn::tIndexEntry{.birth = now.birth, .generation = *now.generation + 1};
     }},
};

void PrintTo(const EarlierBirth& c, std::ostream* out) { *out << "born " << c.name; }

using ReuseCombination = std::tuple<ReuseCase, EarlierBirth>;

// Three places combined with two births give six tests, each on a fresh fixture.
class DirectoryIdReuse : public FilesTest, public testing::WithParamInterface<ReuseCombination> {};

TEST_P(DirectoryIdReuse, AFolderThatGotADeletedFoldersInodeDoesNotTakeItsId) {
    const auto& [c, earlier] = GetParam();
    const std::filesystem::path now = volumeRoot() / c.nowAt;
    std::filesystem::create_directories(now);
    vorn::tItemIdentity identity;
    ASSERT_EQ(vorn::itemIdentityAt(now, &identity), noErr);
    const std::optional<vorn::tIndexEntry> deleted = earlier.of(identity);
    if (!deleted)
        GTEST_SKIP() << "the file system keeps no birth times or generations";
    // The id comes from the inode of the folder that exists now, but is recorded with the path and
    // birth of the deleted one. That is the state an inode number given out again leaves behind.
    const SInt32 id = directoryIdFromInode(identity.inode);
    vorn::directoryIndex().record(cardRefNum(), id, (volumeRoot() / c.recordedAt).string(), deleted->birth,
                                  deleted->generation);

    OSErr err = noErr;
    resolve(cardRefNum(), id, &err);
    EXPECT_EQ(err, dirNFErr);
    // The single path is the one recorded above; a second would mean that the present folder had
    // been taken for the deleted one.
    EXPECT_EQ(vorn::directoryIndex().paths(cardRefNum(), id).size(), 1u) << "nothing found, nothing recorded";

    // Turned into an id itself, the folder is recorded afresh and its id resolves to it.
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(directoryIdForPath(now, &vRefNum, &dirID), noErr);
    EXPECT_EQ(dirID, id);
    EXPECT_EQ(resolve(cardRefNum(), id, &err), now);
    EXPECT_EQ(err, noErr);
}

// Test names may hold only letters, digits and underscores, so spaces are dropped: "a second
// earlier" becomes "asecondearlier". The cast is needed because isalnum is undefined for negative
// char values.
std::string alphanumeric(const char* text) {
    std::string name;
    for (const char* c = text; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DirectoryIdReuse,
                         testing::Combine(testing::ValuesIn(kReuseCases), testing::ValuesIn(kEarlierBirths)),
                         [](const testing::TestParamInfo<ReuseCombination>& info) {
                             return alphanumeric(std::get<0>(info.param).name) + "_born_" +
                                    alphanumeric(std::get<1>(info.param).name);
                         });

TEST_F(FilesTest, TheMountRootIsTwo) {
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    ASSERT_EQ(directoryIdForPath(volumeRoot(), &vRefNum, &dirID), noErr);
    EXPECT_EQ(vRefNum, cardRefNum());
    EXPECT_EQ(dirID, fsRtDirID);
    EXPECT_EQ(resolve(vRefNum, fsRtDirID), volumeRoot());
}

TEST_F(FilesTest, AFolderIdResolvesToItsPath) {
    const SInt32 id = makeFolder("Sittings/Smith");
    EXPECT_GT(id, fsRtDirID);
    // The id can be worked out from the inode alone; the index is needed only for the way back.
    EXPECT_EQ(id, directoryIdFromInode(inodeOf(volumeRoot() / "Sittings/Smith")));
    EXPECT_EQ(resolve(cardRefNum(), id), volumeRoot() / "Sittings/Smith");
}

TEST_F(FilesTest, AFolderReachedThroughALinkIsRecordedByItsRealPath) {
    const SInt32 id = makeFolder("real");
    std::filesystem::create_directory_symlink(volumeRoot() / "real", fRoot / "link");
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // The answer is the target's id and volume. The index holds the real path, so the id goes on
    // working without the link.
    ASSERT_EQ(directoryIdForPath(fRoot / "link", &vRefNum, &dirID), noErr);
    EXPECT_EQ(dirID, id);
    EXPECT_EQ(vRefNum, cardRefNum());
    EXPECT_EQ(resolve(vRefNum, dirID), volumeRoot() / "real");
}

TEST_F(FilesTest, AStaleEntryIsFoundAfterItsParentWasRenamed) {
    const SInt32 id = makeFolder("Jobs/Finished/2024");
    // The folder keeps its inode while its recorded path stops existing. Of that path only Jobs is
    // left.
    std::filesystem::rename(volumeRoot() / "Jobs/Finished", volumeRoot() / "Jobs/Done");
    EXPECT_EQ(resolve(cardRefNum(), id), volumeRoot() / "Jobs/Done/2024");
    // The found place was recorded: the next look-up needs no search.
    EXPECT_EQ(vorn::directoryIndex().paths(cardRefNum(), id).front(), (volumeRoot() / "Jobs/Done/2024").string());
}

TEST_F(FilesTest, AFolderMovedElsewhereOnTheVolumeIsFoundFromTheRoot) {
    const SInt32 id = makeFolder("a/b/c/target");
    makeFolder("x/y");
    // Here even the topmost folder of the recorded path is gone from its place, so nothing of the
    // old path below the root helps the search.
    std::filesystem::rename(volumeRoot() / "a", volumeRoot() / "x/y/a2");
    EXPECT_EQ(resolve(cardRefNum(), id), volumeRoot() / "x/y/a2/b/c/target");
}

TEST_F(FilesTest, AFolderDeeperThanTheSearchBoundIsNotFound) {
    std::filesystem::path deep;
    // With the folder "start" on top, the target lies kStaleSearchDepth + 3 levels below the root,
    // beyond the bound. It still exists after the rename, so dirNFErr comes from the limit on the
    // search.
    for (int i = 0; i < kStaleSearchDepth + 2; ++i)
        deep /= "d" + std::to_string(i);
    const SInt32 id = makeFolder("start" / deep);
    std::filesystem::rename(volumeRoot() / "start", volumeRoot() / "moved");
    OSErr err = noErr;
    resolve(cardRefNum(), id, &err);
    EXPECT_EQ(err, dirNFErr);
}

TEST_F(FilesTest, DeletedAndUnknownFoldersAreDirNotFound) {
    const SInt32 id = makeFolder("gone");
    std::filesystem::remove(volumeRoot() / "gone");
    OSErr err = noErr;
    resolve(cardRefNum(), id, &err);
    EXPECT_EQ(err, dirNFErr);
    resolve(cardRefNum(), 123456789, &err);
    EXPECT_EQ(err, dirNFErr);
    // The id of the root's parent is reserved and stands for no folder on disk.
    resolve(cardRefNum(), fsRtParID, &err);
    EXPECT_EQ(err, dirNFErr);
}

TEST_F(FilesTest, AnUnknownVolumeIsNoSuchVolume) {
    const SInt32 id = makeFolder("f");
    OSErr err = noErr;
    SInt16 unknown = -1;
    // Counts down to a number that no mounted volume has, so the test does not depend on which
    // numbers are taken.
    while (volumeByRefNum(unknown))
        --unknown;
    resolve(unknown, id, &err);
    EXPECT_EQ(err, nsvErr);
}

TEST_F(FilesTest, AFileHasNoDirectoryId) {
    writeFile(volumeRoot() / "file.txt");
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // An existing file gets the same error as a missing path, since only folders have ids.
    EXPECT_EQ(directoryIdForPath(volumeRoot() / "file.txt", &vRefNum, &dirID), dirNFErr);
    EXPECT_EQ(directoryIdForPath(volumeRoot() / "missing", &vRefNum, &dirID), dirNFErr);
}

TEST_F(FilesTest, TheIndexFileOutlivesTheProcessState) {
    const SInt32 id = makeFolder("kept");
    // A restart: the in-memory index is dropped and the file read again.
    setDirectoryIndexFile(fRoot / "index");
    EXPECT_EQ(resolve(cardRefNum(), id), volumeRoot() / "kept");
    // Without the file nothing is known.
    setDirectoryIndexFile(fRoot / "other-index");
    OSErr err = noErr;
    // The folder is still on the volume, but an id without a record is not searched for.
    resolve(cardRefNum(), id, &err);
    EXPECT_EQ(err, dirNFErr);
}

TEST_F(FilesTest, AnEntryWithoutBirthTimeStillFindsTheFolderByItsInode) {
    std::filesystem::create_directories(volumeRoot() / "now/here");
    const SInt32 id = directoryIdFromInode(inodeOf(volumeRoot() / "now/here"));
    // No birth time or generation is passed, and the path never existed, so the inode is all there
    // is to recognise the folder by. It was made without makeFolder, so this is its first record.
    vorn::directoryIndex().record(cardRefNum(), id, (volumeRoot() / "then/there").string());
    EXPECT_EQ(resolve(cardRefNum(), id), volumeRoot() / "now/here");
    const auto entries = vorn::directoryIndex().entries(cardRefNum(), id);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().path, (volumeRoot() / "now/here").string());
    EXPECT_EQ(entries.front().birth, birthOf(volumeRoot() / "now/here")) << "recorded again with its birth time";
}

TEST_F(FilesTest, AFolderReplacedAtItsPathAfterALookUpIsSearchedFor) {
    const SInt32 id = makeFolder("Prints/Today");
    // This look-up comes first on purpose: an answer remembered from it must not be trusted once
    // the folder has been replaced.
    ASSERT_EQ(resolve(cardRefNum(), id), volumeRoot() / "Prints/Today");
    std::filesystem::rename(volumeRoot() / "Prints/Today", volumeRoot() / "Prints/Yesterday");
    // The old folder still exists under its new name and keeps its inode, so the new one must have
    // another. The recorded path is there but leads to the wrong folder.
    std::filesystem::create_directory(volumeRoot() / "Prints/Today");
    EXPECT_EQ(resolve(cardRefNum(), id), volumeRoot() / "Prints/Yesterday");
}

TEST_F(FilesTest, AFolderLookedUpBeforeFollowsTheVolumeTable) {
    const SInt32 id = makeFolder("DCIM");
    const SInt16 card = cardRefNum();
    ASSERT_EQ(resolve(card, id), volumeRoot() / "DCIM");
    // Mounted as a volume of its own, the folder is no longer one of the card's.
    fSource.fMounts.push_back(fakeMount("Camera", volumeRoot() / "DCIM"));
    OSErr err = noErr;
    // The folder is still at the same path, but it now belongs to another volume, so the
    // remembered answer must not be given for the card.
    resolve(card, id, &err);
    EXPECT_EQ(err, dirNFErr);
    fSource.fMounts.pop_back();
    ASSERT_EQ(resolve(card, id), volumeRoot() / "DCIM");
    // This takes away the card's own mount, so the error changes from an unknown folder to an
    // unknown volume.
    fSource.fMounts.pop_back();
    resolve(card, id, &err);
    EXPECT_EQ(err, nsvErr);
}

TEST_F(FilesTest, AMovedFolderTakesItsKnownSubfoldersAlong) {
    const SInt32 inner = makeFolder("outer/inner/deepest");
    std::filesystem::rename(volumeRoot() / "outer", volumeRoot() / "renamed");
    noteFolderMoved(volumeRoot() / "outer", volumeRoot() / "renamed");
    // The index is read directly; calling resolve would search for the folder and hide a record
    // that was not updated.
    EXPECT_EQ(vorn::directoryIndex().paths(cardRefNum(), inner).front(),
              (volumeRoot() / "renamed/inner/deepest").string());
}

TEST(DirectoryIdFromInode, IsPositiveAndNeverAReservedId) {
    // The values sit where narrowing to a signed 32-bit id goes wrong: 0x80000000 would turn
    // negative, and the low 31 bits of 0x80000002 are 2, the root's id.
    for (UInt64 inode : {0ull, 1ull, 2ull, 3ull, 0x7FFFFFFFull, 0x80000000ull, 0x80000002ull, 0xFFFFFFFFFFFFFFFFull}) {
        const SInt32 id = directoryIdFromInode(inode);
        EXPECT_GT(id, fsRtDirID) << inode;
    }
    // An inode number that fits and is not reserved is used unchanged.
    EXPECT_EQ(directoryIdFromInode(12345), 12345);
}

} // namespace
