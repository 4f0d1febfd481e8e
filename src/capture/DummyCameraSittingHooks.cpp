// The start-of-sitting hooks of the hot-folder and card handler and its barcode mode.

#include "capture/BarcodeApplication.h"
#include "capture/CardSearch.h"
#include "capture/DummyCameraHandler.h"
#include "capture/FileFilters.h"
#include "capture/HotFolderCleanUp.h"
#include "capture/SittingFolderListing.h"
#include "capture/SittingResume.h"
#include "platform/files/Catalogue.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/framework/Alerts.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "sittings/BarcodeMatchCopy.h"
#include "sittings/ChangeCodes.h"
#include "sittings/ImageFileList.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/SittingFolderNames.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderCounting.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/FolderTrouble.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder dialog asks for the card's folder or the hot folder, whichever the input takes.
constexpr short kChooseCardFolderPrompt = 22;
constexpr short kChooseHotFolderPrompt = 24;
constexpr short kCopyingFilesWindow = 9003;
constexpr short kGettingFilesWindow = 9016;
// How long the barcode mode's copy waits before it looks again at images still being written.
constexpr std::chrono::milliseconds kSettlingRescanPause{200};

bool isFileSource() { return getMyInputPrefs()->sourceKind == kFileSourceKind; }
bool isCameraSourceKind() { return getMyInputPrefs()->sourceKind == kCameraSourceKind; }
bool copiesImages() { return getMyStartSittingPrefs()->copyImages.copyToSittingFolder != 0; }

// The folder form of a folder: its volume and own id with its own name.
FSSpec folderForm(SInt16 volume, SInt32 folder) {
    FSSpec spec;
    spec.vRefNum = volume;
    spec.parID = folder;
    tCatalogEntry entry;
    if (getCatalogEntry(volume, folder, Str255(), &entry) == noErr)
        spec.name = entry.name;
    return spec;
}

// Alert 1054 (camera source) or 1056: true only for an answer that asks to clear the folder.
bool operatorClearsHotFolder() {
    const short item = Alert(isCameraSourceKind() ? kKeepHotFolderCameraAlert : kKeepHotFolderFileAlert);
    return item >= 2;
}

// The hot folder as the settings keep it: its path (empty when its disk is not there), how it is
// named to the operator, why it cannot be found, and the nearest folder above it that is there.
struct tKeptFolder {
    fs::path path;
    std::string shown;
    std::string reason;
    FSSpec nearest{};
};

tKeptFolder keptHotFolder(const tStartSittingPrefStruct& start, SInt16 volume) {
    tKeptFolder kept;
    const std::string stored = macRomanToUtf8(start.cardFolderPath.text());
    fs::path top;
    if (stored.starts_with('/'))
        kept.path = stored;
    else if (volume != 0 && pathForFolder(volume, fsRtDirID, &top) == noErr)
        kept.path = top / fs::path(stored).relative_path();
    if (kept.path.empty()) {
        kept.shown = macRomanToUtf8(start.cardVolumeName.text()) + "/" + stored;
        kept.reason = "its disk \"" + macRomanToUtf8(start.cardVolumeName.text()) + "\" is not there";
        return kept;
    }
    kept.shown = kept.path.string();
    struct stat info {};
    kept.reason = ::stat(kept.path.c_str(), &info) != 0 ? errnoReason(errno) : errnoReason(ENOTDIR);
    for (fs::path above = kept.path.parent_path(); !above.empty(); above = above.parent_path()) {
        SInt16 nearVolume = 0;
        SInt32 nearFolder = 0;
        if (directoryIdForPath(above, &nearVolume, &nearFolder) == noErr) {
            kept.nearest = folderForm(nearVolume, nearFolder);
            break;
        }
        if (above == above.root_path())
            break;
    }
    return kept;
}

} // namespace

bool TDummyCameraHandler::AwaitedHotFolderIsThere() const {
    if (!AwaitsHotFolder())
        return true;
    if (fAwaitedHotFolder.path.empty())
        return lookForCardOnce(); // its disk has come
    std::error_code error;
    return fs::is_directory(fAwaitedHotFolder.path, error);
}

short TDummyCameraHandler::FindCamera() {
    const tStartSittingPrefStruct& start = *getMyStartSittingPrefs();
    const short search = myNewCheckForPCCard();
    // The disk the settings keep the hot folder on is not mounted, and there is no search window
    // to wait in: as a hot folder that is not there.
    const bool diskNotThere =
        search == kCardSearchNotThereYet && start.findCardAutomatically == 0 && !start.cardFolderPath.empty();
    if (search != kCardSearchFound && search != kCardSearchGoOn && !diskNotThere)
        return -1;
    SInt16 volume = gPCCardVRefNum;
    SInt32 folder = gPCCardDirID > 0 ? gPCCardDirID : fsRtDirID;
    bool ask = start.alwaysChooseCardFolder != 0;
    if (search == kCardSearchFound) {
        if ((isFileSource() || isCardInput()) && start.findCardAutomatically != 0) {
            gPCCardDirID = 0;
        } else if (!start.cardFolderPath.empty()) {
            const SInt32 found = pathName2DirID(start.cardFolderPath);
            folder = found != -1 ? found : start.cardFolderDirID;
        }
    } else if (diskNotThere) {
        volume = 0;
        folder = -1;
    } else {
        volume = -1;
        folder = -1;
        ask = true;
    }
    FSSpec hotFolder;
    const bool missing = !ask && (diskNotThere || !IsExistingDirectory(volume, folder));
    if (!missing)
        fAwaitedHotFolder = {};
    if (ask || missing) {
        const short prompt = isCardInput() ? kChooseCardFolderPrompt : kChooseHotFolderPrompt;
        std::optional<FSSpec> chosen;
        if (missing) {
            // Said where it should be and why not, never a bare folder dialog; without windows the
            // sitting waits for the folder.
            const tKeptFolder kept = keptHotFolder(start, volume);
            const bool toldBefore = kept.shown == fAwaitedHotFolder.shown && !kept.shown.empty();
            bool wait = false;
            if (!toldBefore)
                chosen = sittingQuestions().ChooseInPlaceOfMissingFolder(
                    folderTroubleText("The hot folder cannot be found", kept.shown, kept.reason), prompt, kept.nearest,
                    &wait);
            fAwaitedHotFolder = toldBefore || wait ? tAwaitedFolder{kept.shown, kept.path} : tAwaitedFolder{};
        } else {
            chosen = sittingQuestions().ChooseFolder(prompt, fHotFolderFSSpec);
        }
        if (!chosen)
            return -1;
        fAwaitedHotFolder = {};
        // With its own name, as a folder the settings name has it: the capture status names it.
        hotFolder = folderForm(chosen->vRefNum, chosen->parID);
    } else {
        hotFolder = folderForm(volume, folder);
    }
    SetCurrentFile(hotFolder);
    SetHotFolderFSSpec(hotFolder);
    return 0;
}

short TDummyCameraHandler::ProcessFunction1() {
    if (!isHotFolderBarcodeMode())
        return 0;
    FSSpec temporary;
    if (findOrCreateTemporarySittingFolder(&temporary) != noErr)
        return -1;
    // The images of an earlier barcode sitting may be their only copies until that sitting's
    // copy went through completely.
    if (GetNumberOfFilesOnly(temporary.vRefNum, temporary.parID) > 0) {
        if (!getSittingFolders().GetLastBarcodeCopy().complete()) {
            DisplayFailureMessage("The \"VORN TEMP FOLDER\" still holds images of a barcode sitting that were not all "
                                 "copied into a sitting folder. Please move them away before starting again.");
            return -1;
        }
        deleteAllFilesInFolder(temporary);
    }
    gBarcodeAppDone = false;
    gAbortOperation = false;
    MBarcodeApplication& application = barcodeApplication();
    if (application.IsRunning()) {
        DisplayFailureMessage("Barcode App is running; please quit it!");
        return -1;
    }
    return application.ConfirmStart() ? 0 : -1;
}

short TDummyCameraHandler::ProcessFunction6() {
    listSittingFolderAtStart(*this);
    return 0;
}

short TDummyCameraHandler::ProcessFunction8() {
    const FSSpec hotFolder = fHotFolderFSSpec;
    if (isCardInput()) {
        GetFolderModificationDate(fFolderModDate, &hotFolder);
        rememberFolderStamp();
        return 0;
    }
    const bool holdsFiles = GetNumberOfFilesOnly(hotFolder.vRefNum, hotFolder.parID) > 0;
    if (holdsFiles && copiesImages() && isCameraSourceKind() &&
        getBaseNamePrefPtr()->scheme != kBaseNameSchemeDateTime) {
        // Files from before the sitting were never copied into it: they go to the trash, not away.
        if (getMyInputPrefs()->clearHotFolderAtStart != 0 || operatorClearsHotFolder())
            reportHotFolderCleanUp(trashHotFolderFiles(hotFolder));
    }
    if (IsSchoolPhotographyMode() && GetNumberOfFilesOnly(hotFolder.vRefNum, hotFolder.parID) > 0) {
        // What is there stays out of the sitting, also once new files arrive beside it.
        GetFolderModificationDate(fFolderModDate, &hotFolder);
        rememberFolderStamp();
        AddFilesToList3(false, false, true);
        fSettler.ForgetAll();
    } else {
        fFolderModDate = 0;
    }
    return 0;
}

short TDummyCameraHandler::ProcessFunction7() {
    if (IsSchoolPhotographyMode() && IsStartSitting() && isCameraSourceKind())
        return 0;
    fValidityCheck = false;
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    const FSSpec hotFolder = fHotFolderFSSpec;
    const bool withSubFolders = (getMyStartSittingPrefs()->includeSubFolders != 0 && isFileSource()) || isCardInput();
    const auto scanWithSubFolders = [this, &hotFolder] {
        fScanAll = true;
        AddAllFilesInSubFoldersToList(hotFolder);
        fScanAll = false;
        fHotFolderFSSpec = hotFolder;
        AddFilesToList3(true, true, true);
    };
    if (withSubFolders) {
        fAddedCount = 0;
        progress->Start(-1, kGettingFilesWindow, Str255::fromUtf8("Getting Files…"), 0);
        scanWithSubFolders();
    } else {
        // A sitting started again the same day goes on in its folder: what it took then stays taken.
        if (copiesImages())
            rememberCapturesAlreadyInSitting(*this);
        const SInt32 items = GetNumberOfFilesInDirectory(hotFolder);
        progress->Start(items, kCopyingFilesWindow, Str255("Copying Files"), 0);
        myApplicationPollEvent();
        if (items < kLargeFolderItemCount)
            AddFilesToList3(true, true, true);
        else
            AddFilesToList4(true, true, true);
    }
    short result = 0;
    if (isHotFolderBarcodeMode()) {
        const bool copied = copyEveryImageForBarcode([&] {
            if (withSubFolders)
                scanWithSubFolders();
            else
                AddFilesToList3(true, true, true);
        });
        progress->Stop();
        if (copied) {
            result = importBarcodeSitting();
        } else {
            takeBackBarcodeCopies(takenCopies(fSeenFiles));
            ClearDummyFileList();
            result = -1;
        }
    } else {
        progress->Stop();
    }
    if (result == 0 && isCameraSourceKind() && isCardInput())
        getSittingFolders().DeletePCCardAndUnmount();
    fValidityCheck = true;
    return result;
}

bool TDummyCameraHandler::copyEveryImageForBarcode(const std::function<void()>& scanAgain) {
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    while (!fScanStopped && fSettler.SettlingCount() > 0) {
        if (progress->Continue(0))
            return false;
        myApplicationPollEvent();
        std::this_thread::sleep_for(kSettlingRescanPause);
        scanAgain();
    }
    return !fScanStopped;
}

short TDummyCameraHandler::importBarcodeSitting() {
    FSSpec temporary;
    if (findOrCreateTemporarySittingFolder(&temporary) != noErr)
        return -1;
    if (GetNumberOfFilesOnly(temporary.vRefNum, temporary.parID) == 0) {
        DisplayFailureMessage("No Images Found on this PC-Card!!!\r\rPlease make sure You are using the Correct "
                             "Combination of PC-Card and Zebex Barcode Unit?");
        return -1;
    }
    // Kept past the seen-file list: a sitting that ends here takes its copies back.
    const std::vector<tTakenCopy> copies = takenCopies(fSeenFiles);
    MBarcodeApplication& application = barcodeApplication();
    if (application.OpenFolder(temporary) != noErr) {
        DisplayFailureMessage("Could not find Barcode App!");
        takeBackBarcodeCopies(copies);
        return -1;
    }
    gBarcodeAppDone = false;
    application.WaitUntilDone();
    ClearDummyFileList();
    if (gAbortOperation) {
        takeBackBarcodeCopies(copies);
        return -1;
    }
    ClearFileList();
    // Without a sitting folder nothing was copied out of the temporary folder.
    if (getSittingFolders().DoFinalStep() != noErr) {
        takeBackBarcodeCopies(copies);
        return -1;
    }
    const FSSpec hotFolder = fHotFolderFSSpec;
    const FSSpec& sitting = getSittingFolders().GetSittingFSSpec();
    fHotFolderFSSpec = sitting;
    if (getMyStartSittingPrefs()->copyImages.cpnwOption == 0)
        PutFilesInList(sitting.vRefNum, sitting.parID, false);
    fFileList->Sort();
    fFileList->Changed(cImagesResorted, fFileList.get());
    inputHandlerShell().SetInputPolling(false);
    fHotFolderFSSpec = hotFolder;
    return 0;
}

void TDummyCameraHandler::takeBackBarcodeCopies(const std::vector<tTakenCopy>& copies) {
    (void)deleteCopiesOfKeptOriginals(copies);
    // The barcode program's list of this sitting's matches goes with them.
    FSSpec temporary;
    fs::path folder;
    if (findOrCreateTemporarySittingFolder(&temporary) == noErr &&
        pathForFolder(temporary.vRefNum, temporary.parID, &folder) == noErr) {
        (void)deleteItemAtPath(folder / kBarcodeMatchListName);
        vorn::forgetFolderListing(folder);
    }
}

void TDummyCameraHandler::ProcessFunction11() {
    // Asked whatever the start asked: the start's question was about the files from before.
    if (isCameraSourceKind() && copiesImages() && holdsCopiedFiles(fSeenFiles) &&
        (getMyInputPrefs()->clearHotFolderOnReturn != 0 || operatorClearsHotFolder()))
        reportHotFolderCleanUp(deleteCopiedHotFolderFiles(fSeenFiles, 1, fSeenFiles.GetSize()));
    ClearDummyFileList();
    fSettler.ForgetAll();
}
