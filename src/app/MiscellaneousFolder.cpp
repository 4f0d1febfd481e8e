/*
 * Deletes the scratch files of one folder in two steps, first choosing them and then removing
 * them, and spares the names held in a process-wide set that other subsystems fill beforehand.
 */
#include "app/MiscellaneousFolder.h"

#include "platform/files/FileOperations.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/operator/LogFile.h"

#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Built on first use, so a name can be registered even while other statics are still being
// initialised.
std::set<std::string>& keptNames() {
    static std::set<std::string> names;
    return names;
}

} // namespace

void keepMiscellaneousFile(const std::string& name) { keptNames().insert(name); }

void forgetKeptMiscellaneousFile(const std::string& name) { keptNames().erase(name); }

long deleteMiscellaneousScratchFiles(const fs::path& folder) {
    // Collected first, so that the folder does not change under the iterator. A folder that cannot
    // be opened gives an empty list and the answer 0.
    std::vector<fs::path> doomed;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        std::error_code kindError;
        if (name.starts_with('.') || keptNames().contains(name) || entry.is_directory(kindError) ||
            !entry.is_regular_file(kindError))
            continue;
        doomed.push_back(entry.path());
    }
    long deleted = 0;
    for (const fs::path& file : doomed) {
        if (deleteItemAtPath(file) == noErr)
            ++deleted;
        else
            writeToLogFile(("Quit: could not delete the scratch file " + file.string()).c_str());
    }
    return deleted;
}
