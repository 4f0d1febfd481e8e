#pragma once
// The print jobs waiting in the spool folder's jobs folder, for the operator's tests that read
// what a print wrote (the session's stand-in spooler starts nothing, so the jobs stay there).

#include "preferences/printers/SpoolFolderTree.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace vorn::test {

inline std::vector<std::filesystem::path> waitingJobs() {
    std::vector<std::filesystem::path> jobs;
    const std::optional<std::filesystem::path> spool = spoolFolderPath();
    std::error_code error;
    if (spool)
        for (const auto& entry : std::filesystem::directory_iterator(*spool / kSpoolJobsFolderName, error))
            if (!entry.path().filename().string().starts_with("."))
                jobs.push_back(entry.path());
    return jobs;
}

} // namespace vorn::test
