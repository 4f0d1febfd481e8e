/*
 * Recognises a file by device and inode, not by name, to tell whether a claimed output went out.
 * The claimed path is looked at first; only when nothing can be read there is its folder searched
 * for the same inode.
 */
#include "spooler/output/OutputJournal.h"

#include "spooler/output/OutputTemporaries.h"

#include <string_view>

#include <dirent.h>
#include <sys/stat.h>

bool fileIdentityOf(const std::filesystem::path& file, tFileIdentity* identity) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0)
        return false;
    *identity = {UInt64(st.st_dev), UInt64(st.st_ino)};
    return true;
}

bool claimedOutputIsThere(const tOutputClaim& claim) {
    tFileIdentity found;
    if (fileIdentityOf(claim.file, &found))
        return found == claim.identity;
    const std::filesystem::path folder = claim.file.parent_path();
    // Inode numbers are unique only within one device, so a folder on another device cannot hold
    // the file.
    if (!fileIdentityOf(folder, &found) || found.device != claim.identity.device)
        return false;
    DIR* items = ::opendir(folder.c_str());
    if (!items)
        return false;
    bool there = false;
    while (const dirent* item = ::readdir(items)) {
        // The temporary the copy was written as shares its identity until the rename.
        const std::string_view name = item->d_name;
        // Hidden names do not count as an output, whatever their inode.
        if (UInt64(item->d_ino) == claim.identity.inode && !name.starts_with('.') && !isOutputTemporaryName(name)) {
            there = true;
            break;
        }
    }
    ::closedir(items);
    return there;
}
