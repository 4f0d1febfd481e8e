/*
 * Finds, creates and describes the spool folder and its subfolders, working on the one global
 * settings record. Start-up tries the alias, then a search, then a default folder; before printing
 * only the stored folder and the alias are tried; an operator's choice replaces the stored folder
 * directly. A route that brings in a folder sets prefs.spoolFolder before it calls
 * createImageAndJobFolders, which reads the volume and id from there. Aliases are built from
 * prefs.location, so rememberLocation runs before one is saved.
 */
#include "preferences/printers/SpoolFolderTree.h"

#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/startup/WorkFolders.h"

#include <string>

namespace {

constexpr short kFolderCreationList = 4104;
constexpr short kFolderNameTakenEntry = 7;
constexpr SInt32 kNoFolderID = -1; // createNewFolder's id when a file holds the name
constexpr SInt32 kUnsetFolderID = -9999;

// The folder names are UTF-8 constants ending in a non-ASCII character, so they need converting,
// not a byte copy, before the catalogue calls.
Str255 macName(std::string_view utf8) { return Str255::fromUtf8(utf8); }

void logNotCreated(std::string_view name, OSErr code) {
    const std::string line =
        "The spool folder's \"" + std::string(name) + "\" could not be created (error " + std::to_string(code) + ").";
    writeToLogFile(line.c_str());
}

// Creates the subfolder unless it is there; *folderID (when given) gets its id, and keeps its
// value when the folder cannot be had.
OSErr makeSubfolder(std::string_view name, SInt16 vRefNum, SInt32 spoolID, SInt32* folderID) {
    FSSpec made;
    OSErr result = createNewFolder(macName(name), vRefNum, spoolID, &made);
    if (result == noErr && made.parID == kNoFolderID) {
        // A file holds the name; the spooler needs a folder there, and the file is the operator's.
        result = dupFNErr;
        DisplayNormalMessage(kFolderCreationList, kFolderNameTakenEntry);
    }
    // Catches a failed call as well as the file clash turned into dupFNErr above, so both are
    // logged and the caller's id stays untouched.
    if (result != noErr) {
        logNotCreated(name, result);
        return result;
    }
    if (folderID)
        *folderID = made.parID;
    return noErr;
}

// The settings' location and volume name follow the spool folder {volume, id}.
bool rememberLocation(tPrintServerPrefs& prefs) {
    FSSpec ordinary;
    // Looked up into a local first, so a failure leaves the old location and volume name in place.
    if (GetFolderFSSpec(prefs.spoolFolder.volume, prefs.spoolFolder.folderID, &ordinary) != noErr)
        return false;
    prefs.location.fsSpec = ordinary;
    Str255 volumeName;
    // A volume name that cannot be read keeps the previous one and still counts as success.
    if (GetVolumeNameFromVRefNum(volumeName, ordinary.vRefNum) == noErr)
        prefs.location.volumeName = Str31::fromPascal(volumeName);
    return true;
}

bool spoolFolderExists(const tPrintServerPrefs& prefs) {
    // Volume or folder 0 names the working folder, which a stored choice never means: such a
    // record is unset (a zeroed record would otherwise put the spool wherever a program runs).
    return prefs.spoolFolder.volume != kUnsetVolumeRefNum && prefs.spoolFolder.volume != 0 &&
           prefs.spoolFolder.folderID != 0 && IsExistingDirectory(prefs.spoolFolder.volume, prefs.spoolFolder.folderID);
}

void saveSpoolFolderAlias(tPrintServerPrefs& prefs) {
    SaveFSSpecAsAliasHandle(&prefs.location.fsSpec, kSpoolFolderAliasID);
}

// Takes the folder the alias resolves to: {volume, id} and, so that the next alias and the
// volume kept for unmounting are right, the location.
bool takeSpoolFolderFromAlias(tPrintServerPrefs& prefs) {
    FSSpec found;
    if (!validateIfAliasHandle(&found, kSpoolFolderAliasID))
        return false;
    // Turns the spec of the folder itself into one whose parID is the folder's own id, the form
    // prefs.spoolFolder stores. If this or the alias fails, the stored folder is unchanged.
    const std::optional<FSSpec> inside = FolderInside(found);
    if (!inside)
        return false;
    prefs.spoolFolder = {inside->vRefNum, inside->parID};
    return true;
}

} // namespace

SInt32 FindFolderByName(SInt16 vRefNum, SInt32 folderID, ConstStr255Param name) {
    // Refused before the lookup, so an empty name never yields an id.
    if (pascalText(name).empty())
        return 0;
    tCatalogEntry entry;
    if (getCatalogEntry(vRefNum, folderID, name, &entry) != noErr || !isFolderEntry(entry))
        return 0;
    return entry.dirID;
}

OSErr createImageAndJobFolders() {
    tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    const SInt16 vRefNum = prefs.spoolFolder.volume;
    const SInt32 spoolID = prefs.spoolFolder.folderID;
    // Each entry refers to a field of the global record, so the loops below change the settings
    // directly.
    const struct {
        std::string_view name;
        tFolderReference& reference;
    } subfolders[] = {{kSpoolImagesFolderName, prefs.imagesFolder},
                      {kSpoolJobsFolderName, prefs.jobsFolder},
                      {kSpoolFinishedJobsFolderName, prefs.finishedJobsFolder},
                      {kSpoolUnknownJobsFolderName, prefs.unknownJobsFolder},
                      {kSpoolDatabaseFolderName, prefs.databaseFolder}};
    OSErr result = noErr;
    if (!spoolFolderExists(prefs)) {
        // Nothing is created where there is no spool folder.
        for (const auto& subfolder : subfolders)
            subfolder.reference.folderID = 0;
        result = dirNFErr;
    } else {
        // Every subfolder is attempted even after one fails. The result is overwritten each time:
        // if the images folder fails and the graphics folder succeeds, the function returns noErr
        // and the failure shows only in the log.
        for (const auto& subfolder : subfolders)
            result = makeSubfolder(subfolder.name, vRefNum, spoolID, &subfolder.reference.folderID);
        // The settings have no reference for this folder, so its id is not kept.
        result = makeSubfolder(kSpoolGraphicsFolderName, vRefNum, spoolID, nullptr);
    }
    for (const auto& subfolder : subfolders)
        subfolder.reference.volume = vRefNum;
    return result;
}

bool validateSpoolerFolder() {
    tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    // An existing folder ends the check here, without looking at its subfolders.
    if (spoolFolderExists(prefs))
        return true;
    if (!takeSpoolFolderFromAlias(prefs))
        return false;
    // The subfolder ids still belong to the previous folder, so they are renewed. The result is
    // ignored: true speaks for the spool folder only.
    createImageAndJobFolders();
    return true;
}

bool validateSpoolFolderAtStartup() {
    tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    // The alias goes first; when it resolves, its folder replaces the stored volume and id even if
    // those still exist.
    bool found = takeSpoolFolderFromAlias(prefs);
    if (!found) {
        if (prefs.findOrCreateSpoolFolder == 0) {
            tellKeptFolderMissing("VORN-PROCESSOR Folder Does NOT Exist!!!", kSpoolFolderAliasID,
                                  prefs.location.volumeName.text(), prefs.location.fsSpec.name.text());
            return false;
        }
        // Id 0 means no folder, as in a factory record, so the search starts from the application
        // folder.
        if (prefs.spoolFolder.folderID == 0)
            prefs.spoolFolder.folderID = appDirID;
        // Starts as the stored volume and is copied back only after a successful search, so a
        // failed one leaves the stored volume for the creation step.
        SInt16 foundVRefNum = prefs.spoolFolder.volume;
        found =
            AttemptToFindFolder(prefs.spoolFolder.volume, &prefs.spoolFolder.folderID, &prefs.location, foundVRefNum);
        if (found)
            prefs.spoolFolder.volume = foundVRefNum;
        else
            found = AttemptToCreateDefaultFolder(true, prefs.spoolFolder.volume, prefs.spoolFolder.folderID,
                                                 &prefs.location, macName(kDefaultSpoolFolderName),
                                                 macName(kDefaultSpoolFolderName));
    }
    // Checked again whichever step reported success, so no alias is saved and no subfolder made
    // for a folder that is not there.
    if (!found || !spoolFolderExists(prefs))
        return false;
    // Has to come before the alias is saved, because the alias is made from this location.
    rememberLocation(prefs);
    saveSpoolFolderAlias(prefs);
    createImageAndJobFolders();
    return true;
}

OSErr chooseSpoolFolder(SInt16 vRefNum, SInt32 dirID) {
    tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    if (!IsExistingDirectory(vRefNum, dirID))
        return dirNFErr;
    // Held until the settings window around the choice is confirmed, when there is one; dropped,
    // the record gets its folder back with the folders in it (those made in the chosen one stay,
    // empty).
    auto putBack = [&prefs, old = prefs] {
        prefs.spoolFolder = old.spoolFolder;
        prefs.location = old.location;
        // Only folders and the location are restored from the copy; switches such as
        // keepFinishedJobs keep changes made in the meantime.
        for (tFolderReference tPrintServerPrefs::*subfolder :
             {&tPrintServerPrefs::imagesFolder, &tPrintServerPrefs::jobsFolder, &tPrintServerPrefs::finishedJobsFolder,
              &tPrintServerPrefs::unknownJobsFolder, &tPrintServerPrefs::databaseFolder})
            prefs.*subfolder = old.*subfolder;
    };
    // The copy inside putBack is taken before this assignment; later it would hold the new folder.
    prefs.spoolFolder = {vRefNum, dirID};
    rememberLocation(prefs);
    const OSErr result = createImageAndJobFolders();
    // Runs even when a subfolder could not be made, so the choice stands and the caller learns of
    // the problem from the result.
    SaveChosenFolderAlias(&prefs.location.fsSpec, kSpoolFolderAliasID, std::move(putBack));
    return result;
}

std::optional<std::filesystem::path> spoolFolderPath() {
    const tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    if (!spoolFolderExists(prefs))
        return std::nullopt;
    std::filesystem::path folder;
    if (pathForFolder(prefs.spoolFolder.volume, prefs.spoolFolder.folderID, &folder) != noErr)
        return std::nullopt;
    return folder;
}

tSpoolFolderLabels spoolFolderLabels() {
    tPrintServerPrefs& prefs = *getMyPrintServerPrefs();
    tSpoolFolderLabels labels;
    // Starts from the stored name, so a folder that cannot be found still shows the volume it was
    // on.
    labels.volume = Str255::fromPascal(prefs.location.volumeName);
    labels.folder =
        Str255(prefs.spoolFolder.folderID == kUnsetFolderID ? "No directory selected" : "[Can not find directory]");
    if (!spoolFolderExists(prefs))
        return labels;
    FSSpec folder;
    folder.vRefNum = prefs.spoolFolder.volume;
    // Here parID carries the folder's own id, not its parent's.
    folder.parID = prefs.spoolFolder.folderID;
    labels.folder = getFolderName(folder);
    if (GetVolumeNameFromVRefNum(labels.volume, prefs.spoolFolder.volume) != noErr)
        labels.volume = Str255("Unknown Volume Name!");
    // Replaces the name fetched above, since a root folder is shown as a fixed label.
    if (prefs.spoolFolder.folderID == fsRtDirID)
        labels.folder = Str255("<Root>");
    FSSpec ordinary;
    if (GetFolderFSSpec(prefs.spoolFolder.volume, prefs.spoolFolder.folderID, &ordinary) == noErr)
        prefs.location.fsSpec = ordinary;
    return labels;
}
