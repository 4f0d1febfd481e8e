/*
 * Looks for an older settings file in the launch folder and copies it, data and resource fork,
 * over the file the station reads. The lookup is made afresh at each call and depends on
 * gPackAppvRefNum and gPackAppDirID, which the station's start sets. Errors pass up as result
 * codes and are put into words for the operator only in copyOlderSettingsFile.
 */
#include "app/OlderSettingsCopy.h"

#include "app/PhotoStation.h"
#include "platform/files/DirectoryIds.h"
#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultReasons.h"
#include "settings/OlderSettingsFile.h"
#include "settings/SettingsStartup.h"
#include "utilities/copying/ResourceForkCopy.h"
#include "utilities/files/FileObject.h"
#include "utilities/operator/UserMessages.h"

#include <string>
#include <system_error>

std::optional<std::filesystem::path> olderSettingsFileAtLaunch() {
    std::filesystem::path file;
    // A directory ID of 0 means that the launch folder could not be located at start, so there is
    // nowhere to look.
    if (gPackAppDirID == 0 || pathForItem(gPackAppvRefNum, gPackAppDirID, kOlderSettingsFileName, &file) != noErr)
        return std::nullopt;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return std::nullopt;
    return file;
}

namespace {

// The older-format settings file, made (empty, with its type and creator) when missing.
OSErr settingsFileSpec(const std::filesystem::path& settings, FSSpec* spec) {
    SInt16 volume = 0;
    SInt32 folder = 0;
    if (OSErr err = directoryIdForPath(settings.parent_path(), &volume, &folder))
        return err;
    const OSErr made = FSMakeFSSpec(volume, folder, Str255::fromUtf8(settings.filename().string()), spec);
    // fnfErr is the expected answer for a missing file: FSMakeFSSpec has filled in the spec all
    // the same, and FSpCreate can use it. Any other error is returned unchanged.
    if (made == fnfErr)
        return FSpCreate(spec, kPrefFileCreator, kPrefFileType, ScriptCode(0));
    return made;
}

OSErr copyOver(const std::filesystem::path& older, const std::filesystem::path& settings) {
    FSSpec from, to;
    if (OSErr err = myMakeFSSpecFromPath(older, &from))
        return err;
    if (OSErr err = settingsFileSpec(settings, &to))
        return err;
    CFileObject source(from);
    CFileObject destination(to, kPrefFileType, kPrefFileCreator);
    // The copy's own result is kept across the close, so the caller learns how the copy went.
    const OSErr err = myNewCopyDataAndResourceFork(&source, &destination);
    (void)destination.CloseFile(); // left open on the new content
    return err;
}

} // namespace

OSErr copyOlderSettingsFile() {
    const std::optional<std::filesystem::path> older = olderSettingsFileAtLaunch();
    // A missing file answers noErr too, so that result alone does not tell the caller that
    // anything was copied.
    if (!older)
        return noErr;
    const OSErr err = copyOver(*older, factoryOlderSettingsFile());
    if (err != noErr) {
        const std::string text = "The older settings file \"" + std::string(kOlderSettingsFileName) +
                                 "\" could not be copied: " + resultInWords(err) + ".";
        DisplayFailureMessage(text.c_str());
    }
    return err;
}
