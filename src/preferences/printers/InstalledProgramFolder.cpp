/*
 * Works out where a companion program should lie, picks the path to start and decides whether that
 * file may be run. The environment setting, or failing that the running executable's path, gives a
 * list of places, and the list gives one path. That path is meant for checkInstalledProgram, whose
 * result code programNotRunInWords turns into a sentence. The lookup tests existence alone, so the
 * check has to come before the program is started.
 */
#include "preferences/printers/InstalledProgramFolder.h"

#include "platform/toolbox/ResultCodes.h"
#include "platform/toolbox/ResultReasons.h"
#include "utilities/program/ApplicationFolder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The owner must be root or the effective user, and neither group nor others may have the write
// bit: mode 0755 passes, 0775 does not.
bool ownedAndGuarded(const struct stat& st) {
    const bool owner = st.st_uid == 0 || st.st_uid == geteuid();
    return owner && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

namespace {

// An unset variable and an empty one both give an empty path, which the callers read as "no
// setting".
std::filesystem::path programFolderSetting() {
    const char* folder = std::getenv("VORN_PROGRAM_DIR");
    return folder && *folder ? std::filesystem::path(folder) : std::filesystem::path();
}

} // namespace

std::filesystem::path installedProgramFolder() {
    const std::filesystem::path setting = programFolderSetting();
    return setting.empty() ? programPath().parent_path() : setting;
}

std::vector<std::filesystem::path> programPlaces(std::string_view name, const std::filesystem::path& runningProgram,
                                                 const std::filesystem::path& programFolderSetting) {
    if (!programFolderSetting.empty())
        return {programFolderSetting / name};
    // With /b/vorn-x/vorn-x running and the name vorn-y, the places are /b/vorn-x/vorn-y and then
    // /b/vorn-y/vorn-y.
    const std::filesystem::path folder = runningProgram.parent_path();
    std::vector<std::filesystem::path> places{folder / name};
    // The build tree keeps each program in a folder of its own name; an installed program's
    // folder (bin) never bears its name, so the place beside it is looked at only in the tree.
    if (!runningProgram.filename().empty() && folder.filename() == runningProgram.filename() &&
        folder.filename() != name)
        places.push_back(folder.parent_path() / name / name);
    return places;
}

std::vector<std::filesystem::path> installedProgramPlaces(std::string_view name) {
    return programPlaces(name, programPath(), programFolderSetting());
}

std::string installedProgramPlacesInWords(std::string_view name) {
    const std::vector<std::filesystem::path> places = installedProgramPlaces(name);
    std::string words;
    for (size_t i = 0; i < places.size(); ++i)
        words += (i == 0 ? "" : i + 1 == places.size() ? " or " : ", ") + places[i].string();
    return words;
}

std::filesystem::path installedProgramPath(std::string_view name) {
    const std::vector<std::filesystem::path> places = installedProgramPlaces(name);
    for (const std::filesystem::path& place : places) {
        // The error_code form keeps exists from throwing; a place that cannot be examined counts
        // as holding nothing.
        std::error_code error;
        if (std::filesystem::exists(place, error))
            return place;
    }
    // The list has at least one place on each path through programPlaces, so front() is valid.
    return places.front();
}

OSErr checkInstalledProgram(const std::filesystem::path& program) {
    struct stat file;
    // Any failure of stat is reported as a missing file, not only a name that does not exist.
    if (stat(program.c_str(), &file) != 0)
        return fnfErr;
    struct stat folder;
    if (!S_ISREG(file.st_mode) || access(program.c_str(), X_OK) != 0 ||
        stat(program.parent_path().c_str(), &folder) != 0)
        return permErr;
    return ownedAndGuarded(file) && ownedAndGuarded(folder) ? noErr : permErr;
}

std::string programNotRunInWords(std::string_view what, const std::filesystem::path& program, OSErr check) {
    const std::string named(what);
    if (check == fnfErr)
        return named + " is not installed: there is no " + program.string() + ".";
    if (check == permErr)
        return named + " " + program.string() +
               " is not run: only a program file that nobody but you or the system can change, in such a "
               "folder, is run.";
    return named + " " + program.string() + " is not run: " + resultInWords(check) + ".";
}
