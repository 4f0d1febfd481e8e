/*
 * Ties a uniquely named folder under the system's temporary directory to an object's lifetime, and
 * reads files back byte for byte.
 */
#include "support/TempDir.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>
#include <string>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern names the real folder only after this
    // succeeds.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    fPath = pattern;
}

TempDir::~TempDir() {
    // Taking an error code keeps remove_all from throwing a filesystem error out of the
    // destructor, which would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(fPath, ignored);
}

std::string readFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
