// The station with a tethered camera (input types 17 and 18) over the simulated camera: pictures
// taken during a sitting come into the sitting folder under their capture names and into the
// sitting's list; a pulled cable is told and the station goes on; without a camera the sitting
// says why it does not start.

#include "StationFixture.h"

#include "app/CurrentInputHandler.h"
#include "capture/CaptureCounts.h"
#include "capture/tethered/NikonCameraSettings.h"
#include "capture/tethered/SimulatedCamera.h"
#include "capture/tethered/TetheredCameraHandler.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingStart.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace vorn::tethered;

namespace {

constexpr auto kPatience = std::chrono::seconds(20);

class TCodes : public MDependent_AC {
public:
    void DoUpdate(long change, MDependable_AC*, void*) override { fCodes.push_back(change); }
    long count(long code) const { return long(std::count(fCodes.begin(), fCodes.end(), code)); }
    std::vector<long> fCodes;
};

struct tBrandCase {
    const char* name;
    short inputType;
    long countedPerCapture;
};

class TetheredStation : public StationFixture, public testing::WithParamInterface<tBrandCase> {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        fSavedInput = *getMyInputPrefs();
        fSavedStart = *getMyStartSittingPrefs();
        fSamples = fRoot / "samples";
        fs::create_directories(fSamples);
        makeSample("a.jpg", 8, 6);
        makeSample("b.jpg", 10, 7);
        // The station's camera is the simulated one; the test keeps a hand on its cable.
        fSavedMaker = gTetheredBackendMaker.install([this](tTetheredBrand) -> std::unique_ptr<MCameraBackend> {
            if (!fCameraAttached)
                return nullptr;
            auto camera = std::make_unique<CSimulatedCamera>(fSamples, "Simulated D80");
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
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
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
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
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
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!fHandler->GetSession()->connected() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(StartDirectConnectWithoutCard(), tSittingStartResult::started) << toldTheOperator();
        fHandler->StartIdle();
        ASSERT_TRUE(fHandler->IsStartSitting());
    }

    fs::path sittingFolder() const {
        fs::path folder;
        const FSSpec& sitting = fHandler->GetStartSittingFSSpec();
        EXPECT_EQ(pathForFolder(sitting.vRefNum, sitting.parID, &folder), noErr);
        return folder;
    }

    // The files of a folder but the side files that carry their Finder information.
    std::vector<std::string> filesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && !isSideFileName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path fSamples;
    bool fCameraAttached = true;
    CSimulatedCamera* fCamera = nullptr;
    TTetheredCameraHandler* fHandler = nullptr;
    TCodes fCodes;

private:
    tInputPrefs fSavedInput;
    tStartSittingPrefStruct fSavedStart;
    TetheredBackendMaker fSavedMaker;
};

TEST_P(TetheredStation, PicturesTakenInASittingComeIntoItWhole) {
    const tBrandCase& c = GetParam();
    startWithCamera(c.inputType);
    startSitting();
    const long countedBefore = capturesCounted();

    fHandler->GrabImage(); // as the space bar does
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 1; })) << toldTheOperator();
    fHandler->GrabImage();
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 2; })) << toldTheOperator();

    const std::vector<std::string> files = filesIn(sittingFolder());
    ASSERT_EQ(files.size(), 2u) << testing::PrintToString(files);
    for (const std::string& name : files) {
        EXPECT_FALSE(name.starts_with(".")) << name;
        EXPECT_TRUE(name.ends_with(".JPG")) << name;
    }
    EXPECT_EQ(readFileText(sittingFolder() / files[0]), readFileText(fSamples / "a.jpg"));
    EXPECT_EQ(readFileText(sittingFolder() / files[1]), readFileText(fSamples / "b.jpg"));
    EXPECT_EQ(fCodes.count(cAcquiringImage), 2);
    EXPECT_EQ(fCodes.count(cNewFileSaved), 2);
    EXPECT_EQ(capturesCounted() - countedBefore, 2 * c.countedPerCapture);
    EXPECT_EQ(fCamera->card().size(), 2u) << "the pictures stay on the card";
}

TEST_P(TetheredStation, APulledCableIsToldOnceAndTheCameraIsTakenBackWithItsPicture) {
    startWithCamera(GetParam().inputType);
    startSitting();

    fCamera->setBlockSize(16);
    fCamera->breakDownloads(40, 1, true); // the cable goes during the download
    fHandler->GrabImage();
    ASSERT_TRUE(idleUntil([this] { return fCodes.count(cCameraDisconnected) > 0; }));
    EXPECT_FALSE(fHandler->IsConnected());
    Str255 status;
    fHandler->GetIconAndStatusText(status);
    EXPECT_NE(std::string(status.text()).find("camera is connected"), std::string::npos) << status.text();
    for (int pass = 0; pass < 20; ++pass)
        fStations.back()->DoIdle(idleContinue);
    EXPECT_EQ(fCodes.count(cCameraDisconnected), 1);
    EXPECT_EQ(filesIn(sittingFolder()), std::vector<std::string>{}) << "no partial picture in the sitting";

    fCamera->plugIn();
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 1; })) << toldTheOperator();
    EXPECT_GE(fCodes.count(cInputReady), 1);
    const std::vector<std::string> files = filesIn(sittingFolder());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(readFileText(sittingFolder() / files[0]), readFileText(fSamples / "a.jpg"));
}

TEST_P(TetheredStation, ADownloadThatBreaksAgainLeavesNothingAndThePictureOnTheCard) {
    startWithCamera(GetParam().inputType);
    startSitting();
    fCamera->setBlockSize(16);
    fCamera->breakDownloads(40, 2);
    fHandler->GrabImage();
    ASSERT_TRUE(idleUntil([this] { return toldTheOperator().find("could not be downloaded") != std::string::npos; }));
    EXPECT_EQ(fHandler->WaitingCount(), 0u);
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0);
    EXPECT_EQ(filesIn(sittingFolder()), std::vector<std::string>{}) << "no partial picture in the sitting";
    EXPECT_EQ(fCamera->card().size(), 1u);
    EXPECT_EQ(fCodes.count(cNewFileSaved), 0);
}

TEST_P(TetheredStation, WithoutACameraTheSittingSaysSoAndDoesNotStart) {
    fCameraAttached = false;
    startWithCamera(GetParam().inputType);
    EXPECT_NE(StartDirectConnectWithoutCard(), tSittingStartResult::started);
    EXPECT_NE(toldTheOperator().find("camera is connected"), std::string::npos) << toldTheOperator();
    Str255 status;
    fHandler->GetIconAndStatusText(status);
    EXPECT_NE(std::string(status.text()).find("camera is connected"), std::string::npos) << status.text();
}

// The Nikon camera takes the stored settings it lists when it connects; Canon's are its own.
TEST_P(TetheredStation, TheStoredNikonSettingsGoIntoTheCameraItLists) {
    tNikonCameraSettings stored;
    stored.fileType = 4;     // RAW
    stored.whiteBalance = 3; // Cloudy
    stored.EVValue = 0.33f;
    stored.shutterSpeed = 39; // beyond the camera's list: left as it is
    startWithCamera(GetParam().inputType, [&] { writeNikonCameraSettings(stored); });
    ASSERT_TRUE(pollUntil([this] { return fHandler->IsConnected(); }));
    const bool nikon = GetParam().inputType == kInputTypeNikon;
    tSettingChoices fileType;
    ASSERT_TRUE(pollUntil([&] {
        return fCamera->readSetting(tCameraSetting::fileType, fileType) == tCameraStatus::ok &&
               (!nikon || fileType.current == 3);
    }));
    for (int pass = 0; pass < 20; ++pass)
        fHandler->Check4NewFiles();
    const auto current = [this](tCameraSetting setting) {
        tSettingChoices choices;
        EXPECT_EQ(fCamera->readSetting(setting, choices), tCameraStatus::ok);
        return choices.current < 0 ? std::string() : choices.choices[std::size_t(choices.current)];
    };
    EXPECT_EQ(current(tCameraSetting::fileType), nikon ? "RAW" : "JPEG Fine");
    EXPECT_EQ(current(tCameraSetting::whiteBalance), nikon ? "Cloudy" : "Auto");
    EXPECT_EQ(current(tCameraSetting::exposureCompensation), nikon ? "+0.33" : "0");
    EXPECT_EQ(current(tCameraSetting::shutterSpeed), "1/125");
}

INSTANTIATE_TEST_SUITE_P(Brands, TetheredStation,
                         testing::Values(tBrandCase{"Nikon", kInputTypeNikon, 1},
                                         tBrandCase{"Canon", kInputTypeCanon, 0}),
                         [](const testing::TestParamInfo<tBrandCase>& info) { return std::string(info.param.name); });

} // namespace
