/*
 * Gives the calling process a private mount namespace and puts tmpfs disks on folders in it.
 * enterOwnMountNamespace has to succeed first, so that the mounts stay out of the parent's view.
 * The read-only and the full disk are two ways to make writes fail.
 */
#include "support/PrivateMount.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

bool writeTo(const char* file, const char* text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const size_t length = std::strlen(text);
    // The text goes out in one write because the kernel takes an id map in a single write.
    const bool written = ::write(fd, text, length) == ssize_t(length);
    ::close(fd);
    return written;
}

} // namespace

bool enterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        // Read before unshare: in a new user namespace without a map, both calls give the overflow
        // id.
        const unsigned uid = ::getuid();
        const unsigned gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        char uidMap[32];
        char gidMap[32];
        std::snprintf(uidMap, sizeof uidMap, "0 %u 1", uid);
        std::snprintf(gidMap, sizeof gidMap, "0 %u 1", gid);
        // An unprivileged process may write gid_map only after setgroups is denied. For user 1000
        // the map "0 1000 1" makes that one id root inside.
        if (!writeTo("/proc/self/setgroups", "deny") || !writeTo("/proc/self/uid_map", uidMap) ||
            !writeTo("/proc/self/gid_map", gidMap))
            return false;
    }
    // Else the mount would reach the parent's namespace through a shared root.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool mountTmpfsOn(const std::filesystem::path& folder) {
    return ::mount("vorn-test", folder.c_str(), "tmpfs", 0, "size=512m") == 0;
}

bool mountReadOnlyDiskOn(const char* folder) {
    return ::mount("vorn-test", folder, "tmpfs", MS_RDONLY, "size=64k") == 0;
}

bool mountFullDiskOn(const char* folder) {
    if (::mount("vorn-test", folder, "tmpfs", 0, "size=4k") != 0)
        return false;
    // The path is built in place: nothing is allocated in a child just forked.
    char filler[4096] = {};
    const size_t length = std::strlen(folder);
    // sizeof counts the closing null, 8 bytes here, so a folder path of up to 4088 characters
    // fits.
    if (length + sizeof "/filler" > sizeof filler)
        return false;
    std::memcpy(filler, folder, length);
    std::memcpy(filler + length, "/filler", sizeof "/filler");
    const int fd = ::open(filler, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char page[4096] = {};
    // Writes until the disk has no room: with 4096-byte pages the first write takes the only page
    // and the second fails.
    while (::write(fd, page, sizeof page) > 0) {
    }
    ::close(fd);
    return true;
}
