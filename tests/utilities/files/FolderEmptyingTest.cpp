/*
 * Runs the routines that delete files and folders on real directory trees and checks what survives
 * as closely as what goes. Parameter tables put several routines through the same check, so a rule
 * such as not following links is tested on each routine listed. Emptying a folder can be stopped
 * by a protected name, by a name that does not fit the folder id, or by the answer to a question.
 * Alerts go to the shared THeadlessAlerts: a test queues the answer before the call and reads what
 * was shown afterwards.
 */
#include "utilities/files/FolderEmptying.h"

#include "platform/toolbox/TableRows.h"
#include "utilities/copying/FileCopyFixture.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using table_rows::PrintTo;

constexpr const char* kRefusal =
    "Attempting to delete files from a folder created by VORN-2000; this in NOT allowed, please call Orlendax!!!";

// Gives the permission bits without the file type, and 0 when stat fails, so a missing file cannot
// pass for one with mode 0444. stat follows links, so for a link this is the target's mode.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class FolderEmptyingTest : public FileCopyFixture {
protected:
    void TearDown() override {
        // The source is global and would otherwise go on answering with this test's volume in the
        // next one.
        gMainImagesVolumeSource.install(nullptr);
        FileCopyFixture::TearDown();
    }
    // A folder holding visible files (one locked), an invisible file, a ".DS_Store" and a
    // subfolder with a visible and an invisible file.
    std::filesystem::path makeFilledFolder(const std::string& name) {
        const auto folder = makeFolder(name);
        writeFile(folder / "a.jpg", "a");
        writeFile(folder / "b.jpg", "b");
        // Gives b.jpg a type, a creator and extra bytes. The sets expected after emptying hold no
        // "._b.jpg", so whatever side file belongs to it has to go with it.
        dress(folder / "b.jpg", "JPEG", "KUVz", patternBytes(20));
        writeFile(folder / "locked.jpg", "l");
        // Readable but not writable; the emptying tests expect it to be deleted like the others.
        chmod((folder / "locked.jpg").c_str(), 0444);
        writeFile(folder / ".hidden", "h");
        writeFile(folder / ".DS_Store", "d");
        makeFolder(name + "/sub");
        writeFile(folder / "sub/c.jpg", "c");
        writeFile(folder / "sub/.kept", "k");
        return folder;
    }
};

// --- Protected work folders ---

struct NameCase {
    const char* name;
    const char* folderName; // UTF-8
    bool isProtected;
};

// Needs no folder tree, since the check takes nothing but a name.
class ProtectedNames : public testing::TestWithParam<NameCase> {};

TEST_P(ProtectedNames, AreRecognisedInAnyCase) {
    // The table is in UTF-8 because of the ƒ, so each name is converted to a Str255 before the
    // check.
    EXPECT_EQ(isProtectedWorkFolderName(Str255::fromUtf8(GetParam().folderName)), GetParam().isProtected);
}

// Case is ignored but the rest must match in full: "templates folder ƒ" is protected, while
// "TEMPLATES FOLDER" without the mark is not.
INSTANTIATE_TEST_SUITE_P(Cases, ProtectedNames,
                         testing::Values(NameCase{"templatesAsCreated", "TEMPLATES FOLDER ƒ", true},
                                         NameCase{"templatesLowerCase", "templates folder ƒ", true},
                                         NameCase{"spoolMixedCase", "vorn os-x SPOOLFOLDER", true},
                                         NameCase{"processorLowerCase", "vorn-processor folder", true},
                                         NameCase{"graphicsMixedCase", "Vorn Graphics Folder ƒ", true},
                                         NameCase{"withoutTheFolderMark", "TEMPLATES FOLDER", false},
                                         NameCase{"otherFolder", "My Templates", false}, NameCase{"empty", "", false}),
                         table_rows::rowName);

struct ProtectedFolderCase {
    const char* name;
    const char* diskName;
    bool nameGiven; // the file specification carries the name; else it is empty
};

// Takes WithParamInterface rather than TestWithParam, which would bring in testing::Test a second
// time beside the one the fixture already has.
class ProtectedFolders : public FolderEmptyingTest, public testing::WithParamInterface<ProtectedFolderCase> {};

TEST_P(ProtectedFolders, AreNeverEmptied) {
    const auto folder = makeFolder(GetParam().diskName);
    writeFile(folder / "template.tmpl", "t");
    FSSpec spec = folderSpec(folder);
    // With the name blanked only the folder id is left, so the protected name has to be found from
    // the folder on disk.
    if (!GetParam().nameGiven)
        spec.name = Str63();

    // The refusal answers -1 and shows an alert; the file inside must still be there.
    EXPECT_EQ(specialDeleteAllFilesInFolder(spec), -1);

    EXPECT_TRUE(exists(folder / "template.tmpl"));
    EXPECT_TRUE(shown(kRefusal));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProtectedFolders,
                         testing::Values(ProtectedFolderCase{"byGivenName", "TEMPLATES FOLDER ƒ", true},
                                         ProtectedFolderCase{"byGivenNameLowerCase", "templates folder ƒ", true},
                                         ProtectedFolderCase{"byDiskNameWhenNoneGiven", "Nodes Folder ƒ", false}),
                         table_rows::rowName);

TEST_F(FolderEmptyingTest, AProtectedSubfolderIsKeptWhileTheRestIsEmptied) {
    const auto folder = makeFilledFolder("spool");
    const auto graphics = makeFolder("spool/vorn graphics folder ƒ");
    writeFile(graphics / "overlay.png", "o");

    // The refusal for the protected subfolder does not end the run: sub is still emptied of c.jpg.
    deleteAllFilesInSubFolders(folderSpec(folder));

    EXPECT_TRUE(exists(graphics / "overlay.png"));
    EXPECT_TRUE(shown(kRefusal));
    EXPECT_FALSE(exists(folder / "sub/c.jpg"));
    EXPECT_TRUE(exists(folder / "a.jpg")) << "only the subfolders are emptied";
}

// --- Emptying ---

TEST_F(FolderEmptyingTest, SpecialDeletionEmptiesTheTreeOfVisibleFiles) {
    const auto folder = makeFilledFolder("sitting");

    EXPECT_EQ(specialDeleteAllFilesInFolder(folderSpec(folder)), noErr);

    // Visible files go at both levels, the locked one included. The .DS_Store stays here, unlike
    // with deleteAllFilesInFolder in the next test.
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{".hidden", ".DS_Store", "sub"}));
    EXPECT_EQ(entriesOf(folder / "sub"), std::set<std::string>{".kept"});
    EXPECT_TRUE(THeadlessAlerts::shared().shown().empty()) << "no question off the watched volumes";
}

TEST_F(FolderEmptyingTest, VisibleFilesAndDSStoreGoInvisibleFilesStay) {
    const auto folder = makeFilledFolder("cache");
    writeFile(folder / "flagged.jpg", "f");
    // This name has no leading dot, so only the Finder flag makes the file invisible.
    dress(folder / "flagged.jpg", "JPEG", "KUVz", {}, kIsInvisible);

    EXPECT_EQ(deleteAllFilesInFolder(folderSpec(folder)), noErr);

    // The flagged file stays together with its side file, .DS_Store is gone, and the subfolder is
    // not entered.
    EXPECT_EQ(entriesOf(folder), (std::set<std::string>{".hidden", "flagged.jpg", "._flagged.jpg", "sub"}));
    EXPECT_TRUE(exists(folder / "sub/c.jpg"));
}

TEST_F(FolderEmptyingTest, EveryFileGoesWhenInvisibleOnesAreIncluded) {
    const auto folder = makeFilledFolder("hot");

    deleteAllVisAndInvisFilesInFolder(folderSpec(folder));

    // Everything in the folder itself goes, hidden or not, but the routine stops at sub and leaves
    // both of its files.
    EXPECT_EQ(entriesOf(folder), std::set<std::string>{"sub"});
    EXPECT_EQ(entriesOf(folder / "sub"), (std::set<std::string>{"c.jpg", ".kept"}));
}

TEST_F(FolderEmptyingTest, AnUnreadableFolderIsReported) {
    FSSpec spec = folderSpec(makeFolder("known"));
    // The name still belongs to a real folder; only the id leads nowhere, so the lookup by id is
    // what fails.
    spec.parID = kUnknownFolderID;

    EXPECT_NE(deleteAllFilesInFolder(spec), noErr);

    EXPECT_TRUE(shown("Inside deleteAllFilesInFolder!\rUnable to PBGetCatInfoSync on folder FSSpec"));
}

// --- A folder id that has come to name another folder ---

struct FolderRoutine {
    const char* name;
    // The listed routines share this signature, so plain function pointers are enough.
    OSErr (*run)(const FSSpec& folder);
};

class MismatchedFolderNames : public FolderEmptyingTest, public testing::WithParamInterface<FolderRoutine> {};

TEST_P(MismatchedFolderNames, AreRefused) {
    const auto folder = makeFilledFolder("Other");
    // Gives DeleteEmptyFoldersInFolder something it would remove if it did not refuse.
    makeFolder("Other/empty");
    FSSpec spec = folderSpec(folder);
    // The id leads to "Other" but the name says "Sitting 12". A routine that went by the id alone
    // would delete files from the wrong folder.
    spec.name.assign("Sitting 12");
    const auto before = entriesOf(folder);

    EXPECT_EQ(GetParam().run(spec), dirNFErr);

    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_TRUE(exists(folder / "sub/c.jpg"));
}

TEST_P(MismatchedFolderNames, DifferingOnlyInCaseAreAccepted) {
    const auto folder = makeFolder("Sitting 12");
    FSSpec spec = folderSpec(folder);
    spec.name.assign("SITTING 12");

    // The routines may succeed or fail in their own ways on this empty folder; what matters is
    // that the change of case is not taken for a mismatch.
    EXPECT_NE(GetParam().run(spec), dirNFErr);
}

// deleteFileInFolder has no place in this table, because it reads the specification's name as a
// prefix and not as the folder's name.
INSTANTIATE_TEST_SUITE_P(Routines, MismatchedFolderNames,
                         testing::Values(FolderRoutine{"special", specialDeleteAllFilesInFolder},
                                         FolderRoutine{"subFolders", deleteAllFilesInSubFolders},
                                         FolderRoutine{"visibleFiles", deleteAllFilesInFolder},
                                         FolderRoutine{"ifEmpty", DeleteFolderIfEmpty},
                                         FolderRoutine{"folderAndContents", DeleteFolderAndContents},
                                         FolderRoutine{"emptyFolders", DeleteEmptyFoldersInFolder}),
                         table_rows::rowName);

// --- Symbolic links are never followed out of the folder ---

struct LinkRoutine {
    const char* name;
    // Returns nothing: the lambdas below drop the routines' results, as only the state of the disk
    // is judged.
    void (*run)(const FSSpec& folder);
};

class LinksOutOfTheFolder : public FolderEmptyingTest, public testing::WithParamInterface<LinkRoutine> {};

TEST_P(LinksOutOfTheFolder, LeaveTheirTargetsAlone) {
    const auto outside = makeFolder("outside");
    writeFile(outside / "precious.jpg", "p");
    // An empty folder behind a link, as bait for the routines that remove empty folders.
    makeFolder("outside/empty");
    writeFile(fRoot / "locked.jpg", "l");
    // chmod acts on the target of a link, so a routine that unlocked fileLink.jpg before deleting
    // it would change the mode of this file.
    chmod((fRoot / "locked.jpg").c_str(), 0444);
    const auto folder = makeFolder("work");
    std::filesystem::create_directory_symlink(outside, folder / "folderLink");
    std::filesystem::create_directory_symlink(outside / "empty", folder / "emptyLink");
    std::filesystem::create_symlink(fRoot / "locked.jpg", folder / "fileLink.jpg");

    GetParam().run(folderSpec(folder));

    EXPECT_TRUE(exists(outside / "precious.jpg"));
    EXPECT_TRUE(std::filesystem::is_directory(outside / "empty"));
    EXPECT_TRUE(exists(fRoot / "locked.jpg"));
    EXPECT_EQ(modeOf(fRoot / "locked.jpg"), 0444) << "the link's target is never unlocked";
    // This holds for DeleteFolderAndContents too: the link is left in the folder, so the folder
    // has to stay as well.
    EXPECT_TRUE(exists(folder / "folderLink")) << "a link to a folder is not a file";
}

INSTANTIATE_TEST_SUITE_P(
    Routines, LinksOutOfTheFolder,
    testing::Values(LinkRoutine{"special", [](const FSSpec& f) { specialDeleteAllFilesInFolder(f); }},
                    LinkRoutine{"subFolders", [](const FSSpec& f) { deleteAllFilesInSubFolders(f); }},
                    LinkRoutine{"visibleFiles", [](const FSSpec& f) { deleteAllFilesInFolder(f); }},
                    LinkRoutine{"allFiles", [](const FSSpec& f) { deleteAllVisAndInvisFilesInFolder(f); }},
                    LinkRoutine{"byPrefix",
                                [](const FSSpec& f) {
                                    // Works on a copy, since the name has to become the prefix.
                                    // "f" fits folderLink as well as fileLink.jpg, so a link to a
                                    // folder and a link to a file are both tried.
                                    FSSpec prefix = f;
                                    prefix.name.assign("f");
                                    deleteFileInFolder(prefix);
                                }},
                    LinkRoutine{"folderAndContents", [](const FSSpec& f) { DeleteFolderAndContents(f); }},
                    LinkRoutine{"emptyFolders", [](const FSSpec& f) { DeleteEmptyFoldersInFolder(f); }}),
    table_rows::rowName);

TEST_F(FolderEmptyingTest, ALinkToAFileIsDeletedAsALink) {
    writeFile(fRoot / "target.jpg", "t");
    const auto folder = makeFolder("work");
    std::filesystem::create_symlink(fRoot / "target.jpg", folder / "link.jpg");

    EXPECT_EQ(specialDeleteAllFilesInFolder(folderSpec(folder)), noErr);

    // Only the link is removed; the target keeps its text.
    EXPECT_FALSE(exists(folder / "link.jpg"));
    EXPECT_EQ(readFileText(fRoot / "target.jpg"), "t");
}

// --- The question before emptying a folder on a watched volume ---

struct QuestionCase {
    const char* name;
    bool templatesWatched;
    bool mainImagesWatched;
    // The button that ends the question: in the table 1 keeps the files and 2 lets them be
    // deleted.
    short answer;
    bool emptied;
};

class EmptyingQuestion : public FolderEmptyingTest, public testing::WithParamInterface<QuestionCase> {};

TEST_P(EmptyingQuestion, IsAskedOnTheVolumesOfTheTemplatesAndMainImages) {
    const auto folder = makeFolder("card");
    writeFile(folder / "a.jpg", "a");
    const FSSpec spec = folderSpec(folder);
    // The templates folder lies in the same tree as the card folder, which puts both on one
    // volume.
    if (GetParam().templatesWatched)
        gTemplateFSSpec = folderSpec(makeFolder("templates"));
    if (GetParam().mainImagesWatched) {
        // Copied to a local so that the lambda holds the number itself and no reference to spec.
        const SInt16 volume = spec.vRefNum;
        gMainImagesVolumeSource.install([volume] { return volume; });
    } else {
        // An unset number matches no volume, so the main images play no part in this case.
        gMainImagesVolumeSource.install([] { return kUnsetVolumeRefNum; });
    }
    // Queued in every row, even where no question is expected. In noWatchedVolume the answer would
    // be 1, which keeps the files, so their deletion shows that it was not used.
    THeadlessAlerts::shared().queueAnswer(kConfirmEmptyingAlert, GetParam().answer);

    const OSErr err = specialDeleteAllFilesInFolder(spec);

    EXPECT_EQ(exists(folder / "a.jpg"), !GetParam().emptied);
    // A refusal by the operator comes back as -1, the same value as for a protected folder.
    EXPECT_EQ(err, GetParam().emptied ? OSErr(noErr) : OSErr(-1));
    const bool asked = GetParam().templatesWatched || GetParam().mainImagesWatched;
    const auto last = THeadlessAlerts::shared().lastShown();
    // lastShown is empty when no alert came up. The comparison works both ways: a missing question
    // fails, and so does one that was not called for.
    EXPECT_EQ(last.has_value() && last->alertID == kConfirmEmptyingAlert, asked);
    // EXPECT_EQ does not end the test, so last is checked again before it is read.
    if (asked && last) {
        EXPECT_EQ(last->paramTexts[0], "card");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyingQuestion,
                         testing::Values(QuestionCase{"templatesVolumeKept", true, false, 1, false},
                                         QuestionCase{"templatesVolumeEmptied", true, false, 2, true},
                                         QuestionCase{"mainImagesVolumeKept", false, true, 1, false},
                                         QuestionCase{"mainImagesVolumeEmptied", false, true, 2, true},
                                         QuestionCase{"noWatchedVolume", false, false, 1, true}),
                         table_rows::rowName);

// --- Names beginning with a prefix ---

TEST_F(FolderEmptyingTest, FilesBeginningWithAPrefixAreDeletedIgnoringCase) {
    const auto folder = makeFolder("group");
    for (const char* name : {"img_0001.jpg", "IMG2.tif", "photo.jpg"})
        writeFile(folder / name, "x");
    FSSpec spec = folderSpec(folder);
    // The name field carries the prefix here. "IMG" takes img_0001.jpg and IMG2.tif and leaves
    // photo.jpg.
    spec.name.assign("IMG");

    EXPECT_EQ(deleteFileInFolder(spec), noErr);

    EXPECT_EQ(entriesOf(folder), std::set<std::string>{"photo.jpg"});
}

TEST_F(FolderEmptyingTest, AnEmptyPrefixDeletesNothing) {
    const auto folder = makeFolder("group");
    writeFile(folder / "photo.jpg", "x");
    FSSpec spec = folderSpec(folder);
    spec.name = Str63();

    // An empty prefix begins every name and would clear the whole folder, so it is refused with
    // paramErr.
    EXPECT_EQ(deleteFileInFolder(spec), paramErr);
    EXPECT_TRUE(exists(folder / "photo.jpg"));
}

TEST_F(FolderEmptyingTest, TheFirstFileBeginningWithAPrefixIsFound) {
    const auto folder = makeFolder("group");
    for (const char* name : {"img_0001.jpg", "IMG2.tif", "photo.jpg"})
        writeFile(folder / name, "x");
    // A folder that fits the prefix too; it has to be passed over because only files are looked
    // for.
    makeFolder("group/IMG folder");
    FSSpec spec = folderSpec(folder);
    spec.name.assign("img");

    ASSERT_TRUE(findFileInFolder(&spec));
    // The name found replaces the prefix in the specification. IMG2.tif comes before img_0001.jpg
    // because 2 sorts before the underscore.
    EXPECT_EQ(utf8(spec.name), "IMG2.tif");

    FSSpec none = folderSpec(folder);
    none.name.assign("zz");
    EXPECT_FALSE(findFileInFolder(&none));
}

// --- Deleting folders ---

TEST_F(FolderEmptyingTest, AFolderIsDeletedOnlyWhenItHoldsNoItems) {
    const auto empty = makeFolder("empty");
    const auto hidden = makeFolder("hidden");
    writeFile(hidden / ".only", "x");

    EXPECT_EQ(DeleteFolderIfEmpty(folderSpec(empty)), noErr);
    // A single invisible file is enough to keep the folder. The result is not checked, only that
    // the file is still there.
    DeleteFolderIfEmpty(folderSpec(hidden));

    EXPECT_FALSE(exists(empty));
    EXPECT_TRUE(exists(hidden / ".only"));
}

TEST_F(FolderEmptyingTest, AFolderGoesWithItsFilesUnlessSomethingElseRemains) {
    const auto plain = makeFolder("plain");
    writeFile(plain / "a.jpg", "a");
    writeFile(plain / ".DS_Store", "d");
    const auto filled = makeFilledFolder("filled");

    EXPECT_EQ(DeleteFolderAndContents(folderSpec(plain)), noErr);
    // The visible files and .DS_Store are deleted first, then .hidden and sub stand in the way of
    // removing the folder. The call answers fBsyErr, and the files already deleted do not come
    // back.
    EXPECT_EQ(DeleteFolderAndContents(folderSpec(filled)), fBsyErr);

    EXPECT_FALSE(exists(plain));
    EXPECT_EQ(entriesOf(filled), (std::set<std::string>{".hidden", "sub"}));
}

TEST_F(FolderEmptyingTest, EmptyFoldersGoAndTheFolderItselfStays) {
    const auto root = makeFolder("root");
    // A chain in which a and b become empty only once the folder inside them is gone, so the
    // innermost has to go first for the whole chain to vanish.
    makeFolder("root/a/b/c");
    makeFolder("root/kept/inner");
    writeFile(root / "kept/file.jpg", "x");

    DeleteEmptyFoldersInFolder(folderSpec(root));

    EXPECT_EQ(entriesOf(root), std::set<std::string>{"kept"});
    // The inner folder goes, but file.jpg keeps its parent in place.
    EXPECT_EQ(entriesOf(root / "kept"), std::set<std::string>{"file.jpg"});
}

TEST_F(FolderEmptyingTest, AFailedDeletionIsReported) {
    const auto folder = makeFolder("f");
    const FSSpec missing = itemSpec(folder, "missing.jpg");

    // The error is both returned to the caller and shown to the operator.
    EXPECT_EQ(myFSpDelete(&missing), fnfErr);

    EXPECT_TRUE(shown("The item could not be deleted: the file could not be found (-43)."));
    EXPECT_TRUE(shown(entryText(4100, 21)));
}

} // namespace
