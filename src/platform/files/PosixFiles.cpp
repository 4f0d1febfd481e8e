/*
 * Wraps the system calls for status, times, paths and whole-buffer reading and writing.
 * writeFileAtomically fills a new file beside the target through writeAllBytes and renames it over
 * the target last, so that a reader finds the old contents or the new, not a mixture. Failures
 * travel in errno, so nothing may disturb it between a failing call and its translation.
 */
#include "platform/files/PosixFiles.h"

#include "platform/files/FileTrouble.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultCodes.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vorn {

OSErr statItem(const std::filesystem::path& path, struct stat* st) {
    return stat(path.c_str(), st) == 0 ? OSErr(noErr) : osErrFromErrno(errno);
}

OSErr lstatItem(const std::filesystem::path& path, struct stat* st) {
    return lstat(path.c_str(), st) == 0 ? OSErr(noErr) : osErrFromErrno(errno);
}

UInt32 modificationSeconds(const struct stat& st) { return classicSecondsFromPosix(st.st_mtim.tv_sec); }

UInt32 creationSeconds(const std::filesystem::path& path, const struct stat& st) {
    struct statx sx;
    // Not every file system keeps a birth time, so the mask is checked as well as the result.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME))
        return classicSecondsFromPosix(std::time_t(sx.stx_btime.tv_sec));
    return modificationSeconds(st);
}

std::filesystem::path resolvedPath(const std::filesystem::path& path) {
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        std::filesystem::path result(resolved);
        std::free(resolved);
        return result;
    }
    // realpath needs the item to exist; for a missing one the path is tidied as text only, with
    // its links unresolved.
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal();
}

bool isPathWithin(const std::filesystem::path& folder, const std::filesystem::path& path) {
    const std::string f = folder.string(), p = path.string();
    if (!p.starts_with(f))
        return false;
    // The character after the prefix must be a separator: "/home/al" holds "/home/al/x" but not
    // "/home/alex". A folder ending in '/', such as the root, already includes it.
    return p.size() == f.size() || f.ends_with('/') || p[f.size()] == '/';
}

OSErr writeFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> bytes) {
    // Created with open rather than mkstemp so that the process's umask gives the permissions.
    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = target.string() + ".vorn-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        fd = fileStep(tFileStep::create, temp,
                      [&] { return open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
        // Only a name already taken leads to another try, with the next counter value.
        if (fd < 0 && errno != EEXIST)
            return osErrFromErrno(errno);
    }
    if (fd < 0)
        return dupFNErr;
    OSErr err = noErr;
    errno = 0;
    const bool written = fileStep(tFileStep::write, temp, [&] {
                             if (!writeAllBytes(fd, bytes)) {
                                 // writeAllBytes leaves errno at 0 when a write took no bytes; EIO
                                 // gives that failure a code to translate.
                                 if (errno == 0)
                                     errno = EIO;
                                 return -1;
                             }
                             // Flushed before the rename, so that the target's name does not come
                             // to stand for data not yet written out.
                             return fsync(fd);
                         }) == 0;
    if (!written)
        err = osErrFromErrno(errno);
    if (close(fd) != 0 && err == noErr) {
        err = osErrFromErrno(errno);
        noteFileFailure(tFileStep::write, temp, errno);
    }
    if (err == noErr && fileStep(tFileStep::rename, target, [&] { return rename(temp.c_str(), target.c_str()); }) != 0)
        err = osErrFromErrno(errno);
    if (err != noErr)
        unlink(temp.c_str());
    return err;
}

bool writeAllBytes(int fd, std::span<const unsigned char> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = 0;
            return false;
        }
        // A write may take only part of the bytes; the next one goes on from there.
        done += size_t(n);
    }
    return true;
}

bool readExactly(int fd, UInt64 offset, std::span<unsigned char> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = pread(fd, bytes.data() + done, bytes.size() - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        // The end of the file before the span is full is a failure too, and the bytes read so far
        // stay in the span.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace vorn
