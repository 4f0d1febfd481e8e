#pragma once
// The hot-folder handler on a temporary tree: a hot folder "Hot" and a sitting folder "Sitting",
// the handler installed as the current input handler, a capture clock the test moves, the list's
// change codes recorded, and every setting and global it reads put back after each test.

#include "capture/CaptureConfirmation.h"
#include "capture/DummyCameraHandler.h"
#include "capture/FileSettling.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/framework/Dependencies.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "utilities/copying/FileCopyFixture.h"
#include "utilities/naming/NamingSettings.h"
#include "utilities/operator/HeadlessAlerts.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

class THotFolderCodes : public MDependent_AC {
public:
    void DoUpdate(long change, MDependable_AC*, void*) override { fCodes.push_back(change); }
    std::vector<long> fCodes;
};

class HotFolderFixture : public FileCopyFixture {
protected:
    void SetUp() override {
        FileCopyFixture::SetUp();
        fSavedInput = *getMyInputPrefs();
        fSavedStartSitting = *getMyStartSittingPrefs();
        fSavedBarcode = *getMyBarcodeAppPrefs();
        fSavedFolders = getSittingFolders();
        setMyInputPrefToFactoryDefaults(getMyInputPrefs());
        getMyInputPrefs()->sourceKind = kCameraSourceKind;
        getMyInputPrefs()->inputType = kInputTypeAllReadableFiles;
        getMyInputPrefs()->trimPendingHotFolderFiles = 0;
        setMyStartSittingPrefToFactoryDefaults(getMyStartSittingPrefs());
        getMyStartSittingPrefs()->copyImages.copyToSittingFolder = 1;
        getMyStartSittingPrefs()->copyImages.baseName = tBaseNameStruct{};
        fSavedBaseName = std::exchange(*getBaseNamePrefPtr(), tBaseNameStruct{});
        *getMyBarcodeAppPrefs() = tBarcodeAppPrefs{};
        THeadlessAlerts::shared().reset();
        fEpoch = std::chrono::system_clock::now();
        gCaptureClock.install([this] { return fEpoch + fElapsed; });

        fSitting = makeFolder("Sitting");
        fHot = makeFolder("Hot");
        fHandler = std::make_unique<TDummyCameraHandler>();
        fSavedHandler = setCurrentInputHandler(fHandler.get());
        fSavedHooks = gSittingStartHooks.install(fHandler.get());
        fHandler->SetStartSittingFSSpec(folderSpec(fSitting));
        fHandler->SetHotFolderFSSpec(folderSpec(fHot));
        fHandler->GetFileList()->AddDependent(&fCodes);
    }
    void TearDown() override {
        gSittingStartHooks.install(fSavedHooks);
        setCurrentInputHandler(fSavedHandler);
        fHandler.reset();
        gCaptureClock.install(nullptr);
        THeadlessAlerts::shared().reset();
        getSittingFolders() = fSavedFolders;
        *getMyBarcodeAppPrefs() = fSavedBarcode;
        *getBaseNamePrefPtr() = fSavedBaseName;
        *getMyStartSittingPrefs() = fSavedStartSitting;
        *getMyInputPrefs() = fSavedInput;
        FileCopyFixture::TearDown();
    }

    // A small JPEG (".jpg") or PNG image; `bytes` receives its content when given.
    std::filesystem::path makeImage(const std::filesystem::path& folder, const std::string& name) {
        const Rect bounds{0, 0, 6, 8};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        const FSSpec spec = itemSpec(folder, name);
        const bool jpeg = name.ends_with(".jpg") || name.ends_with(".JPG");
        EXPECT_EQ(writeGWorldToImageFile(world.get(), &spec, jpeg ? kFileTypeJPEG : kFileTypePNG, 72), noErr);
        return folder / name;
    }

    // Moves the capture clock on by that many milliseconds and polls.
    void pollAfter(long milliseconds) {
        // The files' own stamps are real time: the clock never lags it, however slowly a busy
        // machine made them, or a file made late would look newer than the clock says it is now.
        fEpoch = std::max(fEpoch, std::chrono::system_clock::now() - fElapsed);
        fElapsed += std::chrono::milliseconds(milliseconds);
        vorn::forgetFolderListings();
        fHandler->Check4NewFiles();
    }
    // Polls once every file has settled.
    void pollSettled() { pollAfter(5000); }

    std::vector<std::string> sittingFiles() const {
        std::vector<std::string> names;
        for (const std::string& name : entriesOf(fSitting))
            if (!name.starts_with("."))
                names.push_back(name);
        return names;
    }

    std::vector<std::string> listedNames() const {
        std::vector<std::string> names;
        for (long i = 1; i <= fHandler->GetNumberOfFiles(); ++i)
            names.push_back(fHandler->TAllFilesHandler::GetImage(i)->GetFileName().toUtf8());
        return names;
    }

    std::filesystem::path fSitting;
    std::filesystem::path fHot;
    std::unique_ptr<TDummyCameraHandler> fHandler;
    THotFolderCodes fCodes;
    std::chrono::system_clock::time_point fEpoch;
    std::chrono::milliseconds fElapsed{0};

private:
    tInputPrefs fSavedInput;
    tStartSittingPrefStruct fSavedStartSitting;
    tBarcodeAppPrefs fSavedBarcode;
    tBaseNameStruct fSavedBaseName;
    TSittingFolders fSavedFolders;
    TVORNFileHandler* fSavedHandler = nullptr;
    MSittingStartHooks* fSavedHooks = nullptr;
};
