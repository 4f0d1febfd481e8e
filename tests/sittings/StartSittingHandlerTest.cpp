/*
 * Checks how TCustomServerCopyHandler settles the base name and start number of a sitting, makes
 * its folder at the start and backs its files up at the end. The tests write the preferences
 * directly, let fSittingQuestions give the operator's answers, call the handler, and then read its
 * getters, the folders on disk and what fCamera recorded. SetUp leaves a baseline without
 * prompting, and a test changes just the settings it is about. Preferences are shared state: a
 * value set for one step stays in force for the later steps of the same test, and several steps
 * rely on that.
 */
#include "sittings/StartSittingHandler.h"
#include "SittingFixture.h"
#include "preferences/general/OutputFileSettings.h"
#include "sittings/SittingFolderNames.h"
#include "utilities/files/Volumes.h"

#include <gtest/gtest.h>

namespace {

class StartSittingHandlerTest : public SittingFixture {
protected:
    void SetUp() override {
        SittingFixture::SetUp();
        tCopyImagesPref& copy = startPrefs().copyImages;
        copy.copyToSittingFolder = 1;
        copy.createCopyFolders = 0;
        copy.baseName.scheme = kBaseNameSchemeFixedText;
        copy.baseName.fixedText.assign("Base");
        startPrefs().doNotPrompt = 1;
        startPrefs().sittingFolderMode = kSittingFolderNamed;
        startPrefs().folderNameMode = 0;
        startPrefs().fixedFolderName.assign("Smith");
        // Differs from the fixed text "Base", so a test can tell whether a name came from the
        // preferences or from the camera.
        fCamera.fBaseName.assign("CamBase");
    }
};

// The start number is photographer ID × 10000 plus card ID × 100: 7 and 12 give 70000 + 1200 =
// 71200. Without either question it is 1, and it also stays 1 when a question is cancelled or an
// ID is refused.
TEST_F(StartSittingHandlerTest, StartNumberFromPhotographerAndCardIDs) {
    struct Case {
        const char* label;
        SInt16 askPhotographer;
        SInt16 askCard;
        // Answers are used from the front, the photographer's before the card's. An empty queue
        // stands for a cancelled question.
        std::deque<short> ids;
        OSType answer;
        long start;
    };
    const Case cases[] = {
        {"both", 1, 1, {7, 12}, kAnswerGoOn, 71200},
        {"card only", 0, 1, {5}, kAnswerGoOn, 500},
        {"photographer only", 1, 0, {3}, kAnswerGoOn, 30000},
        {"neither", 0, 0, {}, kAnswerGoOn, 1},
        {"photographer cancelled", 1, 1, {}, kAnswerCancelled, 1},
        {"card ID too long", 0, 1, {123}, kAnswerCancelled, 1},
    };
    for (const Case& c : cases) {
        startPrefs().copyImages.baseName.numberingMode = 2;
        startPrefs().copyImages.askPhotographerID = c.askPhotographer;
        startPrefs().copyImages.askCardNumber = c.askCard;
        fSittingQuestions.fIDs = c.ids;
        fCamera.fStartValues.clear();
        // A new handler for each case, so that the 1 expected after a cancelled question is not
        // affected by the number of the case before.
        TCustomServerCopyHandler handler;
        EXPECT_EQ(handler.GetBaseName(), c.answer) << c.label;
        EXPECT_EQ(handler.GetStartNumber(), c.start) << c.label;
        if (c.answer == kAnswerGoOn) {
            // The camera must be told the number exactly once; the list was emptied above for this
            // comparison.
            EXPECT_EQ(fCamera.fStartValues, std::vector<long>{c.start}) << c.label;
            EXPECT_EQ(std::string(handler.GetBaseNameText().text()), "Base") << c.label;
        }
    }
    // The prompts pile up over all cases, so the front one belongs to the first case, where the
    // photographer is asked before the card.
    EXPECT_EQ(fSittingQuestions.fIDPrompts.front(), "Please Enter Your Photographer ID:");
    // Comes from the last case: 123 has three digits, while the two digits of 12 were accepted.
    EXPECT_TRUE(shown("The ID has too many digits."));
}

// School mode takes the camera's name and overrides the photographer question, although that is
// switched on. The original-name scheme does the same with prompting allowed.
TEST_F(StartSittingHandlerTest, SchoolModeAndSourceNamesAskNothing) {
    getMyInputPrefs()->schoolPhotographyMode = 1;
    startPrefs().copyImages.baseName.numberingMode = 2;
    startPrefs().copyImages.askPhotographerID = 1;
    TCustomServerCopyHandler school;
    EXPECT_EQ(school.GetBaseName(), kAnswerGoOn);
    EXPECT_EQ(std::string(school.GetBaseNameText().text()), "CamBase");
    EXPECT_TRUE(fSittingQuestions.fIDPrompts.empty());

    getMyInputPrefs()->schoolPhotographyMode = 0;
    startPrefs().copyImages.askPhotographerID = 0;
    startPrefs().copyImages.baseName.scheme = kBaseNameSchemeOriginalName;
    startPrefs().doNotPrompt = 0;
    TCustomServerCopyHandler original;
    EXPECT_EQ(original.GetBaseName(), kAnswerGoOn);
    EXPECT_EQ(std::string(original.GetBaseNameText().text()), "CamBase");
    // Never cleared in this test, so it shows that neither handler sent the camera a start number.
    EXPECT_TRUE(fCamera.fStartValues.empty());
}

TEST_F(StartSittingHandlerTest, BaseNameWindow) {
    startPrefs().doNotPrompt = 0;
    startPrefs().copyImages.baseName.fixedText.assign("Proposed");
    startPrefs().copyImages.baseName.numberingMode = 1;
    const std::filesystem::path sitting = makeFolder("MAIN/Smith");
    writeFile(sitting / "a.jpg", "a");
    writeFile(sitting / "b.jpg", "b");
    // Numbering mode 1 counts the files of this folder: two are there, so the window proposes 3.
    folders().SetSittingFSSpec(folderSpec(sitting));

    fSittingQuestions.fBaseNameAnswer = true;
    // Each slash becomes a hyphen and the dots stay, so the typed text cannot turn into a path.
    fSittingQuestions.fTypedBaseName = "Jones/../x";
    TCustomServerCopyHandler handler;
    EXPECT_EQ(handler.GetBaseName(), kAnswerGoOn);
    EXPECT_EQ(fSittingQuestions.fBaseNameShown, (std::array<std::string, 2>{"Proposed", "3"}))
        << "numbering after the files already there";
    EXPECT_EQ(std::string(handler.GetBaseNameText().text()), "Jones-..-x") << "a base name stays one name";
    EXPECT_EQ(handler.GetStartNumber(), 3);

    fSittingQuestions.fBaseNameAnswer = false;
    EXPECT_EQ(handler.GetBaseName(), kAnswerCancelled);

    // The window would still answer "cancelled" here, so going on proves that this scheme does not
    // open it. The number is 1 again in spite of the two files in the folder.
    startPrefs().copyImages.baseName.scheme = kBaseNameSchemeDateTime;
    EXPECT_EQ(handler.GetBaseName(), kAnswerGoOn);
    EXPECT_EQ(handler.GetBaseNameText().length(), 14u);
    EXPECT_EQ(handler.GetStartNumber(), 1);
}

TEST_F(StartSittingHandlerTest, CaptureNamesComeFromTheBaseNameAndTheCallersNumber) {
    startPrefs().copyImages.baseName.numberingMode = 2;
    startPrefs().copyImages.askCardNumber = 1;
    fSittingQuestions.fIDs = {2};
    TCustomServerCopyHandler handler;
    ASSERT_EQ(handler.GetBaseName(), kAnswerGoOn);
    EXPECT_EQ(fCamera.fStartValues, std::vector<long>{200});
    Str255 name;
    // The number comes from the caller and is padded to four digits, 203 to 0203. Asking for a
    // name must not move the start number, which stays 200.
    EXPECT_TRUE(handler.GetFileName(203, name));
    EXPECT_EQ(std::string(name.text()), "Base_0203.JPG");
    EXPECT_EQ(handler.GetStartNumber(), 200);
}

TEST_F(StartSittingHandlerTest, SittingStartMakesTheFolderAndInFolders) {
    startPrefs().copyImages.createCopyFolders = 1;
    // All switches are cleared first, so that only the folder of element 0 is made and the sitting
    // folder moves into it.
    for (short& use : startPrefs().copyImages.useCopyFolder)
        use = 0;
    startPrefs().copyImages.useCopyFolder[0] = 1;
    TCustomServerCopyHandler handler;
    EXPECT_TRUE(handler.ProcessFunction1());
    EXPECT_TRUE(std::filesystem::is_directory(fMain / "Smith" / "Raw Image Folder"));
    EXPECT_EQ(sittingPath(), fMain / "Smith" / "Raw Image Folder");

    startPrefs().copyImages.baseName.numberingMode = 2;
    startPrefs().copyImages.askPhotographerID = 1; // and cancelled
    makeImage(fMain / "Smith", "IMG_1.png");
    loadFolder(fMain / "Smith");
    // Makes sure that the list holds something before the cancelled start, or the zero below would
    // prove nothing.
    ASSERT_EQ(fHandler->GetNumberOfFiles(), 1);
    EXPECT_FALSE(handler.ProcessFunction1());
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0) << "a cancelled start empties the list";

    // The ID question is switched off again, so that this time the folder choice is what fails.
    startPrefs().doNotPrompt = 0;
    startPrefs().copyImages.askPhotographerID = 0;
    startPrefs().sittingFolderMode = kSittingFolderChosen; // and cancelled
    EXPECT_FALSE(handler.ProcessFunction1());
}

TEST_F(StartSittingHandlerTest, EndOfSittingBacksUpToTheDestinationsSwitchedOn) {
    const std::filesystem::path sitting = makeFolder("MAIN/Smith");
    makeImage(sitting, "IMG_1.png");
    loadFolder(sitting);
    std::vector<std::filesystem::path> destinations;
    for (short n = 1; n <= kBackupDestinationCount; ++n) {
        destinations.push_back(makeFolder("backup" + std::to_string(n)));
        tBackupFilesStruct& record = *getMyBackUpPrefs(n);
        record = tBackupFilesStruct{};
        record.folder.fsSpec = folderSpec(destinations.back());
        record.folder.fsSpec.name = Str63();
        GetVolumeNameFromVRefNum(record.folder.volumeName, record.folder.fsSpec.vRefNum);
        record.outputKind = 1;
        record.saveFileType = kSaveAsCopyOfFile;
    }
    struct Case {
        const char* label;
        // Destination n is on only when element n holds 5500 + n. In "wrong values" 5501 sits in
        // element 2 and 5502 in element 3, so nothing is backed up.
        std::array<SInt32, 6> switches; // elements 1 to 5
        std::vector<int> backedUp;
    };
    const Case cases[] = {
        {"none", {0, 0, 0, 0, 0, 0}, {}},
        {"first and third", {0, 5501, 0, 5503, 0, 0}, {1, 3}},
        {"wrong values", {0, 1, 5501, 5502, 5505, 0}, {}},
        {"all", {0, 5501, 5502, 5503, 5504, 5505}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        // A copy left by the case before would pass for a backup of this one.
        for (const auto& folder : destinations)
            std::filesystem::remove(folder / "IMG_1.png");
        std::copy(c.switches.begin(), c.switches.end(), startPrefs().backupSwitches);
        TCustomServerCopyHandler handler;
        EXPECT_TRUE(handler.ProcessFunction2()) << c.label;
        for (int n = 1; n <= kBackupDestinationCount; ++n) {
            const bool expected = std::find(c.backedUp.begin(), c.backedUp.end(), n) != c.backedUp.end();
            EXPECT_EQ(exists(destinations[size_t(n - 1)] / "IMG_1.png"), expected) << c.label << " destination " << n;
        }
    }
    // The switches of the last case, with all five on, are still in force, so destination 2 is
    // reached.
    getMyBackUpPrefs(2)->shdfOption = 1; // asks, and is cancelled
    TCustomServerCopyHandler handler;
    EXPECT_FALSE(handler.ProcessFunction2()) << "a backup that did not run is no success";
}

} // namespace
