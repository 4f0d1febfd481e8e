/*
 * Stores how far a job got and derives from it what a restart does. Writing turns the record into
 * fixed fields, path and checksum, replaces the old file atomically and then syncs the folder;
 * reading goes the same way back and treats anything malformed as no record. A restart goes
 * through jobResumeOf, which drops a record whose identity does not match the job, settles a
 * pending claim against the output that is there, and only then lets jobRestartOf choose.
 */
#include "spooler/jobs/JobStateRecord.h"

#include "platform/files/PosixFiles.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Endian.h"
#include "utilities/operator/LogFile.h"

#include <algorithm>
#include <cstring>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned char kMagic[4] = {'V', 'J', 'S', 'T'};
constexpr UInt16 kVersion = 2;
constexpr UInt16 kOutputUnknowable = 1;
// Limits the path on writing and sizes the buffer on reading, so both sides must share it; it also
// has to fit the 16-bit claimPathLength.
constexpr size_t kMaxClaimPathBytes = 4096;
constexpr size_t kChecksumBytes = 4;

// The fixed part of the stored record; the claimed path and the checksum follow it.
struct tJobStateStored {
    unsigned char magic[4] = {};
    UInt16 version = 0;
    UInt16 state = 0;
    UInt16 copiesDone = 0;
    UInt16 flags = 0;
    UInt64 jobDevice = 0;
    UInt64 jobInode = 0;
    UInt64 jobSize = 0;
    SInt64 jobModified = 0;
    UInt16 claimCopy = 0; // 0: no claim
    UInt16 claimPathLength = 0;
    UInt32 reserved = 0;
    UInt64 claimDevice = 0;
    UInt64 claimInode = 0;
};

} // namespace

// Offsets are set here and do not depend on the padding of the struct in memory: the last field
// starts at 60 and takes 8 bytes, which gives the 68. A changed layout needs a new kVersion, since
// decodeJobState accepts just the one.
template <> struct RecordDefinition<tJobStateStored> {
    using R = tJobStateStored;
    using Layout =
        RecordLayout<R, 68, Field<0, &R::magic>, Field<4, &R::version>, Field<6, &R::state>, Field<8, &R::copiesDone>,
                     Field<10, &R::flags>, Field<12, &R::jobDevice>, Field<20, &R::jobInode>, Field<28, &R::jobSize>,
                     Field<36, &R::jobModified>, Field<44, &R::claimCopy>, Field<46, &R::claimPathLength>,
                     Field<48, &R::reserved>, Field<52, &R::claimDevice>, Field<60, &R::claimInode>>;
};

namespace {

constexpr size_t kFixedBytes = kStoredSize<tJobStateStored>;

UInt32 checksumOf(std::span<const unsigned char> bytes) {
    UInt32 hash = 2166136261u; // FNV-1a
    for (unsigned char byte : bytes)
        hash = (hash ^ byte) * 16777619u;
    return hash;
}

bool syncFolderOf(const std::filesystem::path& file) {
    // A job given as a bare file name has no parent path; its folder is the current one.
    const std::filesystem::path folderPath = file.has_parent_path() ? file.parent_path() : ".";
    const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool synced = ::fsync(folder) == 0;
    ::close(folder);
    return synced;
}

} // namespace

// The checksum is stored last because it covers all bytes before it. With a claimed path of 20
// bytes the record has 68 + 20 + 4 = 92 bytes and the checksum starts at 88. The path length is
// narrowed to 16 bits here, so the caller has to bound it first, as writeJobState does.
std::vector<unsigned char> encodeJobState(const tJobStateRecord& record) {
    tJobStateStored stored;
    std::copy(std::begin(kMagic), std::end(kMagic), stored.magic);
    stored.version = kVersion;
    stored.state = UInt16(record.state);
    stored.copiesDone = record.copiesDone;
    stored.flags = record.outputUnknowable ? kOutputUnknowable : 0;
    stored.jobDevice = record.job.device;
    stored.jobInode = record.job.inode;
    stored.jobSize = record.job.size;
    stored.jobModified = record.job.modifiedNanoseconds;
    std::string path;
    if (record.claim) {
        path = record.claim->file.string();
        stored.claimCopy = record.claim->copy;
        stored.claimPathLength = UInt16(path.size());
        stored.claimDevice = record.claim->identity.device;
        stored.claimInode = record.claim->identity.inode;
    }
    std::vector<unsigned char> bytes(kFixedBytes + path.size() + kChecksumBytes);
    writeRecord(stored, bytes, ByteOrder::big);
    std::copy(path.begin(), path.end(), bytes.begin() + kFixedBytes);
    const size_t summed = bytes.size() - kChecksumBytes;
    storeNumber(bytes.data() + summed, checksumOf(std::span(bytes).first(summed)), ByteOrder::big);
    return bytes;
}

std::optional<tJobStateRecord> decodeJobState(std::span<const unsigned char> bytes) {
    // claimPathLength can be read only when the whole fixed part is there; the shortest record,
    // one without a claim, has 68 + 4 = 72 bytes.
    if (bytes.size() < kFixedBytes + kChecksumBytes)
        return std::nullopt;
    tJobStateStored stored;
    readRecord(stored, bytes, ByteOrder::big);
    if (!std::equal(std::begin(kMagic), std::end(kMagic), stored.magic) || stored.version != kVersion)
        return std::nullopt;
    // An exact match, so a cut-off record and one with extra bytes are both turned down, and the
    // path taken below stays inside the buffer.
    if (bytes.size() != kFixedBytes + stored.claimPathLength + kChecksumBytes)
        return std::nullopt;
    const std::span<const unsigned char> summed = bytes.first(bytes.size() - kChecksumBytes);
    if (loadNumber<UInt32>(bytes.data() + summed.size(), ByteOrder::big) != checksumOf(summed))
        return std::nullopt;
    if (stored.state < UInt16(tJobState::taken) || stored.state > UInt16(tJobState::finished))
        return std::nullopt;
    // Copy number and path come together or not at all. As copy 0 means no claim, claimed copies
    // count from 1.
    if ((stored.claimCopy == 0) != (stored.claimPathLength == 0))
        return std::nullopt;
    tJobStateRecord record;
    record.state = static_cast<tJobState>(stored.state);
    record.copiesDone = stored.copiesDone;
    record.outputUnknowable = (stored.flags & kOutputUnknowable) != 0;
    record.job = {stored.jobDevice, stored.jobInode, stored.jobSize, stored.jobModified};
    if (stored.claimCopy != 0) {
        const auto path = bytes.subspan(kFixedBytes, stored.claimPathLength);
        record.claim = tOutputClaim{
            stored.claimCopy, std::string(path.begin(), path.end()), {stored.claimDevice, stored.claimInode}};
    }
    return record;
}

std::filesystem::path jobStatePath(const std::filesystem::path& job) {
    return job.parent_path() / std::string(".").append(job.filename().string()).append(kJobStateSuffix);
}

std::optional<tJobIdentity> jobIdentityOf(const std::filesystem::path& job) {
    struct stat st {};
    // lstat describes the name itself, so a link is identified as the link and not as its target.
    if (::lstat(job.c_str(), &st) != 0)
        return std::nullopt;
    return tJobIdentity{UInt64(st.st_dev), UInt64(st.st_ino), UInt64(st.st_size),
                        SInt64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

OSErr writeJobState(const std::filesystem::path& job, const tJobStateRecord& record) {
    // An empty path would be stored with length 0 beside a copy number, and decodeJobState would
    // then refuse the whole record; it is turned away before the old record is touched.
    if (record.claim &&
        (record.claim->file.native().empty() || record.claim->file.native().size() > kMaxClaimPathBytes))
        return bdNamErr;
    // A failure here is returned as it is. If only the folder sync below fails, the caller gets
    // ioErr although the new record is already in place.
    if (OSErr err = vorn::writeFileAtomically(jobStatePath(job), encodeJobState(record)))
        return err;
    // The rename is durable only once the folder itself is on the disk.
    return syncFolderOf(job) ? noErr : ioErr;
}

std::optional<tJobStateRecord> readJobState(const std::filesystem::path& job) {
    // With O_NOFOLLOW a link in the record's place fails to open and counts as no record.
    const int fd = ::open(jobStatePath(job).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    // One byte more than the longest record: a longer file is not a record of ours.
    std::vector<unsigned char> bytes(kFixedBytes + kMaxClaimPathBytes + kChecksumBytes + 1);
    size_t got = 0;
    ssize_t n = 0;
    // One read may return less than asked, so the loop runs until the end of the file, a full
    // buffer or an error; an interrupted read is simply repeated.
    while (got < bytes.size() && (n = ::read(fd, bytes.data() + got, bytes.size() - got)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    // After an error n is still negative, so a partly read record is not decoded.
    if (n < 0 || got == bytes.size())
        return std::nullopt;
    bytes.resize(got);
    return decodeJobState(bytes);
}

std::optional<tJobStateRecord> readOwnJobState(const std::filesystem::path& job) {
    std::optional<tJobStateRecord> record = readJobState(job);
    if (!record)
        return std::nullopt;
    if (jobIdentityOf(job) == record->job)
        return record;
    // Left by a crash after its own job was filed: it says nothing about this one.
    (void)removeJobState(job);
    return std::nullopt;
}

OSErr removeJobState(const std::filesystem::path& job) {
    if (::unlink(jobStatePath(job).c_str()) == 0 || errno == ENOENT)
        return noErr;
    return ioErr;
}

void removeOrphanedJobStates(const std::filesystem::path& folder) {
    std::error_code ec;
    // Collected first and removed after the walk, so the folder does not change while it is being
    // iterated.
    std::vector<std::filesystem::path> jobs;
    for (const std::filesystem::directory_entry& item : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = item.path().filename().string();
        // The length test asks for at least one character between the dot and the suffix.
        // ".A12.jobstate" has 13 characters, 1 + 9 of them dot and suffix, so the 3 from position
        // 1 give the job "A12".
        if (name.size() > 1 + std::strlen(kJobStateSuffix) && name[0] == '.' && name.ends_with(kJobStateSuffix))
            jobs.push_back(folder / name.substr(1, name.size() - 1 - std::strlen(kJobStateSuffix)));
    }
    for (const std::filesystem::path& job : jobs)
        if (!std::filesystem::exists(std::filesystem::symlink_status(job, ec)) && removeJobState(job) != noErr)
            writeToLogFileOskel(("Could not remove the state record of \"" + job.string() + "\"").c_str());
}

// The order of the tests decides: the state comes first, so a claim or outputUnknowable matters
// only while output is under way. A job in that state with no claim, a knowable output and no copy
// done starts over, because nothing of it is out.
tJobRestart jobRestartOf(const std::optional<tJobStateRecord>& record) {
    if (!record || record->state == tJobState::taken)
        return tJobRestart::printFromStart;
    if (record->state != tJobState::outputStarted)
        return tJobRestart::alreadyPrinted;
    if (record->claim)
        return tJobRestart::resume; // settled by jobResumeOf
    if (record->outputUnknowable)
        return tJobRestart::held;
    return record->copiesDone > 0 ? tJobRestart::resume : tJobRestart::printFromStart;
}

tJobResume jobResumeOf(const std::filesystem::path& job) {
    tJobResume resume;
    resume.record = readOwnJobState(job);
    if (resume.record && resume.record->claim) {
        // The rename is the commit: the claimed file there means the copy went out.
        if (claimedOutputIsThere(*resume.record->claim))
            resume.record->copiesDone = resume.record->claim->copy;
        // Cleared in the returned record only; left in, it would make jobRestartOf answer resume
        // even with no copy out. With copiesDone 1 and copy 2 claimed, a claimed file that is
        // there gives 2 and output goes on with copy 3; otherwise it stays 1 and copy 2 is made
        // again.
        resume.record->claim.reset();
    }
    resume.restart = jobRestartOf(resume.record);
    return resume;
}
