/*
 * Turns a stored folder choice into panel labels or a path, and a chosen path into a stored
 * choice. A record may hold a folder never set, one that is gone, or one on a volume without a
 * readable name, and the functions tell these cases apart before they answer.
 */
#include "settings/FolderChoiceLabels.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/ResultCodes.h"
#include "settings/FolderRecordAliases.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/Volumes.h"

#include <system_error>

namespace {

// One unset field is enough, so a half-filled record counts as unset too.
bool isUnset(const tFolderFSSpec& folder) {
    return folder.volume == kUnsetFolderVolume || folder.parent == kUnsetFolderVolume;
}

} // namespace

tFolderChoiceLabels folderRecordLabels(tFolderFSSpec& folder) {
    const FSSpec ordinary = folderRecordSpec(folder);
    // A record without a name names no folder: looked up, it would find the default folder.
    const bool namesNoFolder = isUnset(folder) || folder.name.empty();
    // The folder's own id travels in parID; kNoFolderDirID there covers both a record that names
    // no folder and a lookup that found none.
    const FSSpec inside = namesNoFolder ? FSSpec{folder.volume, kNoFolderDirID, {}} : folderInsideOrNone(ordinary);
    const SInt32 folderID = inside.parID;
    tFolderChoiceLabels labels = folderChoiceLabels(inside.vRefNum, folderID, folder.volumeName);
    // A folder set but gone has no id to name it by.
    if (!isUnset(folder) && folderID == kNoFolderDirID)
        labels.folder = Str255("[Can not find directory]");
    if (labels.found)
        folder.volumeName = Str31::fromPascal(labels.volume);
    else if (labels.volume.empty() && !isUnset(folder))
        labels.volume = Str63(kUnreadableVolumeName); // a folder never chosen has no volume to name
    return labels;
}

bool takeChosenFolder(const std::filesystem::path& path, tFolderFSSpec& folder) {
    std::error_code error;
    // With the error code a path that cannot be examined gives false instead of an exception.
    if (!std::filesystem::is_directory(path, error))
        return false;
    FSSpec spec;
    if (myMakeFSSpecFromPath(path, &spec) != noErr)
        return false;
    Str255 volume;
    // An unreadable volume name does not refuse the folder; the placeholder text is kept in its
    // place.
    if (GetVolumeNameFromVRefNum(volume, spec.vRefNum) != noErr)
        volume = Str255(kUnreadableVolumeName);
    // The record is written only behind the last early return, so it is never left half changed.
    folder.volume = spec.vRefNum;
    folder.parent = spec.parID;
    folder.name = spec.name;
    folder.volumeName = Str31::fromPascal(volume);
    return true;
}

std::optional<std::filesystem::path> folderChoicePath(const tFolderFSSpec& folder) {
    if (isUnset(folder))
        return std::nullopt;
    const FSSpec spec = folderRecordSpec(folder);
    std::filesystem::path path;
    std::error_code error;
    if (pathFromFSSpec(&spec, &path) != noErr || !std::filesystem::is_directory(path, error))
        return std::nullopt;
    return path;
}
