/*
 * Turns the bytes of a count file into a record and back, and replaces such a file as a whole.
 * Reading runs from readPrintCountFile through readAll to decodePrintCountBytes and takes no lock,
 * since a rename swaps complete files. Updating locks the file, checks that the locked file is
 * still the one under that name, decodes it, backs up an old or unreadable one, applies the
 * caller's change and writes through writeFileAtomically. The lock belongs to the open descriptor,
 * so it lasts until CDescriptor closes it.
 */
#include "printing/counts/PrintCountFile.h"
#include "platform/files/PosixFiles.h"

#include "platform/files/FileTypes.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/Endian.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/StrayTemporaries.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Byte 16,568: the 16,564 bytes of fixed words, then 4 bytes of kind-10 total. The further package
// words begin 4 bytes later, at kPrintCountHeadSize.
constexpr size_t kPackageCountOffset = kPrintCountWordsSize + 4;
// A writer that keeps finding the file replaced under it gives up after this many tries.
constexpr int kLockAttempts = 1000;

// Checks no bounds: decodePrintCountBytes must have compared the size before it calls this.
UInt32 wordAt(std::span<const unsigned char> bytes, size_t offset) {
    return loadNumber<UInt32>(bytes.data() + offset, ByteOrder::little);
}

// Version 9905 is 0x000026B1. Stored high byte first and read low byte first it appears as
// 0xB1260000, which this turns back into 0x000026B1.
UInt32 reversed(UInt32 value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

bool isKnownVersion(UInt32 version) {
    return version == kPrintCountVersion || version == kPrintCountVersion9904 || version == kPrintCountVersion9903;
}

// Owns one descriptor and closes it on every way out of the scope, `continue` included. Copying is
// deleted because two owners would close the same number twice. The negative result of a failed
// open is held but not closed.
class CDescriptor {
public:
    explicit CDescriptor(int fd) : fFd(fd) {}
    ~CDescriptor() {
        if (fFd >= 0)
            ::close(fFd);
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;
    int get() const { return fFd; }

private:
    int fFd;
};

// Reads from the current offset to the end of the file, repeating a read that a signal
// interrupted. After false the vector may hold only part of the file and must not be decoded.
bool readAll(int fd, std::vector<unsigned char>* bytes) {
    bytes->clear();
    unsigned char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes->insert(bytes->end(), buffer, buffer + n);
    }
}

// A rename changes the folder, not the file's contents, so the folder needs an fsync of its own
// for the new name to last through a power loss. Failures are ignored because the rename has
// already taken effect.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

OSErr writeFileAtomically(const std::filesystem::path& target, std::span<const unsigned char> bytes) {
    // Named after this process, so that a later start sweeps what a crash leaves.
    std::string pattern;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // In the target's own folder, because rename cannot move a file from one file system to
        // another.
        pattern = (target.parent_path() / newOwnedTemporaryName(".vorn-count-")).string();
        fd = ::open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; O_EXCL makes open fail rather than reuse
        // that file.
        if (fd < 0 && errno != EEXIST)
            return osErrFromErrno(errno);
    }
    if (fd < 0)
        return dupFNErr;
    // The steps stop at the first failure. The contents must be synced before the rename, or a
    // crash could leave the target's name on an incomplete file. The mode stays 0600 until all
    // bytes are written.
    const bool written = vorn::writeAllBytes(fd, bytes) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may overwrite errno.
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(pattern.c_str());
        // A failure that left errno at 0 is still passed on as an I/O error.
        return osErrFromErrno(writeError ? writeError : EIO);
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(pattern.c_str());
        return osErrFromErrno(renameError);
    }
    syncFolder(target.parent_path());
    return noErr;
}

namespace {

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The tag tells the backups apart: a 9904 file gets ".v9904-" and the time, a truncated or damaged
// one ".damaged-" and the time. A 9905 file in the other byte order is tagged with the word as
// read, v2972057600. The time has a resolution of one second.
std::filesystem::path backupPathFor(const std::filesystem::path& file, const tDecodedPrintCount& decoded) {
    const bool damaged = decoded.state == tCountFileState::truncated || decoded.state == tCountFileState::damaged;
    const std::string tag = damaged ? std::string("damaged") : std::string("v").append(std::to_string(decoded.version));
    return file.parent_path() / (file.filename().string() + "." + tag + "-" + timeStamp());
}

// The programs' own files carry their type and creator, and count files stay out of sight in
// the Finder; both live in the side file, which the atomic replace leaves in place.
void markAsCountFile(const std::filesystem::path& file) {
    tFinderInfo info;
    (void)readFinderInfo(file, &info); // without a side file the marks are simply written
    // Marks that are already complete are not written again.
    if (info.type == fourCC("TEXT") && info.creator == fourCC("KUVz") && (info.flags & kIsInvisible))
        return;
    info.type = fourCC("TEXT");
    info.creator = fourCC("KUVz");
    info.flags |= kIsInvisible;
    (void)writeFinderInfo(file, info); // the counts are written; the marks only serve the Finder
}

// Each text continues the sentence "The count file <path> ..." in updatePrintCountFile, which
// calls this only for states other than empty and current.
const char* stateText(tCountFileState state) {
    switch (state) {
    case tCountFileState::version9904:
        return "is of version 9904 and is converted";
    case tCountFileState::startsOver:
        return "is of version 9903 or in the other byte order and starts again from zero";
    case tCountFileState::truncated:
        return "is shorter than a count record and starts again from zero";
    case tCountFileState::damaged:
        return "is damaged and starts again from zero";
    case tCountFileState::unknownVersion:
        return "is of an unknown version and starts again from zero";
    default:
        return "is replaced";
    }
}

} // namespace

// Sorts by size and version before it touches the record. The record is filled only for the states
// current and version9904; every other return leaves it all zeros, which is how such files read as
// empty.
tDecodedPrintCount decodePrintCountBytes(std::span<const unsigned char> bytes) {
    tDecodedPrintCount decoded;
    if (bytes.empty())
        return decoded;
    if (bytes.size() < 4) {
        decoded.state = tCountFileState::truncated;
        return decoded;
    }
    decoded.version = wordAt(bytes, 0);
    const UInt32 version = decoded.version;
    // Must come before the test for unknown versions, which would otherwise catch the files in the
    // other byte order too.
    if (version == kPrintCountVersion9903 || (!isKnownVersion(version) && isKnownVersion(reversed(version)))) {
        decoded.state = tCountFileState::startsOver;
        return decoded;
    }
    if (version != kPrintCountVersion && version != kPrintCountVersion9904) {
        decoded.state = tCountFileState::unknownVersion;
        return decoded;
    }
    // A 9904 file needs 16,564 bytes and a 9905 file 16,572. Bytes beyond the fixed words of a
    // 9904 file are ignored, and its kind-10 total stays 0.
    const size_t needed = version == kPrintCountVersion ? kPrintCountHeadSize : kPrintCountWordsSize;
    if (bytes.size() < needed) {
        decoded.state = tCountFileState::truncated;
        return decoded;
    }
    tPrintQuantityInfo record;
    readRecord(record.words, bytes, ByteOrder::little);
    if (version == kPrintCountVersion) {
        record.totalKind10 = wordAt(bytes, kPrintCountWordsSize);
        const UInt32 more = wordAt(bytes, kPackageCountOffset);
        // What follows the head must be exactly the package words: a file of 16,580 bytes leaves
        // 8, so its count word must be 2.
        const size_t rest = bytes.size() - kPrintCountHeadSize;
        // The count is checked against the size first, so a damaged count never asks for memory.
        if (rest % 4 != 0 || rest / 4 != more) {
            decoded.state = tCountFileState::damaged;
            return decoded;
        }
        record.morePackages.resize(more);
        for (size_t i = 0; i < more; ++i)
            record.morePackages[i] = wordAt(bytes, kPrintCountHeadSize + 4 * i);
    }
    // The record takes the current version, while decoded.version keeps the one found for the
    // backup's name and the messages.
    record.words.version = kPrintCountVersion;
    decoded.state = version == kPrintCountVersion ? tCountFileState::current : tCountFileState::version9904;
    decoded.record = std::move(record);
    return decoded;
}

// The size follows from the package words: with packages up to 34 in use there are three, giving
// 16,572 + 12 = 16,584 bytes. The version is set on a copy, so a record whose version word is 0 is
// still written as 9905.
std::vector<unsigned char> encodePrintCountRecord(const tPrintQuantityInfo& record) {
    std::vector<unsigned char> bytes(kPrintCountHeadSize + 4 * record.morePackages.size());
    tPrintQuantityWords words = record.words;
    words.version = kPrintCountVersion;
    writeRecord(words, bytes, ByteOrder::little);
    storeNumber<UInt32>(bytes.data() + kPrintCountWordsSize, record.totalKind10, ByteOrder::little);
    storeNumber<UInt32>(bytes.data() + kPackageCountOffset, UInt32(record.morePackages.size()), ByteOrder::little);
    for (size_t i = 0; i < record.morePackages.size(); ++i)
        storeNumber<UInt32>(bytes.data() + kPrintCountHeadSize + 4 * i, record.morePackages[i], ByteOrder::little);
    return bytes;
}

bool readPrintCountFile(const std::filesystem::path& file, tDecodedPrintCount* decoded) {
    *decoded = tDecodedPrintCount{};
    const CDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    // A missing file counts as success, with the decoded result left at its empty state.
    if (fd.get() < 0)
        return errno == ENOENT;
    std::vector<unsigned char> bytes;
    if (!readAll(fd.get(), &bytes))
        return false;
    *decoded = decodePrintCountBytes(bytes);
    return true;
}

OSErr updatePrintCountFile(const std::filesystem::path& file, const std::function<void(tPrintQuantityInfo&)>& change) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        const CDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        if (fd.get() < 0)
            return osErrFromErrno(errno);
        int locked;
        while ((locked = ::flock(fd.get(), LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (locked != 0)
            return osErrFromErrno(errno);
        // Another writer may have replaced the file while this one waited for the lock: the
        // lock then holds the old file, and the new one must be locked instead.
        struct stat held {};
        struct stat named {};
        if (::fstat(fd.get(), &held) != 0)
            return osErrFromErrno(errno);
        // Device and inode together identify a file. A name that has vanished is retried as well,
        // and the next open creates it again. Leaving the pass closes the descriptor and so
        // releases the useless lock.
        if (::stat(file.c_str(), &named) != 0 || held.st_ino != named.st_ino || held.st_dev != named.st_dev)
            continue;

        std::vector<unsigned char> bytes;
        if (!readAll(fd.get(), &bytes))
            return ioErr;
        tDecodedPrintCount decoded = decodePrintCountBytes(bytes);
        // The backup must succeed before anything is changed; on failure the original stays in
        // place and `change` is not called.
        if (decoded.state != tCountFileState::empty && decoded.state != tCountFileState::current) {
            const std::filesystem::path backup = backupPathFor(file, decoded);
            if (const OSErr kept = writeFileAtomically(backup, bytes); kept != noErr) {
                reportPrintCountProblem("The count file " + file.string() + " " + stateText(decoded.state) +
                                        ", but it could not be kept aside (error " + std::to_string(kept) +
                                        "); nothing was counted.");
                return kept;
            }
            reportPrintCountProblem("The count file " + file.string() + " " + stateText(decoded.state) +
                                    "; the old file is kept as " + backup.string() + ".");
        }
        const bool isNew = decoded.state == tCountFileState::empty;
        // Runs at most once per call, since every path from here returns; retries happen only
        // before this point.
        change(decoded.record);
        // The rename puts a new file under the name while the lock is still on the old one.
        // Writers waiting for that lock then find the inodes differ and start over on the new
        // file.
        const OSErr written = writeFileAtomically(file, encodePrintCountRecord(decoded.record));
        if (written == noErr && isNew)
            markAsCountFile(file);
        return written;
    }
    return ioErr;
}

void reportPrintCountProblem(const std::string& utf8Text) {
    reportDiagnostic(countingProgram() == tCountingProgram::spooler ? eDiagnosticCategory::spooler
                                                                    : eDiagnosticCategory::printing,
                     utf8Text);
}
