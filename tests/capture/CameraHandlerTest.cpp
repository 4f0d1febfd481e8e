/*
 * Checks how the camera handler names captures, keeps its lists and numbers, and asks the operator
 * before it keeps an image. The tests run on CaptureFixture, whose scripted confirmation and code
 * recorder show what the handler asked and announced. They change the global preferences freely,
 * because the fixture restores them after each test. The three fixture aliases only group the
 * tests under separate suite names.
 */
#include "CaptureFixture.h"

#include "sittings/StartSittingHook.h"

namespace {

// Returning false leaves `name` untouched and declines to name the file; the test flips fAnswers
// to see the handler fall back to its own scheme.
class TNamingHook : public TStartSittingHandler {
public:
    bool GetFileName(long number, Str255& name) override {
        if (!fAnswers)
            return false;
        name.assign("Hook_" + std::to_string(number));
        return true;
    }
    bool fAnswers = true;
};

std::string captureName(TCameraHandler& camera, long number) {
    Str255 name;
    camera.GetFileName(number, name);
    return name.toUtf8();
}

} // namespace

using CameraHandlerNaming = CaptureFixture;

// The number 7 appears in neither name, and the base name "IMG" is left out as well; the
// underscore stays although nothing follows it before the extension.
TEST_F(CameraHandlerNaming, SchoolModeUsesStudentAndExtensionOnly) {
    getMyInputPrefs()->schoolPhotographyMode = 1;
    EXPECT_EQ(captureName(*fHandler, 7), "???_.jpg") << "a fresh handler has no student yet";
    fHandler->SetCurrentStudent(Str255("Miller"));
    EXPECT_EQ(captureName(*fHandler, 7), "Miller_.jpg");
}

TEST_F(CameraHandlerNaming, StartSittingHookNamesFirstThenBaseAndFourDigits) {
    EXPECT_EQ(captureName(*fHandler, 12), "IMG_0012.jpg");
    auto hook = std::make_unique<TNamingHook>();
    // Ownership moves to the handler in the next line, so this plain pointer is the only way left
    // to change the hook's answer. It may be used only while the handler keeps the hook.
    TNamingHook* borrowed = hook.get();
    fHandler->SetStartSittingHandler(std::move(hook));
    // The hook's name is taken as it stands, without the ".jpg" extension.
    EXPECT_EQ(captureName(*fHandler, 12), "Hook_12");
    borrowed->fAnswers = false;
    EXPECT_EQ(captureName(*fHandler, 12), "IMG_0012.jpg");
}

using CameraHandlerBase = CaptureFixture;

TEST_F(CameraHandlerBase, FreshHandlerAndDefaults) {
    // A handler of its own is needed here, since SetUp has already given fHandler a sitting
    // folder.
    TTestInputHandler camera;
    EXPECT_EQ(camera.GetCurrentStudent().toUtf8(), "???");
    EXPECT_EQ(camera.GetStartValue(), 1);
    EXPECT_EQ(camera.GetCustomerStartValue(), 1);
    EXPECT_EQ(camera.GetNextImageNumber(), 1);
    EXPECT_EQ(camera.GetIdleFrequency(), kCameraNeverIdle);
    EXPECT_EQ(camera.GetCameraSettingsString().toUtf8(), "Camera Settings");
    EXPECT_TRUE(camera.Check4NewImages());
    EXPECT_FALSE(camera.GetImageFromCamera(true, true));
    camera.SetCustomerStartValue(-2);
    EXPECT_EQ(camera.GetCustomerStartValue(), -2) << "a 16-bit value is sign-extended";
}

TEST_F(CameraHandlerBase, ProcessFunction6CountsTheListAndProcessFunction12EmptiesSavedFiles) {
    makeImage(fSitting, "a.png");
    makeImage(fSitting, "b.png");
    const FSSpec folder = folderSpec(fSitting);
    fHandler->PutFilesInList(folder.vRefNum, folder.parID, false);
    ASSERT_EQ(fHandler->GetNumberOfFiles(), 2);
    EXPECT_EQ(fHandler->ProcessFunction6(), 0);
    // Two files in the list make 3 the next number.
    EXPECT_EQ(fHandler->GetNextImageNumber(), 3);

    fHandler->AddToSavedFileList(std::make_unique<CFileObject>(itemSpec(fSitting, "a.png")));
    fHandler->AddToSavedFileList(std::make_unique<CFileObject>(itemSpec(fSitting, "b.png")));
    ASSERT_EQ(fHandler->GetSaveFileList().size(), 2u);
    EXPECT_EQ(fHandler->GetSaveFileList()[1].name.toUtf8(), "b.png");
    fHandler->ProcessFunction12();
    EXPECT_TRUE(fHandler->GetSaveFileList().empty());
}

TEST_F(CameraHandlerBase, TempFileSpecAnswersWhetherTheFileExists) {
    FSSpec spec = itemSpec(fHot, "temp.dat");
    fHandler->SetTempFileSpec(spec);
    FSSpec out;
    // The spec is filled in even when the answer is false; the result tells only whether the file
    // is on disk.
    EXPECT_FALSE(fHandler->GetTempFileSpec(&out));
    EXPECT_EQ(out.name.toUtf8(), "temp.dat");
    writeFile(fHot / "temp.dat", "x");
    EXPECT_TRUE(fHandler->GetTempFileSpec(&out));
}

// The same handler stays installed throughout, so the input type alone decides whether it is
// handed out as a camera handler.
TEST_F(CameraHandlerBase, CurrentCameraHandlerOnlyForCameraInputTypes) {
    struct Case {
        short inputType;
        bool camera;
    };
    for (const Case& c : {Case{1, false}, Case{2, true}, Case{4, false}, Case{7, true}, Case{8, false},
                          Case{10, true}, Case{14, true}, Case{15, true}, Case{16, false}, Case{18, true}}) {
        getMyInputPrefs()->inputType = c.inputType;
        EXPECT_EQ(getCurrentCameraHandler() != nullptr, c.camera) << "input type " << c.inputType;
    }
    getMyInputPrefs()->inputType = 15;
    // The cast picks the camera base of the test handler, which derives from two handler classes,
    // so that pointers of the same type are compared.
    EXPECT_EQ(getCurrentCameraHandler(), static_cast<TCameraHandler*>(fHandler.get()));
}

using CaptureConfirmationTest = CaptureFixture;

TEST_F(CaptureConfirmationTest, NothingAskedWithoutConfirmAndExternalDisplay) {
    bool flag = false;
    FSSpec spec = itemSpec(fSitting, "IMG_0001.jpg");
    EXPECT_TRUE(fHandler->ConfirmSaveImage(flag, &spec));
    EXPECT_TRUE(fCodes.fCodes.empty());
    EXPECT_TRUE(fConfirmation.fRequests.empty());
}

// With the external display on and confirmation off, the capture is announced and kept without a
// request to the operator. Without a preview it is still kept, but cInputReady is not sent.
TEST_F(CaptureConfirmationTest, ExternalDisplayOnlyAnnouncesWithoutWindow) {
    getMyExternalVideoPref()->use = 1;
    bool flag = false;
    FSSpec spec = itemSpec(fSitting, "IMG_0001.jpg");
    EXPECT_TRUE(fHandler->ConfirmSaveImage(flag, &spec));
    EXPECT_EQ(fCodes.fCodes, (std::vector<long>{cAcquiringImage, cInputReady}));
    EXPECT_TRUE(fConfirmation.fRequests.empty());

    // The recorder goes on collecting until it is cleared, so the first call's codes would
    // otherwise be counted again.
    fCodes.fCodes.clear();
    fHandler->fHasPreview = false;
    EXPECT_TRUE(fHandler->ConfirmSaveImage(flag, &spec)) << "no preview keeps the capture";
    EXPECT_EQ(fCodes.fCodes, (std::vector<long>{cAcquiringImage}));
}

TEST_F(CaptureConfirmationTest, OperatorAnswersDecide) {
    struct Case {
        const char* name;
        OSType answer;
        bool kept;
        bool needsPrint;
    };
    getMyInputPrefs()->confirmEachImage = 1;
    // Save and print both keep the image, and print also marks it for printing. The third answer
    // drops it, which runs one cleanup and sends cInputReady a second time.
    for (const Case& c : {Case{"save", kConfirmSave, true, false}, Case{"print", kConfirmPrint, true, true},
                          Case{"drop", fourCC("canc"), false, false}}) {
        // One handler serves all three cases, so whatever the previous answer left behind is reset
        // first.
        fHandler->SetNeedToPrint(false);
        fHandler->fCleanups = 0;
        fCodes.fCodes.clear();
        fConfirmation.fRequests.clear();
        fConfirmation.fAnswer = c.answer;
        bool flag = false;
        // Written again for each case, so that each starts with the file on disk whatever the last
        // answer did to it.
        writeFile(fSitting / "IMG_0001.jpg", "x");
        FSSpec spec = itemSpec(fSitting, "IMG_0001.jpg");
        EXPECT_EQ(fHandler->ConfirmSaveImage(flag, &spec), c.kept) << c.name;
        EXPECT_EQ(fHandler->NeedsToPrint(), c.needsPrint) << c.name;
        EXPECT_EQ(fHandler->fCleanups, c.kept ? 0 : 1) << c.name;
        ASSERT_EQ(fConfirmation.fRequests.size(), 1u) << c.name;
        EXPECT_EQ(fConfirmation.fRequests[0].imageNumber, 1) << c.name;
        const std::vector<long> expected = c.kept ? std::vector<long>{cAcquiringImage, cInputReady}
                                                  : std::vector<long>{cAcquiringImage, cInputReady, cInputReady};
        EXPECT_EQ(fCodes.fCodes, expected) << c.name;
    }
}
