#include "utilities/program/ApplicationFolder.h"

#include "platform/toolbox/Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::mutex gMutex;
fs::path gFolderOverride;
std::string gProgramName;
fs::path gLastFailedFolder;

const char* environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path homeFolder() {
    if (const char* home = environment("HOME"))
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return fs::temp_directory_path();
}

fs::path folderFromEnvironment() {
    if (const char* home = environment("VORN_HOME"))
        return home;
    // The base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* data = environment("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / "vorn";
    return homeFolder() / ".local" / "share" / "vorn";
}

} // namespace

fs::path applicationFolder() {
    std::lock_guard lock(gMutex);
    const fs::path folder = gFolderOverride.empty() ? folderFromEnvironment() : gFolderOverride;
    std::error_code error;
    if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error) && error) {
        if (folder != gLastFailedFolder)
            reportDiagnosticf(eDiagnosticCategory::files, "Cannot create the application folder %s: %s", folder.c_str(),
                              error.message().c_str());
        gLastFailedFolder = folder;
    } else {
        gLastFailedFolder.clear();
    }
    return folder;
}

void setApplicationFolder(const fs::path& folder) {
    std::lock_guard lock(gMutex);
    gFolderOverride = folder;
}

fs::path programPath() {
    std::error_code error;
    fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : path;
}

std::string programFileName() {
    std::lock_guard lock(gMutex);
    if (gProgramName.empty())
        gProgramName = programPath().filename().string();
    return gProgramName;
}

void setProgramFileName(const std::string& name) {
    std::lock_guard lock(gMutex);
    gProgramName = name;
}
