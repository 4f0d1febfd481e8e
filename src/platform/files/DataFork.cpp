/*
 * Keeps a process-wide table of open files under positive reference numbers and reads, writes,
 * positions and resizes through it. Opening checks the table for a conflicting writer before it
 * adds an entry; the other calls look the entry up by number, and closing removes it. The position
 * lives in the entry, not in the descriptor, so transfers use pread and pwrite and then advance it
 * by the bytes done. One mutex guards the table and stays held during transfers, so calls from
 * other threads wait their turn.
 */
#include "platform/files/DataFork.h"

#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Device and inode identify the file whatever path or link opened it; the conflict check on
// opening compares these, not names.
struct tOpenFork {
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    bool shared = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t mark = 0;
};

constexpr SInt16 kLastRefNum = 32767;

std::mutex gMutex;
std::map<SInt16, tOpenFork> gForks;
SInt16 gNextRefNum = 1;

// The caller holds gMutex and keeps it while using the pointer, since a close on another thread
// erases the entry.
tOpenFork* findLocked(SInt16 refNum) {
    const auto it = gForks.find(refNum);
    return it == gForks.end() ? nullptr : &it->second;
}

// Reference numbers go round before one is used again, so that a stale number rarely hits a
// file opened since.
SInt16 allocateLocked() {
    // From any start, 32767 tries visit each number from 1 to 32767 once; the step after 32767 is
    // 1, so 0 is free to mean that all are in use.
    for (int tries = 0; tries < kLastRefNum; ++tries) {
        const SInt16 candidate = gNextRefNum;
        gNextRefNum = gNextRefNum == kLastRefNum ? SInt16(1) : SInt16(gNextRefNum + 1);
        if (!gForks.count(candidate))
            return candidate;
    }
    return 0;
}

[[nodiscard]] OSErr fileLength(const tOpenFork& fork, off_t* length) {
    struct stat st;
    if (fstat(fork.fd, &st) != 0)
        return osErrFromErrno(errno);
    *length = st.st_size;
    return noErr;
}

} // namespace

OSErr openDataForkAtPath(const std::filesystem::path& path, SInt8 permission, SInt16* refNum) {
    if (!refNum)
        return paramErr;
    *refNum = 0;
    if (permission < fsCurPerm || permission > fsRdWrShPerm)
        return paramErr;
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOTDIR ? OSErr(dirNFErr) : osErrFromErrno(errno);
    if (S_ISDIR(st.st_mode))
        return notAFileErr;

    // Held from the conflict check until the entry is inserted, so two threads cannot both find
    // the file without a writer.
    std::lock_guard lock(gMutex);
    const bool shared = permission == fsRdWrShPerm;
    bool wantsWrite = permission != fsRdPerm;
    // With an fsRdWrPerm path open, a second fsRdWrPerm gets opWrErr, fsCurPerm drops to reading
    // and fsRdPerm passes. Two writers coexist only when both asked for fsRdWrShPerm.
    for (const auto& [number, fork] : gForks) {
        if (fork.device != st.st_dev || fork.inode != st.st_ino || !fork.canWrite)
            continue;
        if (permission == fsCurPerm)
            wantsWrite = false;
        else if (wantsWrite && (!shared || !fork.shared))
            return opWrErr;
    }
    int flags = O_CLOEXEC | (wantsWrite ? O_RDWR : O_RDONLY);
    int fd = open(path.c_str(), flags);
    if (fd < 0 && (errno == EACCES || errno == EROFS) && wantsWrite) {
        // The current permission settles for reading; the write permission for writing only.
        const int error = errno;
        if (permission == fsCurPerm) {
            wantsWrite = false;
            flags = O_CLOEXEC | O_RDONLY;
        } else if (permission == fsWrPerm) {
            flags = O_CLOEXEC | O_WRONLY;
        }
        fd = open(path.c_str(), flags);
        // When the retry is refused too, the first error counts, so a read-only volume still gives
        // wPrErr.
        if (fd < 0 && errno == EACCES)
            errno = error;
    }
    if (fd < 0)
        return errno == EROFS ? OSErr(wPrErr) : osErrFromErrno(errno);
    const SInt16 number = allocateLocked();
    if (number == 0) {
        close(fd);
        return tmfoErr;
    }
    // Taken from the flags of the open that succeeded, so a fallback to reading leaves canWrite
    // false.
    const int access = flags & O_ACCMODE;
    gForks[number] = tOpenFork{fd, access != O_WRONLY, access != O_RDONLY, shared, st.st_dev, st.st_ino, 0};
    *refNum = number;
    return noErr;
}

OSErr FSpOpenDF(const FSSpec* spec, SInt8 permission, SInt16* refNum) {
    if (refNum)
        *refNum = 0;
    if (!spec || !refNum)
        return paramErr;
    std::filesystem::path path;
    if (OSErr err = pathFromFSSpec(spec, &path))
        return err;
    return openDataForkAtPath(path, permission, refNum);
}

OSErr FSRead(SInt16 refNum, long* count, void* buffer) {
    if (!count)
        return paramErr;
    std::lock_guard lock(gMutex);
    tOpenFork* fork = findLocked(refNum);
    const long wanted = *count;
    *count = 0;
    if (!fork)
        return rfNumErr;
    if (wanted < 0 || (wanted > 0 && !buffer))
        return paramErr;
    if (!fork->canRead)
        return permErr;
    long done = 0;
    // pread may return less than asked, so it repeats until a zero return marks the end. With the
    // mark at 90 in a 100-byte file, a request for 20 reads 10, then 0: the count is 10, the mark
    // 100, the result eofErr.
    while (done < wanted) {
        const ssize_t n = pread(fork->fd, static_cast<char*>(buffer) + done, size_t(wanted - done), fork->mark + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const OSErr err = osErrFromErrno(errno);
            // Bytes read before the failure still count and move the mark.
            fork->mark += done;
            *count = done;
            return err;
        }
        if (n == 0)
            break;
        done += n;
    }
    fork->mark += done;
    *count = done;
    return done < wanted ? OSErr(eofErr) : OSErr(noErr);
}

OSErr FSWrite(SInt16 refNum, long* count, const void* buffer) {
    if (!count)
        return paramErr;
    std::lock_guard lock(gMutex);
    tOpenFork* fork = findLocked(refNum);
    const long wanted = *count;
    *count = 0;
    if (!fork)
        return rfNumErr;
    if (wanted < 0 || (wanted > 0 && !buffer))
        return paramErr;
    if (!fork->canWrite)
        return wrPermErr;
    long done = 0;
    OSErr err = noErr;
    while (done < wanted) {
        const ssize_t n =
            pwrite(fork->fd, static_cast<const char*>(buffer) + done, size_t(wanted - done), fork->mark + done);
        if (n < 0 && errno == EINTR)
            continue;
        // No progress with bytes still to write would repeat forever, so zero ends the loop as
        // ioErr.
        if (n <= 0) {
            err = n < 0 ? osErrFromErrno(errno) : OSErr(ioErr);
            break;
        }
        done += n;
    }
    fork->mark += done;
    *count = done;
    return err;
}

OSErr GetFPos(SInt16 refNum, long* position) {
    if (!position)
        return paramErr;
    std::lock_guard lock(gMutex);
    const tOpenFork* fork = findLocked(refNum);
    if (!fork)
        return rfNumErr;
    *position = long(fork->mark);
    return noErr;
}

OSErr SetFPos(SInt16 refNum, UInt16 positionMode, long offset) {
    std::lock_guard lock(gMutex);
    tOpenFork* fork = findLocked(refNum);
    if (!fork)
        return rfNumErr;
    off_t length = 0;
    if (OSErr err = fileLength(*fork, &length))
        return err;
    off_t target = 0;
    switch (positionMode) {
    case fsAtMark:
        target = fork->mark;
        break;
    case fsFromStart:
        target = offset;
        break;
    case fsFromLEOF:
        target = length + offset;
        break;
    case fsFromMark:
        target = fork->mark + offset;
        break;
    default:
        return paramErr;
    }
    // The mark stays where it was, unlike past the end: in a 100-byte file, 150 from the start
    // leaves it at 100 with eofErr, while 100 itself is valid.
    if (target < 0)
        return posErr;
    if (target > length) {
        fork->mark = length;
        return eofErr;
    }
    fork->mark = target;
    return noErr;
}

OSErr GetEOF(SInt16 refNum, long* length) {
    if (!length)
        return paramErr;
    std::lock_guard lock(gMutex);
    const tOpenFork* fork = findLocked(refNum);
    if (!fork)
        return rfNumErr;
    off_t size = 0;
    if (OSErr err = fileLength(*fork, &size))
        return err;
    *length = long(size);
    return noErr;
}

OSErr SetEOF(SInt16 refNum, long length) {
    std::lock_guard lock(gMutex);
    tOpenFork* fork = findLocked(refNum);
    if (!fork)
        return rfNumErr;
    if (length < 0)
        return paramErr;
    if (!fork->canWrite)
        return wrPermErr;
    if (ftruncate(fork->fd, off_t(length)) != 0)
        return osErrFromErrno(errno);
    // Only this path's mark is pulled back; another path to the file may keep one past the end,
    // where its reads return eofErr with no bytes.
    if (fork->mark > length)
        fork->mark = length;
    return noErr;
}

OSErr FSClose(SInt16 refNum) {
    int fd = -1;
    {
        std::lock_guard lock(gMutex);
        const auto it = gForks.find(refNum);
        if (it == gForks.end())
            return rfNumErr;
        fd = it->second.fd;
        // Erased before the close, so no call can reach a descriptor number the system may already
        // have reused. The reference number is gone even if close fails.
        gForks.erase(it);
    }
    return close(fd) == 0 ? OSErr(noErr) : OSErr(ioErr);
}
