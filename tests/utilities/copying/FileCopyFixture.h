#pragma once
// A temporary folder tree for the copying, moving and deleting tests: its own directory index,
// the messages shown recorded (ShownMessages.h), the folder globals unset, no progress indicator
// (the global one is put back after), and helpers that make files with side files and read
// them back.

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/FolderListing.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "support/TempDir.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/ShownMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

inline std::vector<unsigned char> patternBytes(size_t size, unsigned seed = 7) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>((i * 131 + i / 251 + seed) & 0xFF);
    return bytes;
}

inline std::string patternText(size_t size, unsigned seed = 7) {
    const auto bytes = patternBytes(size, seed);
    return std::string(bytes.begin(), bytes.end());
}

// Writes beyond `limit` bytes of any file fail (EFBIG) while it lives: a full disk without a
// small volume, which also holds for a test run with root rights.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &fOld);
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = fOld;
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~ScopedFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, fOldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit fOld{};
    void (*fOldHandler)(int) = nullptr;
};

// A folder id that no folder has had in a test's own directory index, so it names nothing. (A
// deleted folder's id is no substitute: another folder may take over its inode number.)
inline constexpr SInt32 kUnknownFolderID = 0x7FFFFF00;

class FileCopyFixture : public testing::Test {
protected:
    void SetUp() override {
        fRoot = std::filesystem::canonical(fTemp.path());
        setDirectoryIndexFile(fRoot / "index");
        vorn::forgetFolderListings();
        resetFolderGlobals();
        fSavedIndicator = std::exchange(gProgressIndicator, nullptr);
    }
    void TearDown() override {
        gProgressIndicator = fSavedIndicator;
        resetFolderGlobals();
        setDirectoryIndexFile({});
        vorn::forgetFolderListings();
    }

    std::filesystem::path makeFolder(const std::filesystem::path& relative) {
        std::filesystem::create_directories(fRoot / relative);
        return fRoot / relative;
    }

    static void writeFile(const std::filesystem::path& path, const std::string& content = {}) {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    static void dress(const std::filesystem::path& path, const char* type, const char* creator,
                      const std::vector<unsigned char>& fork, UInt16 flags = 0) {
        tFinderInfo info;
        info.type = fourCCFromString(type);
        info.creator = fourCCFromString(creator);
        info.flags = flags;
        ASSERT_EQ(writeFinderInfo(path, info), noErr) << path;
        if (!fork.empty()) {
            ASSERT_EQ(writeResourceFork(path, fork), noErr) << path;
        }
    }

    static tFinderInfo finderInfoOf(const std::filesystem::path& path) {
        tFinderInfo info;
        EXPECT_EQ(readFinderInfo(path, &info), noErr) << path;
        return info;
    }

    // The folder form: the folder's own id in the directory field, its name.
    static FSSpec folderSpec(const std::filesystem::path& folder) {
        FSSpec spec;
        EXPECT_EQ(directoryIdForPath(folder, &spec.vRefNum, &spec.parID), noErr) << folder;
        spec.name = Str63::fromUtf8(folder.filename().string());
        return spec;
    }

    // The file specification of an item in a folder, existing or not.
    static FSSpec itemSpec(const std::filesystem::path& folder, const std::string& name) {
        FSSpec spec;
        EXPECT_EQ(directoryIdForPath(folder, &spec.vRefNum, &spec.parID), noErr) << folder;
        spec.name = Str63::fromUtf8(name);
        return spec;
    }

    static FSSpec existingSpec(const std::filesystem::path& item) {
        FSSpec spec;
        EXPECT_EQ(myMakeFSSpecFromPath(item, &spec), noErr) << item;
        return spec;
    }

    // Every entry of a folder on disk, side files and hidden files included, sorted.
    static std::set<std::string> entriesOf(const std::filesystem::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    static bool exists(const std::filesystem::path& path) {
        return std::filesystem::exists(std::filesystem::symlink_status(path));
    }

    static std::string utf8(const Str63& name) { return name.toUtf8(); }

    bool shown(const std::string& text) const {
        const auto texts = fMessages.texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    static std::string entryText(short listID, short index) { return ShownMessages::entries(listID, {index}).front(); }

    TempDir fTemp;
    std::filesystem::path fRoot;
    ShownMessages fMessages;
    TMyProgressIndicator* fSavedIndicator = nullptr;
};
