/*
 * Reads a regular file into a string and tells a file that is not there from one that cannot be
 * read.
 */
#include "school/WholeFiles.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

WholeFileRead readWholeFile(const fs::path& file, std::string* content) {
    content->clear();
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    // A link whose target is gone still exists itself, so it is reported as failed, not missing.
    if (!fs::exists(status))
        return fs::exists(fs::symlink_status(file, error)) ? WholeFileRead::failed : WholeFileRead::missing;
    if (!fs::is_regular_file(status))
        return WholeFileRead::failed;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return WholeFileRead::failed;
    try {
        content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return WholeFileRead::failed;
    }
    return in.bad() ? WholeFileRead::failed : WholeFileRead::read;
}
