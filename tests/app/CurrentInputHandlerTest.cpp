// The application's one input handler: chosen by the input type, destroyed through its own
// destructor whatever type the caller remembers, and followed by the print path's picture source.

#include "app/CurrentInputHandler.h"
#include "capture/CameraHandler.h"
#include "capture/DummyCameraHandler.h"
#include "layout/drawing/SlotPictureSource.h"
#include "preferences/general/InputSettings.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

class CurrentInputHandler : public testing::Test {
protected:
    void SetUp() override {
        fSavedInput = *getMyInputPrefs();
        fSavedHandler = setCurrentInputHandler(nullptr);
        fSavedHooks = gSittingStartHooks.install(nullptr);
        fInstallations.Install(gSlotPictureSource, nullptr);
    }
    void TearDown() override {
        destroyFileHandler(0);
        fInstallations.Restore();
        gSittingStartHooks.install(fSavedHooks);
        setCurrentInputHandler(fSavedHandler);
        *getMyInputPrefs() = fSavedInput;
    }

    ShownMessages fMessages;

private:
    tInputPrefs fSavedInput;
    TVORNFileHandler* fSavedHandler = nullptr;
    MSittingStartHooks* fSavedHooks = nullptr;
    vorn::CInstallations fInstallations;
};

TEST_F(CurrentInputHandler, TheHotFolderHandlerWithTheSettingsRotationAndThePicturesOfItsList) {
    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    getMyInputPrefs()->defaultRotation = 2;

    TVORNFileHandler* handler = initializeInputHandler();

    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(getCurrentInputHandler(), handler);
    EXPECT_NE(dynamic_cast<TDummyCameraHandler*>(handler), nullptr);
    EXPECT_EQ(getCurrentCameraHandler(), dynamic_cast<TCameraHandler*>(handler)) << "type 15 has a camera part";
    EXPECT_FLOAT_EQ(handler->GetRotation(), 90.0f);
    ASSERT_NE(gSlotPictureSource.get(), nullptr);
    EXPECT_EQ(gSlotPictureSource.get()->GetCurrentImageNumber(), handler->GetCurrentFile());
}

TEST_F(CurrentInputHandler, DestroyingWithAnotherRememberedTypeFreesTheHandlerItself) {
    // The operator changed the type while the handler of the old type was kept.
    getMyInputPrefs()->inputType = kInputTypeCameraHotFolder;
    ASSERT_NE(initializeInputHandler(), nullptr);
    const unsigned generation = inputHandlerGeneration();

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
    EXPECT_EQ(getCurrentInputHandler(), second);
    EXPECT_EQ(getCurrentCameraHandler(), nullptr) << "a file source answers no camera part";
    EXPECT_EQ(getSittingStartHooks(), dynamic_cast<MSittingStartHooks*>(second));
}

} // namespace
