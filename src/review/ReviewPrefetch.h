#pragma once
// The review window's pictures of the images beside the one shown, in the direction the operator
// is stepping, decoded at the view's size on a thread of their own so that the next key press
// finds its picture ready. Each wish replaces the one before: pictures no longer wished for are
// dropped and decodes not yet begun never run, so stepping the other way, or on past, costs no
// decoding of pictures that will not be shown. A picture is known by its file together with the
// file's size and change time (a file written again is decoded again), its rotation and the
// view's size.

#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct tPrefetchKey {
    std::filesystem::path file;
    std::uintmax_t bytes = 0;
    std::int64_t changed = 0; // the file's modification time, nanoseconds since the epoch
    int rotation = 0;
    Point room{};
    bool operator==(const tPrefetchKey& other) const {
        return file == other.file && bytes == other.bytes && changed == other.changed && rotation == other.rotation &&
               room == other.room;
    }
};

// The key of the picture of `file` turned by `rotation` for a view of `room` device pixels; none
// when the file cannot be found.
std::optional<tPrefetchKey> reviewPictureKey(const FSSpec& file, float rotation, Point room);

class CReviewPrefetch {
public:
    using Decoder = std::function<vorn::tOwnedOffscreen(const tPrefetchKey&)>;
    // Decodes with `decode` (the review picture's decoding by default), on its own thread.
    explicit CReviewPrefetch(Decoder decode = {});
    // Waits for the decode in hand, whose picture is dropped.
    ~CReviewPrefetch();
    CReviewPrefetch(const CReviewPrefetch&) = delete;
    CReviewPrefetch& operator=(const CReviewPrefetch&) = delete;

    // The pictures wished for, the most wanted first; replaces the wish before.
    void Want(std::vector<tPrefetchKey> keys);
    // A copy of the picture when it is decoded and still wished for; null otherwise.
    vorn::tOwnedOffscreen TakeReady(const tPrefetchKey& key);
    // As TakeReady, but waits for a decode of it already under way. Null when the picture is
    // neither decoded nor being decoded: it is then left to the caller (and not decoded here).
    vorn::tOwnedOffscreen Take(const tPrefetchKey& key);
    // A picture decoded elsewhere, kept when it is wished for.
    void Offer(const tPrefetchKey& key, GWorldPtr picture);

    // What it does: the wish, the pictures held, whether a decode waits or runs; how many
    // pictures it decoded and how many it handed out.
    std::vector<tPrefetchKey> Wished() const;
    bool Holds(const tPrefetchKey& key) const;
    bool IsBusy() const;
    std::vector<tPrefetchKey> DecodedSoFar() const;
    long ServedCount() const;

private:
    struct tEntry {
        tPrefetchKey key;
        vorn::tOwnedOffscreen picture;
        bool decoding = false;
        bool tried = false; // decoded, or could not be
    };
    void work();
    tEntry* find(const tPrefetchKey& key);
    const tEntry* find(const tPrefetchKey& key) const;
    vorn::tOwnedOffscreen copyOf(const tEntry& entry);

    Decoder fDecode;
    mutable std::mutex fMutex;
    std::condition_variable fChanged;
    std::vector<tEntry> fEntries; // in the order of the wish
    std::vector<tPrefetchKey> fDecoded;
    long fServed = 0;
    bool fStopping = false;
    std::thread fWorker;
};
