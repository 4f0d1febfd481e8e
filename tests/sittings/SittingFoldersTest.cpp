/*
 * Checks how the folder of a sitting is made or chosen in each folder mode, and what surrounds
 * that step: the folders inside it, the final step of a temporary sitting and the disk space
 * check. The mode and names are set in the start preferences, the operator's answers are queued,
 * and CreateCustomFolder is run with a fixed moment. The result is then read in two places that
 * have to agree, the folders object and the handler that receives the sitting.
 */
#include "SittingFixture.h"
#include "platform/files/Catalogue.h"
#include "platform/files/SideFiles.h"
#include "sittings/SittingFolderNames.h"

#include <gtest/gtest.h>

namespace {

DateTimeRec march7At1507() {
    DateTimeRec when;
    when.year = 2026, when.month = 3, when.day = 7, when.hour = 15, when.minute = 7, when.second = 9;
    return when;
}

const std::string kMark = "\xC6\x92"; // "ƒ" in UTF-8

class SittingFoldersTest : public SittingFixture {
protected:
    // A failed read is reported but does not end the test. A folder without a comment is expected
    // to read as noErr with an empty text.
    std::string comment(const std::filesystem::path& folder) {
        std::string text;
        EXPECT_EQ(readFinderComment(folder, &text), noErr) << folder;
        return text;
    }
    // Volume and parID identify the folder, as folderSpec gives the folder's own ID in parID; the
    // name in the spec is not compared.
    bool handlerSittingIs(const std::filesystem::path& folder) {
        const FSSpec expected = folderSpec(folder);
        const FSSpec& actual = fHandler->GetStartSittingFSSpec();
        return actual.vRefNum == expected.vRefNum && actual.parID == expected.parID;
    }
};

TEST_F(SittingFoldersTest, DateTimeFolderIsMadeWithTheSittingCommentAndHandedOn) {
    startPrefs().sittingFolderMode = kSittingFolderDateFirst;
    ASSERT_EQ(folders().CreateCustomFolder(march7At1507()), noErr);
    const std::filesystem::path made = fMain / ("03-07-2026-3;07;09 PM" + kMark);
    ASSERT_TRUE(std::filesystem::is_directory(made));
    // The same comment by which the folder list knows a sitting folder whose name holds no date.
    EXPECT_EQ(comment(made), "Vorn1000 Folder");
    EXPECT_EQ(sittingPath(), made);
    EXPECT_TRUE(handlerSittingIs(made));
    EXPECT_EQ(std::string(folders().GetSittingDateString().text()), "03-07-2026");
    EXPECT_EQ(std::string(folders().GetSittingTimeString().text()), "3;07;09 PM");

    startPrefs().sittingFolderMode = 0;
    ASSERT_EQ(folders().CreateCustomFolder(march7At1507()), noErr);
    EXPECT_TRUE(std::filesystem::is_directory(fMain / ("3;07;09 PM-03-07-2026" + kMark)));
}

TEST_F(SittingFoldersTest, NamedFolderTakenWithoutAskingIsReusedWhenItExists) {
    startPrefs().sittingFolderMode = kSittingFolderNamed;
    startPrefs().folderNameMode = 0;
    startPrefs().fixedFolderName.assign("Smith");
    startPrefs().doNotPrompt = 1;
    makeFolder("MAIN/Smith");
    writeFile(fMain / "Smith" / "kept.jpg", "x");
    ASSERT_EQ(folders().CreateCustomFolder(march7At1507()), noErr);
    EXPECT_EQ(sittingPath(), fMain / "Smith");
    EXPECT_TRUE(exists(fMain / "Smith" / "kept.jpg"));
    EXPECT_EQ(comment(fMain / "Smith"), "") << "an existing folder is not marked as made here";
    EXPECT_TRUE(THeadlessAlerts::shared().shown().empty());
    EXPECT_TRUE(fSittingQuestions.fProposedNames.empty());

    // With name mode 2 the name comes from the date, 20260307, and the fixed name Smith is not
    // used.
    startPrefs().folderNameMode = 2;
    ASSERT_EQ(folders().CreateCustomFolder(march7At1507()), noErr);
    EXPECT_EQ(sittingPath(), fMain / "20260307");
}

TEST_F(SittingFoldersTest, NamedFolderWindowAnswers) {
    startPrefs().sittingFolderMode = kSittingFolderNamed;
    startPrefs().folderNameMode = 0;
    startPrefs().fixedFolderName.assign("Proposed");
    makeFolder("MAIN/Jones");
    const std::filesystem::path chosen = makeFolder("MAIN/Earlier");

    // One row is one run of the name window. Several answers mean that the window came up again:
    // after an empty name, or after answer 2 to the alert about an existing folder, where 1 uses
    // that folder.
    struct Case {
        const char* label;
        std::deque<std::pair<tFolderNameAnswer, std::string>> answers;
        std::vector<short> existingAnswers; // alert 1005
        OSErr result;
        std::string sitting; // relative to MAIN; empty: unchanged
    };
    const Case cases[] = {
        {"new name", {{tFolderNameAnswer::ok, "Brown"}}, {}, noErr, "Brown"},
        {"existing, used", {{tFolderNameAnswer::ok, "Jones"}}, {1}, noErr, "Jones"},
        {"existing, other name",
         {{tFolderNameAnswer::ok, "Jones"}, {tFolderNameAnswer::ok, "Green"}},
         {2},
         noErr,
         "Green"},
        {"empty name asked again", {{tFolderNameAnswer::ok, ""}, {tFolderNameAnswer::ok, "White"}}, {}, noErr, "White"},
        {"cancelled", {{tFolderNameAnswer::cancel, ""}}, {}, kSittingCancelled, ""},
        {"resumed", {{tFolderNameAnswer::resume, ""}}, {}, noErr, "Earlier"},
        {"path text stays inside", {{tFolderNameAnswer::ok, "../Outside"}}, {}, noErr, "_.-Outside"},
    };
    for (const Case& c : cases) {
        // Unset before each case, so that a cancelled one can be told from one that kept the
        // folder of the case before.
        folders().SetSittingFSSpec(unsetFolderSpec());
        fSittingQuestions.fFolderNames = c.answers;
        fSittingQuestions.fFolder = folderSpec(chosen);
        for (short answer : c.existingAnswers)
            THeadlessAlerts::shared().queueAnswer(kExistingFolderAlert, answer);
        EXPECT_EQ(folders().CreateCustomFolder(march7At1507()), c.result) << c.label;
        if (c.sitting.empty()) {
            EXPECT_TRUE(isUnsetFolderSpec(folders().GetSittingFSSpec())) << c.label;
        } else {
            // In the last case "../Outside" becomes "_.-Outside": the leading dot turns into an
            // underscore and the slash into a dash, so the folder is made inside the main folder.
            EXPECT_EQ(sittingPath(), fMain / c.sitting) << c.label;
        }
        // No answer left over means that the alert came as often as the case says, and that
        // nothing leaks into the next one.
        EXPECT_EQ(THeadlessAlerts::shared().pendingAnswerCount(), 0u) << c.label;
    }
    EXPECT_EQ(fSittingQuestions.fProposedNames.front(), "Proposed");
    EXPECT_EQ(fSittingQuestions.fPrompts, std::vector<short>{12}) << "resume asks with prompt 12";
    EXPECT_FALSE(exists(fRoot / "Outside"));
    EXPECT_TRUE(shown("Please enter a folder name\xE2\x80\xA6"));
}

TEST_F(SittingFoldersTest, ChosenAndTemporaryFolders) {
    startPrefs().sittingFolderMode = kSittingFolderChosen;
    // No folder has been set as the answer yet, so prompt 25 counts as cancelled.
    EXPECT_EQ(folders().CreateCustomFolder(march7At1507()), kSittingCancelled);
    EXPECT_EQ(fSittingQuestions.fPrompts, std::vector<short>{25});
    const std::filesystem::path chosen = makeFolder("elsewhere");
    fSittingQuestions.fFolder = folderSpec(chosen);
    ASSERT_EQ(folders().CreateCustomFolder(march7At1507()), noErr);
    EXPECT_EQ(sittingPath(), chosen);
    EXPECT_TRUE(handlerSittingIs(chosen));

    startPrefs().sittingFolderMode = kSittingFolderTemporary;
    ASSERT_EQ(folders().CreateCustomFolder(march7At1507()), noErr);
    EXPECT_EQ(sittingPath(), fApp / "VORN TEMP FOLDER");
}

TEST_F(SittingFoldersTest, AFolderThatCannotBeMadeIsReportedAndNotHandedOn) {
    startPrefs().sittingFolderMode = kSittingFolderDateFirst;
    const std::filesystem::path before = makeFolder("before");
    // A known sitting is set first, so the checks can tell "left as it was" from "never set".
    folders().SetSittingFSSpec(folderSpec(before));
    // A plain file already holds the name the moment gives, so no folder can be made there.
    writeFile(fMain / ("03-07-2026-3;07;09 PM" + kMark), "a file has the name");
    EXPECT_NE(folders().CreateCustomFolder(march7At1507()), noErr);
    EXPECT_EQ(sittingPath(), before);
    EXPECT_TRUE(handlerSittingIs(before));
    EXPECT_EQ(messages().size(), 1u);

    // With the main folder gone, the failure has a message of its own, and the earlier sitting
    // stays in place once more.
    std::filesystem::remove_all(fMain);
    EXPECT_NE(folders().CreateCustomFolder(march7At1507()), noErr);
    EXPECT_TRUE(handlerSittingIs(before));
    EXPECT_TRUE(shown("The MAIN IMAGES FOLDER could not be found: the sitting folder cannot be made."));
}

TEST_F(SittingFoldersTest, InFoldersFromTheFifthToTheFirst) {
    const std::filesystem::path sitting = makeFolder("MAIN/Smith");
    tCopyImagesPref& copy = startPrefs().copyImages;
    // All are switched off first, so that only the first and third folders are made. The run ends
    // with the first, which is why the sitting becomes Raw Image Folder and not the third one.
    // Both lie side by side in the sitting folder.
    for (short& use : copy.useCopyFolder)
        use = 0;
    copy.useCopyFolder[0] = 1;
    copy.useCopyFolder[2] = 1;
    // Slashes become dashes, so the text cannot lead out of the sitting folder; dots that are not
    // at the beginning stay.
    copy.copyFolderNames[2].assign("Proofs/../x");
    FSSpec folder = folderSpec(sitting);
    folders().CreateAllInFolders(folder);
    EXPECT_TRUE(std::filesystem::is_directory(sitting / "Raw Image Folder"));
    EXPECT_TRUE(std::filesystem::is_directory(sitting / "Proofs-..-x"));
    EXPECT_EQ(sittingPath(), sitting / "Raw Image Folder");
    EXPECT_TRUE(handlerSittingIs(sitting / "Raw Image Folder"));

    for (short& use : copy.useCopyFolder)
        use = 0;
    // A fresh spec for a run with no inner folder in use: the sitting must be the folder passed
    // in, not the Raw Image Folder of the first run.
    FSSpec unchanged = folderSpec(sitting);
    folders().CreateAllInFolders(unchanged);
    EXPECT_EQ(sittingPath(), sitting);
}

TEST_F(SittingFoldersTest, FinalStepOfATemporarySittingKeepsTheTemporaryImages) {
    startPrefs().sittingFolderMode = kSittingFolderTemporary;
    startPrefs().fixedFolderName.assign("Barcodes");
    startPrefs().folderNameMode = 0;
    startPrefs().doNotPrompt = 1;
    // The final step has to move the sitting from here to a named folder in the main folder. The
    // image stays, because the copy is not complete.
    const std::filesystem::path temporary = makeFolder("app/VORN TEMP FOLDER");
    writeFile(temporary / "IMG_1.jpg", "only copy");
    ASSERT_EQ(folders().DoFinalStep(), noErr);
    EXPECT_EQ(sittingPath(), fMain / "Barcodes");
    EXPECT_EQ(startPrefs().sittingFolderMode, kSittingFolderTemporary) << "the folder mode is put back";
    EXPECT_FALSE(folders().GetLastBarcodeCopy().complete()) << "no match list: the images may be the only copies";
    EXPECT_TRUE(exists(temporary / "IMG_1.jpg"));
}

TEST_F(SittingFoldersTest, FreeDiskSpace) {
    struct Case {
        std::uint64_t freeBytes;
        std::uint64_t totalBytes;
        tDiskSpace expected;
        bool alert;
        bool message;
    };
    // The rows sit on both sides of the limits: 9999999 bytes count as full, 99999999 as low,
    // 100000000 as enough. A total of 0 marks a volume without figures, so its 0 free bytes are
    // not taken as full.
    const Case cases[] = {
        {99999999, 500000000000, tDiskSpace::low, true, false},
        {100000000, 500000000000, tDiskSpace::enough, false, false},
        {0, 500000000000, tDiskSpace::full, false, true},
        {9999999, 500000000000, tDiskSpace::full, false, true},
        {0, 0, tDiskSpace::enough, false, false}, // a volume that tells nothing
    };
    for (const Case& c : cases) {
        THeadlessAlerts::shared().clearShown();
        THeadlessAlerts::shared().queueAnswer(kLowDiskSpaceAlert, 1);
        fStation.fCalls.clear();
        EXPECT_EQ(folders().CheckForAvailableHardDiskSpace(c.freeBytes, c.totalBytes), c.expected) << c.freeBytes;
        const std::vector<short> ids = alertsShown();
        EXPECT_EQ(std::count(ids.begin(), ids.end(), kLowDiskSpaceAlert), c.alert ? 1 : 0) << c.freeBytes;
        // Alerts other than the low space one: the full disk gets a message instead.
        EXPECT_EQ(ids.size() - (c.alert ? 1 : 0), c.message ? 1u : 0u) << c.freeBytes;
        EXPECT_EQ(fStation.fCalls, c.alert ? std::vector<std::string>{"delete window"} : std::vector<std::string>{});
        // Only the low case uses the queued answer; in the others it would be left for the next
        // row.
        THeadlessAlerts::shared().clearAnswers();
    }
}

} // namespace
