/*
 * Finds a configured work folder again at start-up, creates it beside the application when asked,
 * and words the messages for one that is missing. The search tries the given volume under its
 * stored name, then a mounted volume of that name, then the bare folder id on the given volume.
 * Status texts go through gStartupStatusSink, which writes to the log until another sink is
 * installed.
 */
#include "utilities/startup/WorkFolders.h"

#include "platform/files/VolumeTable.h"
#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/files/FileCreation.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/Volumes.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/operator/FolderTrouble.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/PascalStrings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

namespace {

void logStartupStatus(ConstStr255Param text) { writeToLogFilePascal(text); }

// Stage 1: the given volume still has the stored name. The record's specification, when it
// names a folder, gives the folder's current id and its own volume (a disk's, when one is
// mounted on the folder).
bool foundOnNamedVolume(SInt16 vRefNum, SInt32* dirID, const tmyFSSpec& folder, SInt16& foundVRefNum) {
    // The same reference number can belong to another volume by now, so the name must agree before
    // the folder is looked up there.
    if (CheckIfVolumeNameAndVRefNumMatch(folder.volumeName, vRefNum) != noErr)
        return false;
    if (const std::optional<FSSpec> inside = FolderInside(folder.fsSpec)) {
        foundVRefNum = inside->vRefNum;
        *dirID = inside->parID;
        return true;
    }
    // The specification found no folder, so the stored id is tried as it stands; foundVRefNum
    // keeps what the caller put in it.
    return IsExistingDirectory(vRefNum, *dirID);
}

void showFolderMissing(const tmyFSSpec& folder, ConstStr255Param label) {
    const std::string volume(folder.volumeName.empty() ? std::string_view("Desktop") : folder.volumeName.text());
    const std::string labelText(pascalText(label));
    const std::string folderText(folder.fsSpec.name.text());
    // Mac OS Roman throughout; cut at the 255 characters a message holds.
    char text[512];
    std::snprintf(text, sizeof text, "Unable to Find %s:\r  Volume: %s\r  Folder: %s", labelText.c_str(),
                  volume.c_str(), folderText.c_str());
    DisplayNormalMessage(Str255(text));
}

} // namespace

bool AttemptToFindFolder(SInt16 vRefNum, SInt32* dirID, tmyFSSpec* folder, SInt16& foundVRefNum) {
    if (vRefNum == kUnsetVolumeRefNum || !dirID || !folder)
        return false;
    foundVRefNum = vRefNum;
    if (foundOnNamedVolume(vRefNum, dirID, *folder, foundVRefNum))
        return true;
    // Stage 2: the unchanged id is tried on whichever mounted volume bears the stored name.
    short otherVolume = 0;
    if (FindVolumeByName(folder->volumeName, &otherVolume) == noErr) {
        foundVRefNum = otherVolume;
        if (IsExistingDirectory(otherVolume, *dirID))
            return true;
    }
    // Stage 2 may have left the other volume's number here, so it is put back before the id alone
    // is tried on the given volume, whatever that volume is now called.
    foundVRefNum = vRefNum;
    return IsExistingDirectory(vRefNum, *dirID);
}

bool AttemptToCreateDefaultFolder(bool create, SInt16& vRefNum, SInt32& dirID, tmyFSSpec* folder,
                                  ConstStr255Param folderName, ConstStr255Param label) {
    if (!folder)
        return false;
    if (!create) {
        showFolderMissing(*folder, label);
        return false;
    }
    Str255 status("Creating Folder - ");
    // The prefix takes 18 characters, so a name longer than 237 is cut in the status text; the
    // folder itself is created from the uncut folderName.
    pstrcat(status, folderName);
    showStartupStatus(status);
    FSSpec made;
    if (createNewFolder(folderName, appvRefNum, appDirID, &made) != noErr || pascalText(folderName).empty() ||
        made.parID == -1)
        return false;
    // The new folder comes back with its own id in parID, while the record keeps the ordinary
    // specification, so it is looked up from that id. The caller's values are written only after
    // this last check.
    FSSpec ordinary;
    if (GetFolderFSSpec(made.vRefNum, made.parID, &ordinary) != noErr)
        return false;
    Str255 volumeName;
    GetVolumeNameFromVRefNum(volumeName, made.vRefNum);
    vRefNum = made.vRefNum;
    dirID = made.parID;
    folder->fsSpec = ordinary;
    folder->volumeName = Str31::fromPascal(volumeName);
    return true;
}

void tellKeptFolderMissing(const std::string& message, short aliasID, std::string_view volumeName,
                           std::string_view folderName) {
    const std::string kept = aliasTargetPath(aliasID);
    std::string where = kept;
    std::string reason;
    if (kept.empty() && folderName.empty()) {
        // Never chosen: there is no place to name.
        DisplayFailureMessage(message);
        return;
    }
    // With no path on record the place is pieced together: volume "Disk" and folder "Spool" give
    // "Disk/…/Spool", the ellipsis standing for the folders between. No reason is given, as there
    // is no path to test.
    if (kept.empty()) {
        where = macRomanToUtf8(volumeName.empty() ? std::string_view("Desktop") : volumeName) + "/\xE2\x80\xA6/" + macRomanToUtf8(folderName);
    } else {
        struct stat info {};
        reason = ::stat(kept.c_str(), &info) != 0 ? errnoReason(errno) : "it is not a folder";
    }
    DisplayFailureMessage(message + "\r" + folderTroubleText("It was kept at", where, reason));
}

// Constant initialization makes the log sink ready before any dynamic initializer runs, so a
// status text shown that early still has somewhere to go.
constinit vorn::Installed<StartupStatusSink> gStartupStatusSink{logStartupStatus};

void showStartupStatus(ConstStr255Param text) { gStartupStatusSink.get()(text); }
