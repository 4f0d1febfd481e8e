/*
 * Empties folder trees and deletes the image files of a job, in both cases only after resolved
 * paths were compared with the folders where deleting is allowed. The tree walk calls itself for
 * subfolders and shares one stop flag across its levels, while the image deletion treats each file
 * by itself and goes on after a failure. Refused paths and failures of deleteItemAtPath go to the
 * log.
 */
#include "spooler/files/SpoolTreeDeletion.h"

#include "platform/files/FileOperations.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/operator/LogFile.h"

#include <string>
#include <sys/statvfs.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A locked or write-protected volume would refuse the remaining items as well, so going on would
// only fill the log.
bool stopsEverything(OSErr err) { return err == vLckdErr || err == wPrErr; }

// Walks a folder already known to be inside an allowed tree; links are not followed, so every
// item reached lies in the same tree.
OSErr deleteFilesBelow(const fs::path& folder, bool& stopped) {
    OSErr last = noErr;
    std::error_code ec;
    // The items are collected before the first deletion, so the folder does not change under its
    // own iteration.
    std::vector<fs::directory_entry> items;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, ec))
        items.push_back(item);
    for (const fs::directory_entry& item : items) {
        if (item.path().filename().string().starts_with('.'))
            continue;
        std::error_code typeError;
        // is_directory follows links, so a link to a folder needs the second test to be deleted as
        // an item instead of walked.
        if (item.is_directory(typeError) && !item.is_symlink(typeError)) {
            OSErr err = deleteFilesBelow(item.path(), stopped);
            if (err != noErr)
                last = err;
        } else if (OSErr err = deleteItemAtPath(item.path()); err != noErr) {
            writeToLogFileOskel(
                ("Could not delete \"" + item.path().string() + "\": " + resultInWords(err) + ".").c_str());
            last = err;
            if (stopsEverything(err))
                stopped = true;
        }
        // The flag is passed by reference: set in a subfolder, it ends the loops of the folders
        // above too.
        if (stopped)
            break;
    }
    return last;
}

} // namespace

OSErr specialDeleteAllFilesInFolder2(const fs::path& folder, std::span<const fs::path> allowedTrees) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return dirNFErr;
    // The walk starts from this same resolved path, so the folder that was checked is the one
    // emptied.
    fs::path resolved = vorn::resolvedPath(folder);
    bool allowed = false;
    for (const fs::path& tree : allowedTrees)
        allowed = allowed || vorn::isPathWithin(vorn::resolvedPath(tree), resolved);
    if (!allowed) {
        writeToLogFileOskel(("Refused to empty \"" + folder.string() + "\": it is not in the spool folder").c_str());
        return paramErr;
    }
    bool stopped = false;
    return deleteFilesBelow(resolved, stopped);
}

size_t deleteJobImageFiles(std::span<const fs::path> files, const fs::path& imagesFolder) {
    fs::path folder = vorn::resolvedPath(imagesFolder);
    size_t refused = 0;
    for (const fs::path& file : files) {
        fs::path resolved = vorn::resolvedPath(file);
        std::error_code ec;
        // Lying inside is not enough: the images folder itself and any subfolder are refused as
        // well, since only files may go.
        if (!vorn::isPathWithin(folder, resolved) || resolved == folder || fs::is_directory(resolved, ec)) {
            writeToLogFileOskel(
                ("Refused to delete \"" + file.string() + "\": it is not in the images folder").c_str());
            ++refused;
            continue;
        }
        // A file already gone is what deleting wanted; a run stopped between deleting a picture
        // and its side file leaves the side file, which nothing else would ever remove. One that
        // stays is logged and counted.
        if (!fs::exists(fs::symlink_status(file, ec))) {
            if (const fs::path side = sideFilePath(file); fs::exists(fs::symlink_status(side, ec)))
                fs::remove(side, ec);
            continue;
        }
        if (const OSErr err = deleteItemAtPath(file); err != noErr) {
            writeToLogFileOskel(("Could not delete \"" + file.string() + "\": " + resultInWords(err)).c_str());
            ++refused;
        }
    }
    return refused;
}

UInt64 getAvailableHardDiskSpace(const fs::path& onVolume) {
    struct statvfs info {};
    if (::statvfs(onVolume.c_str(), &info) != 0)
        return 0;
    // Both factors are widened before multiplying, so large volumes do not overflow: 1000 blocks
    // of 4096 bytes give 4096000.
    return UInt64(info.f_bavail) * UInt64(info.f_frsize);
}
