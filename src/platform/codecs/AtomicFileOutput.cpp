/*
 * Collects output in a temporary file and puts it in the target's place in one step. The
 * constructor opens the stream, write fills it, closeStream pushes the data to disk and commit
 * renames. A failed write or close sets fFailed for good, which makes later writes and the commit
 * return false.
 */
#include "platform/codecs/AtomicFileOutput.h"

#include "platform/files/FileTrouble.h"

#include <atomic>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace vorn {

namespace {

// The process id and the counter keep concurrent writers apart, and they come first so that the
// cut to 255 drops only the end of the target's name. Sharing the target's folder keeps the rename
// within one directory.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    const std::string name = ".vorn-write-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
                             target.filename().string();
    // Keep the temporary name within the file system's name length.
    return target.parent_path() / name.substr(0, 255);
}

bool syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    ::fsync(fd);
    ::close(fd);
    return true;
}

} // namespace

CAtomicFileOutput::CAtomicFileOutput(std::filesystem::path target)
    : fTarget(std::move(target)), fTemporary(temporaryBeside(fTarget)) {
    const int fd = fileStep(tFileStep::create, fTemporary,
                            [&] { return ::open(fTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); });
    if (fd >= 0)
        fFile = ::fdopen(fd, "wb");
    // The descriptor passes to the stream only when fdopen succeeds; until then it must be closed
    // here.
    if (fd >= 0 && !fFile)
        ::close(fd);
}

CAtomicFileOutput::~CAtomicFileOutput() {
    if (fFile)
        std::fclose(fFile);
    if (!fCommitted) {
        std::error_code ignored;
        std::filesystem::remove(fTemporary, ignored);
    }
}

bool CAtomicFileOutput::write(const void* data, std::size_t size) {
    if (!fFile || fFailed)
        return false;
    if (size &&
        fileStep(tFileStep::write, fTemporary, [&] { return std::fwrite(data, 1, size, fFile) == size ? 0 : -1; }) != 0)
        fFailed = true;
    return !fFailed;
}

bool CAtomicFileOutput::closeStream() {
    if (!fFile)
        return false;
    // The order matters: fflush hands the stream's buffer to the system, and only then can fsync
    // put it on disk.
    const bool flushed = fileStep(tFileStep::write, fTemporary,
                                  [&] { return std::fflush(fFile) == 0 && ::fsync(fileno(fFile)) == 0 ? 0 : -1; }) == 0;
    const bool closed = std::fclose(fFile) == 0;
    if (!closed)
        noteFileFailure(tFileStep::write, fTemporary, errno);
    fFile = nullptr;
    if (!flushed || !closed)
        fFailed = true;
    return !fFailed;
}

bool CAtomicFileOutput::commit() {
    if (fFile && !closeStream())
        return false;
    if (fFailed || fCommitted)
        return false;
    if (!fFile) {
        // Written through a library's own handle, already closed: sync the data once more.
        const int fd = ::open(fTemporary.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || fileStep(tFileStep::write, fTemporary, [&] { return ::fsync(fd); }) != 0) {
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        ::close(fd);
    }
    if (fileStep(tFileStep::rename, fTarget, [&] { return ::rename(fTemporary.c_str(), fTarget.c_str()); }) != 0)
        return false;
    fCommitted = true;
    // The target is already replaced, so the outcome of this sync does not change the result.
    syncFolder(fTarget.parent_path());
    return true;
}

} // namespace vorn
