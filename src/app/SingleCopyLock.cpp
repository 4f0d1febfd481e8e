/*
 * Holds an flock lock on a file in the data folder for as long as the object keeps the descriptor
 * open. The file itself stays behind on release; the lock counts, not the file's existence.
 */
#include "app/SingleCopyLock.h"

#include "platform/files/FileTrouble.h"
#include "platform/toolbox/ResultReasons.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

CSingleCopyLock::~CSingleCopyLock() { release(); }

bool CSingleCopyLock::take(const std::filesystem::path& dataFolder) {
    release();
    fFailure = 0;
    const std::filesystem::path file = dataFolder / kSingleCopyLockFileName;
    const int descriptor = vorn::fileStep(vorn::tFileStep::create, file,
                                          [&] { return ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600); });
    if (descriptor < 0) {
        fFailure = errno;
        return false;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; a call interrupted by a signal is
    // repeated.
    int result;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // errno is read before close, which may overwrite it. A lock held elsewhere becomes 0,
        // which tells it apart from a real error.
        fFailure = errno == EWOULDBLOCK ? 0 : errno;
        ::close(descriptor);
        return false;
    }
    fDescriptor = descriptor;
    return true;
}

std::string dataFolderUnusableMessage(const std::filesystem::path& dataFolder, int error) {
    return "VORN-X cannot use its data folder \"" + dataFolder.string() + "\": " + errnoReason(error) +
           ". Make the folder writable, or start with another one (--data-folder).";
}

void CSingleCopyLock::release() {
    if (fDescriptor < 0)
        return;
    ::flock(fDescriptor, LOCK_UN);
    ::close(fDescriptor);
    // Marks the lock as gone, so a second release, such as the destructor's, does nothing.
    fDescriptor = -1;
}
