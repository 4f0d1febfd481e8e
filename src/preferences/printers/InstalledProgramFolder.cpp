#include "preferences/printers/InstalledProgramFolder.h"

#include "platform/toolbox/ResultCodes.h"
#include "utilities/program/ApplicationFolder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool ownedAndGuarded(const struct stat& st) {
    const bool owner = st.st_uid == 0 || st.st_uid == geteuid();
    return owner && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::filesystem::path installedProgramFolder() {
    if (const char* folder = std::getenv("VORN_PROGRAM_DIR"); folder && *folder)
        return folder;
    return programPath().parent_path();
}

OSErr checkInstalledProgram(const std::filesystem::path& program) {
    struct stat file;
    if (stat(program.c_str(), &file) != 0)
        return fnfErr;
    struct stat folder;
    if (!S_ISREG(file.st_mode) || access(program.c_str(), X_OK) != 0 ||
        stat(program.parent_path().c_str(), &folder) != 0)
        return permErr;
    return ownedAndGuarded(file) && ownedAndGuarded(folder) ? noErr : permErr;
}
