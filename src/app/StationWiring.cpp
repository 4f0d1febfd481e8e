#include "app/StationWiring.h"

#include "app/HandlerImageSink.h"

#include "capture/CaptureCounts.h"
#include "imaging/ColorAdjust.h"
#include "imaging/ColorSyncMatching.h"
#include "layout/drawing/PrintSituation.h"
#include "preferences/general/BackupWindowSettings.h"
#include "preferences/general/BarcodeAppSettings.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/ColorSyncSettings.h"
#include "preferences/general/SepiaToneSettings.h"
#include "preferences/general/SittingFolderSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "printing/counts/PrintCounts.h"
#include "printing/request/PackageCanvases.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/SettingsPasses.h"
#include "settings/SettingsStartup.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/SittingFolders.h"
#include "sittings/SittingHooks.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderEmptying.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/naming/NamingSettings.h"
#include "utilities/operator/UserMessages.h"

namespace {
TPackageCanvases gStationPackageCanvases;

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
    // Emptying a folder on the main images folder's volume asks first.
    fInstallations.Install(gMainImagesVolumeSource,
                           MainImagesVolumeSource([] { return getMySittingDirectoryPrefs()->mainFolderVolume; }));

    // The sitting: its folder's name in base names, its current file's folder for customer files.
    fInstallations.Install(gSittingFolderNameSource, currentSittingFolderName);
    fInstallations.Install(gCustomerFolderSource, currentHostHandlerFile);
    // Its windows, companion programs and input handler, as the sitting start asks for them.
    fInstallations.Install(gSittingStation, static_cast<MSittingStation*>(&fSittingSide));
    fInstallations.Install(gSittingQuestions, static_cast<MSittingQuestions*>(&fSittingQuestions));
    // Print drawing and job writing read the current image and the customer's record.
    fInstallations.Install(gPrintSituation, static_cast<const MPrintSituation*>(&fPrintSituation));
    // Images found by number join its current input handler's list.
    fInstallations.Install(gCurrentImageSinkSource, currentInputHandlerSink);
    // Its captures, counted as kind 8 in the print-count files.
    fInstallations.Install(gPrintCountSink, [](short quantity, short kind, short printerType, short canvas) {
        addToPrintCount(quantity, kind, printerType, canvas);
    });
}
