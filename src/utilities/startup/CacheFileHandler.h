#pragma once
// The one owner of the cache files folder: created at start-up inside the miscellaneous
// folder, emptied of its visible files when the application closes.

#include "platform/files/FileTypes.h"

#include <memory>
#include <vector>

struct tCacheFileEntry {
    FSSpec file{};
};

class TCacheFileHandler {
public:
    TCacheFileHandler();
    ~TCacheFileHandler();
    TCacheFileHandler(const TCacheFileHandler&) = delete;
    TCacheFileHandler& operator=(const TCacheFileHandler&) = delete;

    // The cache folder in the folder form; volume -9999 when it could not be made.
    const FSSpec& cacheFolder() const { return fCacheFolder; }
    std::vector<std::unique_ptr<tCacheFileEntry>>& cacheList() { return fCacheList; }

private:
    std::vector<std::unique_ptr<tCacheFileEntry>> fCacheList;
    FSSpec fCacheFolder{};
};

extern TCacheFileHandler* gMyCacheFileHandler;

// Creates the global handler once; a second call keeps the first.
void createCacheFileHandler();
// Destroys the global handler when there is one.
void deleteCacheFileHandler();

inline constexpr const char* kCacheFilesFolderName = "Cache Files Folder \xC4"; // "ƒ" in Mac OS Roman
