#include "preferences/printers/SpoolerLock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace {

int openLockFile(const std::filesystem::path& file, int flags) {
    int fd;
    do {
        fd = open(file.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool lockWithoutWaiting(int fd) {
    int result;
    do {
        result = flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace

std::filesystem::path spoolerLockFilePath(const std::filesystem::path& spoolFolder) {
    return spoolFolder / kSpoolerLockFileName;
}

CSpoolerLock::~CSpoolerLock() { release(); }

CSpoolerLock::CSpoolerLock(CSpoolerLock&& other) noexcept : fDescriptor(std::exchange(other.fDescriptor, -1)) {}

CSpoolerLock& CSpoolerLock::operator=(CSpoolerLock&& other) noexcept {
    if (this != &other) {
        release();
        fDescriptor = std::exchange(other.fDescriptor, -1);
    }
    return *this;
}

bool CSpoolerLock::take(const std::filesystem::path& spoolFolder) {
    release();
    const int fd = openLockFile(spoolerLockFilePath(spoolFolder), O_RDWR | O_CREAT);
    if (fd < 0)
        return false;
    if (!lockWithoutWaiting(fd)) {
        close(fd);
        return false;
    }
    // The holder's process id, for the operator who looks; the lock itself is what counts.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0)
        (void)!pwrite(fd, pid.data(), pid.size(), 0);
    fDescriptor = fd;
    return true;
}

void CSpoolerLock::release() {
    if (fDescriptor < 0)
        return;
    // Closing drops the lock; the file stays so that no holder ever locks an unlinked file.
    close(fDescriptor);
    fDescriptor = -1;
}

bool isSpoolerServing(const std::filesystem::path& spoolFolder) {
    const int fd = openLockFile(spoolerLockFilePath(spoolFolder), O_RDONLY);
    if (fd < 0)
        return false;
    const bool held = !lockWithoutWaiting(fd) && errno == EWOULDBLOCK;
    // Our test lock, if we got it, goes with the descriptor.
    close(fd);
    return held;
}
