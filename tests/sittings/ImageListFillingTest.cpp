/*
 * Fills the handler's image list from temporary folders, single files, a watched folder and a
 * folder tree, and compares the result with return values, listed names and change codes. The
 * fixture supplies fHandler, and fChanges records what the handler announces. Recorded codes pile
 * up across calls, so a test clears them before a step whose announcements it compares on their
 * own. Answers that a user would give are placed in fQuestions before the call that asks for them.
 */
#include "HandlerFixture.h"
#include "sittings/ChangeCodes.h"

#include <gtest/gtest.h>

namespace {

using ImageListFillingTest = HandlerFixture;

// The images are created as C, A, B, so the expected order shows sorting by name and not by
// creation.
TEST_F(ImageListFillingTest, FolderLoadsAcceptedImagesInSortedOrderAnnouncingEach) {
    const auto folder = makeFolder("sitting");
    makeImage(folder, "C.png");
    makeImage(folder, "A.jpg");
    makeImage(folder, "B.png");
    // Three entries that must stay out: a file of another type, a dot file, and a folder whose
    // name ends like an image.
    writeFile(folder / "notes.txt", "x");
    writeFile(folder / ".hidden.png", "x");
    makeFolder("sitting/sub.png");

    const FSSpec spec = folderSpec(folder);
    EXPECT_EQ(fHandler->PutFilesInList(spec.vRefNum, spec.parID, false), 3);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.jpg", "B.png", "C.png"}));
    EXPECT_EQ(fChanges.fCodes, (std::vector<long>{cImageAdded, cImageAdded, cImageAdded}));
    // The current file follows the image added last.
    FSSpec current;
    fHandler->GetCurrentFile(&current);
    EXPECT_EQ(current.parID, spec.parID);

    // Loading again adds nothing: the files are already listed.
    fChanges.fCodes.clear();
    // The result is 3 again although nothing joins the list, so it counts accepted files and must
    // not be read as the number of additions.
    EXPECT_EQ(fHandler->PutFilesInList(spec.vRefNum, spec.parID, false), 3);
    EXPECT_TRUE(fChanges.fCodes.empty());
}

TEST_F(ImageListFillingTest, FolderLoadingEdgeCases) {
    const auto empty = makeFolder("empty");
    const FSSpec emptySpec = folderSpec(empty);
    EXPECT_EQ(fHandler->PutFilesInList(emptySpec.vRefNum, emptySpec.parID, false), 0);

    // With as many entries as images, nothing is read.
    const auto two = makeFolder("two");
    makeImage(two, "A.png");
    makeImage(two, "B.png");
    const auto other = makeFolder("other");
    makeImage(other, "X.png");
    makeImage(other, "Y.png");
    // X.png and Y.png come from a different folder, so the check below goes by counts and not by
    // names: two entries against two listed images gives 0, and A.png and B.png stay out.
    loadFolder(other);
    const FSSpec twoSpec = folderSpec(two);
    EXPECT_EQ(fHandler->PutFilesInList(twoSpec.vRefNum, twoSpec.parID, true), 0);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 2);

    // A folder that cannot be read stops polling and is reported.
    EXPECT_NE(fHandler->PutFilesInList(twoSpec.vRefNum, kUnknownFolderID, false), 0);
    EXPECT_FALSE(THeadlessAlerts::shared().shown().empty());
}

TEST_F(ImageListFillingTest, HotFolderIsScannedOnlyWhenItChanged) {
    const auto hot = makeFolder("hot");
    makeImage(hot, "A.png");
    FSSpec hotSpec = folderSpec(hot);
    // With the name cleared, the volume and directory ID are what identify the folder, the same
    // pair that PutFilesInList4Check receives below.
    hotSpec.name = Str63();
    fHandler->SetHotFolderFSSpec(hotSpec);

    fHandler->Check4NewFiles();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);
    // One new file gives four codes, cImageAdded among them twice, so counting that code does not
    // give the number of images here.
    EXPECT_EQ(fChanges.fCodes, (std::vector<long>{cImageAdded, cAcquiringImage, cImageAdded, cNewFileSaved}));

    fChanges.fCodes.clear();
    // The folder has not changed since the previous check, so the call succeeds without announcing
    // anything.
    EXPECT_TRUE(fHandler->Check4NewFiles());
    EXPECT_TRUE(fChanges.fCodes.empty());

    // A forced rescan reads the folder again, refusing the listed file as a duplicate.
    fHandler->InvalidateFolderModDate(false);
    EXPECT_EQ(fHandler->PutFilesInList4Check(hotSpec.vRefNum, hotSpec.parID), 1);
    EXPECT_TRUE(fChanges.fCodes.empty());
}

// A repeated file and an unaccepted type both return false. The list keeps one image, and for
// B.txt the message names the refused file.
TEST_F(ImageListFillingTest, SingleFilesAreRefusedWhenUnacceptedOrListed) {
    const auto folder = makeFolder("sitting");
    makeImage(folder, "A.png");
    writeFile(folder / "B.txt", "x");
    EXPECT_TRUE(fHandler->AddFileToList(itemSpec(folder, "A.png")));
    EXPECT_FALSE(fHandler->AddFileToList(itemSpec(folder, "A.png")));
    EXPECT_FALSE(fHandler->AddFileToList(itemSpec(folder, "B.txt")));
    EXPECT_TRUE(shown("Unable to open image file: B.txt"));
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 1);
}

// The preference alone does not mark an image: A.png enters with it set but before the sitting
// starts and stays unmarked, while B.png enters afterwards and is marked.
TEST_F(ImageListFillingTest, NewImagesOfASittingAreMarkedWhenAsked) {
    const auto folder = makeFolder("sitting");
    makeImage(folder, "A.png");
    makeImage(folder, "B.png");
    getMyInputPrefs()->markNewImages = 1;
    EXPECT_TRUE(fHandler->AddFileToList(itemSpec(folder, "A.png")));
    fHandler->SetStartSitting(true);
    EXPECT_TRUE(fHandler->AddFileToList(itemSpec(folder, "B.png")));
    // Positions are looked up by name because marking can affect the sort order.
    EXPECT_FALSE(fHandler->GetImage(positionOf("A.png"))->IsImageMarked());
    EXPECT_TRUE(fHandler->GetImage(positionOf("B.png"))->IsImageMarked());
}

TEST_F(ImageListFillingTest, AddingFromAnotherFolderAnnouncesItsOutcome) {
    const auto folder = makeFolder("other");
    makeImage(folder, "B.png");
    makeImage(folder, "A.png");
    const auto nothing = makeFolder("nothing");
    writeFile(nothing / "readme.txt", "x");
    FSSpec nothingFolder = folderSpec(nothing);
    nothingFolder.name = Str63();
    FSSpec imageFolder = folderSpec(folder);
    imageFolder.name = Str63();

    // A selection of std::nullopt stands for a cancelled dialog. The images field is the length of
    // the list after the case, not the number added by it.
    struct Case {
        const char* name;
        std::optional<std::vector<FSSpec>> selection;
        std::vector<long> codes;
        bool message;
        long images;
    };
    // The first two cases announce the same codes, so the message is what tells a cancelled choice
    // from a fruitless one. The list is not emptied between cases, which is why the one that adds
    // images comes last.
    const std::vector<Case> cases = {
        {"cancelled", std::nullopt, {cAddingFilesStarted, cAddingFilesStarted, cAddingFilesEndedEmpty}, false, 0},
        {"nothing acceptable", std::vector<FSSpec>{nothingFolder},
         {cAddingFilesStarted, cAddingFilesStarted, cAddingFilesEndedEmpty}, true, 0},
        {"a folder of images", std::vector<FSSpec>{imageFolder},
         {cAddingFilesStarted, cImageAdded, cImageAdded, cAddingFilesStarted, cAddingFilesEndedWithFiles}, false, 2},
    };
    for (const Case& c : cases) {
        fChanges.fCodes.clear();
        THeadlessAlerts::shared().clearShown();
        fQuestions.fSelection2 = c.selection;
        fHandler->AddFilesFromOtherFolder();
        EXPECT_EQ(fChanges.fCodes, c.codes) << c.name;
        EXPECT_EQ(shown("No files were added to the list…"), c.message) << c.name;
        EXPECT_EQ(fHandler->GetNumberOfFiles(), c.images) << c.name;
    }
    // B.png was created first, yet A.png leads, so files added this way are sorted too.
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A.png", "B.png"}));
}

TEST_F(ImageListFillingTest, FolderTreeAddsSubfoldersAndSummarisesTheCounts) {
    const auto top = makeFolder("top");
    makeImage(top, "A.png");
    makeImage(makeFolder("top/inner"), "B.png");
    makeImage(makeFolder("top/inner/deeper"), "C.jpg");
    const auto before = makeFolder("before");
    makeImage(before, "Z.png");
    // Z.png is listed beforehand, so the three images of the tree bring the list to 1 + 3 = 4, and
    // the summary receives 4, 3 and 1 in that order.
    loadFolder(before);

    FSSpec topFolder = folderSpec(top);
    topFolder.name = Str63();
    fQuestions.fFolder = topFolder;
    fHandler->AddFilesFromFolderAndSubFolder(true);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 4);
    EXPECT_EQ(fQuestions.fSummary, (std::vector<long>{4, 3, 1}));
}

TEST_F(ImageListFillingTest, ClearingFreesEveryImageSilently) {
    // Clearing a list that is still empty must be harmless.
    fHandler->ClearFileList();
    const auto folder = makeFolder("sitting");
    makeImage(folder, "A.png");
    makeImage(folder, "B.png");
    loadFolder(folder);
    // Drops the codes from loading, so that whatever is recorded afterwards can come from the
    // clearing alone.
    fChanges.fCodes.clear();
    fHandler->ClearFileList();
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0);
    EXPECT_TRUE(fChanges.fCodes.empty());
}

} // namespace
