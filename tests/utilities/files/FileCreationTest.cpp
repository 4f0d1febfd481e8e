/*
 * Tests the creation of folders, files and file objects, and the lookup of names too long or too
 * unusual for a plain specification. Each test gets a specification or a path reference from the
 * fixture's tree, makes one call, and then compares three things: the result code, what is on
 * disk, and the specification or message left behind. They are checked apart because some calls
 * return noErr without having made anything. Tests of a missing parent first obtain its ID and
 * then remove the folder, so that the ID is stale.
 */
#include "utilities/files/FileCreation.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FileTrouble.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/files/FileErrors.h"
#include "utilities/files/FolderTreeFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> entries(short list, std::vector<short> indexes) {
    return ShownMessages::entries(list, indexes);
}

// The length counts UTF-16 units, not visible characters: an e followed by a combining accent
// takes two. Units are copied as they are, so even half of a surrogate pair gets through to the
// call under test. The text has to fit the fixed array of the structure.
HFSUniStr255 uniName(const std::u16string& text) {
    HFSUniStr255 name;
    name.length = UInt16(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        name.unicode[i] = text[i];
    return name;
}

using CreateFolderTest = FolderTreeTest;

TEST_F(CreateFolderTest, ANewFolderComesBackInTheFolderForm) {
    const FSSpec parent = folderForm("Sittings");
    FSSpec spec;
    ASSERT_EQ(createNewFolder(Str255("Smith"), parent.vRefNum, parent.parID, &spec), noErr);
    ASSERT_TRUE(std::filesystem::is_directory(disk() / "Sittings/Smith"));
    EXPECT_EQ(spec.vRefNum, diskRefNum());
    // The folder exists by now, so makeFolder serves here to tell its ID. The returned
    // specification holds that ID in parID, not the ID of Sittings.
    EXPECT_EQ(spec.parID, makeFolder("Sittings/Smith"));
    EXPECT_EQ(spec.name.text(), "Smith");
    EXPECT_TRUE(fMessages.texts().empty());
}

// A folder that is already there counts as success and no message is shown, so callers need not
// test for it first.
TEST_F(CreateFolderTest, AnExistingFolderGivesItsOwnId) {
    const SInt32 existing = makeFolder("Sittings/Smith");
    const FSSpec parent = folderForm("Sittings");
    FSSpec spec;
    EXPECT_EQ(createNewFolder(Str255("Smith"), parent.vRefNum, parent.parID, &spec), noErr);
    EXPECT_EQ(spec.parID, existing);
    EXPECT_TRUE(fMessages.texts().empty());
}

// Unlike createNewFolder, this form keeps the parent's ID in parID and leads to the new folder
// through the name. The two results cannot be used in place of each other.
TEST_F(CreateFolderTest, TheSecondFormLeavesTheOrdinaryForm) {
    const FSSpec parent = folderForm("Sittings");
    FSSpec spec;
    ASSERT_EQ(createNewFolder2(Str255("Jones"), parent.vRefNum, parent.parID, &spec), noErr);
    EXPECT_EQ(spec.parID, parent.parID);
    EXPECT_EQ(pathOf(spec), disk() / "Sittings/Jones");
    EXPECT_TRUE(std::filesystem::is_directory(disk() / "Sittings/Jones"));
}

// The result is noErr although nothing was made; only the message tells. The specification starts
// as a copy of the parent so that the last check can show it was left alone.
TEST_F(CreateFolderTest, AnEmptyNameCreatesNothing) {
    const FSSpec parent = folderForm("Sittings");
    FSSpec spec = parent;
    EXPECT_EQ(createNewFolder(Str255(), parent.vRefNum, parent.parID, &spec), noErr);
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"createNewFolder => theName is nil"});
    EXPECT_TRUE(std::filesystem::is_empty(disk() / "Sittings"));
    EXPECT_TRUE(compareFSSpec(spec, parent));
}

// noErr does not prove that there is a folder: with a file in the way, parID comes back as -1. A
// caller has to look at it before using it as a directory ID.
TEST_F(CreateFolderTest, AFileOfThatNameGivesNoFolderId) {
    writeFile("Sittings/Smith", "not a folder");
    const FSSpec parent = folderForm("Sittings");
    FSSpec spec;
    EXPECT_EQ(createNewFolder(Str255("Smith"), parent.vRefNum, parent.parID, &spec), noErr);
    EXPECT_EQ(spec.parID, -1);
    EXPECT_TRUE(std::filesystem::is_regular_file(disk() / "Sittings/Smith"));
}

// A folder that cannot be made is told in one message naming it and the reason.
TEST_F(CreateFolderTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    // The expected message is a std::string because two of the rows build the path of this run's
    // disk into it.
    struct tCase {
        const char* name;
        const char* parent;
        const char* folder;
        int refusal; // errno of making it; 0: the parent is gone
        std::string told;
        OSErr result;
    };
    // With the parent gone the message holds the bare folder name; in the other rows it holds the
    // full path. The colon row injects no error, so bdNamErr comes from the name itself.
    const tCase cases[] = {
        {"parent gone", "Gone", "Smith", 0,
         "The folder could not be created \"Smith\": the folder could not be found (-120).", dirNFErr},
        {"parent read-only", "Sittings", "Smith", EACCES,
         "The folder could not be created \"" + (disk() / "Sittings/Smith").string() + "\": permission denied (-54).",
         permErr},
        {"name with a colon", "Sittings", "a:b", 0,
         "The folder could not be created \"" + (disk() / "Sittings/a:b").string() + "\": the name is not valid (-37).",
         bdNamErr},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row expects exactly one message, so what earlier rows showed has to be dropped
        // first.
        THeadlessAlerts::shared().reset();
        const FSSpec parent = folderForm(c.parent);
        // Removed only after folderForm has given its ID, which now leads nowhere.
        if (std::string_view(c.parent) == "Gone")
            std::filesystem::remove(disk() / "Gone");
        const fs::path made = disk() / c.parent / c.folder;
        // Only the create step on exactly this path is refused; other steps and paths get 0 and go
        // on as usual. The lambda refers to locals of this pass, so it must be taken out again
        // before they end.
        vorn::setFileFaultInjector([&](vorn::tFileStep step, const fs::path& path) {
            return step == vorn::tFileStep::create && path == made ? c.refusal : 0;
        });
        FSSpec spec;
        EXPECT_EQ(createNewFolder(Str255(c.folder), parent.vRefNum, parent.parID, &spec), c.result);
        vorn::setFileFaultInjector({});
        EXPECT_EQ(fMessages.texts(), std::vector<std::string>{c.told});
        EXPECT_FALSE(std::filesystem::exists(made));
    }
}

TEST_F(CreateFolderTest, TheMessageTextsExist) {
    for (const std::string& text : entries(4104, {7, 8}))
        EXPECT_FALSE(text.empty());
}

using CreateFileTest = FolderTreeTest;

TEST_F(CreateFileTest, ANewFileIsEmptyAndHasNoTypeOrCreator) {
    FSSpec spec = specIn("Orders", "Smith.info");
    ASSERT_EQ(createNewFile(&spec), noErr);
    EXPECT_TRUE(std::filesystem::is_regular_file(disk() / "Orders/Smith.info"));
    EXPECT_EQ(std::filesystem::file_size(disk() / "Orders/Smith.info"), 0u);
    // The missing side file shows that nothing was stored beside the empty data.
    EXPECT_FALSE(exists("Orders/._Smith.info"));
    EXPECT_EQ(pathOf(spec), disk() / "Orders/Smith.info");
}

// An existing file is a success too, and its content must survive.
TEST_F(CreateFileTest, AnExistingFileIsKeptAndTheSpecificationRefreshed) {
    writeFile("Orders/Smith.info", "kept");
    FSSpec spec = specIn("Orders", "Smith.info");
    ASSERT_EQ(createNewFile(&spec), noErr);
    EXPECT_EQ(readFileText(disk() / "Orders/Smith.info"), "kept");
    EXPECT_EQ(pathOf(spec), disk() / "Orders/Smith.info");
    EXPECT_TRUE(fMessages.texts().empty());
}

TEST_F(CreateFileTest, AFolderThatCannotBeFoundShowsTheOddity) {
    FSSpec spec = specIn("Gone", "Smith.info");
    // specIn has made the folder and taken its ID, so removing it afterwards leaves a
    // specification with a parent that is gone.
    std::filesystem::remove(disk() / "Gone");
    EXPECT_EQ(createNewFile(&spec), dirNFErr);
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"WHAT THE HECK!!!"});
}

// The object is used as well as inspected: opening, writing five bytes and closing it must leave
// them in the file that the specification names.
TEST_F(CreateFileTest, AFileObjectCarriesTheProgramsTypeAndCreator) {
    FSSpec spec = specIn("Orders", "Jones.info");
    const std::unique_ptr<CFileObject> file = createFileObject(spec);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetFileType(), fourCC("TEXT"));
    EXPECT_EQ(file->GetFileCreator(), fourCC("KUVz"));
    EXPECT_EQ(file->GetDataPermission(), fsRdWrPerm);
    EXPECT_EQ(file->GetRsrcPermission(), fsRdWrPerm);
    EXPECT_EQ(pathOf(file->GetFileSpec()), disk() / "Orders/Jones.info");
    EXPECT_EQ(pathOf(spec), disk() / "Orders/Jones.info");
    ASSERT_EQ(file->OpenFile(), noErr);
    long count = 5;
    EXPECT_EQ(file->WriteData("hello", count), noErr);
    EXPECT_EQ(file->CloseFile(), noErr);
    EXPECT_EQ(readFileText(disk() / "Orders/Jones.info"), "hello");
}

// No result code is available here, so a caller learns of the failure from the null pointer.
TEST_F(CreateFileTest, NoFileObjectWithoutItsFolder) {
    FSSpec spec = specIn("Gone", "Jones.info");
    std::filesystem::remove(disk() / "Gone");
    EXPECT_FALSE(createFileObject(spec));
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"WHAT THE HECK!!!"});
}

using LongNameTest = FolderTreeTest;

// 90 letters and 13 more characters make 103: too long for the 63 that a specification's name may
// take, but still within a Str255.
const std::string kLongName = std::string(90, 'L') + " portrait.jpg";

// The placeholder only leads to the folder; its name is replaced. The specification then carries a
// shortened name, and GetFullFileName has to find the long one again.
TEST_F(LongNameTest, AMissingFileIsCreatedUnderItsFullName) {
    FSSpec spec = specIn("Sitting", "placeholder");
    ASSERT_EQ(GetValidFileFSSpec(Str255(kLongName), &spec, true, true), noErr);
    EXPECT_TRUE(std::filesystem::is_regular_file(disk() / "Sitting" / kLongName));
    EXPECT_LE(spec.name.length(), 63u);
    EXPECT_EQ(GetFullFileName(&spec).text(), kLongName);
}

// The third argument forbids creating. On failure the specification stays as it was, even though
// the fourth asks for a refresh.
TEST_F(LongNameTest, WithoutCreateAMissingFileIsNotFound) {
    FSSpec spec = specIn("Sitting", "placeholder");
    const FSSpec before = spec;
    EXPECT_EQ(GetValidFileFSSpec(Str255(kLongName), &spec, false, true), fnfErr);
    EXPECT_TRUE(std::filesystem::is_empty(disk() / "Sitting"));
    EXPECT_TRUE(compareFSSpec(spec, before));
}

// The file is found, but with the fourth argument false the specification still names the
// placeholder.
TEST_F(LongNameTest, WithoutRefreshTheSpecificationStays) {
    writeFile("Sitting/" + kLongName);
    FSSpec spec = specIn("Sitting", "placeholder");
    const FSSpec before = spec;
    EXPECT_EQ(GetValidFileFSSpec(Str255(kLongName), &spec, false, false), noErr);
    EXPECT_TRUE(compareFSSpec(spec, before));
}

// The two characters trade places between a Mac name and the disk, since a slash separates folders
// in a path. The refreshed name has the slash again.
TEST_F(LongNameTest, ASlashInTheNameIsAColonOnDisk) {
    FSSpec spec = specIn("Sitting", "placeholder");
    ASSERT_EQ(GetValidFileFSSpec(Str255("1/2 size.jpg"), &spec, true, true), noErr);
    EXPECT_TRUE(std::filesystem::is_regular_file(disk() / "Sitting/1:2 size.jpg"));
    EXPECT_EQ(spec.name.text(), "1/2 size.jpg");
}

TEST_F(LongNameTest, NamesNoFileCanHaveAreRefused) {
    for (const char* name : {"a:b", "", "..", "."}) {
        FSSpec spec = specIn("Sitting", "placeholder");
        EXPECT_EQ(GetValidFileFSSpec(Str255(name), &spec, true, true), bdNamErr) << name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(disk() / "Sitting"));
}

// The root's own specification has fsRtParID as its parent. The new file must land inside the root
// and not be looked for beside it.
TEST_F(LongNameTest, ARootSpecificationStandsForTheRoot) {
    FSSpec root;
    ASSERT_EQ(FSMakeFSSpec(diskRefNum(), fsRtDirID, nullptr, &root), noErr);
    ASSERT_EQ(root.parID, fsRtParID);
    ASSERT_EQ(GetValidFileFSSpec(Str255("top.txt"), &root, true, true), noErr);
    EXPECT_TRUE(std::filesystem::is_regular_file(disk() / "top.txt"));
    EXPECT_EQ(pathOf(root), disk() / "top.txt");
}

// The refreshed specification comes from the item's whole path, however long.
TEST_F(LongNameTest, APathLongerThan255BytesIsRefreshedWhole) {
    // Six names of 50 letters, from a to f, with five separators make 305 characters before the
    // disk's own path is added, so the limit of 255 is passed wherever the disk lies.
    std::filesystem::path deep;
    for (int level = 0; level < 6; ++level)
        deep /= std::string(50, char('a' + level));
    FSSpec spec = specIn(deep, "placeholder");
    ASSERT_GT((disk() / deep / "file.txt").string().size(), 255u);
    ASSERT_EQ(GetValidFileFSSpec(Str255("file.txt"), &spec, true, true), noErr);
    EXPECT_EQ(pathOf(spec), disk() / deep / "file.txt");
}

using UnicodeNameTest = FolderTreeTest;

// The file is stored with a single accented letter and asked for as e plus a combining accent. The
// reference must hold the spelling on disk, not the one asked for.
TEST_F(UnicodeNameTest, DecomposedAccentsFindTheComposedName) {
    writeFile("Sitting/caf\xC3\xA9.jpg");
    FSRef parent{disk() / "Sitting"}, item;
    EXPECT_EQ(FSMakeFSRefUnicode(&parent, uniName(u"cafe\u0301.jpg"), &item), noErr);
    EXPECT_EQ(item.path, disk() / "Sitting/caf\xC3\xA9.jpg");
}

TEST_F(UnicodeNameTest, NamesWithoutAMacFormAreErrors) {
    // FSRef is built straight from a path, so the folder has to be made by hand.
    std::filesystem::create_directories(disk() / "Sitting");
    FSRef parent{disk() / "Sitting"}, item;
    const std::u16string lone(1, char16_t(0xD800));
    for (const std::u16string& name : {std::u16string(u"\u4E00.jpg"), std::u16string(u"a:b"), lone}) {
        EXPECT_EQ(FSMakeFSRefUnicode(&parent, uniName(name), &item), bdNamErr);
        EXPECT_EQ(FSCreateFileUnicode(&parent, uniName(name), &item), bdNamErr);
    }
    EXPECT_TRUE(std::filesystem::is_empty(disk() / "Sitting"));
}

// Unlike createNewFile, this call treats an existing file as an error.
TEST_F(UnicodeNameTest, CreatingATakenNameIsADuplicate) {
    writeFile("Sitting/a.jpg", "kept");
    FSRef parent{disk() / "Sitting"}, item;
    EXPECT_EQ(FSCreateFileUnicode(&parent, uniName(u"a.jpg"), &item), dupFNErr);
    EXPECT_EQ(readFileText(disk() / "Sitting/a.jpg"), "kept");
}

} // namespace
