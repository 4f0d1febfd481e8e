/*
 * Turns paths into file specifications and makes folders, giving failures as toolbox codes.
 */
#include "demo/DemoFiles.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"

#include <string>
#include <system_error>

OSErr specInFolder(const std::filesystem::path& folder, std::string_view name, FSSpec* spec) {
    SInt16 volume = 0;
    SInt32 folderID = 0;
    // The folder must exist, since the specification is built from its directory id.
    if (OSErr error = directoryIdForPath(folder, &volume, &folderID))
        return error;
    return FSMakeFSSpec(volume, folderID, Str255::fromUtf8(name), spec);
}

OSErr makeFolderIfMissing(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return noErr;
    // Reached only when the path is no directory, so whatever exists here is in the way.
    if (std::filesystem::exists(folder, error))
        return dupFNErr;
    std::filesystem::create_directories(folder, error);
    // The error code decides, not the call's bool, which is also false when nothing had to be
    // created.
    return error ? osErrFromErrno(error.value()) : OSErr(noErr);
}
