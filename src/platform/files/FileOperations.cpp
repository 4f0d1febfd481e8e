/*
 * Creates, deletes, renames and moves files and folders, reads and sets Finder information and
 * locks, and flushes volumes, with results given as Mac error codes. The FSp calls check their
 * arguments and turn the FSSpec into a path; creating, deleting and moving then go through the
 * AtPath functions. Those change the item first and afterwards bring the rest in line: cached
 * folder listings, the side file and, for folders, the directory index. That order matters,
 * because a refused change must leave the side file and the index as they were.
 */
#include "platform/files/FileOperations.h"

#include "platform/files/Catalogue.h"
#include "platform/toolbox/Diagnostics.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FileTrouble.h"
#include "platform/files/FolderListing.h"
#include "platform/files/MacNames.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace vorn;

namespace {

// The parent is dropped both as spelled and as resolved, since a listing may have been kept under
// either path. The item itself may be a folder with a listing of its own.
void forgetListingsAround(const std::filesystem::path& item) {
    const std::filesystem::path parent = item.parent_path();
    forgetFolderListing(parent);
    forgetFolderListing(resolvedPath(parent));
    forgetFolderListing(item);
}

// After the item itself changed, a failure of its side file must not turn the result into an
// error: the caller would believe the item unchanged.
void reportSideFileFailure(const char* what, const std::filesystem::path& item, OSErr err) {
    if (err != noErr)
        reportDiagnosticf(eDiagnosticCategory::files, "files: %s the side file of \"%s\" failed (%d)", what,
                          item.c_str(), int(err));
}

[[nodiscard]] OSErr creationError(int error) {
    if (error == EEXIST)
        return dupFNErr;
    // While creating, a missing path component means the parent folder, not the item, hence
    // dirNFErr.
    if (error == ENOENT || error == ENOTDIR)
        return dirNFErr;
    return osErrFromErrno(error);
}

// Deletes the side files that are all a folder holds, so that a folder without items goes.
bool removeLeftoverSideFiles(const std::filesystem::path& folder) {
    // Names are gathered first and deleted only once the whole folder has been read, so a folder
    // with a single real item keeps its side files. An empty folder gives true. A failed unlink is
    // not reported here: it shows when the caller's rmdir fails again.
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    std::vector<std::string> sideFiles;
    bool onlySideFiles = true;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        if (!isSideFileName(name)) {
            onlySideFiles = false;
            break;
        }
        sideFiles.emplace_back(name);
    }
    closedir(dir);
    if (!onlySideFiles)
        return false;
    for (const std::string& name : sideFiles)
        unlink((folder / name).c_str());
    return true;
}

[[nodiscard]] OSErr renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // RENAME_NOREPLACE lets the kernel check and rename in one step, so an item that appears at
    // the target meanwhile is not overwritten.
    if (vorn::fileStep(vorn::tFileStep::rename, to,
                       [&] { return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE); }) == 0)
        return noErr;
    // Saved at once, because the lstat calls below may overwrite errno.
    const int error = errno;
    struct stat a, b;
    if (error == EEXIST && lstat(from.c_str(), &a) == 0 && lstat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
        // The same item under another spelling (a case-insensitive volume): a plain rename.
        return rename(from.c_str(), to.c_str()) == 0 ? OSErr(noErr) : osErrFromErrno(errno);
    }
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the no-replace flag; or a folder moved into itself, which the
        // plain rename refuses again.
        if (lstat(to.c_str(), &b) == 0)
            return dupFNErr;
        if (rename(from.c_str(), to.c_str()) == 0)
            return noErr;
        return errno == EINVAL || errno == EXDEV ? OSErr(badMovErr) : osErrFromErrno(errno);
    }
    if (error == EEXIST || error == ENOTEMPTY)
        return dupFNErr;
    // moveItemAtPath has already found the source, so what is missing is normally the target's
    // folder.
    if (error == ENOENT)
        return dirNFErr;
    return osErrFromErrno(error);
}

// A volume's root folder is unmounted, never deleted, renamed or moved.
bool isVolumeRoot(const std::filesystem::path& path) {
    // Both sides are compared resolved, so a symbolic link leading to the mount point is
    // recognised too.
    const std::filesystem::path resolved = resolvedPath(path);
    const auto volume = volumeForPath(resolved);
    return volume && volume->mountPoint == resolved;
}

// Passes on the error of pathFromFSSpec, fnfErr for a missing item included, so callers go on only
// with an item that exists.
[[nodiscard]] OSErr existingItem(const FSSpec* spec, std::filesystem::path* path) {
    if (!spec)
        return paramErr;
    return pathFromFSSpec(spec, path);
}

// An existing item that is not a folder: Finder information of files only goes through here.
[[nodiscard]] OSErr existingFile(const FSSpec* spec, std::filesystem::path* path) {
    if (OSErr err = existingItem(spec, path))
        return err;
    struct stat st;
    // A failing status call is let through here; the caller's own access to the item then reports
    // it.
    if (statItem(*path, &st) == noErr && S_ISDIR(st.st_mode))
        return notAFileErr;
    return noErr;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes its length from `a` alone. The casts
    // are needed as tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

OSErr createFileAtPath(const std::filesystem::path& path, OSType creator, OSType fileType) {
    // O_EXCL makes an existing item fail with EEXIST, which becomes dupFNErr, instead of being
    // opened and dressed anew.
    const int fd = vorn::fileStep(vorn::tFileStep::create, path,
                                  [&] { return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    if (fd < 0)
        return creationError(errno);
    close(fd);
    forgetListingsAround(path);
    // A side file left by an earlier item of that name must not dress the new one.
    OSErr err = deleteSideFile(path);
    // With creator and type both 0 no Finder information is written.
    if (err == noErr && (creator != 0 || fileType != 0)) {
        tFinderInfo info;
        info.type = fileType;
        info.creator = creator;
        err = writeFinderInfo(path, info);
    }
    // All or nothing: a file whose side file could not be cleared or written is taken away again,
    // so the caller can retry without meeting dupFNErr.
    if (err != noErr)
        unlink(path.c_str());
    return err;
}

OSErr createFolderAtPath(const std::filesystem::path& path, SInt32* createdDirID) {
    if (vorn::fileStep(vorn::tFileStep::create, path, [&] { return mkdir(path.c_str(), 0777); }) != 0)
        return creationError(errno);
    forgetListingsAround(path);
    // Unlike for a new file, a failure here is only reported and the folder stays.
    reportSideFileFailure("removing the stale", path, deleteSideFile(path));
    SInt16 vRefNum = 0;
    SInt32 dirID = 0;
    // Also records the new folder in the directory index, so that its id can be turned back into a
    // path. createdDirID may be null.
    const OSErr err = directoryIdForPath(path, &vRefNum, &dirID);
    if (createdDirID)
        *createdDirID = dirID;
    return err;
}

OSErr deleteItemAtPath(const std::filesystem::path& path) {
    struct stat st;
    // lstat semantics: a symbolic link is deleted itself, and one that leads to a folder takes the
    // unlink branch, not rmdir.
    if (OSErr err = lstatItem(path, &st))
        return err;
    if (S_ISDIR(st.st_mode)) {
        if (isVolumeRoot(path))
            return fBsyErr;
        if (rmdir(path.c_str()) != 0) {
            const int error = errno;
            // POSIX allows either code for a folder that is not empty. If side files are all it
            // holds, they are removed and rmdir is tried again; with one other item in it the
            // answer is fBsyErr and nothing has been deleted. `error` keeps the first failure,
            // since errno may have changed by then.
            if ((error != ENOTEMPTY && error != EEXIST) || !removeLeftoverSideFiles(path) || rmdir(path.c_str()) != 0)
                return error == ENOTEMPTY || error == EEXIST ? OSErr(fBsyErr) : osErrFromErrno(error);
        }
    } else if (vorn::fileStep(vorn::tFileStep::remove, path, [&] { return unlink(path.c_str()); }) != 0) {
        return osErrFromErrno(errno);
    }
    forgetListingsAround(path);
    reportSideFileFailure("deleting", path, deleteSideFile(path));
    return noErr;
}

OSErr moveItemAtPath(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Taken before the move, since nothing is left at `from` afterwards; the folder test at the
    // end relies on it.
    struct stat st;
    if (OSErr err = lstatItem(from, &st))
        return err;
    if (S_ISDIR(st.st_mode) && isVolumeRoot(from))
        return fBsyErr;
    if (OSErr err = renameNoReplace(from, to))
        return err;
    forgetListingsAround(from);
    forgetListingsAround(to);
    reportSideFileFailure("moving", from, renameSideFile(from, to));
    // The index knows folders only. Without this, ids of folders inside the moved one would have
    // to be found by a search.
    if (S_ISDIR(st.st_mode))
        noteFolderMoved(from, to);
    return noErr;
}

OSErr FSpCreate(const FSSpec* spec, OSType creator, OSType fileType, ScriptCode) {
    if (!spec)
        return paramErr;
    if (spec->name.empty())
        return bdNamErr;
    std::filesystem::path path;
    // The usual sense is turned round: noErr means that the name is taken, while fnfErr is the way
    // on, with `path` already set to where the item will go.
    const OSErr err = pathFromFSSpec(spec, &path);
    if (err == noErr)
        return dupFNErr;
    if (err != fnfErr)
        return err;
    return createFileAtPath(path, creator, fileType);
}

OSErr FSpDirCreate(const FSSpec* spec, ScriptCode, SInt32* createdDirID) {
    if (!spec)
        return paramErr;
    if (spec->name.empty())
        return bdNamErr;
    std::filesystem::path path;
    // As in FSpCreate, fnfErr is the one result that lets the creation go ahead.
    const OSErr err = pathFromFSSpec(spec, &path);
    if (err == noErr)
        return dupFNErr;
    if (err != fnfErr)
        return err;
    return createFolderAtPath(path, createdDirID);
}

OSErr FSpDelete(const FSSpec* spec) {
    std::filesystem::path path;
    if (OSErr err = existingItem(spec, &path))
        return err;
    return deleteItemAtPath(path);
}

OSErr FSpRename(const FSSpec* spec, ConstStr255Param newName) {
    std::filesystem::path path;
    if (OSErr err = existingItem(spec, &path))
        return err;
    const auto posixName = posixNameFromMacName(pascalText(newName));
    if (!posixName)
        return bdNamErr;
    const std::filesystem::path target = path.parent_path() / *posixName;
    // The same name again is a success that touches nothing. A name differing only in case goes
    // on, and renameNoReplace recognises the item as its own on a case-insensitive volume.
    if (target == path)
        return noErr;
    return moveItemAtPath(path, target);
}

OSErr FSpCatMove(const FSSpec* source, const FSSpec* dest) {
    std::filesystem::path from, folder;
    if (OSErr err = existingItem(source, &from))
        return err;
    if (!dest)
        return paramErr;
    // An empty name means that the volume and parID name the destination folder itself; otherwise
    // the spec names a folder inside parID.
    const OSErr err =
        dest->name.empty() ? pathForFolder(dest->vRefNum, dest->parID, &folder) : pathFromFSSpec(dest, &folder);
    // Here a missing item is the destination, so the caller gets dirNFErr and can tell it from a
    // missing source.
    if (err != noErr)
        return err == fnfErr ? OSErr(dirNFErr) : err;
    struct stat st;
    // stat follows symbolic links, so a link to a folder serves as destination.
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return dirNFErr;
    // Items are only renamed, never copied, so a move to another volume is refused.
    const auto fromVolume = volumeForPath(from), toVolume = volumeForPath(folder);
    if (!fromVolume || !toVolume || fromVolume->vRefNum != toVolume->vRefNum)
        return badMovErr;
    // A folder cannot go into itself: /a/b to /a/b/c is refused. Both paths are resolved, since a
    // symbolic link could hide that one lies inside the other.
    if (isPathWithin(resolvedPath(from), resolvedPath(folder)))
        return badMovErr;
    return moveItemAtPath(from, folder / from.filename());
}

OSErr FSpGetFInfo(const FSSpec* spec, FInfo* info) {
    if (!info)
        return paramErr;
    std::filesystem::path path;
    if (OSErr err = existingFile(spec, &path))
        return err;
    tFinderInfo finder;
    if (OSErr err = readFinderInfo(path, &finder))
        return err;
    *info = FInfo{finder.type, finder.creator, finder.flags, Point{finder.locationV, finder.locationH}, finder.folder};
    // A name that counts as invisible sets the flag in the answer only; the stored information is
    // not changed.
    if (isInvisibleName(path.filename().string()))
        info->fdFlags |= kIsInvisible;
    return noErr;
}

OSErr FSpSetFInfo(const FSSpec* spec, const FInfo* info) {
    if (!info)
        return paramErr;
    std::filesystem::path path;
    if (OSErr err = existingFile(spec, &path))
        return err;
    tFinderInfo finder;
    // Read before writing, so that whatever tFinderInfo holds beyond the fields replaced below is
    // kept.
    if (OSErr err = readFinderInfo(path, &finder))
        return err;
    finder.type = info->fdType;
    finder.creator = info->fdCreator;
    finder.flags = info->fdFlags;
    finder.locationV = info->fdLocation.v;
    finder.locationH = info->fdLocation.h;
    finder.folder = info->fdFldr;
    return writeFinderInfo(path, finder);
}

namespace {

[[nodiscard]] OSErr changeLock(const FSSpec* spec, bool lock) {
    std::filesystem::path path;
    if (OSErr err = existingItem(spec, &path))
        return err;
    struct stat st;
    if (OSErr err = statItem(path, &st))
        return err;
    if (S_ISDIR(st.st_mode))
        return notAFileErr;
    // Locking takes the write bit from everybody, unlocking gives it back to the owner only: 0664
    // becomes 0444 and then 0644.
    const mode_t mode = lock ? (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (st.st_mode | S_IWUSR);
    // st_mode also carries the file type; the mask leaves just the permission, set-id and sticky
    // bits.
    if (chmod(path.c_str(), mode & 07777) != 0)
        return osErrFromErrno(errno);
    return noErr;
}

} // namespace

OSErr FSpSetFLock(const FSSpec* spec) { return changeLock(spec, true); }
OSErr FSpRstFLock(const FSSpec* spec) { return changeLock(spec, false); }

OSErr FlushVol(ConstStringPtr volName, SInt16 vRefNum) {
    std::optional<tMountedVolume> volume;
    const std::string_view name = pascalText(volName);
    // A reference number wins over a name, and with neither the volume of the current folder is
    // meant. Of several volumes with the same name the first in the table is taken.
    if (vRefNum != 0) {
        volume = volumeByRefNum(vRefNum);
    } else if (!name.empty()) {
        for (tMountedVolume& candidate : mountedVolumes())
            if (!volume && equalIgnoringAsciiCase(volumeMacName(candidate), name))
                volume = std::move(candidate);
    } else {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        if (!error)
            volume = volumeForPath(current);
    }
    if (!volume)
        return nsvErr;
    // syncfs flushes the whole file system that a descriptor belongs to, so opening the mount
    // point for reading is enough.
    const int fd = open(volume->mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return osErrFromErrno(errno);
    // The result is worked out before close, which could change errno.
    const OSErr err = syncfs(fd) == 0 ? OSErr(noErr) : osErrFromErrno(errno);
    close(fd);
    return err;
}
