/*
 * Turns the kernel's mount table into a list of volumes and keeps that list until the kernel flags
 * a change. readMounts opens the table once and holds the descriptor for both polling and reading
 * again; the text goes through parseMountInfo, which works on the text alone, and then
 * completeMounts, which consults the disk for device numbers and labels. Descriptor, cached table
 * and change flag belong together: a change seen by mayHaveChanged stays pending until readMounts
 * has replaced the table.
 */
#include "platform/files/MountInfo.h"

#include "platform/toolbox/Diagnostics.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

namespace vorn {

namespace {

// The kernel's own file systems, and the desktop's file-system bridges that hold no user files.
constexpr std::array<std::string_view, 23> kPseudoFileSystems = {
    "proc",       "sysfs",    "cgroup",     "cgroup2",  "devpts",    "mqueue",      "debugfs",         "tracefs",
    "securityfs", "pstore",   "bpf",        "configfs", "fusectl",   "hugetlbfs",   "autofs",          "binfmt_misc",
    "nsfs",       "efivarfs", "rpc_pipefs", "devtmpfs", "selinuxfs", "fuse.portal", "fuse.gvfsd-fuse",
};

// A space inside a path is escaped in the table, so splitting has to come before unescaping. Runs
// of spaces give no empty fields.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t pos = 0;
    while (pos < line.size()) {
        const size_t end = std::min(line.find(' ', pos), line.size());
        if (end > pos)
            fields.push_back(line.substr(pos, end - pos));
        pos = end + 1;
    }
    return fields;
}

// Compares whole options between commas: "ro" is found in "ro,noatime" but not in
// "rw,errors=remount-ro".
bool hasOption(std::string_view options, std::string_view wanted) {
    size_t pos = 0;
    while (pos <= options.size()) {
        const size_t end = std::min(options.find(',', pos), options.size());
        if (options.substr(pos, end - pos) == wanted)
            return true;
        pos = end + 1;
    }
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string readWholeFd(int fd) {
    std::string text;
    // The descriptor stays open between readings, so its position is wherever the last one ended
    // and must go back to the start.
    if (lseek(fd, 0, SEEK_SET) < 0)
        return text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
    }
    return text;
}

// Device path (resolved) to label, from the links of /dev/disk/by-label.
std::map<std::filesystem::path, std::string> labelsByDevice() {
    std::map<std::filesystem::path, std::string> labels;
    std::error_code error;
    std::filesystem::directory_iterator it("/dev/disk/by-label", error);
    if (error)
        return labels;
    for (const auto& entry : it) {
        const std::filesystem::path target = std::filesystem::canonical(entry.path(), error);
        // A link that does not resolve is passed over; when two links lead to one device, emplace
        // keeps the first met.
        if (!error)
            labels.emplace(target, unescapeLabel(entry.path().filename().string()));
    }
    return labels;
}

// Fills what the parsed table lacks: each mount point's own device number, the names, and the
// mounts that a later mount on the same point hides or that are no folders are left out.
void completeMounts(std::vector<tMountedVolume>& mounts) {
    std::vector<tMountedVolume> kept;
    kept.reserve(mounts.size());
    for (tMountedVolume& mount : mounts) {
        struct stat st;
        // A mount point that cannot be looked at keeps the device number parsed from the table.
        // Otherwise st_dev replaces it, since the two can differ, as on btrfs.
        if (stat(mount.mountPoint.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                continue;
            mount.deviceId = st.st_dev;
        }
        // Later lines win: an earlier mount on the same point goes, and the new one is added at
        // the end.
        std::erase_if(kept, [&](const tMountedVolume& earlier) { return earlier.mountPoint == mount.mountPoint; });
        kept.push_back(std::move(mount));
    }
    const auto labels = labelsByDevice();
    for (tMountedVolume& mount : kept) {
        std::string label;
        if (!labels.empty() && mount.device.starts_with("/dev/")) {
            std::error_code error;
            // The labels are keyed by resolved device paths, so a source that is itself a link
            // must be resolved to match; if that fails, the path as given is tried.
            std::filesystem::path device = std::filesystem::canonical(mount.device, error);
            if (error)
                device = mount.device;
            if (auto it = labels.find(device); it != labels.end())
                label = it->second;
        }
        mount.name = label.empty() ? volumeNameFromMountPoint(mount.mountPoint) : label;
    }
    mounts = std::move(kept);
}

} // namespace

bool isPseudoFileSystem(std::string_view fsType) {
    return std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), fsType) != kPseudoFileSystems.end();
}

std::string unescapeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && field.size() - i >= 4) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // The first digit stops at 3 so that the value fits a byte: "\040" is 0 * 64 + 4 * 8 +
            // 0 = 32, a space. A backslash that starts no such escape is copied as it stands.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += char((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::string unescapeLabel(std::string_view entryName) {
    std::string out;
    out.reserve(entryName.size());
    for (size_t i = 0; i < entryName.size(); ++i) {
        if (entryName[i] == '\\' && entryName.size() - i >= 4 && entryName[i + 1] == 'x') {
            const int high = hexValue(entryName[i + 2]), low = hexValue(entryName[i + 3]);
            // "\x20" gives 2 * 16 + 0 = 32; without two hex digits the backslash is copied like
            // any other character.
            if (high >= 0 && low >= 0) {
                out += char(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += entryName[i];
    }
    return out;
}

std::string volumeNameFromMountPoint(const std::filesystem::path& mountPoint) {
    const std::filesystem::path normal = mountPoint.lexically_normal();
    std::string name = normal.filename().string();
    // A path with a trailing slash has an empty filename: "/media/usb/" gets "usb" from its parent
    // path, while "/" stays empty and becomes "Root".
    if (name.empty())
        name = normal.parent_path().filename().string();
    return name.empty() ? std::string("Root") : name;
}

std::vector<tMountedVolume> parseMountInfo(std::string_view text) {
    std::vector<tMountedVolume> mounts;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::vector<std::string_view> fields = splitFields(text.substr(pos, end - pos));
        pos = end + 1;
        // id, parent, major:minor, root, mount point, options, optional fields..., "-", type, source
        size_t separator = 6;
        // The optional fields vary in number, so the "-" has to be searched for: in "40 28 8:17 /
        // /mnt/usb ro shared:5 - vfat /dev/sdb1 ro" it is field 7, which puts the type at 8 and
        // the source at 9.
        while (separator < fields.size() && fields[separator] != "-")
            ++separator;
        // This also catches lines that are too short, so fields 2, 4 and 5 are known to exist
        // below.
        if (separator + 2 >= fields.size())
            continue;
        const std::string_view fsType = fields[separator + 1];
        if (isPseudoFileSystem(fsType))
            continue;
        unsigned major = 0, minor = 0;
        const std::string numbers(fields[2]);
        if (std::sscanf(numbers.c_str(), "%u:%u", &major, &minor) != 2)
            continue;
        tMountedVolume mount;
        mount.mountPoint = unescapeMountField(fields[4]);
        if (!mount.mountPoint.is_absolute())
            continue;
        mount.device = unescapeMountField(fields[separator + 2]);
        mount.fsType = std::string(fsType);
        mount.deviceId = makedev(major, minor);
        mount.readOnly = hasOption(fields[5], "ro");
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

CProcMountSource::~CProcMountSource() {
    if (fFd >= 0)
        close(fFd);
}

bool CProcMountSource::mayHaveChanged() {
    if (fFd < 0 || !fHaveTable || fChanged)
        return true;
    // The kernel flags the table as changed with a priority event after a mount or unmount; the
    // poll that sees it consumes it, so it is kept until the table is read again.
    pollfd event{fFd, POLLPRI, 0};
    // A timeout of 0 makes this a look, not a wait. A failed poll counts as a change, which costs
    // a reading but does not leave a stale table in use.
    fChanged = poll(&event, 1, 0) < 0 || (event.revents & (POLLPRI | POLLERR));
    return fChanged;
}

std::vector<tMountedVolume> CProcMountSource::readMounts() {
    if (fFd < 0) {
        fFd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        if (fFd < 0) {
            reportDiagnosticf(eDiagnosticCategory::files, "files: cannot read the mount table: %s",
                              std::strerror(errno));
            // fFd is still negative, so the next call tries to open the table again.
            return {};
        }
    }
    if (!mayHaveChanged())
        return fTable;
    std::vector<tMountedVolume> mounts = parseMountInfo(readWholeFd(fFd));
    completeMounts(mounts);
    fTable = std::move(mounts);
    fHaveTable = true;
    // Cleared only once the new table is in place; a mount made in the meantime raises an event
    // for the next poll.
    fChanged = false;
    return fTable;
}

} // namespace vorn
