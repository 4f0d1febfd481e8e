/*
 * Plays images through the handler's after-printing bookkeeping on real files in a temporary
 * folder, then compares the list, the disk and the change codes. PostProcessFile notes an image in
 * the remove list and, when the preferences ask for it, in the save list; SavePrintedFiles later
 * acts on those notes and empties them. Preferences that steer the noting must be set before
 * printing, and answers to alerts must be queued before the call that asks. The last tests leave
 * the notes aside and call deletion or removal directly.
 */
#include "HandlerFixture.h"
#include "platform/files/FileOperations.h"
#include "platform/toolbox/Failure.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "sittings/ChangeCodes.h"

#include <gtest/gtest.h>

namespace {

// A started sitting whose hot folder is the sitting folder, holding B, C and D.
class PrintedImagesTest : public HandlerFixture {
protected:
    void SetUp() override {
        HandlerFixture::SetUp();
        fSitting = makeFolder("sitting");
        for (const char* name : {"B.png", "C.png", "D.png"})
            makeImage(fSitting, name);
        // The spec's parID already is the folder's own id, so the name is cleared and volume and
        // id alone denote the folder.
        FSSpec folder = folderSpec(fSitting);
        folder.name = Str63();
        fHandler->SetHotFolderFSSpec(folder);
        fHandler->SetStartSittingFSSpec(folder);
        fHandler->SetStartSitting(true);
        loadFolder(fSitting);
        getMyInputPrefs()->sourceKind = kFileSourceKind;
    }
    // The operator answers every deletion question with "Delete".
    void answerDelete(int times) {
        // One answer is used up per question, so the count passed here has to match the number of
        // deletions the test expects to be asked about.
        for (int i = 0; i < times; ++i)
            THeadlessAlerts::shared().queueAnswer(1045, 2);
    }
    // The position is looked up afresh for each name, since positions shift whenever the list
    // changes; tests speak of names throughout.
    void printByName(std::initializer_list<const char*> names) {
        for (const char* name : names)
            fHandler->PostProcessFile(positionOf(name));
    }
    std::filesystem::path fSitting;
};

// Printing and deleting are separated by a change of the list. Had the handler kept positions from
// the time of printing, a neighbour of a printed image would be deleted, which is why both the
// deleted and the surviving names are checked.
TEST_F(PrintedImagesTest, DeletingPrintedImagesDeletesExactlyThePrintedFiles) {
    getMyPrintingPrefs()->deletePrintedFiles = 1;
    getMyPrintingPrefs()->removePrintedImages = 1;
    fHandler->GetImage(positionOf("C.png"))->MarkImage(true);
    fHandler->GetImage(positionOf("D.png"))->MarkImage(true);
    fHandler->RetileImages();
    printByName({"C.png", "D.png"});
    // A capture that sorts first moves every printed image down one position.
    makeImage(fSitting, "A.png");
    fHandler->AddFileToList(itemSpec(fSitting, "A.png"));
    answerDelete(2);

    // With false the preferences are carried out; BookkeepingEdgeCases passes true, which drops
    // the notes without acting on them.
    fHandler->SavePrintedFiles(false);
    EXPECT_FALSE(exists(fSitting / "C.png"));
    EXPECT_FALSE(exists(fSitting / "D.png"));
    EXPECT_TRUE(exists(fSitting / "A.png"));
    EXPECT_TRUE(exists(fSitting / "B.png"));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.png", "B.png"}));
    // Both lists have to end empty, or the next SavePrintedFiles would take up the same files
    // again.
    EXPECT_TRUE(fHandler->GetRemoveList().empty());
    EXPECT_TRUE(fHandler->GetSaveList().empty());
}

TEST_F(PrintedImagesTest, OnlyHotFolderImagesAreDeletedTheOthersAreRemoved) {
    const auto elsewhere = makeFolder("elsewhere");
    makeImage(elsewhere, "E.png");
    fHandler->AddFileToList(itemSpec(elsewhere, "E.png"));
    getMyPrintingPrefs()->deletePrintedFiles = 1;
    getMyPrintingPrefs()->removePrintedImages = 1;
    // The image outside the hot folder is printed first: it must not decide for the others.
    printByName({"E.png", "B.png"});
    // Two images were printed but one answer is enough: only B.png lies in the hot folder and
    // comes up for deletion. E.png leaves the list without its file being touched.
    answerDelete(1);

    fHandler->SavePrintedFiles(false);
    EXPECT_TRUE(exists(elsewhere / "E.png"));
    EXPECT_FALSE(exists(fSitting / "B.png"));
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"C.png", "D.png"}));
    // Two images leave the list, yet the begin and end codes come once each: they bracket the
    // whole batch, not the single image.
    EXPECT_EQ(countOf(cRemovingPrintedBegins), 1);
    EXPECT_EQ(countOf(cRemovingPrintedEnds), 1);
}

TEST_F(PrintedImagesTest, RemovingAndUnmarkingFollowThePrintedFilesNotPositions) {
    getMyPrintingPrefs()->removePrintedImages = 1;
    getMyPrintingPrefs()->unmarkPrintedImages = 1;
    fHandler->MarkAllImages(true, false);
    printByName({"B.png"});
    // The order turns from B, C, D into C, D, B, so B goes from position 1 to 3 and C takes its
    // old place. Removing or unmarking by the old position would hit C.
    fHandler->MoveToBottom(positionOf("B.png"));
    // Cleared here so that the sequence compared below holds just the codes sent by
    // SavePrintedFiles.
    fChanges.fCodes.clear();

    fHandler->SavePrintedFiles(false);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"C.png", "D.png"}));
    EXPECT_TRUE(exists(fSitting / "B.png"));
    // The removed image is gone: nothing else is unmarked in its place.
    EXPECT_EQ(fHandler->GetNumberOfMarkedImages(), 2);
    // The order counts: the leaving code comes before the removal, and cImageRemoved is expected
    // twice, once inside the begin and end pair and once after it closes.
    EXPECT_EQ(fChanges.fCodes, (std::vector<long>{cRemovingPrintedBegins, cImageAboutToLeave, cImageRemoved,
                                                  cRemovingPrintedEnds, cImageRemoved}));

    // With removal off, the printed D.png stays listed, so the unmarking still switched on from
    // above has an image to act on; C.png, not printed, keeps its mark.
    getMyPrintingPrefs()->removePrintedImages = 0;
    printByName({"D.png"});
    fHandler->SavePrintedFiles(false);
    EXPECT_TRUE(fHandler->GetImage(positionOf("C.png"))->IsImageMarked());
    EXPECT_FALSE(fHandler->GetImage(positionOf("D.png"))->IsImageMarked());
}

TEST_F(PrintedImagesTest, PrintedImagesAreCopiedIntoTheSittingAndAFailedCopyKeepsTheOriginal) {
    // Printed from a hot folder other than the sitting folder.
    const auto hot = makeFolder("hot");
    makeImage(hot, "H.png");
    makeImage(hot, "K.png");
    FSSpec hotFolder = folderSpec(hot);
    hotFolder.name = Str63();
    fHandler->SetHotFolderFSSpec(hotFolder);
    fHandler->AddFileToList(itemSpec(hot, "H.png"));
    fHandler->AddFileToList(itemSpec(hot, "K.png"));
    // Must be on before printing, because the save list is filled by PostProcessFile, as the size
    // check right after printing shows.
    getMyPrintingPrefs()->saveListDuringSitting = 1;
    getMyPrintingPrefs()->deletePrintedFiles = 1;
    getMyPrintingPrefs()->removePrintedImages = 1;
    printByName({"H.png", "K.png"});
    EXPECT_EQ(fHandler->GetSaveList().size(), 2u);
    // K's copy cannot be made: a folder of its name blocks the copy that replaces.
    getMyPrintingPrefs()->overwriteSavedFiles = 1;
    makeFolder("sitting/K.png");
    // An answer is ready for K.png too, so its original survives because the copy failed and not
    // because a question was refused.
    answerDelete(2);

    fHandler->SavePrintedFiles(false);
    EXPECT_TRUE(exists(fSitting / "H.png"));
    EXPECT_FALSE(exists(hot / "H.png"));
    EXPECT_TRUE(exists(hot / "K.png"));
}

TEST_F(PrintedImagesTest, BookkeepingEdgeCases) {
    // Positions count from 1; 0 names no image and must leave no note.
    fHandler->PostProcessFile(0);
    EXPECT_TRUE(fHandler->GetRemoveList().empty());
    // An image printed twice is noted once, so it would be handled once afterwards.
    printByName({"C.png", "C.png"});
    EXPECT_EQ(fHandler->GetRemoveList().size(), 1u);
    EXPECT_TRUE(fHandler->GetSaveList().empty()); // printed images are not copied unless asked

    // Skipping does nothing but empties the lists.
    getMyPrintingPrefs()->deletePrintedFiles = 1;
    getMyPrintingPrefs()->removePrintedImages = 1;
    getMyPrintingPrefs()->unmarkPrintedImages = 1;
    fHandler->MarkAllImages(true, false);
    fHandler->SavePrintedFiles(true);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 3);
    EXPECT_EQ(fHandler->GetNumberOfMarkedImages(), 3);
    EXPECT_TRUE(fHandler->GetRemoveList().empty());
    EXPECT_TRUE(alertsShown().empty());
}

TEST_F(PrintedImagesTest, DeletingByMarkAsksAsTheOperatorAnswers) {
    struct Case {
        const char* name;
        long command;
        std::vector<short> answers;
        std::vector<std::string> left;
        size_t questions;
    };
    // Answer 1 stops, 2 deletes the image asked about, 3 deletes it and the rest without asking
    // again. The run goes from the end of the list: with {2, 1}, D.png is deleted, the question
    // for C.png stops the run, and B.png and C.png are left after two questions.
    const Case cases[] = {
        {"no marked image", cDeleteMarkedImages, {}, {"B.png", "C.png", "D.png"}, 0},
        {"stop at once", cDeleteAllImages, {1}, {"B.png", "C.png", "D.png"}, 1},
        {"one then all", cDeleteAllImages, {2, 3}, {}, 2},
        {"one by one, then stop", cDeleteAllImages, {2, 1}, {"B.png", "C.png"}, 2},
    };
    for (const Case& c : cases) {
        // Each case starts from the same three files: the list is emptied, files deleted by the
        // case before are made again, and the alerts are reset so that the count of questions
        // starts at zero.
        fHandler->ClearFileList();
        for (const char* name : {"B.png", "C.png", "D.png"})
            if (!exists(fSitting / name))
                makeImage(fSitting, name);
        loadFolder(fSitting);
        THeadlessAlerts::shared().reset();
        for (short answer : c.answers)
            THeadlessAlerts::shared().queueAnswer(answer);
        fHandler->DeleteMarkedImages(c.command);
        EXPECT_EQ(listedNames(), c.left) << c.name;
        EXPECT_EQ(alertsShown().size(), c.questions) << c.name;
        for (const char* name : {"B.png", "C.png", "D.png"}) {
            // List and disk have to agree: a file exists exactly when its name is still listed.
            const bool listed = std::find(c.left.begin(), c.left.end(), name) != c.left.end();
            EXPECT_EQ(exists(fSitting / name), listed) << c.name << " " << name;
        }
    }
}

TEST_F(PrintedImagesTest, DeletingOneImageTakesItsCompanionAndHonoursThePreview) {
    writeFile(fSitting / "C.png.i", "info");
    const short c = positionOf("C.png");
    fHandler->GetImage(c)->SetShown(true);
    THeadlessAlerts::shared().queueAnswer(1014, 1);
    // Answer 1 to alert 1014, raised for an image being shown, ends the deletion before question
    // 1045 is reached. Nothing has left the list, so the position in c still holds for the second
    // try.
    EXPECT_FALSE(fHandler->DeleteImage(c, true));
    EXPECT_TRUE(exists(fSitting / "C.png"));
    EXPECT_EQ(alertsShown(), (std::vector<short>{1014}));

    THeadlessAlerts::shared().queueAnswer(1014, 2);
    THeadlessAlerts::shared().queueAnswer(1045, 2);
    EXPECT_TRUE(fHandler->DeleteImage(c, true));
    EXPECT_FALSE(exists(fSitting / "C.png"));
    EXPECT_FALSE(exists(fSitting / "C.png.i"));
    // The codes were not cleared between the two tries, so a count of one also shows that the
    // refused try sent none.
    EXPECT_EQ(countOf(cImageAboutToLeave), 1);
    EXPECT_EQ(countOf(cImageRemoved), 1);
}

TEST_F(PrintedImagesTest, RemovingAllLeavesTheFilesOnDisk) {
    fChanges.fCodes.clear();
    fHandler->RemoveAllImages();
    // Each of the three images sends its own pair of codes, and a single cManyImagesChanged closes
    // the run.
    EXPECT_EQ(fChanges.fCodes, (std::vector<long>{cImageAboutToLeave, cImageTakenOutWhileEmptying, cImageAboutToLeave,
                                                  cImageTakenOutWhileEmptying, cImageAboutToLeave,
                                                  cImageTakenOutWhileEmptying, cManyImagesChanged}));
    EXPECT_EQ(entriesOf(fSitting).count("B.png") + entriesOf(fSitting).count("D.png"), 2u);
}

TEST_F(PrintedImagesTest, EndOfSittingDeletesOnlyAfterBothConfirmations) {
    // The two guards put the settings back when the test is left, by a failed check or an
    // exception as well.
    ScopedSetting<SInt16> offer(getMyBarcodeAppPrefs()->doDisplayMessageToUser, 1);
    ScopedSetting<SInt16> confirm(getMyPreviewPrefs()->noDeleteAllQuestion, 0);

    fQuestions.fEndAnswer = kAnswerStop;
    EXPECT_THROW(fHandler->CheckIfDeleteAllImages(), TFailure);

    fQuestions.fEndAnswer = kAnswerDelete;
    fQuestions.fConfirmAnswer = kAnswerMain;
    EXPECT_THROW(fHandler->CheckIfDeleteAllImages(), TFailure);
    // Two steps stand before the files: the end question, then window 1036. Any answer to 1036
    // other than OK throws, and window 1037 is not reached.
    EXPECT_EQ(fQuestions.fConfirmWindows, (std::vector<short>{1036}));
    EXPECT_TRUE(exists(fSitting / "B.png"));

    // A confirmation closed or cancelled is no confirmation.
    fQuestions.fConfirmAnswer = kAnswerCancel;
    EXPECT_THROW(fHandler->CheckIfDeleteAllImages(), TFailure);
    EXPECT_EQ(fQuestions.fConfirmWindows, (std::vector<short>{1036, 1036}));
    EXPECT_TRUE(exists(fSitting / "B.png"));

    fQuestions.fConfirmAnswer = kAnswerOK;
    fHandler->CheckIfDeleteAllImages();
    // The record runs on over all attempts: 1036 from each of the two refused ones, then 1036 and
    // 1037 from the confirmed one.
    EXPECT_EQ(fQuestions.fConfirmWindows, (std::vector<short>{1036, 1036, 1036, 1037}));
    for (const char* name : {"B.png", "C.png", "D.png"})
        EXPECT_FALSE(exists(fSitting / name)) << name;
}

} // namespace
