#pragma once
// One running copy of the photo station per data folder: the running copy holds an exclusive
// lock (flock) on a hidden file in its data folder. The kernel drops the lock when the process
// ends, however it ends, so a crash never leaves a stale "running" behind, and no process
// names are searched for. The folder tree, the directory index and the logs all live in the
// data folder, so that is what two copies must not share.

#include <filesystem>
#include <string>

inline constexpr const char* kSingleCopyLockFileName = ".vorn-x.lock";
inline constexpr const char* kAnotherCopyRunningMessage = "Another version of VORN-X is already running\xE2\x80\xA6";

class CSingleCopyLock {
public:
    CSingleCopyLock() = default;
    ~CSingleCopyLock();
    CSingleCopyLock(const CSingleCopyLock&) = delete;
    CSingleCopyLock& operator=(const CSingleCopyLock&) = delete;

    // Takes the lock of the data folder without waiting: false when another copy holds it or
    // the lock file cannot be made or locked (failure() says which). A lock already held is
    // released first.
    bool take(const std::filesystem::path& dataFolder);
    void release();
    bool held() const { return fDescriptor >= 0; }
    // Why the last take failed: 0 when another copy holds the lock, else the system's error (a
    // data folder that cannot be written, is missing or is not a folder).
    int failure() const { return fFailure; }

private:
    int fDescriptor = -1;
    int fFailure = 0;
};

// What the operator reads when the lock file of the data folder cannot be made: the folder and
// the system's reason, so that nobody looks for a copy that does not run.
std::string dataFolderUnusableMessage(const std::filesystem::path& dataFolder, int error);
