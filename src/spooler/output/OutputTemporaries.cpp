#include "spooler/output/OutputTemporaries.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSideFilePrefix = "._";
constexpr std::string_view kAtomicWriteMark = ".vorn-";

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<pid_t> pidOf(std::string_view digits) {
    if (!allDigits(digits) || digits.size() > 9)
        return std::nullopt;
    return pid_t(std::stol(std::string(digits)));
}

// The id of the process that made a temporary of the pid-carrying kinds.
std::optional<pid_t> ownerOf(std::string_view name) {
    if (name.starts_with(kSideFilePrefix))
        name.remove_prefix(kSideFilePrefix.size());
    if (name.starts_with(kOutputTemporaryPrefix)) {
        name.remove_prefix(kOutputTemporaryPrefix.size());
        return pidOf(name.substr(0, name.find('-')));
    }
    // A rewrite of a hidden file (a record, a side file): ".<target>.vorn-<pid>-<counter>".
    if (!name.starts_with('.'))
        return std::nullopt;
    const size_t mark = name.rfind(kAtomicWriteMark);
    if (mark == std::string_view::npos)
        return std::nullopt;
    const std::string_view tail = name.substr(mark + kAtomicWriteMark.size());
    const size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !allDigits(tail.substr(dash + 1)))
        return std::nullopt;
    return pidOf(tail.substr(0, dash));
}

bool isPrinterDataTemporary(std::string_view name) {
    return name.starts_with(kPrinterDataTemporaryPrefix) && allDigits(name.substr(kPrinterDataTemporaryPrefix.size()));
}

bool processRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

// Its writer holds a printer data temporary locked until it is renamed.
bool isUnlocked(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

bool isStray(const fs::path& file) {
    const std::string name = file.filename().string();
    if (const std::optional<pid_t> owner = ownerOf(name))
        return !processRuns(*owner);
    return isPrinterDataTemporary(name) && isUnlocked(file);
}

} // namespace

fs::path newOutputTemporaryPath(const fs::path& folder) {
    static std::atomic<unsigned> counter{0};
    return folder /
           (std::string(kOutputTemporaryPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

bool isOutputTemporaryName(std::string_view name) { return ownerOf(name).has_value() || isPrinterDataTemporary(name); }

size_t removeStrayTemporaries(const fs::path& folder, bool recursive) {
    std::error_code ec;
    std::vector<fs::path> stray;
    std::vector<fs::path> subfolders;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, ec)) {
        std::error_code itemError;
        if (item.is_symlink(itemError))
            continue;
        if (item.is_directory(itemError)) {
            if (recursive)
                subfolders.push_back(item.path());
        } else if (item.is_regular_file(itemError) && isStray(item.path())) {
            stray.push_back(item.path());
        }
    }
    size_t removed = 0;
    for (const fs::path& file : stray)
        removed += ::unlink(file.c_str()) == 0 ? 1 : 0;
    for (const fs::path& subfolder : subfolders)
        removed += removeStrayTemporaries(subfolder, true);
    return removed;
}
