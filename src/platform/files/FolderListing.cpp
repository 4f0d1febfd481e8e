/*
 * Lists folders and keeps the results in a cache keyed by path. listFolder compares a fresh stamp
 * of the folder (device, inode, modification time) with the cached entry and reads the disk only
 * when stillValid refuses it; readFolder then sorts the items and marks those with a side file.
 * The oldest entries go once the cache exceeds its limit. One mutex guards the cache and its use
 * counter, while the generation and read counters are atomics that can be read without it.
 */
#include "platform/files/FolderListing.h"

#include "platform/files/FileTrouble.h"
#include "platform/files/MacNames.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unordered_map>

namespace vorn {

namespace {

constexpr size_t kCachedFolders = 256;
constexpr long long kFineGranularityNs = 100'000'000;     // 0.1 s
constexpr long long kCoarseGranularityNs = 2'000'000'000; // 2 s

// What a listing was when read: the stamp it belongs to, and when and how finely timed the reading
// was, which stillValid needs to decide whether an unchanged stamp proves anything.
struct tCachedListing {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec listedAt{};
    long long granularityNs = 0;
    std::shared_ptr<const tFolderListing> items;
    UInt64 lastUse = 0;
};

std::mutex gMutex;
std::unordered_map<std::string, tCachedListing> gCache;
UInt64 gUseCounter = 0;
std::atomic<UInt64> gGeneration{0};
std::atomic<UInt64> gReads{0};

long long nanoseconds(const timespec& t) { return (long long)t.tv_sec * 1'000'000'000 + t.tv_nsec; }

// File systems whose timestamps are coarse or come from another machine's clock.
long long timeGranularity(const std::filesystem::path& folder) {
    struct statfs fs;
    // When the file system cannot be asked, the coarse value is the cautious one: it costs extra
    // reads, not stale listings.
    if (statfs(folder.c_str(), &fs) != 0)
        return kCoarseGranularityNs;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x4d44:     // FAT
    case 0x2011BAB0: // exFAT
    case 0x5346544e: // NTFS
    case 0x65735546: // FUSE
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x9660:     // ISO 9660
    case 0x15013346: // UDF
    case 0x4244:     // HFS
    case 0x482b:     // HFS+
        return kCoarseGranularityNs;
    default:
        return kFineGranularityNs;
    }
}

// An equal modification time is not enough, as a change soon after the listing could fall in the
// same clock tick and leave it equal. With a granularity of 0.1 s, a folder modified at 10.00 s
// and listed at 10.05 s is read again, while one listed at 10.20 s is kept until its stamp
// changes.
bool stillValid(const tCachedListing& cached, const tFolderStamp& stamp) {
    return cached.device == stamp.device && cached.inode == stamp.inode &&
           nanoseconds(cached.modified) == nanoseconds(stamp.modified) &&
           nanoseconds(cached.listedAt) - nanoseconds(cached.modified) >= cached.granularityNs;
}

[[nodiscard]] OSErr readFolder(const std::filesystem::path& folder, tFolderListing& items) {
    DIR* dir = nullptr;
    // The lambda leaves dir open for the loop below; only the opening counts as the list step.
    if (fileStep(tFileStep::list, folder, [&] {
            dir = opendir(folder.c_str());
            return dir ? 0 : -1;
        }) != 0)
        return errno == ENOENT || errno == ENOTDIR ? OSErr(dirNFErr) : osErrFromErrno(errno);
    std::vector<std::string> sideFilesOf; // the names whose side file is here
    errno = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        // Side files are not items of their own. The name without its two-character prefix is
        // remembered, to be matched once all entries are known, since readdir gives them in no set
        // order.
        if (isSideFileName(name))
            sideFilesOf.emplace_back(name.substr(2));
        else
            items.push_back({std::string(name), macNameFromPosixName(name), UInt64(entry->d_ino)});
    }
    // Taken before closedir, which may change errno.
    const int readError = errno;
    closedir(dir);
    if (readError != 0)
        return osErrFromErrno(readError);
    // std::string compares as unsigned bytes.
    std::sort(items.begin(), items.end(),
              [](const tListedItem& a, const tListedItem& b) { return a.posixName < b.posixName; });
    // binary_search needs this order.
    std::sort(sideFilesOf.begin(), sideFilesOf.end());
    for (tListedItem& item : items)
        item.hasSideFile = std::binary_search(sideFilesOf.begin(), sideFilesOf.end(), item.posixName);
    return noErr;
}

// The caller must hold gMutex. The entry just stored has the highest lastUse, so it is never the
// one to go.
void evictLocked() {
    while (gCache.size() > kCachedFolders) {
        auto oldest = gCache.begin();
        for (auto it = gCache.begin(); it != gCache.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        gCache.erase(oldest);
    }
}

} // namespace

OSErr folderStamp(const std::filesystem::path& folder, tFolderStamp* stamp) {
    struct stat st;
    // stat follows links, so a link to a folder is stamped as the folder it leads to.
    if (stat(folder.c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? OSErr(dirNFErr) : osErrFromErrno(errno);
    if (!S_ISDIR(st.st_mode))
        return dirNFErr;
    *stamp = {st.st_dev, st.st_ino, st.st_mtim};
    return noErr;
}

std::shared_ptr<const tFolderListing> listFolder(const std::filesystem::path& folder, OSErr* error) {
    tFolderStamp stamp;
    if (OSErr err = folderStamp(folder, &stamp)) {
        if (error)
            *error = err;
        return nullptr;
    }
    return listFolder(folder, stamp, error);
}

// The stamp must be taken before this call. A change made while the folder is being read then
// gives it a later time than the stored one, and the next call reads again.
std::shared_ptr<const tFolderListing> listFolder(const std::filesystem::path& folder, const tFolderStamp& stamp,
                                                 OSErr* error) {
    OSErr ignored;
    OSErr& err = error ? *error : ignored;
    const std::string key = folder.string();
    {
        // The lock is released before the disk is read, so a slow folder does not hold up the
        // others. Two threads may read the same folder at once; the later one to finish replaces
        // the entry.
        std::lock_guard lock(gMutex);
        if (auto it = gCache.find(key); it != gCache.end() && stillValid(it->second, stamp)) {
            it->second.lastUse = ++gUseCounter;
            err = noErr;
            return it->second.items;
        }
    }
    tCachedListing cached;
    // Taken before reading starts, so the age tested by stillValid is never overstated.
    clock_gettime(CLOCK_REALTIME, &cached.listedAt);
    auto items = std::make_shared<tFolderListing>();
    // Counts attempts, failed ones included; answers from the cache do not count.
    ++gReads;
    err = readFolder(folder, *items);
    // A failure is not cached, so the next call tries again.
    if (err != noErr)
        return nullptr;
    cached.device = stamp.device;
    cached.inode = stamp.inode;
    cached.modified = stamp.modified;
    cached.granularityNs = timeGranularity(folder);
    cached.items = items;
    std::lock_guard lock(gMutex);
    cached.lastUse = ++gUseCounter;
    gCache[key] = std::move(cached);
    evictLocked();
    // The listing is shared with the cache and const to callers, so it stays usable after its
    // entry is evicted or forgotten.
    return items;
}

void forgetFolderListings() {
    std::lock_guard lock(gMutex);
    gCache.clear();
    ++gGeneration;
}

// The key is the path's text, so the folder must be spelled as it was for listFolder. The
// generation advances even when no entry was there.
void forgetFolderListing(const std::filesystem::path& folder) {
    std::lock_guard lock(gMutex);
    gCache.erase(folder.string());
    ++gGeneration;
}

UInt64 folderListingGeneration() { return gGeneration.load(); }

UInt64 folderReadCount() { return gReads.load(); }

} // namespace vorn
