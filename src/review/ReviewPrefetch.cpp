/*
 * Keeps a list of wished pictures that callers and one worker thread share under a single mutex.
 * Want replaces the list and wakes the worker, which picks the first entry not yet tried, decodes
 * it with the mutex released and then looks its entry up again by key to store the picture. Take
 * and TakeReady hand out duplicates, so an entry keeps its own picture until a later wish leaves
 * it out. The condition variable serves both sides: the worker waits on it for something to
 * decode, Take for a decode to end.
 */
#include "review/ReviewPrefetch.h"

#include "imaging/Offscreen.h"
#include "platform/files/FileSpecs.h"
#include "review/ReviewPicture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

std::optional<tPrefetchKey> reviewPictureKey(const FSSpec& file, float rotation, Point room) {
    std::filesystem::path path;
    if (pathFromFSSpec(&file, &path) != noErr)
        return std::nullopt;
    struct stat info {};
    // Directories and other things that are not regular files get no key either.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    tPrefetchKey key;
    key.file = std::move(path);
    key.bytes = std::uintmax_t(info.st_size);
    // Seconds and nanoseconds go into one number, so a file rewritten within the same second still
    // gets a new key where the file system records the difference.
    key.changed = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    key.rotation = int(std::lround(rotation));
    key.room = room;
    return key;
}

CReviewPrefetch::CReviewPrefetch(Decoder decode) : fDecode(std::move(decode)) {
    if (!fDecode)
        fDecode = [](const tPrefetchKey& key) { return loadReviewPicture(key.file, float(key.rotation), key.room); };
}

CReviewPrefetch::~CReviewPrefetch() {
    {
        const std::lock_guard lock(fMutex);
        // Set under the mutex, so the worker cannot test the flag and then fall asleep past the
        // notification. The join must come before the members go, since the worker uses them;
        // without any wish there is no thread to join.
        fStopping = true;
        fEntries.clear();
    }
    fChanged.notify_all();
    if (fWorker.joinable())
        fWorker.join();
}

// The caller must hold fMutex. The pointer is good only until the mutex is released or the list is
// replaced.
CReviewPrefetch::tEntry* CReviewPrefetch::find(const tPrefetchKey& key) {
    const auto found = std::find_if(fEntries.begin(), fEntries.end(), [&](const tEntry& e) { return e.key == key; });
    return found == fEntries.end() ? nullptr : &*found;
}

const CReviewPrefetch::tEntry* CReviewPrefetch::find(const tPrefetchKey& key) const {
    return const_cast<CReviewPrefetch*>(this)->find(key);
}

void CReviewPrefetch::Want(std::vector<tPrefetchKey> keys) {
    {
        const std::lock_guard lock(fMutex);
        std::vector<tEntry> wished;
        wished.reserve(keys.size());
        for (tPrefetchKey& key : keys) {
            if (std::any_of(wished.begin(), wished.end(), [&](const tEntry& e) { return e.key == key; }))
                continue;
            // The entry moves over with its picture and flags, so a picture already decoded or
            // under way is not started a second time.
            if (tEntry* held = find(key)) {
                wished.push_back(std::move(*held));
                held->key = {}; // taken over; never matches a real file again
            } else {
                wished.push_back(tEntry{std::move(key), nullptr, false, false});
            }
        }
        // A decode under way for a picture no longer wished for finds no entry and is dropped.
        fEntries = std::move(wished);
        // The first wish starts the thread; later ones find it running.
        if (!fWorker.joinable())
            fWorker = std::thread([this] { work(); });
    }
    // Wakes the worker for new entries, and also a Take whose entry has just left the list.
    fChanged.notify_all();
}

vorn::tOwnedOffscreen CReviewPrefetch::copyOf(const tEntry& entry) {
    if (!entry.picture)
        return nullptr;
    // Runs with the mutex held, as the original could otherwise be dropped during the copying.
    // Only copies that succeed are counted.
    vorn::tOwnedOffscreen copy(myDuplicateGWorld(entry.picture.get()));
    if (copy)
        ++fServed;
    return copy;
}

vorn::tOwnedOffscreen CReviewPrefetch::TakeReady(const tPrefetchKey& key) {
    const std::lock_guard lock(fMutex);
    const tEntry* entry = find(key);
    return entry ? copyOf(*entry) : nullptr;
}

vorn::tOwnedOffscreen CReviewPrefetch::Take(const tPrefetchKey& key) {
    std::unique_lock lock(fMutex);
    // The entry is looked up afresh at every wake, because Want may have replaced the list
    // meanwhile. An entry gone from it ends the wait with null.
    fChanged.wait(lock, [&] {
        const tEntry* entry = find(key);
        return !entry || !entry->decoding;
    });
    const tEntry* entry = find(key);
    return entry ? copyOf(*entry) : nullptr;
}

void CReviewPrefetch::Offer(const tPrefetchKey& key, GWorldPtr picture) {
    if (!picture)
        return;
    const std::lock_guard lock(fMutex);
    tEntry* entry = find(key);
    if (!entry || entry->picture)
        return;
    entry->picture.reset(myDuplicateGWorld(picture));
    // Marked as tried, the entry is passed over by the worker, which saves a decode.
    entry->tried = true;
}

std::vector<tPrefetchKey> CReviewPrefetch::Wished() const {
    const std::lock_guard lock(fMutex);
    std::vector<tPrefetchKey> keys;
    for (const tEntry& entry : fEntries)
        keys.push_back(entry.key);
    return keys;
}

bool CReviewPrefetch::Holds(const tPrefetchKey& key) const {
    const std::lock_guard lock(fMutex);
    const tEntry* entry = find(key);
    return entry && entry->picture;
}

bool CReviewPrefetch::IsBusy() const {
    const std::lock_guard lock(fMutex);
    return std::any_of(fEntries.begin(), fEntries.end(), [](const tEntry& e) { return e.decoding || !e.tried; });
}

std::vector<tPrefetchKey> CReviewPrefetch::DecodedSoFar() const {
    const std::lock_guard lock(fMutex);
    return fDecoded;
}

long CReviewPrefetch::ServedCount() const {
    const std::lock_guard lock(fMutex);
    return fServed;
}

void CReviewPrefetch::work() {
    // A picture that cannot be made here is left to the show, which meets the failure again.
    const CQuietOffscreenFailures quiet;
    std::unique_lock lock(fMutex);
    for (;;) {
        tEntry* next = nullptr;
        // The search runs from the front, so the most wanted picture is decoded first. The pointer
        // stays good after the wait, since the mutex is held from the test until the unlock below.
        fChanged.wait(lock, [&] {
            const auto waiting =
                std::find_if(fEntries.begin(), fEntries.end(), [](const tEntry& e) { return !e.tried && !e.decoding; });
            next = waiting == fEntries.end() ? nullptr : &*waiting;
            return fStopping || next;
        });
        if (fStopping)
            return;
        next->decoding = true;
        // A copy, because a new wish may destroy the entry while the decode runs without the
        // mutex.
        const tPrefetchKey key = next->key;
        lock.unlock();
        vorn::tOwnedOffscreen picture;
        try {
            picture = fDecode(key);
        } catch (...) {
            picture.reset(); // an unreadable file is left to the show, which says so
        }
        lock.lock();
        // Recorded even when the decode failed or the picture is no longer wished for.
        fDecoded.push_back(key);
        // Wished for again meanwhile, the entry is a new one: it takes the picture all the same.
        if (tEntry* entry = find(key); entry && (entry->decoding || !entry->tried)) {
            entry->decoding = false;
            // Set after a failure too, or the worker would pick the same unreadable file again
            // without end.
            entry->tried = true;
            // A picture offered during the decode stays, and the one decoded here is dropped.
            if (!entry->picture)
                entry->picture = std::move(picture);
        }
        lock.unlock();
        fChanged.notify_all();
        lock.lock();
    }
}
