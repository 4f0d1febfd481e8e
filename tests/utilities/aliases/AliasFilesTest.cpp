/*
 * Checks the writing of alias files and their resolution back to the target. An alias file carries
 * its target twice: as an alias record in its resource fork, which the program resolves, and, when
 * the target is a file, as a symbolic link that other programs can follow. The kind passed to
 * writeAliasFile selects one of three global companion folders, which the fixture points into its
 * temporary tree and unsets afterwards. Database aliases go into a folder given by the caller
 * instead, and there a second write replaces the first.
 */
#include "utilities/aliases/AliasFiles.h"

#include "platform/files/FileOperations.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceFork.h"
#include "utilities/aliases/AliasFixture.h"
#include "utilities/files/FolderGlobals.h"

#include <fstream>
#include <sstream>

namespace {

class AliasFilesTest : public AliasTest {
protected:
    void SetUp() override {
        AliasTest::SetUp();
        gImageEditorFolder = folderFormOf(makeFolder("vol/Misc/Image Editor"));
        gBackupAppFolder = folderFormOf(makeFolder("vol/Misc/Backup App"));
        gCameraAppFSSpec = folderFormOf(makeFolder("vol/Misc/Camera App"));
    }
    void TearDown() override {
        // The globals outlive the fixture, so they are unset here; otherwise a later test could
        // write into a folder of this one.
        gImageEditorFolder = gBackupAppFolder = gCameraAppFSSpec = unsetFolderSpec();
        AliasTest::TearDown();
    }

    // A file standing for an application, with that creator (0: no side file at all).
    FSSpec makeApplication(const std::filesystem::path& relative, OSType creator) {
        const std::filesystem::path path = makeFile(relative, "#!/bin/sh\n");
        if (creator != 0) {
            tFinderInfo info;
            info.type = fourCC("APPL");
            info.creator = creator;
            // This is EXPECT and not ASSERT because ASSERT returns without a value and so compiles
            // only in functions that return void.
            EXPECT_EQ(writeFinderInfo(path, info), noErr);
        }
        return specOf(path);
    }

    static FInfo finderInfoOf(const std::filesystem::path& path) {
        FInfo info;
        const FSSpec spec = specOf(path);
        EXPECT_EQ(FSpGetFInfo(&spec, &info), noErr) << path;
        return info;
    }
    static std::string aliasResourceName(const std::filesystem::path& path) {
        vorn::tResourceFork fork;
        EXPECT_EQ(vorn::decodeResourceFork(readResourceFork(path), fork), noErr);
        const auto found = fork.resources.find({kAliasResourceType, kAliasResourceID});
        // The placeholder lets a failed comparison tell a missing resource from one with an empty
        // name.
        return found == fork.resources.end() ? "<none>" : found->second.name;
    }
    static std::string contentThroughTheLink(const std::filesystem::path& path) {
        // Opening the path follows a symbolic link, so the text read is the target's and not the
        // alias file's own.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(AliasFilesTest, CreatorOfAFile) {
    EXPECT_EQ(getCreatorTypeFromFSSpec(makeApplication("vol/Apps/Kept", fourCC("KUVz"))), fourCC("KUVz"));
    EXPECT_EQ(getCreatorTypeFromFSSpec(makeApplication("vol/Apps/Plain", 0)), kUnknownCreator);
    EXPECT_EQ(getCreatorTypeFromFSSpec(specOf(makeFolder("vol/Apps/Folder"))), kUnknownCreator);
    // Changing the name in the spec of an existing folder keeps its parent, so this one points at
    // vol/Missing, which does not exist.
    FSSpec missing = specOf(fRoot / "vol/Apps");
    missing.name.assign("Missing");
    EXPECT_EQ(getCreatorTypeFromFSSpec(missing), kUnknownCreator);
}

// A targetCreator of 0 makes a target without Finder info; expectedCreator is what the alias file
// itself must then carry, and folder is relative to fRoot.
struct tKindCase {
    const char* name;
    short kind;
    OSType targetCreator;
    OSType expectedCreator;
    const char* folder;
};

void PrintTo(const tKindCase& test, std::ostream* out) { *out << test.name; }

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second testing::Test base.
class AliasFileKinds : public AliasFilesTest, public testing::WithParamInterface<tKindCase> {};

// A creator found on the target is passed on to the alias file, as with GIMP; without one, each
// kind has its own fallback, for example 8BIM for the image editor.
const tKindCase kKindCases[] = {
    {"image_editor_unknown_creator", kImageEditorAliasKind, 0, fourCC("8BIM"), "vol/Misc/Image Editor"},
    {"image_editor_known_creator", kImageEditorAliasKind, fourCC("GIMP"), fourCC("GIMP"), "vol/Misc/Image Editor"},
    {"backup_app_unknown_creator", kBackupAppAliasKind, 0, fourCC("CDr3"), "vol/Misc/Backup App"},
    {"backup_app_known_creator", kBackupAppAliasKind, fourCC("Brnr"), fourCC("Brnr"), "vol/Misc/Backup App"},
    {"camera_app_unknown_creator", kCameraAppAliasKind, 0, fourCC("????"), "vol/Misc/Camera App"},
};

TEST_P(AliasFileKinds, WritesTheAliasFileIntoTheCompanionFolder) {
    const tKindCase& test = GetParam();
    const FSSpec editor = makeApplication("vol/Apps/Editor", test.targetCreator);
    ASSERT_TRUE(writeAliasFile(editor, test.kind));

    // The file name is the target's name with " alias" added, while the resource inside keeps the
    // bare name "Editor".
    const std::filesystem::path alias = fRoot / test.folder / "Editor alias";
    const FInfo info = finderInfoOf(alias);
    EXPECT_EQ(fourCCToString(info.fdType), "adpr");
    EXPECT_EQ(fourCCToString(info.fdCreator), fourCCToString(test.expectedCreator));
    EXPECT_TRUE(info.fdFlags & kIsAlias);
    EXPECT_EQ(aliasResourceName(alias), "Editor");
    FSSpec resolved;
    ASSERT_EQ(resolveAliasFile(alias, &resolved), noErr);
    EXPECT_EQ(pathOf(resolved), fRoot / "vol/Apps/Editor");
    // is_symlink looks at the alias itself and does not follow it, so this proves that a link was
    // made and not a copy of the target.
    EXPECT_TRUE(std::filesystem::is_symlink(alias));
    EXPECT_EQ(std::filesystem::read_symlink(alias), fRoot / "vol/Apps/Editor");
    EXPECT_EQ(contentThroughTheLink(alias), "#!/bin/sh\n") << "programs on Linux reach the target through the link";
}

INSTANTIATE_TEST_SUITE_P(Kinds, AliasFileKinds, testing::ValuesIn(kKindCases),
                         [](const testing::TestParamInfo<tKindCase>& info) { return std::string(info.param.name); });

TEST_F(AliasFilesTest, SecondAliasFileOfTheSameNameIsRefusedAndTheFirstKept) {
    const FSSpec editor = makeApplication("vol/Apps/Editor", 0);
    ASSERT_TRUE(writeAliasFile(editor, kImageEditorAliasKind));
    const std::filesystem::path alias = fRoot / "vol/Misc/Image Editor/Editor alias";
    // Comparing the whole fork later shows that neither refused write touched the record, whether
    // it named the same target or another file called Editor.
    const std::vector<unsigned char> firstFork = readResourceFork(alias);

    const FSSpec other = makeApplication("vol/Other/Editor", fourCC("OTHR"));
    EXPECT_FALSE(writeAliasFile(editor, kImageEditorAliasKind));
    EXPECT_FALSE(writeAliasFile(other, kImageEditorAliasKind));
    EXPECT_EQ(readResourceFork(alias), firstFork);
    EXPECT_EQ(fourCCToString(finderInfoOf(alias).fdCreator), "8BIM");
    EXPECT_EQ(std::filesystem::read_symlink(alias), fRoot / "vol/Apps/Editor");
}

TEST_F(AliasFilesTest, NothingIsWrittenWithoutAFolderOrATarget) {
    const FSSpec editor = makeApplication("vol/Apps/Editor", 0);
    // Neither 0 nor 4 is a kind with a companion folder.
    EXPECT_FALSE(writeAliasFile(editor, 0));
    EXPECT_FALSE(writeAliasFile(editor, 4));

    gImageEditorFolder = unsetFolderSpec();
    EXPECT_FALSE(writeAliasFile(editor, kImageEditorAliasKind));

    FSSpec missing = editor;
    missing.name.assign("Missing");
    // The backup folder is still set, so the missing target alone causes this refusal, and the
    // empty folder below shows that nothing half-written stays behind.
    EXPECT_FALSE(writeAliasFile(missing, kBackupAppAliasKind));
    EXPECT_TRUE(std::filesystem::is_empty(fRoot / "vol/Misc/Backup App")) << "a failed write leaves nothing";
}

TEST_F(AliasFilesTest, FolderTargetGetsAPlainAliasFile) {
    const FSSpec bundle = specOf(makeFolder("vol/Apps/Burner.app"));
    ASSERT_TRUE(writeAliasFile(bundle, kBackupAppAliasKind));
    const std::filesystem::path alias = fRoot / "vol/Misc/Backup App/Burner.app alias";
    // symlink_status does not follow links, so a regular file here rules out a symbolic link. The
    // file is empty because the record lives in its resource fork.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(alias)));
    EXPECT_EQ(std::filesystem::file_size(alias), 0u);
    EXPECT_EQ(fourCCToString(finderInfoOf(alias).fdType), "adpr");
    FSSpec resolved;
    ASSERT_EQ(resolveAliasFile(alias, &resolved), noErr);
    EXPECT_EQ(pathOf(resolved), fRoot / "vol/Apps/Burner.app");
}

TEST_F(AliasFilesTest, AliasFileStillResolvesAfterTheTargetMoved) {
    const FSSpec editor = makeApplication("vol/Apps/Editor", 0);
    ASSERT_TRUE(writeAliasFile(editor, kImageEditorAliasKind));
    // The move leaves the symbolic link pointing at the old path, so only the alias record can
    // still find the target; cached listings are dropped because the file layer did not do the
    // rename.
    std::filesystem::rename(fRoot / "vol/Apps", fRoot / "vol/Applications");
    vorn::forgetFolderListings();
    FSSpec resolved;
    ASSERT_EQ(resolveAliasFile(fRoot / "vol/Misc/Image Editor/Editor alias", &resolved), noErr);
    EXPECT_EQ(pathOf(resolved), fRoot / "vol/Applications/Editor");
}

TEST_F(AliasFilesTest, DatabaseAliasIsReplacedByTheSecond) {
    const FSSpec first = makeApplication("vol/Db/Students 2023.db", 0);
    const FSSpec second = makeApplication("vol/Db/Students 2024.db", fourCC("FMP7"));
    const FSSpec sitting = folderFormOf(makeFolder("vol/Sittings/Sitting 1"));
    ASSERT_TRUE(writeAliasFileForDatabase(first, sitting));
    ASSERT_TRUE(writeAliasFileForDatabase(second, sitting));

    // The name is fixed and does not depend on the database, so the second alias lands on the
    // first one's path.
    const std::filesystem::path alias = fRoot / "vol/Sittings/Sitting 1/Database File Alias";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(alias.parent_path()))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, hence the sort; "._" comes first because a dot sorts before
    // letters. The exact list also proves that the replacement left no other file behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"._Database File Alias", "Database File Alias"}));
    FSSpec resolved;
    ASSERT_EQ(resolveAliasFile(alias, &resolved), noErr);
    EXPECT_EQ(pathOf(resolved), fRoot / "vol/Db/Students 2024.db");
    EXPECT_EQ(fourCCToString(finderInfoOf(alias).fdCreator), "FMP7");
    EXPECT_EQ(aliasResourceName(alias), "Students 2024.db");
    EXPECT_EQ(std::filesystem::read_symlink(alias), fRoot / "vol/Db/Students 2024.db");
}

TEST_F(AliasFilesTest, DatabaseAliasNeedsAFolderAndATarget) {
    const FSSpec database = makeApplication("vol/Db/Students.db", 0);
    EXPECT_FALSE(writeAliasFileForDatabase(database, unsetFolderSpec()));
    const FSSpec sitting = folderFormOf(makeFolder("vol/Sittings/Sitting 1"));
    FSSpec missing = database;
    missing.name.assign("Missing.db");
    EXPECT_FALSE(writeAliasFileForDatabase(missing, sitting));
    // Checked after both refusals: the missing database must not leave even an empty alias file in
    // the sitting's folder.
    EXPECT_TRUE(std::filesystem::is_empty(fRoot / "vol/Sittings/Sitting 1"));
}

// Three stages fail with different codes: no fork gives resNotFound, a fork that cannot be decoded
// gives mapReadErr, and a sound fork with a bad record gives paramErr.
TEST_F(AliasFilesTest, FilesWithoutAnAliasResourceDoNotResolve) {
    const std::filesystem::path plain = makeFile("vol/Misc/Image Editor/Plain");
    FSSpec resolved;
    EXPECT_EQ(resolveAliasFile(plain, &resolved), resNotFound);

    const std::filesystem::path damagedFork = makeFile("vol/Misc/Image Editor/Damaged");
    // A resource fork starts with big-endian offsets, so these bytes read as 0xEEEEEEEE, far
    // beyond the 64 bytes present.
    const std::vector<unsigned char> junk(64, 0xEE);
    ASSERT_EQ(writeResourceFork(damagedFork, junk), noErr);
    EXPECT_EQ(resolveAliasFile(damagedFork, &resolved), mapReadErr);

    const std::filesystem::path damagedRecord = makeFile("vol/Misc/Image Editor/Bad record");
    vorn::tResourceFork fork;
    // The fork around this record is properly encoded, so decoding succeeds and the failure comes
    // from the four-byte record itself.
    fork.resources[{kAliasResourceType, kAliasResourceID}].data = {'V', 'N', 'a', 'l'};
    std::vector<unsigned char> bytes;
    ASSERT_EQ(vorn::encodeResourceFork(fork, bytes), noErr);
    ASSERT_EQ(writeResourceFork(damagedRecord, bytes), noErr);
    EXPECT_EQ(resolveAliasFile(damagedRecord, &resolved), paramErr);
}

} // namespace
