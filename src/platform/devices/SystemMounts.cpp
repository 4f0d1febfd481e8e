/*
 * Judges a mount point by its path text alone: the path is normalized, split into components and
 * decided by the first one or two. The disk is not consulted, so symbolic links are not followed.
 */
#include "platform/devices/SystemMounts.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

bool isSystemMountPoint(const std::filesystem::path& mountPoint) {
    const std::filesystem::path normal = mountPoint.lexically_normal();
    std::vector<std::string> parts;
    for (const std::filesystem::path& part : normal.relative_path())
        if (!part.empty())
            parts.push_back(part.string());
    // A relative path cannot be placed in the tree, so it counts as the system's, as the root
    // does.
    if (!normal.is_absolute() || parts.empty())
        return true;
    static constexpr std::string_view kSystemTrees[] = {"bin",   "boot", "dev", "efi", "etc",  "lib",  "lib32",
                                                        "lib64", "nix",  "gnu", "opt", "proc", "root", "sbin",
                                                        "snap",  "srv",  "sys", "tmp", "usr",  "var"};
    const std::string_view top = parts.front();
    if (std::find(std::begin(kSystemTrees), std::end(kSystemTrees), top) != std::end(kSystemTrees))
        return true;
    // /run/media/user/STICK passes as a user's mount; /run/user/1000 does not.
    if (top == "run")
        return parts.size() < 2 || parts[1] != "media";
    // /home/user is protected, /home/user/stick is not.
    if (top == "home")
        return parts.size() <= 2;
    return false;
}
