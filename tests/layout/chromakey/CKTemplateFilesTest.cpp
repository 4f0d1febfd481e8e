// Moving and deleting chroma-key templates between category folders, and making categories: the
// disk changes only as a whole, and a template is never lost to a clash or a failed copy.
#include "layout/chromakey/CKTemplateFiles.h"
#include "layout/chromakey/CKTemplateFolderFixture.h"
#include "layout/files/TemplateFile.h"
#include "platform/files/FileTrouble.h"
#include "platform/toolbox/ResultCodes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::vector<unsigned char> kPreviewFork = {0, 0, 1, 0, 'P', 'I', 'C', 'T', 7, 7, 7};

class ChromaKeyTemplateFiles : public CKTemplateFolderTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the folder forms refer to folders on its
        // disk.
        CKTemplateFolderTest::SetUp();
        // Each form carries the volume and the folder's own id, so a test names a file inside the
        // folder just by replacing `name`, and passes the same two ids as a destination.
        fWeddings = folderForm("Keyed/Weddings");
        fSchools = folderForm("Keyed/Schools");
    }

    // A template with its side file: a preview in the fork and the custom-icon flag.
    void writeTemplate(const std::string& relative, const std::string& content) {
        writeTyped(relative, kChromaKeyTemplateFileType, content, 0x0400);
        ASSERT_EQ(writeResourceFork(disk() / relative, kPreviewFork), noErr);
    }
    // A file that cannot be opened gives an empty string, so a missing template fails against any
    // expected text that is not empty.
    std::string contentOf(const fs::path& relative) const {
        std::ifstream in(disk() / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    FSSpec fWeddings, fSchools;
};

// What refuses the move on disk.
enum class tMoveFault { none, destinationFull, sourceFolderLocked };
// Any failure will do where the system's code depends on the fault.
inline constexpr OSErr kAnyFailure = 1;

// One attempt to move Bride.tmp from Weddings to Schools: how the file is named, what stands in
// the way, and the result, disk state and number of messages expected.
struct tMoveCase {
    const char* name;
    const char* specName;                                   // as the list hands it
    std::function<void(const fs::path& disk)> before;       // may be null
    tMoveFault fault;
    OSErr expected;
    bool moved;
    size_t messages;
};

class ChromaKeyTemplateMove : public ChromaKeyTemplateFiles, public testing::WithParamInterface<tMoveCase> {};

TEST_P(ChromaKeyTemplateMove, MovesWholeOrNotAtAll) {
    const tMoveCase& c = GetParam();
    writeTemplate("Keyed/Weddings/Bride.tmp", "the bride's layout");
    std::unique_ptr<vorn::CFolderFault> fault;
    // Runs before the fault is set up and before Schools is listed, so a file it adds there counts
    // as present from the start.
    if (c.before)
        c.before(disk());
    // Only writing below Schools fails, so the copy cannot be completed while the original stays
    // readable.
    if (c.fault == tMoveFault::destinationFull)
        fault = std::make_unique<vorn::CFolderFault>(disk() / "Keyed/Schools", ENOSPC,
                                                     std::initializer_list<vorn::tFileStep>{vorn::tFileStep::write});
    // Only removing from Weddings fails. The copy can succeed and the move still fail at its last
    // step, so the copy has to be taken away again.
    if (c.fault == tMoveFault::sourceFolderLocked)
        fault = std::make_unique<vorn::CFolderFault>(disk() / "Keyed/Weddings", EACCES,
                                                     std::initializer_list<vorn::tFileStep>{vorn::tFileStep::remove});
    const std::vector<std::string> schoolsBefore = namesIn("Keyed/Schools");

    FSSpec file = fWeddings;
    file.name.assign(c.specName);
    const OSErr err = moveChromaKeyTemplate(file, fSchools.vRefNum, fSchools.parID);
    if (c.expected == kAnyFailure)
        EXPECT_NE(err, noErr);
    else
        EXPECT_EQ(err, c.expected);
    // Lifts the fault so that the checks below see the disk without it.
    fault.reset();

    EXPECT_EQ(fMessages.texts().size(), c.messages);
    if (c.moved) {
        EXPECT_FALSE(exists("Keyed/Weddings/Bride.tmp"));
        EXPECT_FALSE(exists("Keyed/Weddings/._Bride.tmp")) << "the side file goes with its template";
        // The file arrives under the name it has on disk, even when the list handed over
        // BRIDE.TMP.
        EXPECT_EQ(contentOf("Keyed/Schools/Bride.tmp"), "the bride's layout");
        // Type, flags and fork are checked apart from the content, since a copy of the data alone
        // would lose them.
        tFinderInfo info;
        ASSERT_EQ(readFinderInfo(disk() / "Keyed/Schools/Bride.tmp", &info), noErr);
        EXPECT_EQ(info.type, kChromaKeyTemplateFileType);
        EXPECT_EQ(info.flags, 0x0400);
        EXPECT_EQ(readResourceFork(disk() / "Keyed/Schools/Bride.tmp"), kPreviewFork);
    } else {
        // Holds for the missing template too: Bride.tmp was not the file asked for and has to
        // stay.
        EXPECT_EQ(contentOf("Keyed/Weddings/Bride.tmp"), "the bride's layout");
        EXPECT_EQ(readResourceFork(disk() / "Keyed/Weddings/Bride.tmp"), kPreviewFork);
        EXPECT_EQ(namesIn("Keyed/Schools"), schoolsBefore) << "nothing of the template is left behind";
    }
}

// In the clash, bride.TMP and Bride.tmp count as the same name, so the move is refused with
// `dupFNErr` and both files stay. Each failure shows exactly one message, each success none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChromaKeyTemplateMove,
    testing::Values(
        tMoveCase{"byItsOwnName", "Bride.tmp", nullptr, tMoveFault::none, noErr, true, 0},
        tMoveCase{"byTheUpperCasedNameOfTheList", "BRIDE.TMP", nullptr, tMoveFault::none, noErr, true, 0},
        tMoveCase{"nameTakenInAnotherCase", "BRIDE.TMP",
                  [](const fs::path& disk) { std::ofstream(disk / "Keyed/Schools/bride.TMP") << "another bride"; },
                  tMoveFault::none, dupFNErr, false, 1},
        tMoveCase{"copyFails", "Bride.tmp", nullptr, tMoveFault::destinationFull, kAnyFailure, false, 1},
        tMoveCase{"sourceCannotBeRemoved", "Bride.tmp", nullptr, tMoveFault::sourceFolderLocked, kAnyFailure, false,
                  1},
        tMoveCase{"missingTemplate", "Groom.tmp", nullptr, tMoveFault::none, fnfErr, false, 1}),
    [](const testing::TestParamInfo<tMoveCase>& info) { return std::string(info.param.name); });

TEST_F(ChromaKeyTemplateFiles, AMoveIntoItsOwnCategoryChangesNothing) {
    writeTemplate("Keyed/Weddings/Bride.tmp", "layout");
    FSSpec file = fWeddings;
    file.name.assign("Bride.tmp");
    // Source and destination are the same folder, so the template would clash with itself; copying
    // and then removing could destroy it.
    EXPECT_EQ(moveChromaKeyTemplate(file, fWeddings.vRefNum, fWeddings.parID), dupFNErr);
    EXPECT_EQ(fMessages.texts(), std::vector<std::string>{"Source Folder is the same as destination folder!"});
    EXPECT_EQ(namesIn("Keyed/Weddings"), (std::vector<std::string>{"._Bride.tmp", "Bride.tmp"}));
}

TEST_F(ChromaKeyTemplateFiles, DeletingTakesTheSideFileAlongAndTellsAMissingTemplate) {
    writeTemplate("Keyed/Weddings/Bride.tmp", "layout");
    writeTemplate("Keyed/Weddings/Groom.tmp", "layout");
    FSSpec file = fWeddings;
    // The upper-cased name still finds Bride.tmp, and Groom.tmp shows that only the named template
    // and its side file go.
    file.name.assign("BRIDE.TMP");
    EXPECT_EQ(deleteChromaKeyTemplate(file), noErr);
    EXPECT_EQ(namesIn("Keyed/Weddings"), (std::vector<std::string>{"._Groom.tmp", "Groom.tmp"}));
    EXPECT_TRUE(fMessages.texts().empty());

    // The same form now names nothing. The first call showed no message, so the single one counted
    // here comes from this call.
    EXPECT_EQ(deleteChromaKeyTemplate(file), fnfErr);
    EXPECT_EQ(fMessages.texts().size(), 1u);
}

// A name as typed, and what should become of it.
struct tCategoryCase {
    const char* name;
    const char* typed;
    tNewCategory outcome;
    const char* folderMade; // the folder on disk afterwards; null: none made
};

class ChromaKeyCategoryNames : public ChromaKeyTemplateFiles, public testing::WithParamInterface<tCategoryCase> {};

TEST_P(ChromaKeyCategoryNames, OnlyAFreeSafeNameBecomesAFolder) {
    const tCategoryCase& c = GetParam();
    // Listed first so that a refusal can be shown to leave the parent folder exactly as it was.
    const std::vector<std::string> before = namesIn("Keyed");
    const tNewCategoryResult result = makeChromaKeyCategory(gTemplateFSSpec2, c.typed);
    EXPECT_EQ(result.outcome, c.outcome);
    if (c.folderMade) {
        EXPECT_TRUE(fs::is_directory(disk() / "Keyed" / c.folderMade));
        EXPECT_EQ(result.name.toUtf8(), c.folderMade) << "the name keeps the case it was typed in";
        EXPECT_TRUE(fMessages.texts().empty());
    } else {
        EXPECT_EQ(namesIn("Keyed"), before);
        ASSERT_EQ(fMessages.texts().size(), 1u);
        // Only a taken name has its wording checked; for refused names one message of any text is
        // enough.
        if (c.outcome == tNewCategory::taken) {
            EXPECT_EQ(fMessages.texts()[0], kCategoryExistsText);
        }
    }
}

// The longest name accepted has 31 characters, and 32 are refused. WEDDINGS clashes with the
// existing Weddings although the case differs. The name ../Weddings must be refused for its
// separator, as it would otherwise lead out of the folder that holds the categories.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChromaKeyCategoryNames,
    testing::Values(tCategoryCase{"free", "Proms 2027", tNewCategory::made, "Proms 2027"},
                    tCategoryCase{"accented", "Fêtes", tNewCategory::made, "Fêtes"},
                    tCategoryCase{"longest", "1234567890123456789012345678901", tNewCategory::made,
                                  "1234567890123456789012345678901"},
                    tCategoryCase{"takenInAnotherCase", "WEDDINGS", tNewCategory::taken, nullptr},
                    tCategoryCase{"tooLong", "12345678901234567890123456789012", tNewCategory::refused, nullptr},
                    tCategoryCase{"empty", "", tNewCategory::refused, nullptr},
                    tCategoryCase{"withASeparator", "../Weddings", tNewCategory::refused, nullptr},
                    tCategoryCase{"withAColon", "a:b", tNewCategory::refused, nullptr},
                    tCategoryCase{"hidden", ".cache", tNewCategory::refused, nullptr}),
    [](const testing::TestParamInfo<tCategoryCase>& info) { return std::string(info.param.name); });

} // namespace
