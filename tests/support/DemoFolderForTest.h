#pragma once
// The demo data folder a station test starts on. Painting its sample pictures and templates is
// most of a sanitized station test's own work, and the same for every test: a test program paints
// them once, keeps their bytes, and writes them into each test's folder; preparing the folder then
// makes only the rest (the settings, which name the folder's own places).

#include "demo/DemoDataFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>

namespace vorn::test {

inline tDemoPrepareResult prepareDemoFolderForTest(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    static const std::map<fs::path, std::string> painted = [] {
        std::map<fs::path, std::string> files;
        std::string made = (fs::temp_directory_path() / "vorn-demo-XXXXXX").string();
        if (!mkdtemp(made.data()))
            return files;
        const fs::path folder = made;
        const tDemoPrepareResult prepared = prepareDemoDataFolder(folder);
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, error), end; prepared.error == noErr && !error && it != end;
             it.increment(error)) {
            if (!it->is_regular_file() || it->path() == prepared.places.settingsFile)
                continue;
            std::ifstream in(it->path(), std::ios::binary);
            files[it->path().lexically_relative(folder)].assign(std::istreambuf_iterator<char>(in),
                                                                std::istreambuf_iterator<char>());
        }
        fs::remove_all(folder, error);
        return files;
    }();
    std::error_code error;
    for (const auto& [name, bytes] : painted) {
        const fs::path file = dir / name;
        if (fs::exists(file, error))
            continue;
        fs::create_directories(file.parent_path(), error);
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    return prepareDemoDataFolder(dir);
}

} // namespace vorn::test
