#pragma once
// Whether a spooler serves a spool folder: the spooler holds an exclusive lock (flock) on a
// hidden file in the spool folder for as long as it runs. The kernel drops the lock when the
// process ends, however it ends, so a crashed spooler never leaves a stale "running" behind,
// and no process names are searched for.

#include <filesystem>

// The lock file's name; hidden, so the folder scans of both programs pass it over.
inline constexpr const char* kSpoolerLockFileName = ".vorn-processor.lock";

std::filesystem::path spoolerLockFilePath(const std::filesystem::path& spoolFolder);

// The spooler's hold on a spool folder. Not copyable; the lock goes with the object.
class CSpoolerLock {
public:
    CSpoolerLock() = default;
    ~CSpoolerLock();
    CSpoolerLock(CSpoolerLock&& other) noexcept;
    CSpoolerLock& operator=(CSpoolerLock&& other) noexcept;
    CSpoolerLock(const CSpoolerLock&) = delete;
    CSpoolerLock& operator=(const CSpoolerLock&) = delete;

    // Takes the lock of the spool folder (creating the lock file) without waiting: false when
    // another holder has it or the file cannot be made. A lock already held is released first.
    bool take(const std::filesystem::path& spoolFolder);
    void release();
    bool held() const { return fDescriptor >= 0; }

private:
    int fDescriptor = -1;
};

// True while some process holds the spool folder's lock. A missing lock file means no spooler;
// the test creates nothing.
bool isSpoolerServing(const std::filesystem::path& spoolFolder);
