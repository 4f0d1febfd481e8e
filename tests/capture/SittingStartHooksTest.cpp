// A sitting start driven through the camera handler base: the start functions in their order,
// with what the base does in them.

#include "capture/AllFilesHandler.h"
#include "capture/CameraHandler.h"
#include "sittings/SittingFixture.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingStart.h"

namespace {

// The camera side's start functions, recorded, then done as the base does them.
class TRecordingInputHandler : public TAllFilesHandler, public TCameraHandler {
public:
    using TAllFilesHandler::IsValidFile;
    // The base call is an argument, so it has finished before record() notes the name, and its
    // result is passed on unchanged. The start therefore decides on the base's own answers.
    short ProcessFunction1() override { return record("P1", TCameraHandler::ProcessFunction1()); }
    short ProcessFunction2() override { return record("P2", TCameraHandler::ProcessFunction2()); }
    short ProcessFunction3() override { return record("P3", TCameraHandler::ProcessFunction3()); }
    short FindCamera() override { return record("FindCamera", TCameraHandler::FindCamera()); }
    short ProcessFunction4() override { return record("P4", TCameraHandler::ProcessFunction4()); }
    short ProcessFunction5() override { return record("P5", TCameraHandler::ProcessFunction5()); }
    short ProcessFunction6() override { return record("P6", TCameraHandler::ProcessFunction6()); }
    short ProcessFunction7() override { return record("P7", TCameraHandler::ProcessFunction7()); }
    short ProcessFunction8() override { return record("P8", TCameraHandler::ProcessFunction8()); }
    // With no result to pass on, the comma operator puts the note first and the base call after
    // it.
    void ProcessFunction10() override { record("P10", 0), TCameraHandler::ProcessFunction10(); }
    void ProcessFunction11() override { record("P11", 0), TCameraHandler::ProcessFunction11(); }
    void ProcessFunction12() override { record("P12", 0), TCameraHandler::ProcessFunction12(); }
    std::vector<std::string> fCalls;

private:
    short record(const char* name, short result) {
        fCalls.push_back(name);
        return result;
    }
};

class SittingStartWithCameraHandler : public SittingFixture {
protected:
    // A fixed folder name and doNotPrompt let the start run without questions, and copying is off
    // so that only the start functions matter. The recorder is installed both as the current input
    // handler and as the hooks, because the start functions are called through the hooks.
    void SetUp() override {
        SittingFixture::SetUp();
        startPrefs().sittingFolderMode = kSittingFolderNamed;
        startPrefs().folderNameMode = 0;
        startPrefs().fixedFolderName.assign("Smith");
        startPrefs().doNotPrompt = 1;
        startPrefs().copyImages.copyToSittingFolder = 0;
        startPrefs().copyImages.entoOption = 0;
        getMyInputPrefs()->sourceKind = kCameraSourceKind;
        fInput = std::make_unique<TRecordingInputHandler>();
        setCurrentInputHandler(fInput.get());
        gSittingStartHooks.install(fInput.get());
    }
    // Both globals are pointed back at the fixture's own objects before fInput is destroyed, so
    // neither is left holding a dead pointer when the base fixture tears down.
    void TearDown() override {
        gSittingStartHooks.install(&fCamera);
        setCurrentInputHandler(fHandler.get());
        fInput.reset();
        SittingFixture::TearDown();
    }
    std::unique_ptr<TRecordingInputHandler> fInput;
};

} // namespace

TEST_F(SittingStartWithCameraHandler, StartFunctionsRunInOrderWithTheBaseBehaviour) {
    // A saved file and the number 40 are planted first; without them the cleared list and the 1
    // checked at the end could be mere starting values.
    fInput->AddToSavedFileList(std::make_unique<CFileObject>(FSSpec{}));
    fInput->SetNextImageNumber(40);
    StartDirectConnectWithoutCard();
    // The whole list is compared, so an extra call fails as well as a missing one. P8 and P10 are
    // recorded by the class but have no part in this start.
    const std::vector<std::string> order{"P1", "P2", "P3", "FindCamera", "P4", "P5", "P6", "P7", "P11", "P12"};
    EXPECT_EQ(fInput->fCalls, order);
    EXPECT_EQ(fInput->GetNextImageNumber(), 1) << "an empty sitting: the next capture is number 1";
    EXPECT_TRUE(fInput->GetSaveFileList().empty()) << "the end of the start clears the saved files";
}
