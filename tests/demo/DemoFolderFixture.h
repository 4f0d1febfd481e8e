#pragma once
// A demo folder prepared on the fake volume "Photos" of the folder-tree fixture, and a record of
// every file under it (size, time and content) to tell whether anything changed.

#include "demo/DemoDataFolder.h"
#include "utilities/files/FolderTreeFixture.h"

#include <fstream>
#include <iterator>
#include <map>

struct tFileState {
    std::string content;
    std::filesystem::file_time_type written;
    friend bool operator==(const tFileState&, const tFileState&) = default;
};
using tFolderState = std::map<std::string, tFileState>;

inline tFolderState folderState(const std::filesystem::path& folder) {
    tFolderState state;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string relative = std::filesystem::relative(entry.path(), folder).string();
        if (!entry.is_regular_file()) {
            state[relative + "/"] = {};
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        state[relative] = {std::string(std::istreambuf_iterator<char>(in), {}), entry.last_write_time()};
    }
    return state;
}

class DemoFolderTest : public FolderTreeTest {
protected:
    std::filesystem::path demo() const { return disk() / "Demo"; }

    tDemoPrepareResult prepare() {
        tDemoPrepareResult result = prepareDemoDataFolder(demo());
        EXPECT_EQ(result.error, noErr) << result.failure;
        return result;
    }
};
