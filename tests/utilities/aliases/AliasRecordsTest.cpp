/*
 * Follows alias records through their whole life: saved under a numbered key in the user defaults,
 * read back as a handle, and resolved to a file specification after the disk has changed. The
 * table tests save or build a record, let a case change the world or the record, and then check
 * where it leads. Folder listings are forgotten after such changes, so that resolving looks at the
 * disk as it now is. Further tests cover damaged records, the names kept in a record, and choices
 * held back by nested windows until the outermost one is confirmed.
 */
#include "utilities/aliases/AliasRecords.h"

#include "platform/files/DirectoryIndex.h"
#include "platform/toolbox/Memory.h"
#include "platform/toolbox/ResultCodes.h"
#include "settings/FolderRecordAliases.h"
#include "utilities/aliases/AliasFixture.h"
#include "utilities/aliases/AliasResolution.h"
#include "utilities/aliases/HeldChoices.h"

#include <functional>
#include <optional>

namespace {

// A handle points to a pointer, so one dereference gives the bytes, and the handle itself knows
// their number. The bytes are copied out and stay usable after `DisposeHandle`; `alias` must not
// be null.
std::vector<unsigned char> bytesOf(AliasHandle alias) {
    const auto* p = reinterpret_cast<const unsigned char*>(*alias);
    return {p, p + GetHandleSize(alias)};
}

class AliasRecordsTest : public AliasTest {};

TEST_F(AliasRecordsTest, SavedRecordReadsBackByteForByte) {
    FSSpec folder = specOf(makeFolder("vol/Images"));
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&folder, kMainImagesFolderAliasID), noErr);

    const auto stored = defaultsData(ReadFromMyUserDefaults("AliasHandle 4505"));
    ASSERT_TRUE(stored);
    std::vector<unsigned char> expected;
    // The expected bytes are made straight from the path, so the specification must lead to the
    // same target as the path it came from.
    ASSERT_EQ(makeAliasRecord(fRoot / "vol/Images", &expected), noErr);
    EXPECT_EQ(*stored, expected);

    AliasHandle alias = ReadAliasHandle(kMainImagesFolderAliasID);
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(bytesOf(alias), expected);
    DisposeHandle(alias);
    EXPECT_EQ(fDefaults.saved().count("AliasHandle 4505"), 1u) << "saving writes the user defaults out at once";
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(AliasRecordsTest, KeysAreTheIdInDecimal) {
    EXPECT_EQ(aliasHandleKey(4505), "AliasHandle 4505");
    EXPECT_EQ(aliasHandleKey(-3), "AliasHandle -3");
}

TEST_F(AliasRecordsTest, NeverSavedIdGivesNothingAndLeavesTheSpecification) {
    EXPECT_EQ(ReadAliasHandle(4540), nullptr);
    FSSpec spec;
    // Marks that show whether a failed lookup writes to the specification.
    spec.vRefNum = -7;
    spec.parID = 1234;
    spec.name.assign("Mine");
    EXPECT_FALSE(validateIfAliasHandle(&spec, 4540));
    EXPECT_EQ(spec.vRefNum, -7);
    EXPECT_EQ(spec.parID, 1234);
    EXPECT_EQ(spec.name.text(), "Mine");
}

TEST_F(AliasRecordsTest, MissingItemOfASpecificationStoresAndShowsNothing) {
    makeFolder("vol/Images");
    FSSpec missing;
    const FSSpec folder = folderFormOf(fRoot / "vol/Images");
    // `FSMakeFSSpec` reports the item as not found but still fills in the specification, which is
    // what lets the next line try to save an item that does not exist.
    ASSERT_EQ(FSMakeFSSpec(folder.vRefNum, folder.parID, Str255("Gone"), &missing), fnfErr);
    EXPECT_EQ(SaveFSSpecAsAliasHandle(&missing, 4505), fnfErr);
    EXPECT_FALSE(ReadFromMyUserDefaults("AliasHandle 4505"));
    EXPECT_TRUE(fMessages.texts().empty());
}

// Unlike the form that takes a file specification, which fails silently in the test above, the
// form that takes a reference shows a message for each failure, here two.
TEST_F(AliasRecordsTest, ReferenceThatCannotBeAliasedShowsTheFailure) {
    FSRef gone;
    gone.path = fRoot / "vol/Gone";
    EXPECT_EQ(SaveFSSpecAsAliasHandle(&gone, 4505), fnfErr);
    // The cast picks the overload, since a bare null would fit more than one pointer type.
    EXPECT_EQ(SaveFSSpecAsAliasHandle(static_cast<FSRef*>(nullptr), 4505), paramErr);
    EXPECT_FALSE(ReadFromMyUserDefaults("AliasHandle 4505"));
    EXPECT_EQ(fMessages.texts(),
              (std::vector<std::string>{"SaveFSSpecAsAliasHandle FAILED???", "SaveFSSpecAsAliasHandle FAILED???"}));
}

TEST_F(AliasRecordsTest, SavingAgainReplacesTheRecord) {
    FSSpec first = specOf(makeFolder("vol/First"));
    FSSpec second = specOf(makeFolder("vol/Second"));
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&first, 4506), noErr);
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&second, 4506), noErr);
    FSSpec resolved;
    ASSERT_TRUE(validateIfAliasHandle(&resolved, 4506));
    // Both folders still exist, so only the stored record decides which one is found.
    EXPECT_EQ(pathOf(resolved), fRoot / "vol/Second");
}

// Resolution: each case saves an alias of vol/X/A (a folder, or a file with content), changes
// the world, and names where the alias must lead (empty: nowhere).
struct tResolutionCase {
    const char* name;
    bool folder;
    // The cases take the base class because `AliasResolution` is declared further down; those that
    // need its methods cast to it.
    std::function<void(AliasTest&, const std::filesystem::path& root)> change;
    const char* expected;
};

void PrintTo(const tResolutionCase& test, std::ostream* out) { *out << test.name; }

// The fixture's helpers are protected, and the using declarations make them public for the lambdas
// in the table. The casts there hold because the test passes itself, an `AliasResolution`, to each
// case.
class AliasResolution : public AliasTest, public testing::WithParamInterface<tResolutionCase> {
public:
    using AliasTest::makeFile;
    using AliasTest::makeFolder;
    using AliasTest::remount;
};

// Makes the parent of the new place first, as a rename does not. Within one file system a rename
// keeps the inode, which the identity cases rely on. Both paths are relative to `root`, and a
// failure throws and so fails the test.
void rename(const std::filesystem::path& root, const char* from, const char* to) {
    std::filesystem::create_directories((root / to).parent_path());
    std::filesystem::rename(root / from, root / to);
}

const tResolutionCase kResolutionCases[] = {
    {"unchanged_folder", true, [](AliasTest&, const auto&) {}, "vol/X/A"},
    {"unchanged_file", false, [](AliasTest&, const auto&) {}, "vol/X/A"},
    {"path_before_identity", true,
     [](AliasTest&, const auto& root) {
         // The saved folder lives on at vol/Y/A, but another one now stands at its old path. The
         // path is tried first, so the new folder wins.
         rename(root, "vol/X/A", "vol/Y/A");
         std::filesystem::create_directories(root / "vol/X/A");
     },
     "vol/X/A"},
    {"card_mounted_elsewhere", true,
     [](AliasTest& test, const auto& root) {
         // The old path is gone with the mount point, and the volume's name together with the path
         // inside it, X/A, leads to the new place.
         rename(root, "vol", "media/Card");
         static_cast<AliasResolution&>(test).remount(
             {aliasTestMount("Root", "/"), aliasTestMount("Card", root / "media/Card")});
     },
     "media/Card/X/A"},
    {"copy_of_the_card_by_volume_name", true,
     [](AliasTest& test, const auto& root) {
         // The copy's folder is newly made and has another inode, so only the volume name can lead
         // there. The copy is labelled "card" while the record says "Card": case does not count.
         rename(root, "vol", "unmounted");
         std::filesystem::create_directories(root / "copy/X/A");
         static_cast<AliasResolution&>(test).remount(
             {aliasTestMount("Root", "/"), aliasTestMount("card", root / "copy")});
     },
     "copy/X/A"},
    {"volume_name_before_identity", true,
     [](AliasTest& test, const auto& root) {
         // The saved folder is moved to Y/A on the card and a new one takes X/A. With the old
         // mount point gone too, name and inner path compete with identity, and the name must win.
         rename(root, "vol", "media/Card");
         rename(root, "media/Card/X/A", "media/Card/Y/A");
         std::filesystem::create_directories(root / "media/Card/X/A");
         static_cast<AliasResolution&>(test).remount(
             {aliasTestMount("Root", "/"), aliasTestMount("Card", root / "media/Card")});
     },
     "media/Card/X/A"},
    {"parent_renamed_folder_by_identity", true, [](AliasTest&, const auto& root) { rename(root, "vol/X", "vol/Z"); },
     "vol/Z/A"},
    {"parent_renamed_file_by_identity", false, [](AliasTest&, const auto& root) { rename(root, "vol/X", "vol/Z"); },
     "vol/Z/A"},
    {"file_renamed_in_its_folder", false, [](AliasTest&, const auto& root) { rename(root, "vol/X/A", "vol/X/B"); },
     "vol/X/B"},
    {"folder_renamed_in_its_folder", true, [](AliasTest&, const auto& root) { rename(root, "vol/X/A", "vol/X/B"); },
     "vol/X/B"},
    {"folder_moved_deeper", true, [](AliasTest&, const auto& root) { rename(root, "vol/X/A", "vol/P/Q/A2"); },
     "vol/P/Q/A2"},
    {"card_relabelled_and_mounted_elsewhere", true,
     [](AliasTest& test, const auto& root) {
         // Neither the old path nor a volume named "Card" is left, so the folder has to be
         // recognised by what it is and not by where it was.
         rename(root, "vol", "media/Disk");
         static_cast<AliasResolution&>(test).remount(
             {aliasTestMount("Root", "/"), aliasTestMount("Disk", root / "media/Disk")});
     },
     "media/Disk/X/A"},
    {"folder_replaced_by_a_file", true,
     [](AliasTest& test, const auto& root) {
         // Something does exist at the recorded path, but it is of the wrong kind: an alias of a
         // folder must not lead to a file. The next case is the reverse.
         std::filesystem::remove_all(root / "vol/X/A");
         static_cast<AliasResolution&>(test).makeFile("vol/X/A");
     },
     ""},
    {"file_replaced_by_a_folder", false,
     [](AliasTest&, const auto& root) {
         std::filesystem::remove(root / "vol/X/A");
         std::filesystem::create_directories(root / "vol/X/A");
     },
     ""},
    {"deleted", true, [](AliasTest&, const auto& root) { std::filesystem::remove_all(root / "vol/X/A"); }, ""},
    {"card_gone", true,
     [](AliasTest& test, const auto& root) {
         // The folder still exists under unmounted/X/A, but its volume is not in the table any
         // more, so the alias must lead nowhere instead of finding it through the root volume.
         rename(root, "vol", "unmounted");
         static_cast<AliasResolution&>(test).remount({aliasTestMount("Root", "/")});
     },
     ""},
};

// The order under test is the recorded path, then the volume name with the path inside the volume,
// then identity. Cases that leave two candidates fix which of them goes first.
TEST_P(AliasResolution, FindsTheTargetInOrder) {
    const tResolutionCase& test = GetParam();
    FSSpec target = test.folder ? specOf(makeFolder("vol/X/A")) : specOf(makeFile("vol/X/A"));
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&target, 4509), noErr);

    test.change(*this, fRoot);
    // Listings read while saving describe the world before the change and could hide it from the
    // lookup.
    vorn::forgetFolderListings();

    FSSpec spec;
    spec.vRefNum = -7;
    const bool resolved = validateIfAliasHandle(&spec, 4509);
    // An empty expected path stands for an alias that must not resolve.
    if (*test.expected == '\0') {
        EXPECT_FALSE(resolved);
        EXPECT_EQ(spec.vRefNum, -7) << "an alias that does not resolve leaves the file specification";
        return;
    }
    ASSERT_TRUE(resolved);
    EXPECT_EQ(pathOf(spec), fRoot / test.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AliasResolution, testing::ValuesIn(kResolutionCases),
                         [](const testing::TestParamInfo<tResolutionCase>& info) {
                             return std::string(info.param.name);
                         });

// A kept folder removed, and a later folder given its inode number (the file system gives a
// freed number again at once): the alias finds its own folder or none. Which number comes is the
// file system's choice, so the record is made to tell the later folder's number and id, as the
// removed folder's record would had it held that number, and the reuse is certain.
struct tReuseCase {
    const char* name;
    // What the record keeps besides that number; `later` is the later folder's birth time.
    std::function<void(tAliasTarget&, const std::optional<vorn::tBirthTime>& later)> keep;
};

void PrintTo(const tReuseCase& test, std::ostream* out) { *out << test.name; }

class AliasOfAReusedInode : public AliasTest, public testing::WithParamInterface<tReuseCase> {
public:
    using AliasTest::makeFolder;
};

// Gives a birth time that surely differs from the later folder's: 100 s and 5 ns become 99 s and 5
// ns. `birth` must hold a value, as it is dereferenced unchecked.
std::optional<vorn::tBirthTime> aSecondBefore(const std::optional<vorn::tBirthTime>& birth) {
    return vorn::tBirthTime{birth->seconds - 1, birth->nanoseconds};
}

const tReuseCase kReuseCases[] = {
    // Both made within one tick of the file system's clock may share the birth time: the
    // generation still tells them apart.
    {"record_as_made", [](tAliasTarget&, const auto&) {}},
    {"birth_time_only",
     [](tAliasTarget& target, const auto& later) {
         // With the generation gone, the birth time alone has to tell the folders apart, so it is
         // set a whole second earlier and does not depend on how finely the file system's clock
         // ticks.
         target.generation.reset();
         target.birth = aSecondBefore(later);
     }},
    // A record older than both fields: the directory index knows the birth time the folder had
    // where the record says it was.
    {"older_record_birth_time_in_the_index",
     [](tAliasTarget& target, const auto& later) {
         target.generation.reset();
         target.birth.reset();
         // The record itself now has nothing to compare. The index is told that this id, by now
         // the later folder's, belonged to the old path with an earlier birth time.
         vorn::directoryIndex().record(target.vRefNum, target.dirID, target.path, aSecondBefore(later));
     }},
};

// Makes a record of the removed folder that carries the inode and id of the later one. Resolving
// must then report that nothing was found, and not hand out the later folder.
TEST_P(AliasOfAReusedInode, FindsNoOtherFolder) {
    tAliasTarget target;
    ASSERT_EQ(aliasTargetForPath(makeFolder("vol/X/Main"), &target), noErr);
    // Without both fields the cases cannot be set up; this also guards the dereference in
    // `aSecondBefore`, as both folders lie in the same temporary folder.
    if (!target.birth || !target.generation)
        GTEST_SKIP() << "the file system keeps no birth time or generation";
    std::filesystem::remove(fRoot / "vol/X/Main");
    const std::filesystem::path later = makeFolder("vol/Y/Special");
    tAliasTarget laterTarget;
    ASSERT_EQ(aliasTargetForPath(later, &laterTarget), noErr) << "its id is handed out and recorded";
    // These two lines must come before `keep`, because the index case records its entry under the
    // id set here.
    target.inode = laterTarget.inode;
    target.dirID = laterTarget.dirID;
    GetParam().keep(target, laterTarget.birth);
    vorn::forgetFolderListings();

    std::filesystem::path found;
    EXPECT_EQ(resolveAliasTarget(target, &found), fnfErr) << found;
}

INSTANTIATE_TEST_SUITE_P(Cases, AliasOfAReusedInode, testing::ValuesIn(kReuseCases),
                         [](const testing::TestParamInfo<tReuseCase>& info) { return std::string(info.param.name); });

TEST_F(AliasRecordsTest, DamagedOrForeignRecordsNeverResolve) {
    FSSpec folder = specOf(makeFolder("vol/Images"));
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&folder, 4505), noErr);
    const tDefaultsData good = *defaultsData(ReadFromMyUserDefaults("AliasHandle 4505"));

    tDefaultsData nextVersion = good;
    // Byte 5 is the low byte of the version, so 1 becomes 2. The checksum is left as it was and no
    // longer fits either.
    nextVersion[5] = 2;
    tDefaultsData truncated(good.begin(), good.begin() + good.size() / 2);
    tDefaultsData flipped = good;
    flipped[good.size() / 2] ^= 0x20;
    // The cases are no bytes at all, the first half, one flipped bit in the middle, another
    // version, and 4096 bytes of FF.
    const std::vector<tDefaultsData> damaged{{}, truncated, flipped, nextVersion, tDefaultsData(4096, 0xFF)};
    for (const tDefaultsData& bytes : damaged) {
        WriteToMyUserDefaults(bytes, "AliasHandle 4505", false);
        FSSpec spec;
        spec.parID = 99;
        EXPECT_FALSE(validateIfAliasHandle(&spec, 4505)) << bytes.size() << " bytes";
        EXPECT_EQ(spec.parID, 99);
        // Reading does not judge the bytes, so even the empty record gives a handle, of size zero.
        // Null is kept for a key that holds no data, and the checks come with resolving or asking
        // for names.
        AliasHandle alias = ReadAliasHandle(4505);
        ASSERT_NE(alias, nullptr) << "the bytes are read back whatever they hold";
        EXPECT_EQ(bytesOf(alias), bytes);
        // The names start out filled, to show that a failure empties them and leaves no old text
        // behind.
        Str63 server("s"), volume("v"), target("t");
        EXPECT_EQ(getAliasInfo(alias, server, volume, target), paramErr);
        EXPECT_TRUE(server.empty() && volume.empty() && target.empty());
        DisposeHandle(alias);
    }
}

// A value of another kind under the key counts as no alias at all, unlike damaged bytes, which
// still give a handle.
TEST_F(AliasRecordsTest, ArrayValueUnderAnAliasKeyIsNoAlias) {
    WriteToMyUserDefaults(tDefaultsArray{{1, 2, 3}}, "AliasHandle 4505", false);
    EXPECT_EQ(ReadAliasHandle(4505), nullptr);
    FSSpec spec;
    EXPECT_FALSE(validateIfAliasHandle(&spec, 4505));
}

TEST_F(AliasRecordsTest, AliasInfoGivesServerVolumeAndTargetNames) {
    FSSpec folder = specOf(makeFolder("vol/Sitting \xC3\xA9t\xC3\xA9"));
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&folder, 4505), noErr);
    AliasHandle alias = ReadAliasHandle(4505);
    ASSERT_NE(alias, nullptr);
    // "Card" is a local volume, so the server name must come back empty and not keep the text it
    // had.
    Str63 server("stale"), volume, target;
    EXPECT_EQ(getAliasInfo(alias, server, volume, target), noErr);
    EXPECT_EQ(server.text(), "");
    EXPECT_EQ(volume.text(), "Card");
    // The name is converted for the comparison, because the record keeps it in Mac Roman and not
    // in UTF-8.
    EXPECT_EQ(target.toUtf8(), "Sitting \xC3\xA9t\xC3\xA9");
    DisposeHandle(alias);
    // A null handle gives -1, whereas a handle with unreadable bytes gives `paramErr`.
    EXPECT_EQ(getAliasInfo(nullptr, server, volume, target), -1);
}

TEST_F(AliasRecordsTest, ServerNameOfAnAliasOnANetworkVolume) {
    // The folder must exist before the mount is described, since `aliasTestMount` asks the disk
    // for the device id and falls back to 0.
    makeFolder("share/Jobs");
    remount({aliasTestMount("Root", "/"), aliasTestMount("Card", fRoot / "vol"),
             aliasTestMount("photos", fRoot / "share", "cifs", "//studio-nas/photos")});
    FSSpec folder = specOf(fRoot / "share/Jobs");
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&folder, 4506), noErr);
    Str63 server;
    EXPECT_EQ(getServerNameFromAliasHandleID(4506, server), noErr);
    EXPECT_EQ(server.text(), "studio-nas");
    // An id that was never saved gives the same -1 as a null handle.
    EXPECT_EQ(getServerNameFromAliasHandleID(4540, server), -1);
}

struct tServerCase {
    const char* name;
    const char* fsType;
    const char* device;
    const char* server;
};

void PrintTo(const tServerCase& test, std::ostream* out) { *out << test.name; }

class FileServerName : public testing::TestWithParam<tServerCase> {};

// Only the file system type and the device are filled in, so the server name must come from these
// two alone.
TEST_P(FileServerName, ComesFromTheMountSource) {
    tMountedVolume volume;
    volume.fsType = GetParam().fsType;
    volume.device = GetParam().device;
    EXPECT_EQ(fileServerName(volume), GetParam().server);
}

// The type decides how the device is read: cifs and smb3 give the part between the two slashes and
// the next one, nfs the part before the colon, and sshfs the same without the user, so
// "op@backup-host:/srv" gives "backup-host". Local disks give an empty name, as does a cifs device
// without the leading slashes.
const tServerCase kServerCases[] = {
    {"cifs", "cifs", "//nas/photos", "nas"},
    {"smb3", "smb3", "//192.168.1.20/share/sub", "192.168.1.20"},
    {"nfs", "nfs", "fileserver:/export/photos", "fileserver"},
    {"nfs4", "nfs4", "fs.studio.lan:/", "fs.studio.lan"},
    {"sshfs", "fuse.sshfs", "op@backup-host:/srv", "backup-host"},
    {"local_disk", "ext4", "/dev/sdb1", ""},
    {"malformed_cifs", "cifs", "nas", ""},
    {"tmpfs", "tmpfs", "tmpfs", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, FileServerName, testing::ValuesIn(kServerCases),
                         [](const testing::TestParamInfo<tServerCase>& info) { return std::string(info.param.name); });

// A folder record carries its own alias id, so saving and refreshing need no separate one.
// Refreshing may change only the volume, parent and name; the id, title and other settings must
// come through untouched.
TEST_F(AliasRecordsTest, FolderRecordIsSavedAndRefreshedUnderItsOwnId) {
    tFolderFSSpec record;
    const FSSpec folder = specOf(makeFolder("vol/Out/PrintToFile"));
    record.volume = folder.vRefNum;
    record.parent = folder.parID;
    record.name = folder.name;
    record.aliasID = 4512;
    record.createDefault = 1;
    record.title.assign("Print to file");
    record.volumeName.assign("Card");
    ASSERT_EQ(SaveFSSpecAsAliasHandle(&record), noErr);
    EXPECT_TRUE(ReadFromMyUserDefaults("AliasHandle 4512"));

    // Renaming the parent makes the recorded path useless, so the folder has to be found again by
    // its identity.
    rename(fRoot, "vol/Out", "vol/Output");
    vorn::forgetFolderListings();
    tFolderFSSpec refreshed = record;
    ASSERT_TRUE(validateIfAliasHandle(&refreshed));
    EXPECT_EQ(pathOf(FSSpec{refreshed.volume, refreshed.parent, refreshed.name}), fRoot / "vol/Output/PrintToFile");
    EXPECT_EQ(refreshed.aliasID, 4512);
    EXPECT_EQ(refreshed.createDefault, 1);
    EXPECT_EQ(refreshed.title.text(), "Print to file");
    EXPECT_EQ(refreshed.volumeName.text(), "Card");

    // Nothing is stored under 4539, so the refresh fails and the record keeps its old place.
    tFolderFSSpec unsaved = record;
    unsaved.aliasID = 4539;
    EXPECT_FALSE(validateIfAliasHandle(&unsaved));
    EXPECT_EQ(unsaved.parent, record.parent);
}

} // namespace

namespace {

// A folder chosen inside nested windows (the settings window, a panel, a sub-window): each OK
// hands it out one level, the outermost stores it; reading the alias meanwhile finds the held
// record; dropping gives the record back what it had before the first choice.
TEST_F(AliasRecordsTest, AChosenFolderIsHeldByTheWindowsAroundItUntilTheOutermostOK) {
    FSSpec first = specOf(makeFolder("vol/First"));
    FSSpec second = specOf(makeFolder("vol/Second"));
    // The cancelled round comes first, because the confirmed one leaves an alias in the store that
    // would spoil the checks for an empty result.
    for (const bool confirmed : {false, true}) {
        SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
        std::string record = "before";
        {
            CHeldChoices session;
            {
                CHeldChoices panel;
                // `old = record` copies the text at the moment of the choice. The call only holds
                // the alias, and the record is changed after it, as a caller would do.
                ASSERT_EQ(SaveChosenFolderAlias(&first, 4540, [&record, old = record] { record = old; }), noErr);
                record = "first";
                ASSERT_EQ(SaveChosenFolderAlias(&second, 4540, [&record, old = record] { record = old; }), noErr);
                record = "second";
                // Confirming the inner window passes its choices to `session`; without this they
                // would be dropped at the closing brace.
                panel.Confirm();
            }
            EXPECT_EQ(record, "second") << "handed on, not dropped";
            EXPECT_EQ(aliasTargetPath(4540), (fRoot / "vol/Second").string()) << "the held record is read";
            // Until the outermost window is confirmed nothing may reach the user defaults,
            // although reading the alias already gives the second folder.
            EXPECT_FALSE(fDefaults.saved().contains("AliasHandle 4540"));
            if (confirmed)
                session.Confirm();
        }
        // `session` has ended here, so its choices are now either stored or undone. After a cancel
        // the alias has no path, as nothing was ever saved under this id.
        EXPECT_EQ(record, confirmed ? "second" : "before");
        EXPECT_EQ(fDefaults.saved().contains("AliasHandle 4540"), confirmed);
        EXPECT_EQ(aliasTargetPath(4540), confirmed ? (fRoot / "vol/Second").string() : std::string());
    }
}

} // namespace
