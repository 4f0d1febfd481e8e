/*
 * Makes the backup copy of a settings file, and replaces the resources of the open settings file
 * with those of a file the operator picks. checkForValidVersionNumber calls both. The backup is
 * built completely in a temporary file, forks first and then type and creator, before it gets its
 * final name. Loading swaps the resource fork in memory and then writes it out, and puts the
 * former fork back in memory if the write fails.
 */
#include "settings/OlderSettingsFileFlows.h"

#include "platform/files/SideFiles.h"
#include "platform/framework/FileDialogs.h"
#include "platform/resources/AppResources.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"
#include "platform/toolbox/PascalString.h"
#include "settings/OlderSettingsFile.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/operator/UserMessages.h"

#include <string>
#include <system_error>

namespace {

constexpr OSType kSpoolerSignature = fourCC("KUVb");

// The text follows the creator that was asked for, not the one found in the chosen file.
std::string notAValidFileMessage(OSType creator, const std::string& name) {
    if (creator == kSpoolerSignature)
        return "\"" + name + "\"\rIs Not A Valid Vorn-Spooler Preference File!";
    if (creator == kPrefFileCreator)
        return "\"" + name + "\"\rIs Not A Valid Vorn-2000 Preference File!";
    return "Unknown File Type!";
}

// The resource fork of the file, read through the resource layer's storage; false when it
// does not open.
bool readForkOf(const std::filesystem::path& file, SInt16 settingsRefNum, vorn::tResourceFork& fork) {
    // The 1 asks for read permission only, as the chosen file is never written.
    const SInt16 refNum = FSpOpenResFile(file, 1);
    if (refNum <= 0)
        return false;
    // The settings file itself: already open, and it must stay open.
    if (refNum == settingsRefNum) {
        fork = vorn::findResourceFile(refNum)->fork();
        return true;
    }
    // The fork has to be copied before CloseResFile ends the open file behind this number.
    fork = vorn::findResourceFile(refNum)->fork();
    CloseResFile(refNum);
    return true;
}

} // namespace

// "VORN-X v13 Prefs" with version 15 becomes "VORN-X v13 Prefs15" in the same folder.
std::filesystem::path backupPrefFilePath(const std::filesystem::path& file, SInt16 version) {
    return file.parent_path() / (file.filename().string() + std::to_string(version));
}

OSErr myDuplicateResFile(const std::filesystem::path& file, SInt16 version) {
    const std::filesystem::path target = backupPrefFilePath(file, version);
    std::error_code ec;
    // A side file left without its main file also counts as an existing backup, so the new copy
    // never meets an old side file.
    if (std::filesystem::exists(target, ec) || std::filesystem::exists(sideFilePath(target), ec))
        return dupFNErr;
    // Until commit, a failure at any step leaves nothing under the target's name.
    vorn::CTemporaryFile copy;
    vorn::CopyFailure failure = vorn::CopyFailure::none;
    if (const OSErr err = vorn::copyDataForkToTemporaryFile(file, target.parent_path(), copy, &failure); err != noErr)
        return err;
    if (const OSErr err = copySideFile(file, copy.path()); err != noErr)
        return err;
    // Type and creator are changed in the information read from the copy, so its other Finder
    // fields stay as copied.
    tFinderInfo info;
    if (const OSErr err = readFinderInfo(copy.path(), &info); err != noErr)
        return err;
    info.type = kPrefFileType;
    info.creator = kPrefFileCreator;
    if (const OSErr err = writeFinderInfo(copy.path(), info); err != noErr)
        return err;
    return copy.commit(target, false);
}

bool myLoadNewPrefFileWithNewCopyAllResource(OSType creator) {
    vorn::CResourceFile* settings = vorn::currentResourceFile();
    Str255 prompt;
    GetIndString(prompt, kFileDialogPromptsList, kChoosePrefFilePrompt);
    tOpenFileRequest request;
    request.prompt = prompt.toUtf8();
    if (settings)
        request.startFolder = settings->path().parent_path();
    request.fileTypes = {kPrefFileType};
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    if (!chosen)
        return false;
    tFinderInfo info;
    if (readFinderInfo(*chosen, &info) != noErr)
        return false;
    if (info.creator != creator) {
        DisplayFailureMessage(notAValidFileMessage(creator, chosen->filename().string()).c_str());
        return false;
    }
    if (!settings || !settings->writable())
        return false;
    const SInt16 settingsRefNum = settings->refNum();
    vorn::tResourceFork fork;
    const bool opened = readForkOf(*chosen, settingsRefNum, fork);
    // Opening a resource file makes it the current one. The settings file is made current again
    // before the result is tested, so that a failed open returns with it in place too.
    UseResFile(settingsRefNum);
    if (!opened)
        return false;
    vorn::tResourceFork previous = settings->fork();
    // Handles already given out belong to the old resources, so they are released before the fork
    // beneath them is replaced.
    settings->releaseHandles();
    settings->fork() = std::move(fork);
    settings->markChanged();
    UpdateResFile(settingsRefNum);
    // ResError reports on the latest resource call, so no other one may come between it and
    // UpdateResFile.
    if (ResError() != noErr) {
        settings->fork() = std::move(previous);
        return false;
    }
    return true;
}
