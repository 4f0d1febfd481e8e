// Resolves a file specification in a process of its own, as the other program would:
//   vorn_files_probe <vRefNum> <dirID> <name (UTF-8)> <directory index file>
// prints the item's path and exits 0; prints the result code to standard error and exits 1.

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/MacNames.h"
#include "platform/toolbox/ResultCodes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s vRefNum dirID name indexFile\n", argv[0]);
        return 2;
    }
    setDirectoryIndexFile(argv[4]);
    const auto macName = macNameFromPosixName(argv[3]);
    if (!macName) {
        std::fprintf(stderr, "%d\n", int(bdNamErr));
        return 1;
    }
    FSSpec spec;
    spec.vRefNum = SInt16(std::atoi(argv[1]));
    spec.parID = SInt32(std::atol(argv[2]));
    spec.name.assign(*macName);
    std::filesystem::path path;
    const OSErr err = pathFromFSSpec(&spec, &path);
    if (err != noErr) {
        std::fprintf(stderr, "%d\n", int(err));
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
