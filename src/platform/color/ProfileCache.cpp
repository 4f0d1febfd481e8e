/*
 * Keeps open profiles in one list under one mutex, each entry keyed either by a content digest or
 * by a file stamp, so a profile read from a file can take two entries. The list's own find and
 * insert do not lock; the functions around them hold the mutex for the whole step. Hits and
 * inserts advance a shared clock, and the entry with the lowest tick is dropped first.
 */
#include "platform/color/ProfileCache.h"

#include "platform/color/ColorProfiles.h"

#include <algorithm>
#include <variant>

namespace vorn::color {

namespace {

struct tEntry {
    std::variant<tProfileDigest, tFileStamp> key;
    tSharedProfile profile;
    UInt64 lastUse = 0;
};

struct tProfileCache {
    std::mutex mutex;
    std::vector<tEntry> entries;
    UInt64 clock = 0;

    // The entry under `key` (moved to most recently used), or null.
    template <typename Key> tSharedProfile find(const Key& key) {
        for (tEntry& entry : entries)
            if (const Key* kept = std::get_if<Key>(&entry.key); kept && *kept == key) {
                entry.lastUse = ++clock;
                return entry.profile;
            }
        return nullptr;
    }

    template <typename Key> void insert(Key key, tSharedProfile profile) {
        // Room is made before adding: with 16 entries kept, the oldest goes and the new one makes
        // 16 again.
        if (entries.size() >= kKeptColorProfiles)
            entries.erase(std::min_element(entries.begin(), entries.end(),
                                           [](const tEntry& a, const tEntry& b) { return a.lastUse < b.lastUse; }));
        entries.push_back(tEntry{std::move(key), std::move(profile), ++clock});
    }
};

tProfileCache& cache() {
    static tProfileCache instance;
    return instance;
}

} // namespace

std::optional<tFileStamp> fileStampOf(const std::filesystem::path& file) {
    std::error_code ec;
    tFileStamp stamp;
    // Made absolute so that the key does not depend on the folder that is current at a later call.
    stamp.path = std::filesystem::absolute(file, ec).string();
    if (ec)
        return std::nullopt;
    stamp.size = std::filesystem::file_size(file, ec);
    if (ec)
        return std::nullopt;
    stamp.changed = std::filesystem::last_write_time(file, ec);
    if (ec)
        return std::nullopt;
    return stamp;
}

tSharedProfile keptProfileOfFile(const tFileStamp& stamp) {
    tProfileCache& kept = cache();
    std::lock_guard lock(kept.mutex);
    return kept.find(stamp);
}

tSharedProfile keptProfileOfBytes(const tProfileDigest& digest, const std::vector<UInt8>& bytes) {
    tProfileCache& kept = cache();
    std::lock_guard lock(kept.mutex);
    tSharedProfile found = kept.find(digest);
    // An equal digest alone is not trusted; the stored bytes must match too, or the answer is
    // null.
    return found && found->bytes == bytes ? found : nullptr;
}

tSharedProfile keepProfile(tSharedProfile profile, const std::optional<tFileStamp>& stamp) {
    tProfileCache& kept = cache();
    std::lock_guard lock(kept.mutex);
    if (tSharedProfile same = kept.find(profile->digest); same && same->bytes == profile->bytes)
        profile = std::move(same);
    else
        kept.insert(profile->digest, profile);
    // Stored after the choice above, so the file entry and the content entry lead to the same
    // profile object.
    if (stamp && !kept.find(*stamp))
        kept.insert(*stamp, profile);
    return profile;
}

} // namespace vorn::color

std::size_t keptColorProfileCount() {
    std::lock_guard lock(vorn::color::cache().mutex);
    return vorn::color::cache().entries.size();
}

void forgetKeptColorProfiles() {
    std::lock_guard lock(vorn::color::cache().mutex);
    vorn::color::cache().entries.clear();
}
