/*
 * Takes a sitting from the operator's command to an open review window, or back out again. The
 * start without a card checks the disk, lets the operator pick a settings set, runs the camera
 * steps, enters the sitting and then transfers the images; once the sitting is entered, its
 * failures leave through one common clean-up. The start with a card either copies the card after a
 * confirmation or works with the connected camera. Both work on the current input handler, the
 * camera hooks, the sitting folders and the preferences, and the camera steps depend on their
 * order.
 */
#include "sittings/SittingStart.h"

#include "platform/framework/Alerts.h"
#include "platform/framework/KeyEvents.h"
#include "preferences/general/CombineSittingSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "sittings/StartSittingHandler.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/operator/UserMessages.h"

#include <string>

namespace {

constexpr short kCameraMessages = 4004;
constexpr short kCameraFailureEntry = 8;
constexpr short kConfirmCardSittingAlert = 1012;
constexpr SInt16 kConfirmCardSitting = 2;

bool isFileInput() { return getMyInputPrefs()->sourceKind == kFileSourceKind; }

// Compares volume and directory ID only; the name in the spec plays no part.
bool sameFolder(const FSSpec& a, const FSSpec& b) { return a.vRefNum == b.vRefNum && a.parID == b.parID; }

Str255 settingsSetTitle(short n) {
    return Str255(std::string(getNewInputPrefs(n)->configurationName.text()) + " - " +
                  std::string(getNewStartSittingPrefs(n)->configurationName.text()));
}

// Window 1188; false when the operator cancelled. A set that changes the input type gets its
// own input handler.
bool chooseSettingsSet() {
    if (getMyCombineSittingPrefs()->askForCombination == 0)
        return true;
    const short choice = sittingQuestions().ChooseSettingsSet(settingsSetTitle(1), settingsSetTitle(2));
    // Anything but 1 or 2 counts as a cancel, and the current configuration stays as it was.
    if (choice != 1 && choice != 2)
        return false;
    // Read before the switch and compared with a fresh read after it. Both preference records move
    // to the same set number, so input and start settings stay paired.
    const SInt16 inputType = getMyInputPrefs()->inputType;
    getMyInputPrefs()->currentConfiguration = choice;
    getMyStartSittingPrefs()->currentConfiguration = choice;
    if (getMyInputPrefs()->inputType != inputType)
        sittingStation().RecreateInputHandler();
    return true;
}

// The camera start: 0 to go on; any other result has been dealt with.
short startCamera(MSittingStartHooks& camera) {
    // Any failure of this step is turned into a cancel: no message, no beep and no
    // ProcessFunction10.
    if (camera.ProcessFunction1() != 0)
        return -99;
    short result = camera.ProcessFunction2();
    if (result == 0)
        result = camera.ProcessFunction3();
    if (result == 0)
        result = camera.FindCamera();
    if (result == -99)
        return result;
    // Tested before ProcessFunction4 runs, so a failure of that later step beeps and gets
    // ProcessFunction10 but shows no message here. A -1 skips the message and still gets the rest.
    if (result != 0 && result != -1)
        DisplayFailureMessage(kCameraMessages, kCameraFailureEntry);
    if (result == 0)
        result = camera.ProcessFunction4();
    if (result != 0) {
        SysBeep(1);
        camera.ProcessFunction10();
        sittingStation().RefreshReviewWindow();
    }
    return result;
}

// Leaves the sitting again. The card is cleaned up only when the transfer went through and
// the card folder is not the sitting folder.
void endSittingStart(TVORNFileHandler& handler, MSittingStartHooks& camera, bool cleanCard) {
    // The order matters. The folder comparison is made while the handler is still in the sitting,
    // and the file count is read before ClearFileList empties the list; cleared first, the count
    // would be 0 and the card would not be cleaned up. SetStartSitting(false) also destroys the
    // start-sitting handler.
    TSittingFolders& folders = getSittingFolders();
    const FSSpec sitting = folders.GetSittingFSSpec();
    const bool hotFolderIsSitting = sameFolder(handler.GetHotFolderFSSpec(), sitting);
    if (getMyStartSittingPrefs()->deleteEmptySittingFolder != 0 && !hotFolderIsSitting)
        DeleteFolderIfEmpty(sitting);
    handler.SetStartSitting(false);
    if (cleanCard && !hotFolderIsSitting && isFileInput() && handler.GetNumberOfFiles() > 0)
        folders.DeletePCCardAndUnmount();
    handler.ClearFileList();
    camera.ProcessFunction12();
    handler.ExitToMain();
    sittingStation().RefreshReviewWindow();
}

} // namespace

tSittingStartResult NewPCCardSitting(short unused) {
    (void)unused;
    // Tested first so that without an input handler no old sitting folders are deleted.
    if (getCurrentInputHandler() == nullptr)
        return tSittingStartResult::notStarted;
    return StartDirectConnectWithoutCard();
}

tSittingStartResult StartDirectConnectWithoutCard() {
    TSittingFolders& folders = getSittingFolders();
    if (folders.CheckForAvailableHardDiskSpace() == tDiskSpace::full)
        return tSittingStartResult::notStarted;
    folders.DeleteOldSittingFoldersAtStart();
    // Tested from left to right: the operator is asked for a set only when there is a camera side
    // and a handler to use it. Both are fetched after the answer, since a pointer taken earlier
    // could refer to a destroyed handler.
    if (getSittingStartHooks() == nullptr || getCurrentInputHandler() == nullptr || !chooseSettingsSet())
        return tSittingStartResult::notStarted;
    // Choosing a set may have made a new input handler.
    MSittingStartHooks* camera = getSittingStartHooks();
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (camera == nullptr || handler == nullptr || startCamera(*camera) != 0)
        return tSittingStartResult::notStarted;

    handler->SetStartSitting(true);
    // Runs the new handler's ProcessFunction1, which makes the sitting folder and settles the base
    // name, so the folder comparison below has to come after it.
    if (!handler->SetStartSittingHandler(createStartSittingHandler())) {
        endSittingStart(*handler, *camera, false);
        return tSittingStartResult::ended;
    }
    // The source folder can never be the sitting folder: the card clean-up would delete the
    // sitting's own images.
    if (sameFolder(handler->GetHotFolderFSSpec(), folders.GetSittingFSSpec())) {
        DisplayFailureMessage("Source Folder can not be the same as the Destination Folder!");
        endSittingStart(*handler, *camera, false);
        return tSittingStartResult::ended;
    }
    // Remembers whether the transfer went through, which later decides on the card clean-up. The
    // result of ProcessFunction6 is not looked at.
    bool transferred = camera->ProcessFunction5() == 0;
    if (transferred)
        camera->ProcessFunction6();
    // With this option at 0 the sitting ends at once in either case; ProcessFunction7 only decides
    // whether ProcessFunction11 runs and whether the card may be cleaned up.
    if (getMyStartSittingPrefs()->copyImages.entoOption == 0) {
        if (camera->ProcessFunction7() == 0)
            camera->ProcessFunction11();
        else
            transferred = false;
    } else if (camera->ProcessFunction8() == 0 && camera->ProcessFunction7() == 0) {
        const long count = handler->GetNumberOfFiles();
        // Zero images is an error for file input only; other input opens the review window with 0
        // images.
        if (!isFileInput() || count > 0) {
            sittingStation().HideReviewWindow();
            sittingStation().OpenReviewWindow(count);
            if (isFileInput() && count > 0 && transferred)
                folders.DeletePCCardAndUnmount();
            if (getMyInputPrefs()->launchCameraApp != 0 && getMyInputPrefs()->inputType == kInputTypeCameraHotFolder)
                sittingStation().StartCameraCompanionApp();
            return tSittingStartResult::started;
        }
        DisplayFailureMessage("No images were found!");
    } else {
        transferred = false;
    }
    endSittingStart(*handler, *camera, transferred);
    return tSittingStartResult::ended;
}

// Installs no start-sitting handler, so it makes the sitting folder itself through
// CreateCustomFolder. With the confirming start kind it copies the card and returns without the
// input handler entering the sitting; otherwise it looks for the camera first.
tSittingStartResult StartNewDirectConnectWithCard() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    MSittingStartHooks* camera = getSittingStartHooks();
    if (handler == nullptr || camera == nullptr)
        return tSittingStartResult::notStarted;
    TSittingFolders& folders = getSittingFolders();
    if (getMyStartSittingPrefs()->startKind == kConfirmCardSitting) {
        if (Alert(kConfirmCardSittingAlert) == 2)
            return tSittingStartResult::notStarted;
        // Any failure to make the folder stops here: the images would have nowhere to go.
        if (folders.CreateCustomFolder() != noErr)
            return tSittingStartResult::notStarted;
        camera->CopyImagesFromPCCardToHardDisk();
        // A copy that brought no images leaves an empty folder behind, which goes again if the
        // settings say so.
        if (getMyStartSittingPrefs()->deleteEmptySittingFolder != 0)
            DeleteFolderIfEmpty(folders.GetSittingFSSpec());
        return tSittingStartResult::ended;
    }
    if (const short found = camera->FindCamera(); found != 0) {
        if (found != -99)
            DisplayFailureMessage(kCameraMessages, kCameraFailureEntry);
        return tSittingStartResult::notStarted;
    }
    if (camera->ProcessFunction4() != 0)
        return tSittingStartResult::notStarted;
    handler->SetStartSitting(true);
    if (camera->ProcessFunction5() != 0)
        return tSittingStartResult::ended;
    short count = camera->GetNumberOfImagesOnPCCard();
    if (count >= 0)
        handler->SetStartSitting(true);
    // Counted again after the question, because the operator may have had the images erased.
    if (count > 0) {
        camera->ConfirmAndEraseImages();
        count = camera->GetNumberOfImagesOnPCCard();
    }
    // Not only a missing main folder or a cancel: no folder made, no review of a sitting.
    if (folders.CreateCustomFolder() != noErr)
        return tSittingStartResult::ended;
    sittingStation().OpenReviewWindow(handler->GetNumberOfFiles());
    return tSittingStartResult::started;
}
