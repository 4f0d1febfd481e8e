/*
 * Removes files from the hot folder, or a sitting's copies of them, and counts what was deleted,
 * kept or failed. Both deleting walks go through isVerifiedCopy, so one of the two files is
 * deleted only while the other holds the same bytes. The trash walk makes no such comparison, as
 * its files can be fetched back. keptByCleanUp in the list entries carries over from one clean-up
 * to the next and to holdsCopiedFiles.
 */
#include "capture/HotFolderCleanUp.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/Trash.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileComparison.h"
#include "utilities/operator/UserMessages.h"

#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

bool isPlainFile(const fs::path& path) {
    std::error_code error;
    // The status of the link itself is taken, so a symbolic link is not a plain file; a path that
    // cannot be looked at is not one either.
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// Whether the file still lies where it was taken: one gone (its folder removed, the file taken
// away by hand) stays nowhere and is kept by no one.
bool isStillThere(const FSSpec& file) {
    fs::path path;
    return pathFromFSSpec(&file, &path) == noErr && isPlainFile(path);
}

} // namespace

bool isVerifiedCopy(const FSSpec& source, const FSSpec& copy) {
    fs::path sourcePath, copyPath;
    if (pathFromFSSpec(&source, &sourcePath) != noErr || pathFromFSSpec(&copy, &copyPath) != noErr)
        return false;
    if (!isPlainFile(sourcePath) || !isPlainFile(copyPath))
        return false;
    std::error_code error;
    // Two names for one file, such as a hard link, would compare equal byte for byte without being
    // a second copy.
    if (fs::equivalent(sourcePath, copyPath, error) || error)
        return false;
    // Sizes are cheap to compare and spare reading both files when they differ.
    if (fs::file_size(sourcePath, error) != fs::file_size(copyPath, error) || error)
        return false;
    return filesHaveSameBytes(sourcePath, copyPath);
}

tHotFolderCleanUpResult deleteCopiedHotFolderFiles(TFileList& list, long first, long last) {
    tHotFolderCleanUpResult result;
    // Positions start at 1, and a range too wide is cut to the list: 0 to 10 with six entries
    // walks 6 to 1. Going backwards, a deletion shifts only entries already visited.
    for (long position = std::min(last, list.GetSize()); position >= std::max(first, 1L); --position) {
        tSeenFile& entry = *list.At(position);
        const FSSpec& source = entry.file->GetFileSpec();
        if (entry.state != tSeenFileState::copied || !isVerifiedCopy(source, entry.copy)) {
            // The mark set below keeps a later clean-up from counting the same file as kept a
            // second time.
            if (!entry.keptByCleanUp && entry.state == tSeenFileState::copied && isStillThere(source))
                ++result.kept;
            entry.keptByCleanUp = true;
            continue;
        }
        fs::path path;
        if (pathFromFSSpec(&source, &path) != noErr || deleteItemAtPath(path) != noErr) {
            ++result.failed;
            entry.keptByCleanUp = true;
            continue;
        }
        ++result.deleted;
        // Comes last, because entry and source refer into the entry that is removed here.
        list.AtDelete(position);
    }
    return result;
}

bool holdsCopiedFiles(const TFileList& list) {
    for (long position = 1; position <= list.GetSize(); ++position) {
        const tSeenFile& entry = *list.At(position);
        if (entry.state == tSeenFileState::copied && !entry.keptByCleanUp && isStillThere(entry.file->GetFileSpec()))
            return true;
    }
    return false;
}

std::vector<tTakenCopy> takenCopies(TFileList& list) {
    std::vector<tTakenCopy> copies;
    for (long position = 1; position <= list.GetSize(); ++position)
        if (const tSeenFile& entry = *list.At(position); entry.state == tSeenFileState::copied)
            copies.push_back({entry.file->GetFileSpec(), entry.copy});
    return copies;
}

tHotFolderCleanUpResult deleteCopiesOfKeptOriginals(const std::vector<tTakenCopy>& copies) {
    tHotFolderCleanUpResult result;
    for (const tTakenCopy& taken : copies) {
        fs::path path;
        // The same check with the roles turned: the original must still match before its copy may
        // go.
        if (!isVerifiedCopy(taken.original, taken.copy) || pathFromFSSpec(&taken.copy, &path) != noErr) {
            ++result.kept;
            continue;
        }
        if (deleteItemAtPath(path) != noErr) {
            ++result.failed;
            continue;
        }
        ++result.deleted;
        vorn::forgetFolderListing(path.parent_path());
    }
    return result;
}

tHotFolderCleanUpResult trashHotFolderFiles(const FSSpec& folder) {
    tHotFolderCleanUpResult result;
    fs::path path;
    // A folder that cannot be found or listed gives all zeros, the same as an empty one.
    if (pathForFolder(folder.vRefNum, folder.parID, &path) != noErr)
        return result;
    OSErr error = noErr;
    const auto listing = vorn::listFolder(path, &error);
    if (!listing)
        return result;
    for (const vorn::tListedItem& item : *listing) {
        const fs::path file = path / item.posixName;
        // Subfolders and symbolic links stay where they are and are not counted.
        if (!isPlainFile(file))
            continue;
        if (moveToTrash(file) == noErr)
            ++result.deleted;
        else
            ++result.failed;
    }
    vorn::forgetFolderListing(path);
    return result;
}

void reportHotFolderCleanUp(const tHotFolderCleanUpResult& result) {
    if (result.kept == 0 && result.failed == 0)
        return;
    std::string text;
    if (result.kept != 0)
        text = std::to_string(result.kept) +
               " file(s) were kept in the hot folder: no copy of them was found in the sitting folder.";
    if (result.failed != 0)
        text.append(text.empty() ? "" : " ")
            .append(std::to_string(result.failed))
            .append(" file(s) could not be removed.");
    DisplayNormalMessage(text.c_str());
}
