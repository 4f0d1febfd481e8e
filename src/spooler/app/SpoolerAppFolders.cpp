/*
 * Gives the spooler's output settings folders that exist. Each folder record in the preferences is
 * first resolved as it stands; only when that fails, and the record allows a default, is a folder
 * made under the application folder and the record pointed at it. The records are changed in
 * place, so setUpSpoolerFolders saves the preferences after going through them.
 */
#include "spooler/app/SpoolerAppFolders.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/FileTrouble.h"
#include "platform/toolbox/ResultReasons.h"
#include "preferences/printers/PrintToFileSettings.h"
#include "settings/FolderRecordAliases.h"
#include "settings/SettingsExchange.h"
#include "spooler/settings/PrintToCDPrefs.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/settings/ProcessedJobsPrefs.h"
#include "spooler/settings/SpoolerSettingsStore.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/UserMessages.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path utf8Path(std::string_view name) { return fs::path(std::u8string(name.begin(), name.end())); }

// The record names the folder; false, with the record as it was, when no location can be made.
bool pointRecordAt(tFolderFSSpec& record, const fs::path& folder) {
    FSSpec spec{};
    if (myMakeFSSpecFromPath(folder, &spec) != noErr)
        return false;
    Str255 volumeName;
    GetVolumeNameFromVRefNum(volumeName, spec.vRefNum);
    record.volume = spec.vRefNum;
    record.parent = spec.parID;
    record.name = spec.name;
    record.volumeName = Str31::fromPascal(volumeName);
    return true;
}

// A default folder, or an empty path (reported) when it cannot be made.
fs::path madeFolder(const fs::path& folder) { return findOrCreateFolder(folder) ? folder : fs::path(); }

} // namespace

// Answers 0 or an errno value and tells the operator nothing. Missing parents are made first by
// recursion: for /a/b/c with only /a present, b is made, then c.
int makeFolderPath(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return 0;
    // The link itself is examined, not its target, so a dangling link counts as an entry in the
    // way and nothing is made over it.
    if (fs::exists(fs::symlink_status(folder, ec)))
        return ENOTDIR;
    if (folder.has_relative_path() && folder.parent_path() != folder)
        if (const int above = makeFolderPath(folder.parent_path()))
            return above;
    // EEXIST is let through because the folder may have appeared since the check above; the last
    // line then settles whether it is a directory.
    if (vorn::fileStep(vorn::tFileStep::create, folder, [&] { return ::mkdir(folder.c_str(), 0777); }) != 0 &&
        errno != EEXIST)
        return errno;
    return fs::is_directory(folder, ec) ? 0 : ENOTDIR;
}

bool findOrCreateFolder(const fs::path& folder) {
    const int error = makeFolderPath(folder);
    if (error == 0)
        return true;
    // Told here, once: no job is to be blamed for it.
    (void)vorn::takeFileTrouble();
    DisplayNormalMessage(
        ("The folder \"" + folder.string() + "\" could not be made: " + errnoReason(error) + ".").c_str());
    return false;
}

fs::path printToFileFolderMadeIfMissing(const fs::path& appFolder) {
    tFolderFSSpec& record = getMyPrintToFilePrefs()->folder;
    const bool resolved = resolveOrMakeDefaultFolder(record, [&]() -> fs::path {
        const fs::path folder = appFolder / utf8Path(kPrintToFileFolderName);
        // Uses makeFolderPath directly, so a failure here shows no message and gives the caller an
        // empty path.
        return makeFolderPath(folder) == 0 ? folder : fs::path();
    });
    fs::path folder;
    if (!resolved || pathForItem(record.volume, record.parent, record.name.text(), &folder) != noErr)
        return {};
    return folder;
}

// `makeDefault` runs only when the record does not resolve and its createDefault is set, so no
// default folder appears beside a working choice. An empty path from it leaves the record as it
// was.
bool resolveOrMakeDefaultFolder(tFolderFSSpec& record, const std::function<fs::path()>& makeDefault) {
    if (validateIfAliasHandle(&record))
        return true;
    if (record.createDefault == 0)
        return false;
    const fs::path folder = makeDefault();
    if (folder.empty() || !pointRecordAt(record, folder))
        return false;
    // Must follow pointRecordAt, since the alias is made from the record's new location.
    SaveFSSpecAsAliasHandle(&record);
    return true;
}

void setUpSpoolerFolders(const fs::path& appFolder) {
    resolveOrMakeDefaultFolder(getMyPrintToFilePrefs()->folder,
                               [&] { return madeFolder(appFolder / utf8Path(kPrintToFileFolderName)); });

    resolveOrMakeDefaultFolder(getMyProcessedJobsPrefs()->folder, [&] {
        const fs::path center = appFolder / utf8Path(kPrintCenterFolderName);
        fs::path last;
        // The record gets the folder of the last name in the list; failure of an earlier one is
        // reported but does not stop the loop.
        for (std::string_view name : kPrintCenterSubfolderNames)
            last = madeFolder(center / utf8Path(name));
        return last;
    });

    // One folder serves every set that needs its default.
    const auto setFolder = [&] { return madeFolder(appFolder / utf8Path(kPrintToFileSetFolderName)); };
    // Sets are numbered from 1. Repeated calls of `setFolder` are harmless, as an existing folder
    // counts as made.
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        resolveOrMakeDefaultFolder(getMyPrintToFileSetPrefs(set)->folder, setFolder);

    resolveOrMakeDefaultFolder(getMyPrintToCDSetPrefs()->folder,
                               [&] { return madeFolder(appFolder / utf8Path(kPrintToCDSetFolderName)); });

    myNewSavePreferences();
    findOrCreateFolder(appFolder / defaultPreferencesFolder().filename());
}
