/*
 * Checks moves of single files, of all files in a folder and of files sent to the trash. A test
 * looks at both ends: the file and its side file must have arrived, and must be gone from where
 * they were. When the copy behind a move fails, the source has to survive untouched and the error
 * has to be both returned and shown. The overloads of myTFileMoveFile are put behind one signature
 * so that the same tests run over them.
 */
#include "utilities/copying/FileMove.h"

#include "platform/toolbox/ResultReasons.h"
#include "platform/toolbox/TableRows.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/copying/FileCopyFixture.h"
#include "utilities/files/FileObject.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using table_rows::PrintTo;

// First part of the message for a failed move. The test appends the returned result in words and a
// full stop, so the text shown and the code returned have to agree.
constexpr const char* kCannotMove = "Cannot Copy and Move File!\r";

class FileMoveTest : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fFrom = makeFolder("from");
        fTo = makeFolder("to");
    }
    // A picture with type, creator and resource fork.
    FSSpec makePicture(const std::string& name, const std::string& data = "picture") {
        writeFile(fFrom / name, data);
        // The type, the creator and the 500 fork bytes are repeated in expectMovedPicture; change
        // both together.
        dress(fFrom / name, "JPEG", "KUVz", patternBytes(500));
        return existingSpec(fFrom / name);
    }
    // Holds only where the name was free in fTo, as a picture that met a taken name arrives as a
    // copy name instead.
    void expectMovedPicture(const std::string& name, const std::string& data = "picture") {
        EXPECT_FALSE(exists(fFrom / name));
        EXPECT_FALSE(exists(sideFilePath(fFrom / name))) << "the side file goes with its file";
        EXPECT_EQ(readFileText(fTo / name), data);
        EXPECT_EQ(finderInfoOf(fTo / name).type, fourCC("JPEG"));
        EXPECT_EQ(finderInfoOf(fTo / name).creator, fourCC("KUVz"));
        EXPECT_EQ(readResourceFork(fTo / name), patternBytes(500));
    }
    std::filesystem::path fFrom, fTo;
};

struct MoveForm {
    const char* name;
    // Takes the whole folder specification so that each form can pick the fields its overload
    // needs. folderSpec puts the folder's own id in parID, not that of its parent.
    OSErr (*move)(const FSSpec* file, const FSSpec& folder);
};

const MoveForm kMoveForms[] = {
    {"sameVolume", [](const FSSpec* file, const FSSpec& folder) { return myTFileMoveFile(file, folder.parID); }},
    {"anyVolume",
     [](const FSSpec* file, const FSSpec& folder) { return myTFileMoveFile(file, folder.vRefNum, folder.parID); }},
    {"fileObject",
     [](const FSSpec* file, const FSSpec& folder) {
         CFileObject object(*file);
         // Opened on purpose, so that the check for a closed object below proves something.
         object.OpenFile();
         const OSErr err = myTFileMoveFile(&object, folder.vRefNum, folder.parID);
         // The object is not redirected to the new place: after a successful move its
         // specification names a location where the file no longer is.
         EXPECT_EQ(object.GetFileSpec().parID, file->parID) << "the object keeps its old location";
         EXPECT_FALSE(object.IsOpen());
         return err;
     }},
};

class FileMoves : public FileMoveTest, public testing::WithParamInterface<MoveForm> {};

TEST_P(FileMoves, CarryTheDataAndTheSideFile) {
    const std::string data = patternText(3 * size_t(kCopyBufferSize) + 5);
    const FSSpec file = makePicture("a.jpg", data);

    ASSERT_EQ(GetParam().move(&file, folderSpec(fTo)), noErr);

    expectMovedPicture("a.jpg", data);
    EXPECT_EQ(entriesOf(fTo), (std::set<std::string>{"a.jpg", "._a.jpg"}));
    EXPECT_TRUE(fMessages.texts().empty());
}

// The source has to go even though the copy received another name, so its removal must not depend
// on finding "a.jpg" in the destination.
TEST_P(FileMoves, TakeACopyNameWhenTheNameIsTaken) {
    const FSSpec file = makePicture("a.jpg");
    writeFile(fTo / "a.jpg", "other");

    ASSERT_EQ(GetParam().move(&file, folderSpec(fTo)), noErr);

    EXPECT_EQ(readFileText(fTo / "a.jpg"), "other");
    EXPECT_EQ(readFileText(fTo / "a copy.jpg"), "picture");
    EXPECT_FALSE(exists(fFrom / "a.jpg"));
}

// Handled as an ordinary move, the file would find its name taken by itself and end up as "a
// copy.jpg". The folders therefore have to be recognised as one, also when the path differs.
TEST_P(FileMoves, IntoTheirOwnFolderChangeNothing) {
    const FSSpec file = makePicture("a.jpg");
    // The same folder reached by another path, as a case-insensitive card may spell it.
    std::filesystem::create_directory_symlink(fFrom, fRoot / "FROM");

    EXPECT_EQ(GetParam().move(&file, folderSpec(fRoot / "FROM")), noErr);
    EXPECT_EQ(GetParam().move(&file, folderSpec(fFrom)), noErr);

    EXPECT_EQ(entriesOf(fFrom), (std::set<std::string>{"a.jpg", "._a.jpg"}));
    EXPECT_EQ(readFileText(fFrom / "a.jpg"), "picture");
}

INSTANTIATE_TEST_SUITE_P(Forms, FileMoves, testing::ValuesIn(kMoveForms), table_rows::rowName);

// --- A move whose copy is not complete keeps its source ---

struct FailedMoveCase {
    const char* name;
    // Runs after the picture and the destination specification are made, and may damage either. It
    // gets the source folder as a path and the destination by reference.
    void (*breakIt)(const std::filesystem::path& from, FSSpec& folder);
    // False where the case itself deletes the source, so there is nothing left to compare.
    bool sourceExists;
};

class FailedMoves : public FileMoveTest, public testing::WithParamInterface<FailedMoveCase> {};

TEST_P(FailedMoves, KeepTheSourceAndReport) {
    const std::string data = patternText(3 * size_t(kCopyBufferSize));
    const FSSpec file = makePicture("a.jpg", data);
    FSSpec folder = folderSpec(fTo);
    GetParam().breakIt(fFrom, folder);
    OSErr err = noErr;
    {
        // Applies in each case: the data is three buffers long and may not grow past one. The
        // block ends before the checks, because the limit holds for every file the process writes.
        ScopedFileSizeLimit limit(kCopyBufferSize);
        err = myTFileMoveFile(&file, folder.vRefNum, folder.parID);
    }

    EXPECT_NE(err, noErr);
    EXPECT_TRUE(shown(kCannotMove + resultInWords(err) + "."));
    if (GetParam().sourceExists) {
        EXPECT_EQ(readFileText(fFrom / "a.jpg"), data);
        EXPECT_EQ(readResourceFork(fFrom / "a.jpg"), patternBytes(500));
    }
    if (exists(fTo)) {
        EXPECT_TRUE(entriesOf(fTo).empty()) << "no copy and no temporary file";
    }
}

// The first case breaks nothing by itself, as the size limit in the test is already the fault. The
// other two add an unknown folder and a deleted source.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedMoves,
    testing::Values(
        FailedMoveCase{"writeFails", [](const std::filesystem::path&, FSSpec&) {}, true},
        FailedMoveCase{"destinationFolderUnknown",
                       [](const std::filesystem::path&, FSSpec& folder) { folder.parID = kUnknownFolderID; }, true},
        FailedMoveCase{"sourceGone",
                       [](const std::filesystem::path& from, FSSpec&) { std::filesystem::remove(from / "a.jpg"); },
                       false}),
    table_rows::rowName);

// The source's catalogue entry could not be read: the copy reports it, never success.
TEST_F(FileMoveTest, ACopyOfAnUnreadableSourceNeverReportsSuccess) {
    const FSSpec source = itemSpec(fFrom, "gone.jpg");
    FSSpec destination = itemSpec(fTo, "gone.jpg");
    EXPECT_NE(copyTheFile(&source, &destination, false), noErr);
}

// --- The trash ---

class TrashMoveTest : public FileMoveTest {
protected:
    void SetUp() override {
        FileMoveTest::SetUp();
        // getenv points into the environment, which setenv changes below, so the old value is
        // copied into a string first.
        if (const char* previous = std::getenv("XDG_DATA_HOME"))
            fPreviousDataHome = previous;
        // The trash lies in "Trash" below this directory. Pointing it into fRoot keeps test files
        // out of the user's own trash, and the final 1 makes setenv overwrite an existing value.
        setenv("XDG_DATA_HOME", (fRoot / "xdg").c_str(), 1);
    }
    void TearDown() override {
        // The environment belongs to the process and outlasts the test, so later tests would
        // otherwise look into a deleted folder.
        if (fPreviousDataHome)
            setenv("XDG_DATA_HOME", fPreviousDataHome->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        // Last, in the reverse order of SetUp.
        FileMoveTest::TearDown();
    }
    // Empty when the variable was not set, which is not the same as set to an empty string: the
    // first has to be unset again, the second restored.
    std::optional<std::string> fPreviousDataHome;
};

TEST_F(TrashMoveTest, TheFileGoesToTheTrashWithItsSideFile) {
    const FSSpec file = makePicture("a.jpg");

    ASSERT_EQ(moveFileToTrash(file), noErr);

    const std::filesystem::path trashed = fRoot / "xdg/Trash/files/a.jpg";
    EXPECT_EQ(readFileText(trashed), "picture");
    EXPECT_EQ(readResourceFork(trashed), patternBytes(500));
    EXPECT_EQ(finderInfoOf(trashed).type, fourCC("JPEG"));
    EXPECT_FALSE(exists(fFrom / "a.jpg"));
    EXPECT_FALSE(exists(sideFilePath(fFrom / "a.jpg")));
}

TEST_F(TrashMoveTest, AFailureIsReturned) {
    EXPECT_EQ(moveFileToTrash(itemSpec(fFrom, "gone.jpg")), fnfErr);
    EXPECT_FALSE(fMessages.texts().empty());
}

// --- Moving a folder's files ---

TEST_F(FileMoveTest, AllVisibleFilesOfAFolderMoveAndTheOthersStay) {
    makePicture("a.jpg");
    makePicture("c.jpg");
    writeFile(fFrom / "big.jpg", patternText(3 * size_t(kCopyBufferSize)));
    writeFile(fFrom / ".hidden", "h");
    makeFolder("from/sub");
    writeFile(fRoot / "outside.jpg", "outside");
    // The link points at a file outside the folder. Following it would move or change a file that
    // the caller never named.
    std::filesystem::create_symlink(fRoot / "outside.jpg", fFrom / "link.jpg");

    {
        // The big file cannot be copied; the others still move.
        ScopedFileSizeLimit limit(kCopyBufferSize);
        // noErr comes back although "big.jpg" could not be moved, so the result does not tell that
        // the folder is now empty of visible files.
        EXPECT_EQ(moveAllFilesInFoldertoDestFolder(folderSpec(fFrom), folderSpec(fTo)), noErr);
    }

    expectMovedPicture("a.jpg");
    expectMovedPicture("c.jpg");
    EXPECT_EQ(entriesOf(fFrom), (std::set<std::string>{".hidden", "big.jpg", "link.jpg", "sub"}));
    EXPECT_EQ(readFileText(fRoot / "outside.jpg"), "outside");
    EXPECT_EQ(entriesOf(fTo), (std::set<std::string>{"a.jpg", "._a.jpg", "c.jpg", "._c.jpg"}));
}

TEST_F(FileMoveTest, AFolderSpecificationNamingAnotherFolderMovesNothing) {
    makePicture("a.jpg");
    FSSpec source = folderSpec(fFrom);
    // The id still belongs to "from" but the name does not. The two have to agree before files are
    // moved; a mismatch moves nothing and still returns noErr.
    source.name.assign("Sitting 12");

    EXPECT_EQ(moveAllFilesInFoldertoDestFolder(source, folderSpec(fTo)), noErr);

    EXPECT_EQ(entriesOf(fFrom), (std::set<std::string>{"a.jpg", "._a.jpg"}));
    EXPECT_TRUE(entriesOf(fTo).empty());
}

TEST_F(FileMoveTest, MovingAFolderIntoItselfChangesNothing) {
    makePicture("a.jpg");
    // Each file would meet its own name in the destination, so a move without this check could
    // rename them all to copy names.
    EXPECT_EQ(moveAllFilesInFoldertoDestFolder(folderSpec(fFrom), folderSpec(fFrom)), noErr);
    EXPECT_EQ(entriesOf(fFrom), (std::set<std::string>{"a.jpg", "._a.jpg"}));
}

} // namespace
