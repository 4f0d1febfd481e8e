/*
 * Judges two separate things about a file: whether it has stopped changing, and whether a JPEG or
 * PNG reaches its end. Observe stats the path, keeps one track per path in fTracks and starts a
 * new track when the size or a stamp differs; it asks about writers only once the settle delay is
 * over. NextCheck works from what the last Observe left in the tracks and touches no file.
 * isCompleteImageFile shares no state with the settler, so its verdict reaches a track only when a
 * caller passes it on through Reject.
 */
#include "capture/FileSettling.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

namespace {

std::int64_t nanoseconds(const struct timespec& time) { return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec; }

Clock::time_point timePoint(std::int64_t ns) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns)));
}

// Buffered bytes of a file, so that walking a large JPEG byte by byte stays cheap.
class CByteSource {
public:
    explicit CByteSource(std::ifstream& in) : fIn(in), fBuffer(65536) {}

    // Gives 0 to 255, or -1 at the end of the file; the unsigned cast keeps a 0xFF byte from
    // looking like that -1.
    int next() {
        if (fPosition == fLength && !refill())
            return -1;
        return static_cast<unsigned char>(fBuffer[fPosition++]);
    }
    // Reads up to and past the next `wanted` byte; false at the end of the file.
    bool skipPast(unsigned char wanted) {
        while (fPosition < fLength || refill()) {
            const char* from = fBuffer.data() + fPosition;
            if (const void* found = std::memchr(from, wanted, fLength - fPosition)) {
                // Steps one beyond the byte found, so next() gives the byte that follows it.
                fPosition += size_t(static_cast<const char*>(found) - from) + 1;
                return true;
            }
            fPosition = fLength;
        }
        return false;
    }
    // Uses up the buffered bytes first. The stream itself stands at the end of the buffer, so only
    // the rest is sought: skipping 100 with 30 buffered moves it 70 further.
    bool skip(size_t count) {
        const size_t buffered = std::min(count, fLength - fPosition);
        fPosition += buffered;
        count -= buffered;
        if (count == 0)
            return true;
        // A short last read leaves the stream in a failed state, in which the seek would be
        // refused.
        fIn.clear();
        fIn.seekg(std::streamoff(count), std::ios::cur);
        // Seeking beyond the end can succeed, so only the peek shows whether a byte is there. A
        // skip that seeks to the exact end therefore fails too, which suits a JPEG segment, as
        // something must follow it.
        return bool(fIn) && fIn.peek() != std::char_traits<char>::eof();
    }

private:
    bool refill() {
        fIn.read(fBuffer.data(), std::streamsize(fBuffer.size()));
        // The last block is usually short; gcount keeps its bytes in use although read() reports
        // failure.
        fLength = size_t(fIn.gcount());
        fPosition = 0;
        return fLength > 0;
    }

    std::ifstream& fIn;
    std::vector<char> fBuffer;
    size_t fPosition = 0;
    size_t fLength = 0;
};

// Reads a JPEG's segments up to each scan, then the entropy-coded data, in which a marker other
// than a stuffed byte or a restart ends the scan; the file is whole when EOI follows.
class CJpegWalker {
public:
    explicit CJpegWalker(std::ifstream& in) : fBytes(in) {}

    bool complete() {
        if (fBytes.next() != 0xFF || fBytes.next() != 0xD8)
            return false;
        int marker = nextMarker();
        while (marker >= 0) {
            if (marker == 0xD9)
                return true;
            // These markers stand alone: no length follows them, so reading one would swallow
            // picture data.
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                marker = nextMarker();
                continue;
            }
            const int high = fBytes.next(), low = fBytes.next();
            if (high < 0 || low < 0 || ((high << 8) | low) < 2)
                return false;
            // The length counts its own two bytes: 0x00 0x10 is 16, of which 14 are left to skip.
            // A length below 2 was refused above, as the subtraction would wrap to a huge count.
            if (!fBytes.skip(size_t(((high << 8) | low) - 2)))
                return false;
            // After a scan header the marker that ended the scan is already read, so it goes
            // straight back into the loop; a file with several scans passes here once for each.
            marker = marker == 0xDA ? scanEntropyData() : nextMarker();
        }
        return false;
    }

private:
    // Expects to stand on a 0xFF. Further 0xFF bytes are padding, so FF FF D9 gives 0xD9; another
    // first byte or the end of the file gives -1, which ends the walk as incomplete.
    int nextMarker() {
        int c = fBytes.next();
        if (c != 0xFF)
            return -1;
        while (c == 0xFF)
            c = fBytes.next();
        return c;
    }
    int scanEntropyData() {
        // Only a 0xFF byte can begin a marker: the bytes between are passed over in bulk.
        while (fBytes.skipPast(0xFF)) {
            int marker = fBytes.next();
            while (marker == 0xFF)
                marker = fBytes.next();
            if (marker < 0)
                return -1;
            if (marker != 0x00 && !(marker >= 0xD0 && marker <= 0xD7))
                return marker;
        }
        return -1;
    }

    CByteSource fBytes;
};

bool pngComplete(std::ifstream& in) {
    static constexpr std::array<unsigned char, 12> kEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // In a file shorter than twelve bytes this seek fails and the read after it too, so the answer
    // is false. The end chunk must be the very last thing in the file: bytes after it also give
    // false.
    in.seekg(-std::streamoff(kEnd.size()), std::ios::end);
    std::array<char, kEnd.size()> tail{};
    if (!in.read(tail.data(), tail.size()))
        return false;
    return std::equal(kEnd.begin(), kEnd.end(), tail.begin(),
                      [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
}

} // namespace

// Not a question: the system clock serves every program; tests install their own.
constinit vorn::Installed<CaptureClock> gCaptureClock{Clock::now};

Clock::time_point captureNow() { return gCaptureClock.get()(); }

std::optional<bool> isOpenForWriting(const fs::path& file) {
    // O_NONBLOCK keeps a poll from hanging in open(), on a pipe or on a file leased by another
    // process. The descriptor must be read-only, as a read lease is granted on no other kind.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    std::optional<bool> answer;
    // The lease serves only as a question and is given back at once, so that a writer coming later
    // is not held up by it. Only EAGAIN means a writer; after other errors the answer stays empty.
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        answer = false;
    } else if (errno == EAGAIN) {
        answer = true;
    }
    ::close(fd);
    return answer;
}

void CFileSettler::SetSettleTime(std::chrono::nanoseconds delay) {
    fSettleTime = std::max<std::chrono::nanoseconds>(delay, std::chrono::nanoseconds(0));
}

std::optional<CFileSettler::tObservation> CFileSettler::observe(const fs::path& file) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link counts as gone even when its target is a
    // plain file.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return tObservation{std::uintmax_t(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

tSettleState CFileSettler::Observe(const fs::path& file) {
    const std::optional<tObservation> now = observe(file);
    if (!now) {
        fTracks.erase(file);
        return tSettleState::gone;
    }
    const Clock::time_point moment = captureNow();
    auto found = fTracks.find(file);
    // A change replaces the whole track, the rejected and settled flags included: this is how a
    // refused file comes up again once it is rewritten.
    if (found == fTracks.end() || !(found->second.seen == *now)) {
        tTrack track;
        track.seen = *now;
        track.stableSince = moment;
        track.seenSince = moment;
        found = fTracks.insert_or_assign(file, track).first;
    }
    tTrack& track = found->second;
    if (track.rejected)
        return tSettleState::rejected;
    // The file's own stamps tell how long it has been quiet, when the clocks agree on them.
    const Clock::time_point lastChange = timePoint(std::max(now->modified, now->changed));
    // Stamps ahead of the clock are ignored. Otherwise they can only move the start back: a file
    // changed at 10:00:00 and first seen at 10:00:05 has already been quiet for 5 seconds.
    if (lastChange <= moment)
        track.stableSince = std::min(track.stableSince, lastChange);
    if (moment - track.stableSince < fSettleTime)
        return tSettleState::settling;
    const std::optional<bool> writing = isOpenForWriting(file);
    track.writers = !writing ? tWriters::untold : *writing ? tWriters::open : tWriters::closed;
    if (writing.value_or(false))
        return tSettleState::settling;
    // The short quiet time counts only what was seen here: a card file system's stamps may lie
    // up to two seconds in the past.
    const bool closedAndSeenQuiet = writing.has_value() && moment - track.seenSince >= kClosedQuietTime;
    // Either quiet time is enough for a closed file: one last changed 5 seconds ago settles at the
    // first look, one changed half a second ago once it has been watched for 30 ms. Without an
    // answer about writers only the 2 seconds count.
    if (!closedAndSeenQuiet && moment - track.stableSince < kMinimumSettleTime)
        return tSettleState::settling;
    track.settled = true;
    return tSettleState::settled;
}

void CFileSettler::Reject(const fs::path& file) {
    const auto found = fTracks.find(file);
    if (found != fTracks.end())
        found->second.rejected = true;
}

// Works out the same waits as Observe. With no settle delay, a closed file is due 30 ms after it
// was first seen so, an untold one 2 seconds after its last change; a delay of 5 seconds outlasts
// both. A moment already past can come back.
std::optional<Clock::time_point> CFileSettler::NextCheck() const {
    std::optional<Clock::time_point> soonest;
    for (const auto& [file, track] : fTracks) {
        if (track.rejected || track.settled || track.writers == tWriters::open)
            continue;
        // A file not yet asked about may turn out closed: the short quiet time may be enough.
        const Clock::time_point quietEnd = track.writers == tWriters::untold ? track.stableSince + kMinimumSettleTime
                                                                             : track.seenSince + kClosedQuietTime;
        const Clock::time_point due = std::max(quietEnd, track.stableSince + fSettleTime);
        if (!soonest || due < *soonest)
            soonest = due;
    }
    return soonest;
}

// Paths are compared as written, without asking the disk: folder and the listed paths must be
// spelled like those given to Observe, and listed must hold whole paths, not bare names.
void CFileSettler::ForgetMissing(const fs::path& folder, const std::set<fs::path>& listed) {
    std::erase_if(fTracks, [&](const auto& entry) {
        return entry.first.parent_path() == folder && !listed.contains(entry.first);
    });
}

size_t CFileSettler::SettlingCount() const {
    return size_t(std::count_if(fTracks.begin(), fTracks.end(),
                                [](const auto& entry) { return !entry.second.rejected && !entry.second.settled; }));
}

bool isCompleteImageFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::array<char, 8> head{};
    in.read(head.data(), head.size());
    const std::streamsize got = in.gcount();
    // A file shorter than eight bytes has set the end and fail bits, and the seek back to the
    // start needs them cleared.
    in.clear();
    in.seekg(0);
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(head[i]); };
    if (got >= 2 && byte(0) == 0xFF && byte(1) == 0xD8)
        return CJpegWalker(in).complete();
    if (got == 8 && byte(0) == 0x89 && byte(1) == 'P' && byte(2) == 'N' && byte(3) == 'G')
        return pngComplete(in);
    return true;
}
