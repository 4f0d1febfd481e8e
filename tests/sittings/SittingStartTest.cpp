/*
 * Runs whole sitting starts, with and without a card, against a recording camera and station, and
 * checks the result, the calls made, the alerts and what is left on the disk. A camera is told
 * beforehand what its functions return; names not set go through as success. A start ends as
 * notStarted, ended or started, and IsStartSitting is checked against that in several tests.
 */
#include "sittings/SittingStart.h"
#include "SittingFixture.h"
#include "sittings/SittingFolderNames.h"

#include <gtest/gtest.h>

namespace {

class SittingStartTest : public SittingFixture {
protected:
    // The card is an ordinary folder serving as the hot folder. The fixed name and doNotPrompt let
    // each start make MAIN/Smith without a window, and an empty sitting folder is set to be
    // deleted.
    void SetUp() override {
        SittingFixture::SetUp();
        fCard = makeFolder("card");
        fHandler->SetHotFolderFSSpec(folderSpec(fCard));
        startPrefs().sittingFolderMode = kSittingFolderNamed;
        startPrefs().folderNameMode = 0;
        startPrefs().fixedFolderName.assign("Smith");
        startPrefs().doNotPrompt = 1;
        startPrefs().copyImages.copyToSittingFolder = 0;
        startPrefs().copyImages.unmountCard = 0;
        startPrefs().deleteEmptySittingFolder = 1;
        getMyInputPrefs()->sourceKind = kFileSourceKind;
    }

    // The transfer lists one image of the card.
    void transferOneImage() {
        makeImage(fCard, "IMG_1.png");
        // The hook belongs to the camera object, so assigning a new TRecordingCamera drops it;
        // call this after such an assignment.
        fCamera.fOnTransfer = [this] { loadFolder(fCard); };
    }

    std::filesystem::path fCard;
};

TEST_F(SittingStartTest, CameraStartResults) {
    struct Case {
        const char* label;
        const char* function;
        short result;
        long beeps;
        bool tenthCalled;
        bool message;
    };
    // The code returned decides what the operator notices: -1 beeps without a message, -99 ends
    // quietly, 7 beeps and shows the text. The first row fails so early that P10 is not called
    // either.
    const Case cases[] = {
        {"first function refuses", "P1", 5, 0, false, false},
        {"camera reported already", "FindCamera", -1, 1, true, false},
        {"operator cancelled", "FindCamera", -99, 0, false, false},
        {"failure to report", "FindCamera", 7, 1, true, true},
        {"fourth function fails", "P4", -1, 1, true, false},
    };
    for (const Case& c : cases) {
        fCamera = TRecordingCamera{};
        fCamera.fResults[c.function] = c.result;
        resetSysBeepCount();
        THeadlessAlerts::shared().reset();
        EXPECT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::notStarted) << c.label;
        EXPECT_EQ(sysBeepCount(), c.beeps) << c.label;
        EXPECT_EQ(fCamera.called("P10"), c.tenthCalled) << c.label;
        EXPECT_EQ(THeadlessAlerts::shared().shownCount(), c.message ? 1u : 0u) << c.label;
        if (c.message) {
            EXPECT_TRUE(shown(entryText(4004, 8))) << c.label;
        }
        EXPECT_FALSE(fHandler->IsStartSitting()) << c.label;
    }
}

TEST_F(SittingStartTest, CombinedSettingsSets) {
    getMyCombineSittingPrefs()->askForCombination = 1;
    getMyInputPrefs()->currentConfiguration = 1;
    startPrefs().currentConfiguration = 1;
    EXPECT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::notStarted);
    EXPECT_TRUE(fCamera.fCalls.empty()) << "a cancelled choice starts nothing";
    EXPECT_EQ(getMyInputPrefs()->currentConfiguration, 1);
    EXPECT_EQ(startPrefs().currentConfiguration, 1);

    // The chosen set has to reach both the input and the start preferences; changing one alone
    // would mix two configurations.
    fSittingQuestions.fSettingsSet = 2;
    StartDirectConnectWithoutCard();
    EXPECT_EQ(getMyInputPrefs()->currentConfiguration, 2);
    EXPECT_EQ(startPrefs().currentConfiguration, 2);
    EXPECT_TRUE(fCamera.called("P1"));
}

TEST_F(SittingStartTest, TheSourceFolderIsNeverTheSittingFolder) {
    // With the test root as main folder and "card" as the fixed name, the sitting folder is the
    // card folder itself. Deleting card images is switched on and an image lies there, so a
    // clean-up after the refusal would be noticed.
    startPrefs().fixedFolderName.assign("card");
    startPrefs().deleteCardImages = 1;
    getMySittingDirectoryPrefs()->mainFolderVolume = folderSpec(fRoot).vRefNum;
    getMySittingDirectoryPrefs()->mainFolderID = folderSpec(fRoot).parID;
    transferOneImage();
    EXPECT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::ended);
    EXPECT_TRUE(shown("Source Folder can not be the same as the Destination Folder!"));
    EXPECT_FALSE(fCamera.called("P5")) << "nothing is transferred";
    const std::vector<short> ids = alertsShown();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), kDeleteCardImagesAlert), 0) << "the card is not cleaned up";
    EXPECT_TRUE(exists(fCard / "IMG_1.png"));
    EXPECT_TRUE(fCamera.called("P12"));
    EXPECT_FALSE(fHandler->IsStartSitting());
}

TEST_F(SittingStartTest, TransferFirst) {
    startPrefs().copyImages.entoOption = 1;
    // No hook is set yet, so the transfer brings nothing: the start ends and the folder it made is
    // removed.
    EXPECT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::ended);
    EXPECT_TRUE(shown("No images were found!"));
    EXPECT_FALSE(exists(fMain / "Smith")) << "the empty sitting folder goes";
    EXPECT_FALSE(fHandler->IsStartSitting());
    EXPECT_TRUE(fCamera.called("P12"));

    fCamera = TRecordingCamera{};
    fStation.fCalls.clear();
    transferOneImage();
    startPrefs().deleteCardImages = 1;
    getMyInputPrefs()->launchCameraApp = 1;
    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    // Answer 2 is queued to be used up: the pending count of 0 below shows that the question was
    // asked.
    THeadlessAlerts::shared().queueAnswer(kDeleteCardImagesAlert, 2);
    EXPECT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::started);
    EXPECT_TRUE(fHandler->IsStartSitting());
    EXPECT_EQ(fStation.fCalls, (std::vector<std::string>{"hide", "open 1", "companion"}));
    EXPECT_EQ(THeadlessAlerts::shared().pendingAnswerCount(), 0u) << "the card clean-up was offered";
    EXPECT_FALSE(fCamera.called("P12"));
}

TEST_F(SittingStartTest, WithoutTransferFirstTheStartEndsAfterTheTransfer) {
    startPrefs().copyImages.entoOption = 0;
    getMyInputPrefs()->sourceKind = kCameraSourceKind;
    EXPECT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::ended);
    // The full order of calls for a start that goes through; P10, seen after failures above, is
    // not among them.
    const std::vector<std::string> order{"P1", "P2", "P3", "FindCamera", "P4", "P5", "P6", "P7", "P11", "P12"};
    EXPECT_EQ(fCamera.fCalls, order);

    fCamera = TRecordingCamera{};
    startPrefs().sittingFolderMode = kSittingFolderChosen; // and cancelled: no folder, no sitting
    // The camera was already found when the folder question was cancelled, so the result is ended,
    // not notStarted, and P12 is still called.
    EXPECT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::ended);
    EXPECT_FALSE(fCamera.called("P5"));
    EXPECT_TRUE(fCamera.called("P12"));
}

TEST_F(SittingStartTest, CardSittings) {
    startPrefs().startKind = 2;
    // Start kind 2 asks alert 1012 first: 2 gives up before the camera is called, 1 goes on to the
    // copy.
    THeadlessAlerts::shared().queueAnswer(1012, 2);
    EXPECT_EQ(StartNewDirectConnectWithCard(), tSittingStartResult::notStarted);
    EXPECT_TRUE(fCamera.fCalls.empty());
    THeadlessAlerts::shared().queueAnswer(1012, 1);
    EXPECT_EQ(StartNewDirectConnectWithCard(), tSittingStartResult::ended);
    EXPECT_EQ(fCamera.fCalls, std::vector<std::string>{"CopyFromCard"});
    EXPECT_FALSE(exists(fMain / "Smith")) << "nothing was copied: the empty folder goes";

    startPrefs().startKind = 3;
    fCamera = TRecordingCamera{};
    fCamera.fResults["FindCamera"] = 9;
    EXPECT_EQ(StartNewDirectConnectWithCard(), tSittingStartResult::notStarted);
    EXPECT_TRUE(shown(entryText(4004, 8)));

    fCamera = TRecordingCamera{};
    // Start kind 3 looks for the camera and counts its cards' images by CardCount. With 3 the
    // sitting starts and Smith stays, although empty folders are set to be deleted.
    fCamera.fResults["CardCount"] = 3;
    EXPECT_EQ(StartNewDirectConnectWithCard(), tSittingStartResult::started);
    EXPECT_TRUE(fCamera.called("ConfirmAndErase"));
    EXPECT_EQ(fStation.fCalls.back(), "open 0");
    EXPECT_TRUE(exists(fMain / "Smith"));
}

} // namespace
