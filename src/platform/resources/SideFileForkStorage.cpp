/*
 * Links the resource layer to the file layer. The storage methods pass fork bytes to free
 * functions, and the two FSSpec calls turn their specification into a path and hand it to the
 * overload that takes one. When no path results, that overload is not called and the resource
 * error is set instead.
 */
#include "platform/resources/SideFileForkStorage.h"
#include "platform/resources/ResourceManager.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/ResultCodes.h"

OSErr CSideFileForkStorage::readResourceFork(const std::filesystem::path& file, std::vector<unsigned char>& bytes) {
    // The leading :: is needed because the bare name would find this method, not the free
    // function.
    return ::readResourceFork(file, &bytes);
}

OSErr CSideFileForkStorage::writeResourceFork(const std::filesystem::path& file, std::span<const unsigned char> bytes) {
    return ::writeResourceFork(file, bytes);
}

OSErr CSideFileForkStorage::createFile(const std::filesystem::path& file, OSType creator, OSType fileType) {
    const OSErr err = createFileAtPath(file, creator, fileType);
    // A file that already exists counts as created.
    return err == dupFNErr ? OSErr(noErr) : err;
}

MResourceForkStorage& sideFileForkStorage() {
    static CSideFileForkStorage storage;
    return storage;
}

namespace {

// A missing file still has the path it would have, which is what creating it needs.
[[nodiscard]] OSErr pathOfSpec(const FSSpec* spec, std::filesystem::path* path) {
    if (!spec)
        return paramErr;
    const OSErr err = pathFromFSSpec(spec, path);
    return err == fnfErr ? OSErr(noErr) : err;
}

} // namespace

void FSpCreateResFile(const FSSpec* spec, OSType creator, OSType fileType, SInt16 scriptTag) {
    std::filesystem::path path;
    if (const OSErr err = pathOfSpec(spec, &path); err != noErr) {
        vorn::setResError(err);
        return;
    }
    FSpCreateResFile(path, creator, fileType, scriptTag);
}

SInt16 FSpOpenResFile(const FSSpec* spec, SInt8 permission) {
    std::filesystem::path path;
    if (const OSErr err = pathOfSpec(spec, &path); err != noErr) {
        // A null specification keeps paramErr; any other failure becomes resFNotFound, whereas
        // FSpCreateResFile reports the code unchanged.
        vorn::setResError(err == paramErr ? paramErr : resFNotFound);
        return -1;
    }
    return FSpOpenResFile(path, permission);
}
