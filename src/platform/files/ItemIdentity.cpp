/*
 * Reads from the disk what identifies an item and compares such records. One statx call gives
 * kind, device, inode number and times; a second step opens the item for its inode generation if
 * wanted. A comparison demands equal kind, device and inode number, then lets birth time and
 * generation rule the match out.
 */
#include "platform/files/ItemIdentity.h"

#include "platform/toolbox/ResultCodes.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vorn {

namespace {

std::optional<UInt32> inodeGeneration(const std::filesystem::path& path, bool isFolder) {
    // O_NONBLOCK keeps the open from waiting if a pipe has taken the path since the status call;
    // O_DIRECTORY makes it fail if the folder is no longer one.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (isFolder ? O_DIRECTORY : 0));
    if (fd < 0)
        return std::nullopt;
    int generation = 0;
    const bool known = ioctl(fd, FS_IOC_GETVERSION, &generation) == 0;
    close(fd);
    return known ? std::optional<UInt32>(UInt32(generation)) : std::nullopt;
}

// An unknown value on either side counts as a match: only two known, differing values say no.
template <typename T> bool sameWhereBothKnow(const std::optional<T>& recorded, const std::optional<T>& found) {
    return !recorded || !found || *recorded == *found;
}

} // namespace

OSErr itemIdentityAt(const std::filesystem::path& path, tItemIdentity* identity, tGenerationRead generation,
                     timespec* modified) {
    struct statx sx;
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE | STATX_INO | STATX_BTIME | STATX_MTIME, &sx) != 0)
        return osErrFromErrno(errno);
    *identity = {};
    identity->isFolder = S_ISDIR(sx.stx_mode);
    identity->device = UInt64(makedev(sx.stx_dev_major, sx.stx_dev_minor));
    identity->inode = UInt64(sx.stx_ino);
    // The mask tells whether the file system gave a birth time; without it the field stays unset
    // rather than zero.
    if (sx.stx_mask & STATX_BTIME)
        identity->birth = tBirthTime{SInt64(sx.stx_btime.tv_sec), UInt32(sx.stx_btime.tv_nsec)};
    if (generation == tGenerationRead::read && (identity->isFolder || S_ISREG(sx.stx_mode)))
        identity->generation = inodeGeneration(path, identity->isFolder);
    if (modified)
        *modified = {sx.stx_mtime.tv_sec, long(sx.stx_mtime.tv_nsec)};
    return noErr;
}

bool bornAs(const tItemIdentity& found, const std::optional<tBirthTime>& birth,
            const std::optional<UInt32>& generation) {
    return sameWhereBothKnow(birth, found.birth) && sameWhereBothKnow(generation, found.generation);
}

bool isSameItem(const tItemIdentity& recorded, const tItemIdentity& found) {
    return found.isFolder == recorded.isFolder && found.device == recorded.device && found.inode == recorded.inode &&
           bornAs(found, recorded.birth, recorded.generation);
}

} // namespace vorn
