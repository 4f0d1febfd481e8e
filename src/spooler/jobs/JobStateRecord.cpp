#include "spooler/jobs/JobStateRecord.h"

#include "platform/files/PosixFiles.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr unsigned char kMagic[4] = {'V', 'J', 'S', 'T'};
constexpr UInt16 kVersion = 1;

void putWord(unsigned char* at, UInt16 value) {
    at[0] = static_cast<unsigned char>(value >> 8);
    at[1] = static_cast<unsigned char>(value);
}

UInt16 getWord(const unsigned char* at) { return static_cast<UInt16>((at[0] << 8) | at[1]); }

UInt32 checksumOf(const unsigned char* bytes, size_t length) {
    UInt32 hash = 2166136261u; // FNV-1a
    for (size_t i = 0; i < length; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

} // namespace

void encodeJobState(const tJobStateRecord& record, unsigned char (&bytes)[kJobStateRecordBytes]) {
    std::copy(std::begin(kMagic), std::end(kMagic), bytes);
    putWord(bytes + 4, kVersion);
    putWord(bytes + 6, static_cast<UInt16>(record.state));
    putWord(bytes + 8, record.copiesDone);
    putWord(bytes + 10, record.copiesTotal);
    UInt32 sum = checksumOf(bytes, 12);
    putWord(bytes + 12, static_cast<UInt16>(sum >> 16));
    putWord(bytes + 14, static_cast<UInt16>(sum));
}

std::optional<tJobStateRecord> decodeJobState(const unsigned char (&bytes)[kJobStateRecordBytes]) {
    if (!std::equal(std::begin(kMagic), std::end(kMagic), bytes) || getWord(bytes + 4) != kVersion)
        return std::nullopt;
    UInt32 sum = (UInt32(getWord(bytes + 12)) << 16) | getWord(bytes + 14);
    if (sum != checksumOf(bytes, 12))
        return std::nullopt;
    UInt16 state = getWord(bytes + 6);
    if (state < UInt16(tJobState::taken) || state > UInt16(tJobState::finished))
        return std::nullopt;
    tJobStateRecord record{static_cast<tJobState>(state), getWord(bytes + 8), getWord(bytes + 10)};
    return record;
}

std::filesystem::path jobStatePath(const std::filesystem::path& job) {
    return job.parent_path() / std::string(".").append(job.filename().string()).append(kJobStateSuffix);
}

OSErr writeJobState(const std::filesystem::path& job, const tJobStateRecord& record) {
    unsigned char bytes[kJobStateRecordBytes];
    encodeJobState(record, bytes);
    if (OSErr err = vorn::writeFileAtomically(jobStatePath(job), bytes))
        return err;
    // The rename is durable only once the folder itself is on the disk.
    const std::filesystem::path folderPath = job.has_parent_path() ? job.parent_path() : ".";
    int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return ioErr;
    const bool synced = ::fsync(folder) == 0;
    ::close(folder);
    return synced ? noErr : ioErr;
}

std::optional<tJobStateRecord> readJobState(const std::filesystem::path& job) {
    int fd = ::open(jobStatePath(job).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    unsigned char bytes[kJobStateRecordBytes + 1];
    // One byte more than a record: a longer file is not a record of ours.
    ssize_t got = 0;
    ssize_t n;
    while ((n = ::read(fd, bytes + got, sizeof bytes - got)) > 0)
        got += n;
    ::close(fd);
    if (n < 0 || got != static_cast<ssize_t>(kJobStateRecordBytes))
        return std::nullopt;
    unsigned char record[kJobStateRecordBytes];
    std::copy(bytes, bytes + kJobStateRecordBytes, record);
    return decodeJobState(record);
}

OSErr removeJobState(const std::filesystem::path& job) {
    if (::unlink(jobStatePath(job).c_str()) == 0 || errno == ENOENT)
        return noErr;
    return ioErr;
}

tJobRestart jobRestartOf(const std::optional<tJobStateRecord>& record) {
    if (!record || record->state == tJobState::taken)
        return tJobRestart::printFromStart;
    if (record->state == tJobState::outputStarted)
        return tJobRestart::interrupted;
    return tJobRestart::alreadyPrinted;
}
