// The station with a tethered camera (input types 17 and 18) over the simulated camera: pictures
// taken during a sitting come into the sitting folder under their capture names and into the
// sitting's list; a pulled cable is told and the station goes on; without a camera the sitting
// says why it does not start.

#include "TetheredStationFixture.h"

#include "capture/CaptureCounts.h"
#include "capture/tethered/CanonCameraSettings.h"
#include "capture/tethered/NikonCameraSettings.h"
#include "platform/files/DirectoryIds.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/ChangeCodes.h"

#include <algorithm>

namespace fs = std::filesystem;
using namespace vorn::tethered;

namespace {

struct tBrandCase {
    const char* name;
    short inputType;
    long countedPerCapture;
};

class TetheredStation : public TetheredStationFixture, public testing::WithParamInterface<tBrandCase> {
protected:
    // The handler's next picture, asked for until it comes (null when it never does).
    vorn::tOwnedOffscreen fetchedPicture(bool deleteAfter, bool fullSize) {
        vorn::tOwnedOffscreen image;
        pollUntil([&] {
            image = vorn::tOwnedOffscreen(fHandler->GetImageFromCamera(deleteAfter, fullSize));
            return image != nullptr;
        });
        return image;
    }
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
    EXPECT_EQ(fCodes.count(cCaptureFailed), 1) << "the status says why instead of going back to ready";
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

short widthOf(GWorldPtr world) {
    Rect bounds;
    GetPortBounds(world, &bounds);
    return short(bounds.right - bounds.left);
}

// The camera window's picture: the newest picture is fetched into the temporary folder without
// going into the sitting (it still comes in as a capture), served until the window lets it go,
// and not fetched again; a fetch that breaks leaves no file.
TEST_P(TetheredStation, TheCameraWindowGetsTheNewestPictureThroughATemporaryFileOutsideTheSitting) {
    startWithCamera(GetParam().inputType);
    const fs::path temporary = fRoot / "Temporary";
    fs::create_directories(temporary);
    FSSpec folder;
    ASSERT_EQ(directoryIdForPath(temporary, &folder.vRefNum, &folder.parID), noErr);
    fHandler->SetTempFileSpec(folder);
    ASSERT_TRUE(pollUntil([this] { return fHandler->IsConnected(); }));
    EXPECT_EQ(vorn::tOwnedOffscreen(fHandler->GetImageFromCamera(false, true)), nullptr) << "no picture yet";

    const fs::path file = temporary / (std::string("Temp") + GetParam().name + "File.JPG");
    const auto fetched = [this](bool deleteAfter, bool fullSize) { return fetchedPicture(deleteAfter, fullSize); };
    fHandler->GrabImage();
    vorn::tOwnedOffscreen full = fetched(false, true);
    ASSERT_NE(full, nullptr) << toldTheOperator();
    EXPECT_EQ(widthOf(full.get()), 8);
    EXPECT_EQ(readFileText(file), readFileText(fSamples / "a.jpg"));
    EXPECT_EQ(fHandler->WaitingCount(), 1u) << "still waiting for the sitting";
    EXPECT_EQ(fHandler->GetNumberOfFiles(), 0);

    vorn::tOwnedOffscreen preview(fHandler->GetImageFromCamera(true, false));
    EXPECT_NE(preview, nullptr);
    EXPECT_FALSE(fs::exists(file));
    for (int pass = 0; pass < 10; ++pass)
        EXPECT_EQ(vorn::tOwnedOffscreen(fHandler->GetImageFromCamera(true, false)), nullptr) << "offered already";
    EXPECT_FALSE(fs::exists(file));

    // A fetch that breaks off leaves no temporary file.
    fCamera->setBlockSize(16);
    fCamera->breakDownloads(40, 1);
    fHandler->GrabImage();
    ASSERT_TRUE(pollUntil([&] {
        EXPECT_EQ(vorn::tOwnedOffscreen(fHandler->GetImageFromCamera(false, true)), nullptr);
        return toldTheOperator().find("could not be fetched for the camera window") != std::string::npos;
    }));
    EXPECT_EQ(filesIn(temporary), std::vector<std::string>{});

    // In a sitting both pictures come in as captures, and the next one reaches both.
    startSitting();
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 2; })) << toldTheOperator();
    fHandler->GrabImage();
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 3; })) << toldTheOperator();
    vorn::tOwnedOffscreen third = fetched(true, true);
    ASSERT_NE(third, nullptr) << toldTheOperator();
    EXPECT_EQ(widthOf(third.get()), 8) << "the samples come round again";
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(filesIn(sittingFolder()).size(), 3u);
    EXPECT_EQ(fCodes.count(cNewFileSaved), 3);
}

// While the window's picture is still arriving its temporary file is half there: asking again
// then neither reads nor deletes it, and the picture is served once it has come.
TEST_P(TetheredStation, TheCameraWindowWaitsForAPictureStillArriving) {
    startWithCamera(GetParam().inputType);
    const fs::path temporary = fRoot / "Temporary";
    fs::create_directories(temporary);
    FSSpec folder;
    ASSERT_EQ(directoryIdForPath(temporary, &folder.vRefNum, &folder.parID), noErr);
    fHandler->SetTempFileSpec(folder);
    ASSERT_TRUE(pollUntil([this] { return fHandler->IsConnected(); }));
    const fs::path file = temporary / (std::string("Temp") + GetParam().name + "File.JPG");
    const auto served = [this] { return fetchedPicture(true, true); };
    // The first picture names the temporary file; the next one arrives into the same name.
    fHandler->GrabImage();
    ASSERT_NE(served(), nullptr) << toldTheOperator();
    EXPECT_FALSE(fs::exists(file));
    fHandler->GrabImage();
    ASSERT_TRUE(pollUntil([this] { return fHandler->WaitingCount() == 2; })) << toldTheOperator();

    fCamera->setBlockSize(16);
    fCamera->pauseDownloads(32);
    EXPECT_EQ(vorn::tOwnedOffscreen(fHandler->GetImageFromCamera(true, true)), nullptr);
    ASSERT_TRUE(pollUntil([&] { return fCamera->downloadPaused(); }));
    ASSERT_TRUE(fs::exists(file));
    for (int pass = 0; pass < 5; ++pass)
        EXPECT_EQ(vorn::tOwnedOffscreen(fHandler->GetImageFromCamera(true, true)), nullptr) << "still arriving";
    EXPECT_TRUE(fs::exists(file)) << "a half-fetched picture is left to arrive";
    fCamera->resumeDownloads();

    vorn::tOwnedOffscreen image = served();
    ASSERT_NE(image, nullptr) << toldTheOperator();
    EXPECT_GT(widthOf(image.get()), 0);
    EXPECT_FALSE(fs::exists(file));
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
    const auto current = [this](tCameraSetting setting) {
        tSettingChoices choices;
        if (fCamera->readSetting(setting, choices) != tCameraStatus::ok || choices.current < 0)
            return std::string();
        return choices.choices[std::size_t(choices.current)];
    };
    const struct {
        const char* name;
        tCameraSetting setting;
        std::string expected;
    } settings[] = {
        {"file type", tCameraSetting::fileType, nikon ? "RAW" : "JPEG Fine"},
        {"white balance", tCameraSetting::whiteBalance, nikon ? "Cloudy" : "Auto"},
        {"exposure compensation", tCameraSetting::exposureCompensation, nikon ? "+0.33" : "0"},
        {"shutter speed", tCameraSetting::shutterSpeed, "1/125"},
    };
    // The stored settings go in one by one, each once the camera has reported it: each is waited for.
    EXPECT_TRUE(pollUntil([&] {
        return std::ranges::all_of(settings, [&](const auto& s) { return current(s.setting) == s.expected; });
    }));
    // What must not go in (a Canon taking Nikon's, a speed the camera does not list) is given polls to.
    for (int pass = 0; pass < 20; ++pass)
        fHandler->Check4NewFiles();
    for (const auto& s : settings)
        EXPECT_EQ(current(s.setting), s.expected) << s.name;
}

// A sitting taken up again: the pictures already in its folder are listed at the start, not as
// new ones, unless the start-sitting switch keeps the camera from it.
TEST_P(TetheredStation, TheSittingFolderIsListedAtTheStartUnlessTheSettingsSayNot) {
    startWithCamera(GetParam().inputType);
    startSitting();
    for (const char* name : {"a.jpg", "b.jpg"})
        fs::copy_file(fSamples / name, sittingFolder() / name);
    getMyInputPrefs()->markNewImages = 1;
    for (const bool suppressed : {true, false}) {
        getMyStartSittingPrefs()->copyImages.cpnwOption = suppressed ? 1 : 0;
        EXPECT_EQ(fHandler->ProcessFunction6(), 0);
        EXPECT_EQ(fHandler->GetNumberOfFiles(), suppressed ? 0 : 2) << "suppressed " << suppressed;
    }
    EXPECT_EQ(getMyInputPrefs()->markNewImages, 1) << "the mark for new pictures is back";

    fHandler->GrabImage();
    ASSERT_TRUE(idleUntil([this] { return fHandler->GetNumberOfFiles() == 3; })) << toldTheOperator();
}

// The cable pulled and put back, in turn: each loss is told once however long the camera stays
// away (1356 and the message), and the camera is taken back when it is there again (1330).
struct tCableCase {
    const char* name;
    const char* events; // 'p' pull the cable, 'i' plug it in again
    long lossesTold;
    long returnsTold;
};

class TetheredCable : public TetheredStationFixture, public testing::WithParamInterface<tCableCase> {};

TEST_P(TetheredCable, EachLossIsToldOnceAndTheCameraIsTakenBack) {
    const tCableCase& c = GetParam();
    startWithCamera(kInputTypeNikon);
    ASSERT_TRUE(pollUntil([this] { return fHandler->IsConnected(); }));
    for (const char* event = c.events; *event; ++event) {
        if (*event == 'p') {
            fCamera->pullCable();
            ASSERT_TRUE(pollUntil([this] { return !fHandler->IsConnected(); }));
            // The camera stays away over many polls and a try to connect again.
            const auto away = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
            pollUntil([&] { return std::chrono::steady_clock::now() > away; });
        } else {
            fCamera->plugIn();
            ASSERT_TRUE(pollUntil([this] { return fHandler->IsConnected(); }));
        }
    }
    const std::string told = toldTheOperator();
    long messages = 0;
    for (std::size_t at = told.find("Camera has been disconnected!"); at != std::string::npos;
         at = told.find("Camera has been disconnected!", at + 1))
        ++messages;
    EXPECT_EQ(messages, c.lossesTold) << told;
    EXPECT_EQ(fCodes.count(cCameraDisconnected), c.lossesTold);
    EXPECT_EQ(fCodes.count(cInputReady), c.returnsTold);
}

INSTANTIATE_TEST_SUITE_P(Cable, TetheredCable,
                         testing::Values(tCableCase{"PulledAndLeft", "p", 1, 0},
                                         tCableCase{"PulledAndBack", "pi", 1, 1},
                                         tCableCase{"PulledTwice", "pipi", 2, 2}),
                         [](const testing::TestParamInfo<tCableCase>& info) { return std::string(info.param.name); });

// A Canon camera takes the stored codes when it connects: the quality only from a record stored
// with a body of its own line, nothing at all from a record where nothing was stored.
struct tCanonStoredCase {
    const char* name;
    std::int32_t fileType;
    std::int16_t legacyMark;
    bool legacyCamera;
    bool takesSettings;
    bool takesQuality;
};

class CanonStoredSettings : public TetheredStationFixture, public testing::WithParamInterface<tCanonStoredCase> {};

TEST_P(CanonStoredSettings, GoIntoTheCameraAsStoredAndForItsLine) {
    const tCanonStoredCase& c = GetParam();
    tCanonCameraSettings stored;
    stored.fileType = c.fileType;
    stored.legacyMark = c.legacyMark;
    stored.aperture = 0x40;     // 11
    stored.shutterSpeed = 0x80; // 1/500
    stored.ISO = 0x60;          // 800
    stored.EVValue = 0xFD;      // -1/3
    stored.whiteBalance = 8;    // Shade
    fLegacyCamera = c.legacyCamera;
    startWithCamera(kInputTypeCanon, [&] { writeCanonCameraSettings(stored); });
    ASSERT_TRUE(pollUntil([this] { return fHandler->IsConnected(); }));
    const auto current = [this](tCameraSetting setting) { return fCamera->codes(setting).current.value_or(-1); };
    // The simulated camera's own values: Large Fine, 5.6, 1/125, ISO 200, 0 EV.
    const struct {
        const char* name;
        tCameraSetting setting;
        int expected;
    } settings[] = {
        {"aperture", tCameraSetting::aperture, c.takesSettings ? 0x40 : 0x30},
        {"shutter speed", tCameraSetting::shutterSpeed, c.takesSettings ? 0x80 : 0x70},
        {"ISO", tCameraSetting::iso, c.takesSettings ? 0x60 : 0x50},
        {"exposure compensation", tCameraSetting::exposureCompensation, c.takesSettings ? 0xFD : 0x00},
        {"quality", tCameraSetting::fileType, c.takesQuality ? c.fileType : 0x00130F0F},
        {"white balance", tCameraSetting::whiteBalance, c.takesSettings ? 8 : 0},
    };
    const bool asksReSave = c.takesSettings && !c.takesQuality;
    const auto toldReSave = [this] { return toldTheOperator().find("Re-Save") != std::string::npos; };
    // The stored codes go in one by one as the camera answers: each is waited for, and the word.
    EXPECT_TRUE(pollUntil([&] {
        return toldReSave() == asksReSave &&
               std::ranges::all_of(settings, [&](const auto& s) { return current(s.setting) == s.expected; });
    }));
    // What must not go in (storing nothing, or a quality of another line) is given polls to.
    for (int pass = 0; pass < 20; ++pass) {
        fHandler->Check4NewFiles();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const auto& s : settings)
        EXPECT_EQ(current(s.setting), s.expected) << s.name;
    EXPECT_EQ(toldReSave(), asksReSave) << toldTheOperator();
}

INSTANTIATE_TEST_SUITE_P(
    Records, CanonStoredSettings,
    testing::Values(
        tCanonStoredCase{"NothingStored", 0, 0, false, false, false},
        tCanonStoredCase{"StoredFromANewerBody", 0x00640F0F, 0, false, true, true},
        tCanonStoredCase{"StoredFromALegacyBodyForALegacyBody", 0x00640F0F, kCanonLegacyMark, true, true, true},
        tCanonStoredCase{"StoredFromALegacyBodyForANewerBody", 0x00640F0F, kCanonLegacyMark, false, true, false},
        tCanonStoredCase{"StoredFromANewerBodyForALegacyBody", 0x00640F0F, 0, true, true, false}),
    [](const testing::TestParamInfo<tCanonStoredCase>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Brands, TetheredStation,
                         testing::Values(tBrandCase{"Nikon", kInputTypeNikon, 1},
                                         tBrandCase{"Canon", kInputTypeCanon, 0}),
                         [](const testing::TestParamInfo<tBrandCase>& info) { return std::string(info.param.name); });

} // namespace
