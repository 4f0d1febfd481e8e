#include "app/StationSittingSide.h"

#include "app/CurrentInputHandler.h"
#include "app/ReviewEntries.h"
#include "app/UtilityLaunchers.h"
#include "preferences/general/InputSettings.h"
#include "sittings/CompanionAliases.h"
#include "sittings/CompanionMessages.h"
#include "utilities/aliases/AliasFiles.h"

#include <algorithm>
#include <limits>

// Through the entry every review takes, so that a school sitting asks for its first student.
void TStationSittingSide::OpenReviewWindow(long imageCount) {
    const long count = std::clamp<long>(imageCount, 0, std::numeric_limits<short>::max());
    (void)DoCreatePreviewImageWindow(short(count));
}

void TStationSittingSide::OpenDeleteSittingFolderWindow() { GoToDeleteSittingFolderWindow(); }

// Making the new handler destroys the current one.
void TStationSittingSide::RecreateInputHandler() { (void)initializeInputHandler(); }

void TStationSittingSide::StartCameraCompanionApp() {
    (void)myJumpToApp(gCameraAppFSSpec, getMyInputPrefs()->cameraAppToFront != 0);
}

void TStationSittingSide::SendBarcodeAppEvent(OSType code) { (void)mySendDummyEvent(code); }
