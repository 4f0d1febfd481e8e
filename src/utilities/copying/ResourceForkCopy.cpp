#include "utilities/copying/ResourceForkCopy.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/files/FileObject.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

using namespace vorn;

namespace {

OSErr copyResourceForkBetweenPaths(const std::filesystem::path& source, const std::filesystem::path& destination) {
    std::vector<unsigned char> fork;
    if (OSErr err = readResourceFork(source, &fork))
        return err;
    if (fork.empty())
        return noErr;
    return writeResourceFork(destination, fork);
}

OSErr pathsOf(const FSSpec& source, const FSSpec& destination, std::filesystem::path* from, std::filesystem::path* to) {
    if (OSErr err = pathFromFSSpec(&source, from))
        return err;
    return pathFromFSSpec(&destination, to);
}

// The new content of the destination: the source's data under a temporary name beside it,
// dressed in the destination's side file (and the source's resource fork when it has one),
// with the destination's permissions, then renamed over it.
OSErr replaceWithBothForks(const std::filesystem::path& source, const std::filesystem::path& destination) {
    CTemporaryFile copy;
    if (OSErr err = copyDataForkToTemporaryFile(source, destination.parent_path(), copy, nullptr))
        return err;
    if (OSErr err = copySideFile(destination, copy.path()))
        return err;
    if (OSErr err = copyResourceForkBetweenPaths(source, copy.path()))
        return err;
    struct stat st;
    if (OSErr err = statItem(destination, &st))
        return err;
    if (chmod(copy.path().c_str(), st.st_mode & 07777) != 0)
        return osErrFromErrno(errno);
    if (OSErr err = copy.commit(destination, true))
        return err;
    syncItemToDisk(destination.parent_path());
    return noErr;
}

} // namespace

OSErr myNewCopyResourceFork(CFileObject* source, CFileObject* destination) {
    if (!source || !destination)
        return paramErr;
    const OSErr err = myNewCopyResourceFork(source->GetFileSpec(), destination->GetFileSpec());
    // Closed after the copy through the paths: nothing was written through these.
    (void)source->CloseFile();
    (void)destination->CloseFile();
    return err;
}

OSErr myNewCopyResourceFork(const FSSpec& source, const FSSpec& destination) {
    std::filesystem::path from, to;
    if (OSErr err = pathsOf(source, destination, &from, &to))
        return err;
    return copyResourceForkBetweenPaths(from, to);
}

OSErr myNewCopyDataAndResourceFork(CFileObject* source, CFileObject* destination) {
    if (!source || !destination)
        return paramErr;
    if (OSErr err = source->OpenFile())
        return err;
    if (OSErr err = destination->OpenFile()) {
        (void)source->CloseFile(); // only opened
        return err;
    }
    // Closed while the destination's file is replaced, so that no reference is left on the old.
    (void)source->CloseFile(); // only opened
    (void)destination->CloseFile();
    std::filesystem::path from, to;
    OSErr err = pathsOf(source->GetFileSpec(), destination->GetFileSpec(), &from, &to);
    if (err == noErr && isSameFile(from, to))
        return destination->OpenFile();
    if (err == noErr)
        err = replaceWithBothForks(from, to);
    const OSErr reopened = destination->OpenFile();
    return err != noErr ? err : reopened;
}
