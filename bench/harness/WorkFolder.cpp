/*
 * Makes a uniquely named folder on construction and deletes it on destruction.
 */
#include "harness/WorkFolder.h"

#include <cstdlib>
#include <string>

namespace bench {

namespace fs = std::filesystem;

CWorkFolder::CWorkFolder(std::string_view prefix) {
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X's in pattern.
    if (mkdtemp(pattern.data()))
        fPath = pattern;
}

CWorkFolder::~CWorkFolder() {
    // With an error code, remove_all reports failure without throwing from the destructor.
    std::error_code ignored;
    if (!fPath.empty())
        fs::remove_all(fPath, ignored);
}

} // namespace bench
