#pragma once
// A started station whose tethered camera (input types 17 and 18) is the simulated one over a
// folder of two samples, the test keeping a hand on its cable; the change codes of the
// handler's image list are recorded.

#include "StationFixture.h"

#include "app/CurrentInputHandler.h"
#include "capture/tethered/SimulatedCamera.h"
#include "capture/tethered/TetheredCameraHandler.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ImageFileList.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingStart.h"
#include "support/Eventually.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

inline constexpr auto kTetheredPatience = vorn::test::kPatience;

class TCodes : public MDependent_AC {
public:
    void DoUpdate(long change, MDependable_AC*, void*) override { fCodes.push_back(change); }
    long count(long code) const { return long(std::count(fCodes.begin(), fCodes.end(), code)); }
    std::vector<long> fCodes;
};

class TetheredStationFixture : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        fSavedInput = *getMyInputPrefs();
        fSavedStart = *getMyStartSittingPrefs();
        fSamples = fRoot / "samples";
        std::filesystem::create_directories(fSamples);
        makeSample("a.jpg", 8, 6);
        makeSample("b.jpg", 10, 7);
        // The station's camera is the simulated one; the test keeps a hand on its cable.
        fSavedMaker =
            gTetheredBackendMaker.install([this](tTetheredBrand) -> std::unique_ptr<vorn::tethered::MCameraBackend> {
                if (!fCameraAttached)
                    return nullptr;
                auto camera = std::make_unique<vorn::tethered::CSimulatedCamera>(fSamples, "Simulated D80");
                camera->setLegacy(fLegacyCamera);
                fCamera = camera.get();
                return camera;
            });
    }
    void TearDown() override {
        if (fHandler)
            fHandler->GetFileList()->RemoveDependent(&fCodes);
        destroyFileHandler(0);
        gTetheredBackendMaker.install(fSavedMaker);
        *getMyInputPrefs() = fSavedInput;
        *getMyStartSittingPrefs() = fSavedStart;
        StationFixture::TearDown();
    }

    void makeSample(const std::string& name, short width, short height) {
        const Rect bounds{0, 0, height, width};
        vorn::tOwnedOffscreen world(myNewGWorld(&bounds));
        std::ofstream(fSamples / name).close(); // a specification names a file that is there
        FSSpec spec;
        ASSERT_EQ(myMakeFSSpecFromPath(fSamples / name, &spec), noErr);
        ASSERT_EQ(writeGWorldToImageFile(world.get(), &spec, kFileTypeJPEG, 72), noErr);
    }

    // The station started, then (the settings it read in place) the tethered handler made.
    void startWithCamera(short inputType, const std::function<void()>& beforeHandler = {}) {
        startStation();
        if (beforeHandler)
            beforeHandler();
        getMyInputPrefs()->inputType = inputType;
        getMyInputPrefs()->sourceKind = kCameraSourceKind;
        getMyStartSittingPrefs()->copyImages.entoOption = 1; // the sitting runs on after its start
        getMyStartSittingPrefs()->sittingFolderMode = kSittingFolderDateFirst;
        fHandler = dynamic_cast<TTetheredCameraHandler*>(initializeInputHandler());
        ASSERT_NE(fHandler, nullptr);
        fHandler->GetFileList()->AddDependent(&fCodes);
    }

    // Idle passes of the station until the condition holds.
    bool idleUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kTetheredPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            fStations.back()->DoIdle(idleContinue);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The handler's own poll (before a sitting the station does not poll the input).
    bool pollUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + kTetheredPatience;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            fHandler->Check4NewFiles();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    void startSitting() {
        // Before a sitting nothing polls the handler: the sitting's start takes the camera's news.
        const auto deadline = std::chrono::steady_clock::now() + kTetheredPatience;
        while (!fHandler->GetSession()->connected() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::started) << toldTheOperator();
        fHandler->StartIdle();
        ASSERT_TRUE(fHandler->IsStartSitting());
    }

    std::filesystem::path sittingFolder() const {
        std::filesystem::path folder;
        const FSSpec& sitting = fHandler->GetStartSittingFSSpec();
        EXPECT_EQ(pathForFolder(sitting.vRefNum, sitting.parID, &folder), noErr);
        return folder;
    }

    // The files of a folder but the side files that carry their Finder information.
    std::vector<std::string> filesIn(const std::filesystem::path& folder) const {
        std::vector<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && !isSideFileName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path fSamples;
    bool fCameraAttached = true;
    bool fLegacyCamera = false;
    vorn::tethered::CSimulatedCamera* fCamera = nullptr;
    TTetheredCameraHandler* fHandler = nullptr;
    TCodes fCodes;

private:
    tInputPrefs fSavedInput;
    tStartSittingPrefStruct fSavedStart;
    TetheredBackendMaker fSavedMaker;
};
