#pragma once
// Where the system itself lives: mounts that are never unmounted or taken for removable
// media, whatever device they are on (a system started from a USB stick included).

#include <filesystem>

// The root, the system's own trees (/usr, /var, /boot, /etc, ...), the kernel's and the
// runtime's trees (/proc, /sys, /dev, /run except /run/media) and the home folders (/home
// and /home/<user>).
bool isSystemMountPoint(const std::filesystem::path& mountPoint);
