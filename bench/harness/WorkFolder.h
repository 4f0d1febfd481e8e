#pragma once
// A fresh folder for a benchmark's input and output files, in memory where the system offers a
// memory file system, so that disk speed does not blur the figures; removed with its content.

#include <filesystem>
#include <string_view>

namespace bench {

class CWorkFolder {
public:
    // The folder is named "<prefix>-XXXXXX"; its path is empty when it could not be made.
    explicit CWorkFolder(std::string_view prefix);
    ~CWorkFolder();
    CWorkFolder(const CWorkFolder&) = delete;
    CWorkFolder& operator=(const CWorkFolder&) = delete;

    const std::filesystem::path& path() const { return fPath; }

private:
    std::filesystem::path fPath;
};

} // namespace bench
