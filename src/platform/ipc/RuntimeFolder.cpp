/*
 * Chooses, makes and checks the folder for the sockets, then builds socket paths in it. The checks
 * run on each call, also for a folder that already existed.
 */
#include "platform/ipc/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

std::filesystem::path wantedFolder() {
    // An empty or relative value is passed over and the next variable tried.
    for (const char* variable : {"VORN_RUNTIME_DIR", "XDG_RUNTIME_DIR"})
        if (const char* base = std::getenv(variable); base && *base == '/')
            return std::filesystem::path(base) / "vorn";
    return "/tmp/vorn-" + std::to_string(geteuid());
}

} // namespace

std::optional<std::filesystem::path> runtimeFolder() {
    const std::filesystem::path folder = wantedFolder();
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    // In a shared /tmp another user may have made it first: it is used only when it is ours.
    struct stat st;
    // lstat does not follow a symbolic link, so a link in the folder's place is refused. Mode 0750
    // leaves 050 under the mask and is refused too.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> programSocketPath(std::string_view programName) {
    const std::optional<std::filesystem::path> folder = runtimeFolder();
    // A slash would make the name lead to another folder.
    if (!folder || programName.empty() || programName.find('/') != std::string_view::npos)
        return std::nullopt;
    return *folder / (std::string(programName) + ".socket");
}

} // namespace vorn
