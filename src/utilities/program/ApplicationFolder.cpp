/*
 * Works out the application folder and the program's name, each with an override that wins over
 * the environment or the running executable. One mutex guards the overrides and the last failure,
 * so that several threads may ask.
 */
#include "utilities/program/ApplicationFolder.h"

#include "platform/files/UserFolders.h"
#include "platform/toolbox/Diagnostics.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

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

fs::path folderFromEnvironment() {
    if (const char* home = environment("VORN_HOME"))
        return home;
    // VORN_HOME is used as it stands, but a data folder gets "vorn" added: "/home/u/.local/share"
    // gives "/home/u/.local/share/vorn".
    const fs::path data = dataHomeFolder();
    return (data.empty() ? fs::temp_directory_path() / ".local" / "share" : data) / "vorn";
}

} // namespace

fs::path applicationFolder() {
    std::lock_guard lock(gMutex);
    const fs::path folder = gFolderOverride.empty() ? folderFromEnvironment() : gFolderOverride;
    std::error_code error;
    // create_directories also answers false, without an error, when the folder has appeared in the
    // meantime, so the error decides.
    if (!fs::is_directory(folder, error) && !fs::create_directories(folder, error) && error) {
        // A folder that keeps failing is reported once, until a success or another failing folder
        // comes between; the path is returned all the same.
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
