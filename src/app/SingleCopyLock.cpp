#include "app/SingleCopyLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CSingleCopyLock::~CSingleCopyLock() { release(); }

bool CSingleCopyLock::take(const std::filesystem::path& dataFolder) {
    release();
    const std::filesystem::path file = dataFolder / kSingleCopyLockFileName;
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    int result;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(descriptor);
        return false;
    }
    fDescriptor = descriptor;
    return true;
}

void CSingleCopyLock::release() {
    if (fDescriptor < 0)
        return;
    ::flock(fDescriptor, LOCK_UN);
    ::close(fDescriptor);
    fDescriptor = -1;
}
