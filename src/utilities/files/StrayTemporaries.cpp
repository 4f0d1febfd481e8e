/*
 * Names temporaries after the process writing them, reads that process back out of a name, and
 * deletes files whose process has ended. The sweep walks a folder with removeStrayFiles, which
 * leaves the choice to a predicate; here that is temporaryOwner followed by processRuns. A name
 * that does not parse has no owner and is kept.
 */
#include "utilities/files/StrayTemporaries.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSideFilePrefix = "._";
constexpr std::string_view kOwnedMark = ".vorn-";
constexpr std::string_view kSettingsRewriteMark = ".tmp-";

bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool allLetters(std::string_view text) {
    return !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos;
}

std::optional<pid_t> pidOf(std::string_view digits) {
    // Nine digits at most (999999999) fit a 32-bit pid_t and keep std::stol from throwing; a
    // longer number counts as no owner.
    if (!allDigits(digits) || digits.size() > 9)
        return std::nullopt;
    return pid_t(std::stol(std::string(digits)));
}

} // namespace

std::string newOwnedTemporaryName(std::string_view prefix) {
    // Atomic, so threads get different numbers. Prefix ".vorn-copy-" in process 4711 gives
    // ".vorn-copy-4711-1" first.
    static std::atomic<unsigned> counter{0};
    return std::string(prefix) + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

std::optional<pid_t> temporaryOwner(std::string_view name) {
    // A side file is hidden whatever its data file is called.
    bool hidden = name.starts_with('.');
    if (name.starts_with(kSideFilePrefix))
        name.remove_prefix(kSideFilePrefix.size());
    // ".vorn-<kind>-<pid>-<n>…"
    if (name.starts_with(kOwnedMark)) {
        std::string_view rest = name.substr(kOwnedMark.size());
        const size_t kindEnd = rest.find('-');
        if (kindEnd != std::string_view::npos && allLetters(rest.substr(0, kindEnd))) {
            rest.remove_prefix(kindEnd + 1);
            // Text after the second dash is ignored, so ".vorn-copy-4711-2.jpg" still yields 4711.
            return pidOf(rest.substr(0, rest.find('-')));
        }
    }
    // A rewrite of a hidden file (a record, a side file, a settings file):
    // ".<target>.vorn-<pid>-<n>", or ".<target>.tmp-<pid>-<n>" from the settings writer.
    if (!hidden)
        return std::nullopt;
    for (const std::string_view mark : {kOwnedMark, kSettingsRewriteMark}) {
        // The last mark counts, as the target's own name may contain one. "._photo.vorn-4711-2"
        // loses "._" above, leaves the tail "4711-2" and yields 4711.
        const size_t at = name.rfind(mark);
        if (at == std::string_view::npos)
            continue;
        const std::string_view tail = name.substr(at + mark.size());
        const size_t dash = tail.find('-');
        if (dash != std::string_view::npos && allDigits(tail.substr(dash + 1)))
            return pidOf(tail.substr(0, dash));
    }
    return std::nullopt;
}

// Signal 0 delivers nothing and just tests for existence; EPERM means the process exists but
// belongs to another user.
bool processRuns(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM; }

bool isUnlockedFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // Does not wait: a lock held through another open of the file, even by this process, makes it
    // fail. Closing drops the lock gained here.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

size_t removeStrayFiles(const fs::path& folder, bool recursive, const std::function<bool(const fs::path&)>& isStray) {
    std::error_code ec;
    std::vector<fs::path> stray;
    std::vector<fs::path> subfolders;
    for (const fs::directory_entry& item : fs::directory_iterator(folder, ec)) {
        std::error_code itemError;
        // Must come first, because the two tests below follow links.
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
    // Deleting waits until the listing is finished, so the folder does not change while it is
    // being read.
    for (const fs::path& file : stray)
        removed += ::unlink(file.c_str()) == 0 ? 1 : 0;
    for (const fs::path& subfolder : subfolders)
        removed += removeStrayFiles(subfolder, true, isStray);
    return removed;
}

size_t removeOwnedStrayTemporaries(const fs::path& folder, bool recursive) {
    return removeStrayFiles(folder, recursive, [](const fs::path& file) {
        const std::optional<pid_t> owner = temporaryOwner(file.filename().string());
        return owner && !processRuns(*owner);
    });
}
