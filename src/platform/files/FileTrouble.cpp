/*
 * Runs file system calls so that failures caused by the machine are remembered and can be provoked
 * on demand. fileStep asks the installed injector first, then makes the call, and passes a failure
 * to noteFileFailure, which holds one per thread until takeFileTrouble clears it. The injector is
 * shared by all threads, so it sits behind a mutex with an atomic flag in front. folderRefusal
 * uses the same steps to probe a folder.
 */
#include "platform/files/FileTrouble.h"

#include "platform/files/PosixFiles.h"
#include "platform/toolbox/ResultReasons.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vorn {

namespace {

std::mutex gInjectorMutex;
// Shared so that a thread can finish calling its copy after another thread has replaced the
// injector.
std::shared_ptr<const tFileFaultInjector> gInjector;
// Lets steps skip the mutex as long as no injector is installed.
std::atomic<bool> gInjectorInstalled{false};

thread_local std::optional<tFileTrouble> tNoted;

// For a create at "/a/b/c" the folder to blame is "/a/b"; for a list of "/a/b" it is "/a/b"
// itself.
std::filesystem::path folderOfStep(tFileStep step, const std::filesystem::path& path) {
    return step == tFileStep::list || step == tFileStep::writeCheck ? path : path.parent_path();
}

int injectedFault(tFileStep step, const std::filesystem::path& path) {
    if (!gInjectorInstalled.load(std::memory_order_acquire))
        return 0;
    std::shared_ptr<const tFileFaultInjector> injector;
    {
        // The lock covers only the copy. The injector runs outside it, so it neither blocks other
        // threads nor deadlocks if it installs another.
        std::lock_guard lock(gInjectorMutex);
        injector = gInjector;
    }
    return injector && *injector ? (*injector)(step, path) : 0;
}

} // namespace

bool isEnvironmentError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EACCES:
    case EPERM:
    case EIO:
        return true;
    default:
        return false;
    }
}

int fileStep(tFileStep step, const std::filesystem::path& path, const std::function<int()>& call) {
    int result = -1;
    // An injected fault replaces the call entirely, and result stays -1 as if the call had failed.
    if (const int injected = injectedFault(step, path))
        errno = injected;
    else
        result = call();
    if (result < 0) {
        // Noting builds paths and may disturb errno, which the caller still reads.
        const int error = errno;
        noteFileFailure(step, path, error);
        errno = error;
    }
    return result;
}

void noteFileFailure(tFileStep step, const std::filesystem::path& path, int error) {
    if (!tNoted && isEnvironmentError(error))
        tNoted = tFileTrouble{folderOfStep(step, path), error};
}

std::optional<tFileTrouble> takeFileTrouble() { return std::exchange(tNoted, std::nullopt); }

bool fileTroubleNoted() { return tNoted.has_value(); }

int folderRefusal(const std::filesystem::path& folder, bool needWrite, tFileStep* failedStep) {
    if (failedStep)
        *failedStep = tFileStep::list;
    struct stat st {};
    // Plain stat, outside fileStep: a missing folder is an answer here, not a trouble to note.
    if (::stat(folder.c_str(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    const int listed = fileStep(tFileStep::list, folder, [&] {
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return -1;
        // readdir gives null both at the end and on failure; only errno tells them apart. One
        // successful read is enough.
        errno = 0;
        const bool read = ::readdir(dir) != nullptr || errno == 0;
        const int error = errno;
        ::closedir(dir);
        errno = error;
        return read ? 0 : -1;
    });
    if (listed != 0)
        return errno;
    // Set even when needWrite is false, so failedStep means something only with a result other
    // than 0.
    if (failedStep)
        *failedStep = tFileStep::writeCheck;
    if (needWrite && fileStep(tFileStep::writeCheck, folder, [&] { return ::access(folder.c_str(), W_OK); }) != 0)
        return errno;
    return 0;
}

tFileFaultInjector setFileFaultInjector(tFileFaultInjector injector) {
    std::lock_guard lock(gInjectorMutex);
    tFileFaultInjector previous = gInjector ? *gInjector : tFileFaultInjector();
    // An empty function is stored as null, so the flag below turns off with it.
    gInjector = injector ? std::make_shared<const tFileFaultInjector>(std::move(injector)) : nullptr;
    gInjectorInstalled.store(gInjector != nullptr, std::memory_order_release);
    return previous;
}

CFolderFault::CFolderFault(std::filesystem::path folder, int error, std::initializer_list<tFileStep> steps)
    : fPrevious() {
    std::vector<tFileStep> only(steps);
    // Set after the previous one is known, so that faults nest.
    tFileFaultInjector previous = setFileFaultInjector({});
    // Kept twice: this copy is put back by the destructor, the one moved into the lambda answers
    // steps this fault does not cover.
    fPrevious = previous;
    setFileFaultInjector([folder = std::move(folder), error, only = std::move(only),
                          previous = std::move(previous)](tFileStep step, const std::filesystem::path& path) {
        const bool stepMatches = only.empty() || std::find(only.begin(), only.end(), step) != only.end();
        if (stepMatches && isPathWithin(folder, folderOfStep(step, path)))
            return error;
        return previous ? previous(step, path) : 0;
    });
}

// Restores what was installed at construction, so nested faults must end in reverse order.
CFolderFault::~CFolderFault() { setFileFaultInjector(std::move(fPrevious)); }

} // namespace vorn
