/*
 * Gives each capture test known preferences, empty folders to work in and a handler whose
 * surroundings are recorded instead of shown. SetUp copies the global settings before it changes
 * them, then installs its doubles and keeps the pointers they replace. TearDown takes the doubles
 * out again before the handler is destroyed, and only then writes the settings back. Tests script
 * the doubles through their public fields and read the recorded calls from them.
 */
#pragma once
// The capture tests' world: a temporary folder tree with a sitting folder and a hot folder, an
// input handler that is both sides (the all-files handler and the camera handler) installed as
// the current one, the operator's confirmation scripted, and every setting the handlers read put
// back after each test.

#include "capture/AllFilesHandler.h"
#include "capture/CameraHandler.h"
#include "capture/CaptureConfirmation.h"
#include "capture/SchoolModeFiles.h"
#include "imaging/ImageFileReading.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Dependencies.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/ExternalDisplaySettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/SittingHooks.h"
#include "utilities/copying/FileCopyFixture.h"
#include "utilities/naming/ImageFileNames.h"

#include <memory>
#include <string>
#include <vector>

// The fixed base name and extension make capture names predictable: number 12 becomes
// "IMG_0012.jpg". The using declaration makes IsValidFile callable from the tests.
class TTestInputHandler : public TAllFilesHandler, public TCameraHandler {
public:
    using TAllFilesHandler::IsValidFile;

    Str31 GetExtension() override { return Str31(".jpg"); }
    Str255 GetBaseName() override { return Str255("IMG"); }
    void CleanupImageFromCameraBody() override { ++fCleanups; }
    GWorldPtr GetPreviewImageFromCameraNew(FSSpec*) override {
        // The order is top, left, bottom, right, so the preview is 8 wide and 6 high. Each call
        // makes a new one; clearing fHasPreview plays a camera that delivers none.
        const Rect bounds{0, 0, 6, 8};
        return fHasPreview ? myNewGWorld(&bounds) : nullptr;
    }

    bool fHasPreview = true;
    int fCleanups = 0;
};

// Gives the same answer to each request until a test changes fAnswer, and keeps the requests in
// order so that a test can also prove that nothing was asked.
class TScriptedConfirmation : public MCaptureConfirmation {
public:
    OSType ConfirmSave(const tCaptureConfirmRequest& request) override {
        fRequests.push_back(request);
        return fAnswer;
    }
    void ShowOnExternalDisplays(const Str255& fileName, GWorldPtr) override { fShown.push_back(fileName.toUtf8()); }

    OSType fAnswer = kConfirmSave;
    std::vector<tCaptureConfirmRequest> fRequests;
    std::vector<std::string> fShown;
};

// Attached to the handler's file list in SetUp, it keeps the change codes in the order they
// arrive, which the tests compare exactly.
class TCodeRecorder : public MDependent_AC {
public:
    void DoUpdate(long change, MDependable_AC*, void*) override { fCodes.push_back(change); }
    std::vector<long> fCodes;
};

class CaptureFixture : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fSavedInput = *getMyInputPrefs();
        fSavedStartSitting = *getMyStartSittingPrefs();
        fSavedBaseName = *getBaseNamePrefPtr();
        fSavedDatabase = *getMyDatabasePrefs();
        fSavedExternal = *getMyExternalVideoPref();
        fSavedPreview = *getMyPreviewPrefs();
        fSavedOneUp = *getMyNewOneUpPrefs();
        // The defaults come first, because they could otherwise overwrite the source kind set in
        // the next line.
        setMyInputPrefToFactoryDefaults(getMyInputPrefs());
        getMyInputPrefs()->sourceKind = kCameraSourceKind;
        *getBaseNamePrefPtr() = tBaseNameStruct{};
        getMyStartSittingPrefs()->copyImages.baseName = tBaseNameStruct{};
        getMyDatabasePrefs()->exactMatch = 0;
        getMyExternalVideoPref()->use = 0;
        gIsSpecialDbMode = false;
        // Done here and again in TearDown, so that numbers remembered for file names do not pass
        // from one test to another.
        forgetFreeNameNumbers();

        fSitting = makeFolder("Sitting");
        fHot = makeFolder("Hot");
        // Each install returns what was there before; TearDown needs these pointers to put the
        // globals back.
        fSavedConfirmation = gCaptureConfirmation.install(&fConfirmation);
        fHandler = std::make_unique<TTestInputHandler>();
        fSavedHandler = setCurrentInputHandler(fHandler.get());
        fSavedHooks = gSittingStartHooks.install(fHandler.get());
        fHandler->SetStartSittingFSSpec(folderSpec(fSitting));
        fHandler->GetFileList()->AddDependent(&fCodes);
    }
    void TearDown() override {
        // The globals must let go of the handler before reset destroys it, or they would be left
        // pointing at a dead object.
        gSittingStartHooks.install(fSavedHooks);
        setCurrentInputHandler(fSavedHandler);
        // Destroyed here and not with the members: fCodes is declared after fHandler and would be
        // gone first, while the handler's file list still had it as a dependent.
        fHandler.reset();
        gCaptureConfirmation.install(fSavedConfirmation);
        gIsSpecialDbMode = false;
        *getMyInputPrefs() = fSavedInput;
        *getMyStartSittingPrefs() = fSavedStartSitting;
        *getBaseNamePrefPtr() = fSavedBaseName;
        *getMyDatabasePrefs() = fSavedDatabase;
        *getMyExternalVideoPref() = fSavedExternal;
        *getMyPreviewPrefs() = fSavedPreview;
        *getMyNewOneUpPrefs() = fSavedOneUp;
        forgetFreeNameNumbers();
        FileCopyFixture::TearDown();
    }

    // A small image file: JPEG for ".jpg" names, PNG otherwise.
    std::filesystem::path makeImage(const std::filesystem::path& folder, const std::string& name, short width = 8,
                                    short height = 6) {
        // Height comes before width here, as the rectangle ends with bottom and right.
        const Rect bounds{0, 0, height, width};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        const FSSpec spec = itemSpec(folder, name);
        const bool jpeg = name.ends_with(".jpg") || name.ends_with(".JPG");
        // An EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
        // value; the path is therefore returned even when writing failed.
        EXPECT_EQ(writeGWorldToImageFile(world.get(), &spec, jpeg ? kFileTypeJPEG : kFileTypePNG, 72), noErr);
        return folder / name;
    }

    // The height comes first and the width second, so an image of makeImage's default size gives
    // 6, 8.
    static Point sizeOf(GWorldPtr world) {
        Rect bounds;
        GetPortBounds(world, &bounds);
        return Point{short(bounds.bottom - bounds.top), short(bounds.right - bounds.left)};
    }

    std::filesystem::path fSitting;
    std::filesystem::path fHot;
    std::unique_ptr<TTestInputHandler> fHandler;
    TScriptedConfirmation fConfirmation;
    TCodeRecorder fCodes;

private:
    tInputPrefs fSavedInput;
    tStartSittingPrefStruct fSavedStartSitting;
    tBaseNameStruct fSavedBaseName;
    tDatabasePrefs fSavedDatabase;
    tExternalVideoPrefStruct fSavedExternal;
    tPreviewPrefStruct fSavedPreview;
    tNewOneUpPrefStruct fSavedOneUp;
    // These three are borrowed, not owned; they are only handed back to where they came from.
    MCaptureConfirmation* fSavedConfirmation = nullptr;
    TVORNFileHandler* fSavedHandler = nullptr;
    MSittingStartHooks* fSavedHooks = nullptr;
};
