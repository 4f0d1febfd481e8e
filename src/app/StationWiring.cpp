#include "app/StationWiring.h"

#include "app/HandlerImageSink.h"

#include "capture/CaptureCounts.h"
#include "imaging/ColorAdjust.h"
#include "imaging/ColorSyncMatching.h"
#include "imaging/ImageFileSettings.h"
#include "layout/objects/OverlayObjects.h"
#include "platform/files/FileSpecs.h"
#include "layout/drawing/PrintSituation.h"
#include "preferences/general/BackupWindowSettings.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/ColorSyncSettings.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/SaveFileSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "preferences/printers/InstalledProgramFolder.h"
#include "preferences/printers/PrintToFileNames.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "printing/output/FileOutput.h"
#include "printing/counts/PrintCounts.h"
#include "printing/request/PackageCanvases.h"
#include "review/ThumbnailPictureSize.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsStartup.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/EmailRecordsBuffer.h"
#include "sittings/MainImagesFolder.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/Volumes.h"
#include "utilities/aliases/AliasEmailFile.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/naming/NamingSettings.h"
#include "utilities/operator/UserMessages.h"

namespace {
TPackageCanvases gStationPackageCanvases;

// The folder the current input handler works in (the open sitting, or the folder of its current
// image), in folder form; none before a sitting or a folder is open.
std::optional<FSSpec> currentSittingFolder() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return std::nullopt;
    FSSpec current{};
    handler->GetCurrentFolderFSSpec(current);
    if (current.vRefNum == 0 || current.parID == 0 || isUnsetFolderSpec(current))
        return std::nullopt;
    return FSSpec{current.vRefNum, current.parID, {}};
}

std::filesystem::path currentSittingFolderPath() {
    std::filesystem::path folder;
    const std::optional<FSSpec> sitting = currentSittingFolder();
    if (!sitting || pathForFolder(sitting->vRefNum, sitting->parID, &folder) != noErr)
        return {};
    return folder;
}

Str255 currentImageFileName() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    return handler ? handler->GetFileName() : Str255();
}

// Yearbook files are named from the database fields the database settings choose.
tDatabaseNameFields databaseNameFields() {
    const tDatabasePrefs& prefs = *getMyDatabasePrefs();
    tDatabaseNameFields fields;
    fields.nameFromFields = prefs.nameFromFields;
    for (size_t part = 0; part < kDatabaseNamePartCount; ++part) {
        fields.nameField[part] = prefs.nameFields[part];
        fields.nameText[part] = prefs.nameTexts[part].text;
    }
    return fields;
}

// The volume a work folder lies on, by name and reference number; nothing for a folder not found.
tProtectedVolume volumeOf(const std::filesystem::path& folder) {
    tProtectedVolume protectedVolume;
    if (folder.empty())
        return protectedVolume;
    if (const std::optional<tMountedVolume> volume = volumeForPath(folder)) {
        protectedVolume.name = Str255::fromUtf8(volume->name);
        protectedVolume.vRefNum = volume->vRefNum;
    }
    return protectedVolume;
}

tProtectedVolume volumeOf(const FSSpec& folder) {
    return isUnsetFolderSpec(folder) ? tProtectedVolume{} : volumeOf(folderFormPath(folder));
}

// The volumes of the work folders, as the settings name them now: a card search never takes
// them for a card, and no unmount or eject touches them.
tProtectedVolumes stationWorkVolumes() {
    tProtectedVolumes work;
    work.spoolFolder = volumeOf(spoolFolderPath().value_or(std::filesystem::path()));
    work.printToFileFolder = volumeOf(getPrintToFileOutputFolder().value_or(std::filesystem::path()));
    for (short n = 1; n <= 5; ++n)
        if (const tBackupFilesStruct* backup = getMyBackUpPrefs(n); backup && backup->folder.fsSpec.parID != -9999)
            work.backupFolders[n - 1] = volumeOf(folderForm(backup->folder.fsSpec.vRefNum, backup->folder.fsSpec.parID));
    work.mainImagesFolder = volumeOf(mainImagesFolder());
    work.templatesFolder = volumeOf(gTemplateFSSpec);
    work.applicationFolder = volumeOf(installedProgramFolder());
    return work;
}

const tPrintToFileNameSources kStationPrintToFileNames{currentImageFileName, currentSittingFolderPath,
                                                       databaseNameFields, {}};

Str255 chromaKeyTemplateFolderName() {
    const std::string_view name = getMyNewOneUpPrefs()->ckFolderName.text();
    return isSafeFileNameComponent(name, Str63::kCapacity) ? Str255(name) : Str255();
}
} // namespace

CStationWiring::CStationWiring() {
    // A package's items are checked against the canvas tables and the templates folder.
    fInstallations.Install(gPackageValidationHooks, static_cast<MPackageValidationHooks*>(&gStationPackageCanvases));
    // The read pass fills what the store lacks with the whole factory pass.
    fInstallations.Install(gSettingsFactoryFill, completeFactoryPass);
    // The settings records, read by the layers below the settings.
    fInstallations.Install(gMessageSettingSource, barcodeAppMessageSetting);
    fInstallations.Install(gColorSyncChoicesSource, colorSyncChoicesOfPrinter);
    fInstallations.Install(vorn::gOldTimePhotoSource, oldTimePhotoSettingValues);
    fInstallations.Install(gBaseNamePrefSource, getMyBaseNamePrefs);
    fInstallations.Install(gGeneralSettingsBackupLink, &kBackupWindowFlagsLink);
    // Chroma-key templates are looked for in the subfolder the chroma-key mode settings name;
    // the name goes into a path, so only one plain folder name counts.
    fInstallations.Install(gChromaKeyTemplateFolderNameSource, ChromaKeyTemplateFolderNameSource(chromaKeyTemplateFolderName));
    // Image files honour their embedded profiles as the ColorSync settings say; thumbnails are
    // read at the size of the strip's pictures.
    fInstallations.Install(gEmbeddedProfileSwitchSource,
                           +[] { return getMyColorSyncPrefs()->useEmbeddedProfiles != 0; });
    fInstallations.Install(gThumbnailSizeSource, thumbnailPictureSize);
    // Emptying a folder on the main images folder's volume asks first.
    fInstallations.Install(gMainImagesVolumeSource,
                           MainImagesVolumeSource([] { return getMySittingDirectoryPrefs()->mainFolderVolume; }));

    // The sitting: its folder's name in base names, its current file's folder for customer files.
    fInstallations.Install(gSittingFolderNameSource, currentSittingFolderName);
    fInstallations.Install(gCustomerFolderSource, currentHostHandlerFile);
    // A page saved to a file may be named after its current image.
    fInstallations.Install(gCurrentImageFileNameQuery, currentImageFileName);
    // The addresses an older station kept with an image, through the address file it points to.
    fInstallations.Install(gEmailBufferReader, EmailBufferReader(takeStoredEmailBuffer));
    // Its windows, companion programs and input handler, as the sitting start asks for them.
    fInstallations.Install(gSittingStation, static_cast<MSittingStation*>(&fSittingSide));
    fInstallations.Install(gSittingQuestions, static_cast<MSittingQuestions*>(&fSittingQuestions));
    // Card searches and ejects leave the volumes of the work folders alone.
    fInstallations.Install(gProtectedVolumesSource, ProtectedVolumesSource(stationWorkVolumes));
    // Group photo slots take their picture from it.
    fInstallations.Install(gSittingFolderSource, tSittingFolderSource(currentSittingFolder));
    // Print-to-file names and the jobs' print-to-file records name its image, folder and fields.
    fInstallations.Install(gPrintToFileNameSources, &kStationPrintToFileNames);
    // Print drawing and job writing read the current image and the customer's record.
    fInstallations.Install(gPrintSituation, static_cast<const MPrintSituation*>(&fPrintSituation));
    // Its images know their student order files: a rename takes the order along, and an ordered
    // image is marked as it is read when the customer order settings say so.
    fInstallations.Install(gImageOrderFiles, static_cast<MImageOrderFiles*>(&fImageOrderAnswers));
    // Images found by number join its current input handler's list.
    fInstallations.Install(gCurrentImageSinkSource, currentInputHandlerSink);
    // Its captures, counted as kind 8 in the print-count files.
    fInstallations.Install(gPrintCountSink, [](short quantity, short kind, short printerType, short canvas) {
        addToPrintCount(quantity, kind, printerType, canvas);
    });
}
