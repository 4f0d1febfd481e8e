#pragma once
// Failures that the machine causes rather than the data: a full disk or quota, a read-only file
// system, a folder this process may not read or write, a failing device. A caller that would
// otherwise blame what it was writing (a job, a settings file) asks here whether the machine
// was in the way, keeps its data and says which folder refused and why.
//
// The system calls that create, write, rename, remove and list go through `fileStep`, at a few places
// of the file layer and of the writers above it. A failure of those kinds is noted for the
// calling thread, with the folder it happened in; tests install a fault injector there, the
// one way to have a folder refuse a process running as root, or a disk be full on demand.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

enum class tFileStep {
    read,       // opening the file at the path to read it
    list,       // reading a folder's items; the folder is the path itself
    create,     // creating a file or folder at the path, in its parent folder
    write,      // writing, syncing or closing the file at the path
    rename,     // moving an item to the path, into its parent folder
    writeCheck, // asking whether the folder at the path may be written
    remove,     // deleting the file at the path from its parent folder
};

struct tFileTrouble {
    std::filesystem::path folder;
    int error = 0; // errno
};

// ENOSPC, EDQUOT, EROFS, EACCES, EPERM and EIO: failures of the machine, not of the data.
bool isEnvironmentError(int error);

// Runs one system call of that step on the path: `call` answers -1 with errno set on failure.
// An injected fault stands in for the call; a failure of the environment is noted. The call's
// result, errno kept.
int fileStep(tFileStep step, const std::filesystem::path& path, const std::function<int()>& call);

// Notes a failure the caller saw itself (a short write through a stream); only environment
// errors are kept, the first since the last take.
void noteFileFailure(tFileStep step, const std::filesystem::path& path, int error);

// The first environment failure noted on this thread since the last take, and forgets it.
std::optional<tFileTrouble> takeFileTrouble();
// Whether one is noted and not yet taken: a writer then leaves the telling to whoever takes it.
bool fileTroubleNoted();

// Why the folder cannot serve: ENOENT when it is missing, ENOTDIR when it is not a folder, else
// the errno of listing it or, with `needWrite`, of asking to write in it; 0 when it can.
// `failedStep` (when given) tells whether listing or writing failed.
int folderRefusal(const std::filesystem::path& folder, bool needWrite, tFileStep* failedStep = nullptr);

// Tests: the errno a step on a path fails with, 0 to let it run. Answers the previous one;
// an empty one removes it. The injector is shared by all threads.
using tFileFaultInjector = std::function<int(tFileStep step, const std::filesystem::path& path)>;
tFileFaultInjector setFileFaultInjector(tFileFaultInjector injector);

// Tests: every step inside `folder` (the folder itself included) fails with `error` while it
// lives; `steps` limits it to those steps (none given: all).
class CFolderFault {
public:
    CFolderFault(std::filesystem::path folder, int error, std::initializer_list<tFileStep> steps = {});
    ~CFolderFault();
    CFolderFault(const CFolderFault&) = delete;
    CFolderFault& operator=(const CFolderFault&) = delete;

private:
    tFileFaultInjector fPrevious;
};

} // namespace vorn
