/*
 * Keeps Finder information, resource fork and comment in an AppleDouble file next to each item.
 * Readers open that file through CSideFileReader, which checks the header and entry table once and
 * then reads entry bytes from the same descriptor on demand. The three writers go through
 * changeSideFile, which loads the entries, lets a callback edit them, drops the empty ones and
 * replaces or removes the file. Rename, delete and copy handle the file as a whole without parsing
 * it. Changes to a side file end in sideFileChanged, so that cached folder listings don't go
 * stale.
 */
#include "platform/files/SideFiles.h"

#include "platform/files/FolderListing.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/VolumeTable.h"
#include "platform/toolbox/Diagnostics.h"
#include "platform/toolbox/ResultCodes.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <unistd.h>

using namespace vorn;

namespace {

constexpr size_t kMaxComment = 255;
// Bounds the memory of the set below: once 1024 distinct paths are recorded, further damaged files
// go unreported.
constexpr size_t kMaxReportedPaths = 1024;

// A side file came, changed or went: listings that tell which side files exist are read again.
OSErr sideFileChanged(const std::filesystem::path& side, OSErr result) {
    // Runs after failures too, since callers pass their error through. They convert errno while
    // building the argument, so nothing done in here can alter the code they return.
    forgetFolderListing(side.parent_path());
    return result;
}

// A damaged side file is reported once per path, not at every catalogue walk that meets it.
void reportDamaged(const std::filesystem::path& side, const std::string& problem) {
    // The set is shared by the whole process, so the mutex covers both the size test and the
    // insertion; two threads meeting the same file produce one report.
    static std::mutex mutex;
    static std::set<std::string> reported;
    std::lock_guard lock(mutex);
    if (reported.size() >= kMaxReportedPaths || !reported.insert(side.string()).second)
        return;
    reportDiagnosticf(eDiagnosticCategory::files, "files: side file \"%s\" is damaged (%s); it reads as absent",
                      side.c_str(), problem.c_str());
}

// A side file opened for reading, its header and entry table checked against its size.
class CSideFileReader {
public:
    // The difference between the last two matters to writers: damaged content may be replaced by
    // the next write, while failed (the file could not be opened or examined) stops the change,
    // because intact entries might be lost.
    enum class State { absent, present, damaged, failed };

    explicit CSideFileReader(std::filesystem::path side) : fSide(std::move(side)) {
        // O_NOFOLLOW makes a link in the last component fail with ELOOP, so a side file that is a
        // link counts as damaged and its target is not read. The descriptor stays open for later
        // entry() calls.
        fFd = open(fSide.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fFd < 0) {
            if (errno == ENOENT)
                fState = State::absent;
            else if (errno == ELOOP)
                damaged("it is a symbolic link");
            else
                fState = State::failed, fError = osErrFromErrno(errno);
            return;
        }
        struct stat st;
        if (fstat(fFd, &st) != 0) {
            fState = State::failed, fError = osErrFromErrno(errno);
            return;
        }
        // Opening a folder for reading succeeds, so the type has to be checked on the open
        // descriptor.
        if (!S_ISREG(st.st_mode)) {
            damaged("it is not a plain file");
            return;
        }
        fSize = UInt64(st.st_size);
        // A file shorter than the header gives a shorter buffer, and the parser gets the real size
        // along with it and decides.
        std::vector<unsigned char> head(std::min<UInt64>(fSize, appleDoubleHeaderSize()));
        if (!readExactly(fFd, 0, head)) {
            damaged("it cannot be read");
            return;
        }
        std::string problem;
        const auto count = parseAppleDoubleHeader(head, fSize, &problem);
        if (!count) {
            damaged(problem);
            return;
        }
        // The entry count from the header gives the table's size. Reading starts at offset 0
        // again, so this buffer holds the header and the entries behind it.
        std::vector<unsigned char> table(appleDoubleTableSize(*count));
        if (!readExactly(fFd, 0, table)) {
            damaged("its entry table cannot be read");
            return;
        }
        auto descriptors = parseAppleDoubleTable(table, *count, fSize, &problem);
        if (!descriptors) {
            damaged(problem);
            return;
        }
        fDescriptors = std::move(*descriptors);
        fState = State::present;
    }
    ~CSideFileReader() {
        if (fFd >= 0)
            close(fFd);
    }
    // A copy would close the same descriptor a second time.
    CSideFileReader(const CSideFileReader&) = delete;
    CSideFileReader& operator=(const CSideFileReader&) = delete;

    State state() const { return fState; }
    OSErr error() const { return fError; }

    // The pointer leads into fDescriptors, so it dangles once damaged() clears that vector. Don't
    // hold it across a call of entry().
    const tAppleDoubleDescriptor* descriptor(UInt32 id) const {
        for (const tAppleDoubleDescriptor& d : fDescriptors)
            if (d.id == id)
                return &d;
        return nullptr;
    }

    // The entry's bytes, at most `limit` of them; nothing when the entry is missing or the
    // file turns out shorter than its table said (it is then damaged).
    std::optional<std::vector<unsigned char>> entry(UInt32 id, size_t limit = SIZE_MAX) {
        const tAppleDoubleDescriptor* d = descriptor(id);
        if (fState != State::present || !d)
            return std::nullopt;
        // The table's length is cut to the limit before memory is taken: a 600-byte entry read
        // with a limit of 255 gives its first 255 bytes.
        std::vector<unsigned char> bytes(std::min<size_t>(d->length, limit));
        if (!readExactly(fFd, d->offset, bytes)) {
            damaged("it ends before its entries");
            return std::nullopt;
        }
        return bytes;
    }

    // Every entry with its bytes; false when the file turned out damaged.
    bool allEntries(std::vector<tAppleDoubleEntry>& entries) {
        entries.clear();
        // Walks a copy, because entry() may call damaged(), which clears fDescriptors in the
        // middle of the loop. On false, the entries read so far remain in the vector and the
        // caller must discard them.
        for (const tAppleDoubleDescriptor& d : std::vector(fDescriptors)) {
            auto bytes = entry(d.id);
            if (!bytes)
                return false;
            entries.push_back({d.id, std::move(*bytes)});
        }
        return true;
    }

private:
    // Clearing the table along with the state makes later descriptor() and entry() calls find
    // nothing.
    void damaged(const std::string& problem) {
        fState = State::damaged;
        fDescriptors.clear();
        reportDamaged(fSide, problem);
    }

    std::filesystem::path fSide;
    int fFd = -1;
    UInt64 fSize = 0;
    State fState = State::absent;
    OSErr fError = noErr;
    std::vector<tAppleDoubleDescriptor> fDescriptors;
};

// Fewer bytes than a whole record are not decoded in part; the result is then a default record.
tFinderInfo finderInfoFromBytes(const std::vector<unsigned char>& bytes) {
    tFinderInfo info;
    if (bytes.size() >= kStoredSize<tFinderInfo>)
        readRecord(info, bytes, ByteOrder::big);
    return info;
}

// A mount point of another device than its folder's: its side file would lie on that folder's.
bool isOnOtherDeviceThanParent(const std::filesystem::path& item) {
    // A trailing slash leaves an empty file name, so "/mnt/disk/" is first brought to "/mnt/disk";
    // otherwise the parent below would be the item itself.
    std::error_code ignored;
    std::filesystem::path normal = std::filesystem::absolute(item, ignored).lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    // The root folder has no parent to compare with and counts as a mount point.
    if (!normal.has_relative_path())
        return true;
    // Both calls resolve the links above the item themselves.
    struct stat self, folder;
    // lstat judges a link by where the link itself lies, not by its target. If either call fails
    // the answer is false, and the caller's own file access reports the problem.
    return lstat(normal.c_str(), &self) == 0 && stat(normal.parent_path().c_str(), &folder) == 0 &&
           self.st_dev != folder.st_dev;
}

// Device numbers miss a mount of the same device, such as a bind mount, so the volume table is
// asked as well.
bool isVolumeRoot(const std::filesystem::path& item) {
    if (isOnOtherDeviceThanParent(item))
        return true;
    const auto volume = volumeForPath(item);
    return volume && volume->mountPoint == resolvedPath(item);
}

// A link whose target is gone still counts as an existing item, as lstat looks at the link itself.
[[nodiscard]] OSErr itemMustExist(const std::filesystem::path& item) {
    struct stat st;
    return lstatItem(item, &st);
}

// This is how a value gets removed: writing blank Finder information or zero bytes leaves an entry
// that changeSideFile then drops.
bool isEmptyEntry(const tAppleDoubleEntry& entry) {
    if (entry.id == kAppleDoubleFinderInfo)
        return isEmptyFinderInfo(finderInfoFromBytes(entry.bytes));
    return entry.bytes.empty();
}

// Finder information first, the resource fork last (where it may grow), others between.
int entryRank(UInt32 id) { return id == kAppleDoubleFinderInfo ? 0 : id == kAppleDoubleResourceFork ? 2 : 1; }

// Reads the side file's entries, lets `change` edit them, and writes the result back (or
// removes the side file when nothing is left in it).
[[nodiscard]] OSErr changeSideFile(const std::filesystem::path& item,
                                   const std::function<void(std::vector<tAppleDoubleEntry>&)>& change) {
    // Checked first, so that no side file is created for an item that does not exist.
    if (OSErr err = itemMustExist(item))
        return err;
    if (isVolumeRoot(item))
        return paramErr;
    const std::filesystem::path side = sideFilePath(item);
    std::vector<tAppleDoubleEntry> entries;
    {
        // The inner block closes the reader's descriptor before the file is removed or replaced.
        CSideFileReader reader(side);
        if (reader.state() == CSideFileReader::State::failed)
            return reader.error();
        // allEntries may have collected some entries before finding the file short. They are
        // dropped, so a damaged file is rebuilt from the new value alone.
        if (reader.state() == CSideFileReader::State::present && !reader.allEntries(entries))
            entries.clear();
    }
    // Bytes behind the Finder information record are not kept, even when the callback edits a
    // different entry.
    for (tAppleDoubleEntry& entry : entries)
        if (entry.id == kAppleDoubleFinderInfo && entry.bytes.size() > kStoredSize<tFinderInfo>)
            entry.bytes.resize(kStoredSize<tFinderInfo>);
    change(entries);
    std::erase_if(entries, isEmptyEntry);
    if (entries.empty()) {
        // A file that is already gone is the wanted outcome, so ENOENT counts as success.
        if (unlink(side.c_str()) != 0 && errno != ENOENT)
            return sideFileChanged(side, osErrFromErrno(errno));
        return sideFileChanged(side, noErr);
    }
    // Stable, so entries of equal rank keep their order: fork, comment, Finder information have
    // ranks 2, 1, 0 and are written as Finder information, comment, fork.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return entryRank(a.id) < entryRank(b.id); });
    return sideFileChanged(side, writeFileAtomically(side, buildAppleDouble(entries)));
}

// Replaces the first entry with this id or appends a new one; the position doesn't matter, as
// changeSideFile sorts afterwards.
void setEntry(std::vector<tAppleDoubleEntry>& entries, UInt32 id, std::vector<unsigned char> bytes) {
    for (tAppleDoubleEntry& entry : entries) {
        if (entry.id == id) {
            entry.bytes = std::move(bytes);
            return;
        }
    }
    entries.push_back({id, std::move(bytes)});
}

} // namespace

// Works on the text of the path alone, so it also serves for items already moved or deleted, and a
// link gets a side file of its own. Both "/a/b" and "/a/b/" give "/a/._b".
std::filesystem::path sideFilePath(const std::filesystem::path& item) {
    std::filesystem::path normal = item.lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    return normal.parent_path() / ("._" + normal.filename().string());
}

bool isSideFileName(std::string_view posixName) { return posixName.size() > 2 && posixName.starts_with("._"); }

OSErr readFinderInfo(const std::filesystem::path& item, tFinderInfo* info) {
    if (!info)
        return paramErr;
    // Needed because the summary has no error code: a missing item would look like one with blank
    // information. A side file that can't be read therefore gives blank information and noErr.
    if (OSErr err = itemMustExist(item))
        return err;
    *info = readSideFileSummary(item).finderInfo;
    return noErr;
}

OSErr writeFinderInfo(const std::filesystem::path& item, const tFinderInfo& info) {
    return changeSideFile(item, [&](std::vector<tAppleDoubleEntry>& entries) {
        setEntry(entries, kAppleDoubleFinderInfo, recordBytes(info, ByteOrder::big));
    });
}

tSideFileSummary readSideFileSummary(const std::filesystem::path& item) {
    // Claiming the file is listed costs at most one open, which finds out whether it is there.
    return readSideFileSummary(item, {true, !isOnOtherDeviceThanParent(item)});
}

tSideFileSummary readSideFileSummary(const std::filesystem::path& item, const tSideFileHint& hint) {
    tSideFileSummary summary;
    if (!hint.listed || !hint.onFolderDevice)
        return summary;
    CSideFileReader reader(sideFilePath(item));
    if (reader.state() != CSideFileReader::State::present)
        return summary;
    if (auto bytes = reader.entry(kAppleDoubleFinderInfo, kStoredSize<tFinderInfo>))
        summary.finderInfo = finderInfoFromBytes(*bytes);
    // entry() may have just found the file too short and marked it damaged, so the state is asked
    // again before the table is used.
    if (reader.state() != CSideFileReader::State::present)
        return tSideFileSummary{};
    // The length comes from the entry table; no byte of the fork is read.
    if (const tAppleDoubleDescriptor* d = reader.descriptor(kAppleDoubleResourceFork))
        summary.resourceForkLength = d->length;
    return summary;
}

OSErr readResourceFork(const std::filesystem::path& item, std::vector<unsigned char>* bytes) {
    if (!bytes)
        return paramErr;
    bytes->clear();
    if (OSErr err = itemMustExist(item))
        return err;
    if (isOnOtherDeviceThanParent(item))
        return noErr;
    CSideFileReader reader(sideFilePath(item));
    if (reader.state() == CSideFileReader::State::failed)
        return reader.error();
    // An absent or damaged side file gives no entry, so the fork stays empty and the result is
    // noErr.
    if (auto fork = reader.entry(kAppleDoubleResourceFork))
        *bytes = std::move(*fork);
    return noErr;
}

std::vector<unsigned char> readResourceFork(const std::filesystem::path& item) {
    std::vector<unsigned char> bytes;
    if (readResourceFork(item, &bytes) != noErr)
        bytes.clear(); // this form answers every failure with no fork
    return bytes;
}

OSErr writeResourceFork(const std::filesystem::path& item, std::span<const unsigned char> bytes) {
    // Leaves room for the header and a table with the largest number of entries. The test comes
    // before any file access, so an oversized fork gives paramErr even for a missing item.
    if (bytes.size() > kMaxSideFileSize - appleDoubleTableSize(kMaxAppleDoubleEntries))
        return paramErr;
    return changeSideFile(item, [&](std::vector<tAppleDoubleEntry>& entries) {
        setEntry(entries, kAppleDoubleResourceFork, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    });
}

OSErr readFinderComment(const std::filesystem::path& item, std::string* macRomanComment) {
    if (!macRomanComment)
        return paramErr;
    macRomanComment->clear();
    if (OSErr err = itemMustExist(item))
        return err;
    if (isOnOtherDeviceThanParent(item))
        return noErr;
    CSideFileReader reader(sideFilePath(item));
    if (reader.state() == CSideFileReader::State::failed)
        return reader.error();
    // A longer comment stored by another program is cut to 255 bytes rather than refused. In Mac
    // OS Roman a byte is a character.
    if (auto bytes = reader.entry(kAppleDoubleComment, kMaxComment))
        macRomanComment->assign(bytes->begin(), bytes->end());
    return noErr;
}

OSErr writeFinderComment(const std::filesystem::path& item, std::string_view macRomanComment) {
    if (macRomanComment.size() > kMaxComment)
        return paramErr;
    return changeSideFile(item, [&](std::vector<tAppleDoubleEntry>& entries) {
        setEntry(entries, kAppleDoubleComment,
                 std::vector<unsigned char>(macRomanComment.begin(), macRomanComment.end()));
    });
}

OSErr renameSideFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::filesystem::path sideFrom = sideFilePath(from), sideTo = sideFilePath(to);
    if (sideFrom == sideTo)
        return noErr;
    // Source and destination may lie in different folders: this drops the source's listing, and
    // sideFileChanged drops the destination's. Doing it before rename keeps the errno tested below
    // intact.
    forgetFolderListing(sideFrom.parent_path());
    if (rename(sideFrom.c_str(), sideTo.c_str()) == 0)
        return sideFileChanged(sideTo, noErr);
    if (errno != ENOENT)
        return sideFileChanged(sideTo, osErrFromErrno(errno));
    // No side file to carry: a stale one at the destination must not dress the moved item.
    if (unlink(sideTo.c_str()) != 0 && errno != ENOENT)
        return sideFileChanged(sideTo, osErrFromErrno(errno));
    return sideFileChanged(sideTo, noErr);
}

OSErr deleteSideFile(const std::filesystem::path& item) {
    const std::filesystem::path side = sideFilePath(item);
    if (unlink(side.c_str()) != 0 && errno != ENOENT)
        return sideFileChanged(side, osErrFromErrno(errno));
    return sideFileChanged(side, noErr);
}

// Copies the bytes unparsed, so entries this code doesn't know are carried along. Failures in
// reading the source return before the destination's side file is touched.
OSErr copySideFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::filesystem::path sideFrom = sideFilePath(from), sideTo = sideFilePath(to);
    const int fd = open(sideFrom.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno != ENOENT)
            return osErrFromErrno(errno);
        if (unlink(sideTo.c_str()) != 0 && errno != ENOENT)
            return sideFileChanged(sideTo, osErrFromErrno(errno));
        return sideFileChanged(sideTo, noErr);
    }
    struct stat st;
    OSErr err = fstat(fd, &st) == 0 ? OSErr(noErr) : osErrFromErrno(errno);
    std::vector<unsigned char> bytes;
    // The size is checked before the buffer is allocated, which bounds the memory a huge file
    // could claim.
    if (err == noErr && (!S_ISREG(st.st_mode) || UInt64(st.st_size) > kMaxSideFileSize))
        err = ioErr;
    if (err == noErr) {
        bytes.resize(size_t(st.st_size));
        if (!readExactly(fd, 0, bytes))
            err = ioErr;
    }
    close(fd);
    if (err != noErr)
        return err;
    return sideFileChanged(sideTo, writeFileAtomically(sideTo, bytes));
}
