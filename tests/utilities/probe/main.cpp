// Resolves an alias stored in the user defaults in a process of its own, as the other program
// would:
//   vorn_alias_probe <user-defaults file> <alias id> <directory index file>
// prints the target's path and exits 0; prints "not resolved" to standard error and exits 1.

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "utilities/aliases/AliasRecords.h"
#include "utilities/probe/TestDefaultsFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s defaultsFile aliasID indexFile\n", argv[0]);
        return 2;
    }
    setDirectoryIndexFile(argv[3]);
    CTestDefaultsFile defaults(argv[1]);
    setUserDefaultsBackend(&defaults);
    FSSpec spec;
    std::filesystem::path path;
    if (!validateIfAliasHandle(&spec, short(std::atoi(argv[2]))) || pathFromFSSpec(&spec, &path) != 0) {
        std::fprintf(stderr, "not resolved\n");
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}
