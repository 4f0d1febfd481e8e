#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <filesystem>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return fPath; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return fPath / rel; }

private:
    std::filesystem::path fPath;
};

// The whole content of a file, or an empty string when it cannot be read.
std::string readFileText(const std::filesystem::path& path);
