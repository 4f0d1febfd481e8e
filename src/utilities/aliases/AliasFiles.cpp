/*
 * Writes alias files and resolves them again. Both public writers get their path from
 * aliasFilePath and then share writeAliasFileAt, which describes the target in a record, creates
 * the item and adds the Finder information and the resource fork. A companion alias gives way to
 * an existing item, while the database alias replaces it. The companion folders are globals that
 * start unset, and writeAliasFile returns false until the one it needs is filled in.
 */
#include "utilities/aliases/AliasFiles.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/SideFiles.h"
#include "platform/resources/ResourceFork.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/PascalString.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/aliases/AliasResolution.h"
#include "utilities/files/FolderGlobals.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vorn;

FSSpec gImageEditorFolder = unsetFolderSpec();
FSSpec gBackupAppFolder = unsetFolderSpec();
FSSpec gCameraAppFSSpec = unsetFolderSpec();

namespace {

constexpr char kDatabaseAliasName[] = "Database File Alias";

OSType fallbackCreator(short kind, OSType creator) {
    if (creator != kUnknownCreator)
        return creator;
    if (kind == kImageEditorAliasKind)
        return fourCC("8BIM");
    if (kind == kBackupAppAliasKind)
        return fourCC("CDr3");
    return creator;
}

// The path an item of that name in the folder (folder form) has or would have; false when the
// folder is unset or missing, or no item can have that name.
bool aliasFilePath(const FSSpec& folder, std::string_view macName, std::filesystem::path* path, bool* exists) {
    if (isUnsetFolderSpec(folder))
        return false;
    std::filesystem::path folderPath;
    if (pathForFolder(folder.vRefNum, folder.parID, &folderPath) != noErr)
        return false;
    // fnfErr is a good answer here: the name is usable and the item is yet to be made. The exists
    // flag tells the two good cases apart, and each caller decides what a taken name means.
    const OSErr err = pathForChild(folderPath, macName, path);
    *exists = err == noErr;
    return err == noErr || err == fnfErr;
}

// The link, or for a folder target or a volume without links an empty file.
OSErr createAliasItem(const std::filesystem::path& path, const std::filesystem::path& targetPath, bool targetIsFolder) {
    if (!targetIsFolder) {
        // symlink does not replace an existing item; it fails with EEXIST, which is passed on as
        // dupFNErr.
        if (symlink(targetPath.c_str(), path.c_str()) == 0) {
            // The link is made by a direct system call, so the parent folder's listing has to be
            // dropped here for the new item to be seen.
            forgetFolderListing(path.parent_path());
            return noErr;
        }
        // These three errors are taken as a volume that refuses links and lead on to the empty
        // file below. Any other, such as EACCES, ends the attempt.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return errno == EEXIST ? OSErr(dupFNErr) : osErrFromErrno(errno);
    }
    return createFileAtPath(path, 0, 0);
}

OSErr writeAliasSideFile(const std::filesystem::path& path, OSType creator, std::string_view targetName,
                         std::vector<unsigned char> record) {
    // The Finder information goes first and the fork second. If either fails the caller deletes
    // the whole item, so no clean-up is done here.
    tFinderInfo info;
    info.type = kAliasFileType;
    info.creator = creator;
    info.flags = kIsAlias;
    if (OSErr err = writeFinderInfo(path, info))
        return err;
    tResourceFork fork;
    tForkResource& resource = fork.resources[{kAliasResourceType, kAliasResourceID}];
    // A resource name is stored with an 8-bit length, so it is cut to 255 bytes.
    resource.name = std::string(targetName.substr(0, 255));
    resource.data = std::move(record);
    std::vector<unsigned char> bytes;
    if (OSErr err = encodeResourceFork(fork, bytes))
        return err;
    return writeResourceFork(path, bytes);
}

// Writes the alias file of an existing target at a free path; on failure nothing is left.
bool writeAliasFileAt(const std::filesystem::path& path, const FSSpec& target, OSType creator) {
    std::filesystem::path targetPath;
    if (pathFromFSSpec(&target, &targetPath) != noErr)
        return false;
    tAliasTarget info;
    if (aliasTargetForPath(targetPath, &info) != noErr)
        return false;
    // The record is encoded before anything is created, so a target with a name or path too long
    // for it leaves the folder as it was.
    const auto record = encodeAliasRecord(info);
    if (!record)
        return false;
    // The link takes its path from the record's own data, so that the item and its record name the
    // same place.
    if (createAliasItem(path, info.path, info.isFolder) != noErr)
        return false;
    if (writeAliasSideFile(path, creator, info.targetName, *record) != noErr) {
        (void)deleteItemAtPath(
            path); // the failure is reported either way; an alias without its record resolves to nothing
        return false;
    }
    // The file is whole on disk already; a failed flush only delays it, so it is reported alone.
    const auto volume = volumeForPath(path.parent_path());
    // When no volume is found, nsvErr takes the place of the flush result, so that case is
    // reported as well and the alias still counts as written.
    if (const OSErr err = volume ? FlushVol(nullptr, volume->vRefNum) : OSErr(nsvErr))
        reportDiagnosticf(eDiagnosticCategory::files, "alias files: flushing the volume of \"%s\" failed (%d)",
                          path.c_str(), int(err));
    return true;
}

} // namespace

// Returns the address of the global itself, so a folder filled in later is seen through a pointer
// obtained earlier.
const FSSpec* companionFolder(short kind) {
    switch (kind) {
    case kImageEditorAliasKind:
        return &gImageEditorFolder;
    case kBackupAppAliasKind:
        return &gBackupAppFolder;
    case kCameraAppAliasKind:
        return &gCameraAppFSSpec;
    default:
        return nullptr;
    }
}

OSType getCreatorTypeFromFSSpec(FSSpec spec) {
    FInfo info;
    if (FSpGetFInfo(&spec, &info) != noErr || info.fdCreator == 0)
        return kUnknownCreator;
    return info.fdCreator;
}

bool writeAliasFile(FSSpec target, short kind) {
    const FSSpec* folder = companionFolder(kind);
    if (!folder)
        return false;
    const Str255 targetName = GetFullFileName(&target);
    // A target named "Photo.tif" gives "Photo.tif alias". The suffix can make a long name
    // unusable, in which case aliasFilePath refuses it.
    const std::string name = std::string(targetName.text()) + " alias";
    std::filesystem::path path;
    bool exists = false;
    if (!aliasFilePath(*folder, name, &path, &exists) || exists)
        return false;
    return writeAliasFileAt(path, target, fallbackCreator(kind, getCreatorTypeFromFSSpec(target)));
}

bool writeAliasFileForDatabase(FSSpec target, FSSpec folder) {
    std::filesystem::path path;
    bool exists = false;
    if (!aliasFilePath(folder, kDatabaseAliasName, &path, &exists))
        return false;
    // The shared writer needs a free path, so an old item that cannot be deleted ends the call.
    if (exists && deleteItemAtPath(path) != noErr)
        return false;
    return writeAliasFileAt(path, target, getCreatorTypeFromFSSpec(target));
}

OSErr resolveAliasFile(const std::filesystem::path& aliasFile, FSSpec* target) {
    if (!target)
        return paramErr;
    std::vector<unsigned char> bytes;
    if (OSErr err = readResourceFork(aliasFile, &bytes))
        return err;
    // An empty fork counts as one without the alias resource and is answered before the decoder
    // sees it.
    if (bytes.empty())
        return resNotFound;
    tResourceFork fork;
    if (OSErr err = decodeResourceFork(bytes, fork))
        return err;
    const auto found = fork.resources.find({kAliasResourceType, kAliasResourceID});
    if (found == fork.resources.end())
        return resNotFound;
    return resolveAliasRecord(found->second.data, target);
}
