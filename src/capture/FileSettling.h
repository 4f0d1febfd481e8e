#pragma once
// When a file in the hot folder is finished: a camera, its software or a copy may still be
// writing it. Where the system can tell that no process holds the file open for writing (a read
// lease is refused while a writer has it open), the file is finished once it has also stayed
// unchanged (size, modification and change time) for a short quiet time, which covers a writer
// that closes and opens it again at once. Where the system cannot tell (a file of another owner,
// a network file system) only time tells: it must have stayed unchanged for kMinimumSettleTime.
// A settle delay set by the operator is waited for in either case. Quiet times are measured
// from the file's own last change (when that lies in the past) or from when it was first seen
// so. Nothing here waits: each poll observes the file again.

#include "platform/toolbox/Installed.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>

enum class tSettleState {
    settling, // changed lately, or still open for writing
    settled,  // finished: may be taken
    rejected, // settled earlier and refused by the caller; unchanged since
    gone,     // no longer there (or not a plain file)
};

// Without word of open writers no file counts as settled sooner, whatever the settle delay: it
// covers the 2-second timestamps of card file systems.
inline constexpr std::chrono::milliseconds kMinimumSettleTime{2000};
// With no writer holding the file open, how long it must still stay unchanged.
inline constexpr std::chrono::milliseconds kClosedQuietTime{30};

// The clock the settle times are measured with: the system clock, unless a test installs
// another.
using CaptureClock = std::function<std::chrono::system_clock::time_point()>;
extern vorn::Installed<CaptureClock> gCaptureClock;
std::chrono::system_clock::time_point captureNow();

// Whether another open file description has the file open for writing; nothing when the system
// cannot tell (a file of another owner, a network file system).
std::optional<bool> isOpenForWriting(const std::filesystem::path& file);

class CFileSettler {
public:
    // The operator's settle delay (none below 0).
    void SetSettleTime(std::chrono::nanoseconds delay);
    std::chrono::nanoseconds GetSettleTime() const { return fSettleTime; }

    // Observes the file now.
    tSettleState Observe(const std::filesystem::path& file);
    // The file as it stands was refused (not a complete image): it is not offered again until it
    // changes.
    void Reject(const std::filesystem::path& file);
    void Forget(const std::filesystem::path& file) { fTracks.erase(file); }
    void ForgetAll() { fTracks.clear(); }
    // Forgets the files of the folder that a whole listing of it no longer holds (taken away,
    // a refused one among them), so that none keeps the polls looking for it.
    void ForgetMissing(const std::filesystem::path& folder, const std::set<std::filesystem::path>& listed);

    // The soonest moment a file seen settling may count as settled (its quiet time and the
    // settle delay both over), so that it is looked at again then rather than at the next poll;
    // nothing when no file is settling or the only ones are still open for writing.
    std::optional<std::chrono::system_clock::time_point> NextCheck() const;

    // Files seen that are neither settled nor forgotten (rejected ones included).
    size_t PendingCount() const { return fTracks.size(); }
    size_t SettlingCount() const;

private:
    struct tObservation {
        std::uintmax_t size = 0;
        std::int64_t modified = 0; // nanoseconds since the epoch
        std::int64_t changed = 0;
        bool operator==(const tObservation&) const = default;
    };
    // What the last look learnt of writers: not asked (the settle delay still ran), none, one,
    // or the system cannot tell.
    enum class tWriters { unasked, closed, open, untold };
    struct tTrack {
        tObservation seen;
        tWriters writers = tWriters::unasked;
        std::chrono::system_clock::time_point stableSince; // by the file's stamps too
        std::chrono::system_clock::time_point seenSince;   // as seen here
        bool rejected = false;
        bool settled = false;
    };
    static std::optional<tObservation> observe(const std::filesystem::path& file);

    std::chrono::nanoseconds fSettleTime{0};
    std::map<std::filesystem::path, tTrack> fTracks;
};

// Whether an image file is whole: a JPEG must reach its end-of-image marker, a PNG its end
// chunk; other formats are left to their decoders. Reads the file once.
bool isCompleteImageFile(const std::filesystem::path& file);
