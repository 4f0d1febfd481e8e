// The application's one input handler: chosen by the input type, destroyed through its own
// destructor whatever type the caller remembers, and followed by the print path's picture source.

#include "app/CurrentInputHandler.h"
#include "capture/CameraHandler.h"
#include "capture/DummyCameraHandler.h"
#include "capture/kodak/KodakCameraHandler.h"
#include "capture/kodak/KodakLoader.h"
#include "platform/codecs/CameraRawTestFiles.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/FileSpecs.h"
#include "support/TempDir.h"
#include "layout/drawing/SlotPictureSource.h"
#include "preferences/general/InputSettings.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks how the program's single input handler is made, replaced and destroyed, and what follows
// it: the camera part, the sitting hooks and the slot picture source. Each test writes the input
// type into the settings first and then calls initializeInputHandler, which takes no argument. The
// fixture sets aside the settings, handler, hooks and picture source it finds, starts each test
// with the last three null, and puts them all back afterwards.
class CurrentInputHandler : public testing::Test {
protected:
    void SetUp() override {
        // Copied by value, because the tests write straight into the shared settings that
        // getMyInputPrefs points to.
        fSavedInput = *getMyInputPrefs();
        fSavedHandler = setCurrentInputHandler(nullptr);
        fSavedHooks = gSittingStartHooks.install(nullptr);
        fInstallations.Install(gSlotPictureSource, nullptr);
    }
    void TearDown() override {
        // Destroys the handler the test left before the saved one is installed again; in the other
        // order this call would hit the saved handler. Destroying also empties the slot picture
        // source, so Restore has to come later.
        destroyFileHandler(0);
        fInstallations.Restore();
        gSittingStartHooks.install(fSavedHooks);
        setCurrentInputHandler(fSavedHandler);
        *getMyInputPrefs() = fSavedInput;
    }

    ShownMessages fMessages;

private:
    tInputPrefs fSavedInput;
    // A plain pointer, held only to be put back; the fixture does not delete it.
    TVORNFileHandler* fSavedHandler = nullptr;
    MSittingStartHooks* fSavedHooks = nullptr;
    vorn::CInstallations fInstallations;
};

TEST_F(CurrentInputHandler, TheHotFolderHandlerWithTheSettingsRotationAndThePicturesOfItsList) {
    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    // The setting is a code and not an angle: 2 here is expected as 90.0f from GetRotation below.
    getMyInputPrefs()->defaultRotation = 2;

    TVORNFileHandler* handler = initializeInputHandler();

    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(getCurrentInputHandler(), handler);
    EXPECT_NE(dynamic_cast<TDummyCameraHandler*>(handler), nullptr);
    // The cast finds the camera part of the same object, which may sit at another address than the
    // TVORNFileHandler part.
    EXPECT_EQ(getCurrentCameraHandler(), dynamic_cast<TCameraHandler*>(handler)) << "type 15 has a camera part";
    EXPECT_FLOAT_EQ(handler->GetRotation(), 90.0f);
    ASSERT_NE(gSlotPictureSource.get(), nullptr);
    EXPECT_EQ(gSlotPictureSource.get()->GetCurrentImageNumber(), handler->GetCurrentFile());
}

TEST_F(CurrentInputHandler, DestroyingWithAnotherRememberedTypeFreesTheHandlerItself) {
    // The operator changed the type while the handler of the old type was kept.
    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    ASSERT_NE(initializeInputHandler(), nullptr);
    // Read after the handler is made, so that a difference below can only come from destroying it.
    const unsigned generation = inputHandlerGeneration();

    // The type passed is deliberately not the hot-folder type the handler was made with.
    destroyFileHandler(kInputTypeCanon);

    EXPECT_EQ(getCurrentInputHandler(), nullptr);
    EXPECT_EQ(getCurrentCameraHandler(), nullptr);
    EXPECT_EQ(gSlotPictureSource.get(), nullptr) << "no picture source outlives the handler's list";
    EXPECT_NE(inputHandlerGeneration(), generation);
}

TEST_F(CurrentInputHandler, ReplacingTheHandlerLeavesOnlyTheNewOne) {
    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    TVORNFileHandler* first = initializeInputHandler();
    ASSERT_NE(first, nullptr);
    getMyInputPrefs()->inputType = 1;

    TVORNFileHandler* second = initializeInputHandler();

    ASSERT_NE(second, nullptr);
    // Comparing with first would prove nothing, since the address of a freed handler may be used
    // again.
    EXPECT_EQ(getCurrentInputHandler(), second);
    EXPECT_EQ(getCurrentCameraHandler(), nullptr) << "a file source answers no camera part";
    // The sitting hooks must move to the new handler too, or they would still point at the
    // replaced one.
    EXPECT_EQ(getSittingStartHooks(), dynamic_cast<MSittingStartHooks*>(second));
}

// A station without the Kodak libraries: any other input reads a DCR file without them and says
// nothing of them; only the Kodak camera input, once picked, reports each family's library.
TEST_F(CurrentInputHandler, WithoutTheKodakLibrariesOnlyTheKodakInputSpeaksOfThem) {
    TempDir temp;
    const std::optional<tDefaultsValue> savedFolder = ReadFromMyUserDefaults(kKodakLibraryFolderKey);
    const std::string empty = (temp.path() / "no libraries").string();
    std::filesystem::create_directories(empty);
    // The folder exists but holds nothing, so a library search there finds no file. The path is
    // stored as its bytes, without a closing zero.
    WriteToMyUserDefaults(tDefaultsData(empty.begin(), empty.end()), kKodakLibraryFolderKey, false);
    rawtest::writeCameraRaw(temp.path() / "IMG_0001.DCR");
    FSSpec picture;
    ASSERT_EQ(myMakeFSSpecFromPath(temp.path() / "IMG_0001.DCR", &picture), noErr);
    // Fetches the texts anew at each call, so it judges what has been shown up to that moment. The
    // search is case-sensitive.
    auto speaksOfLibraries = [&] {
        const std::vector<std::string> texts = fMessages.texts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const std::string& text) { return text.find("Library") != std::string::npos; });
    };

    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    TVORNFileHandler* hotFolder = initializeInputHandler();
    ASSERT_NE(hotFolder, nullptr);
    hotFolder->SetCurrentFile(picture);
    GWorldPtr thumbnail = hotFolder->GetThumbnailImage();
    EXPECT_NE(thumbnail, nullptr) << "the generic reader takes the DCR file";
    // The thumbnail belongs to the caller, who has to dispose of it.
    DisposeGWorld(thumbnail);
    EXPECT_FALSE(speaksOfLibraries()) << testing::PrintToString(fMessages.texts());

    getMyInputPrefs()->inputType = kInputTypeKodakTethered;
    TVORNFileHandler* kodak = initializeInputHandler();
    ASSERT_NE(dynamic_cast<TKodakCameraHandler*>(kodak), nullptr) << "the programs make the Kodak input's handler";
    // With no library to load, a non-zero result is expected. The messages are read only after
    // this call, so those from making the handler and from the search both count.
    EXPECT_NE(getCurrentCameraHandler()->FindCamera(), 0);
    const std::vector<std::string> texts = fMessages.texts();
    // Matches the whole text, unlike the search for a part of it above.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Could not find Library: KodakDCSPro4SLRLib"), texts.end())
        << testing::PrintToString(texts);

    // If the key had no value before, empty data is written in its place.
    WriteToMyUserDefaults(savedFolder.value_or(tDefaultsValue(tDefaultsData{})), kKodakLibraryFolderKey, false);
}

} // namespace
