/*
 * Names the spooler's temporary files, recognises them, and decides which are left over. A name
 * that carries a process id is judged by whether that process runs; a printer data file has no id
 * in its name and is judged by its lock.
 */
#include "spooler/output/OutputTemporaries.h"

#include "utilities/files/StrayTemporaries.h"

namespace fs = std::filesystem;

namespace {

bool allDigits(std::string_view text) {
    // An empty rest is refused, so the bare prefix "Tempfile_" is not taken for a temporary.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isPrinterDataTemporary(std::string_view name) {
    return name.starts_with(kPrinterDataTemporaryPrefix) && allDigits(name.substr(kPrinterDataTemporaryPrefix.size()));
}

bool isStray(const fs::path& file) {
    const std::string name = file.filename().string();
    // The owner's id settles it alone: while that process runs the file stays, locked or not.
    if (const std::optional<pid_t> owner = temporaryOwner(name))
        return !processRuns(*owner);
    return isPrinterDataTemporary(name) && isUnlockedFile(file);
}

} // namespace

fs::path newOutputTemporaryPath(const fs::path& folder) {
    return folder / newOwnedTemporaryName(kOutputTemporaryPrefix);
}

bool isOutputTemporaryName(std::string_view name) {
    return temporaryOwner(name).has_value() || isPrinterDataTemporary(name);
}

size_t removeStrayTemporaries(const fs::path& folder, bool recursive) {
    return removeStrayFiles(folder, recursive, isStray);
}
