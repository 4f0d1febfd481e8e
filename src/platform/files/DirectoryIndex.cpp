/*
 * Holds the folder entries in a map and mirrors them in a shared text file, one escaped line each.
 * Every public call that looks up or records entries takes the mutex and runs refreshLocked first,
 * which reads what was appended since the last look and starts over when the file is another one.
 * New entries go through addLocked, which says whether anything changed, and only changes reach
 * appendLocked. Functions whose names end in Locked expect the mutex to be held already. Lines
 * pass through encodeIndexLine and decodeIndexLine, which must stay each other's inverse.
 */
#include "platform/files/DirectoryIndex.h"

#include "platform/files/PosixFiles.h"
#include "platform/toolbox/Diagnostics.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// An id keeps its few latest paths; older ones only cost look-ups.
constexpr size_t kPathsPerId = 8;

// True only when the whole text is one number that fits T: an empty text, "12x", or 40000 for a
// 16-bit vRefNum fails.
template <typename T> bool parseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string encodeIndexLine(const tIndexEntry& entry) {
    std::string line = std::to_string(entry.vRefNum) + ' ' + std::to_string(entry.dirID) + ' ';
    if (entry.birth) {
        char birth[40];
        // At most 20 characters of seconds and 10 of nanoseconds, with tag, dot, space and
        // terminator, come to 34 bytes, so 40 never cut the field short.
        std::snprintf(birth, sizeof birth, "b%lld.%09u ", static_cast<long long>(entry.birth->seconds),
                      static_cast<unsigned>(entry.birth->nanoseconds));
        line += birth;
    }
    if (entry.generation)
        line += 'g' + std::to_string(*entry.generation) + ' ';
    // A raw line break would end the entry early. The backslash is escaped as well, so that a
    // folder name holding a backslash followed by "n" does not come back as a line break.
    for (const char c : entry.path) {
        if (c == '\\')
            line += "\\\\";
        else if (c == '\n')
            line += "\\n";
        else
            line += c;
    }
    line += '\n';
    return line;
}

namespace {

// The field before the path that begins with `tag`, without it, taken off `rest`; nothing when
// `rest` begins otherwise or holds no path after it.
std::optional<std::string_view> takeField(std::string_view& rest, char tag) {
    // With tag 'b', "b5.000000001 /a b" yields "5.000000001" and leaves "/a b". A path starts with
    // '/', so it is never taken for a tagged field, whatever spaces it holds.
    const size_t end = rest.find(' ');
    if (!rest.starts_with(tag) || end == std::string_view::npos)
        return std::nullopt;
    const std::string_view field = rest.substr(1, end - 1);
    rest.remove_prefix(end + 1);
    return field;
}

bool allDigits(std::string_view text) {
    // from_chars takes a leading minus sign for signed types, so a sign is ruled out here.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "<seconds>.<nine digits>"
std::optional<tBirthTime> decodeBirth(std::string_view field) {
    const size_t dot = field.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const std::string_view fraction = field.substr(dot + 1);
    tBirthTime birth;
    // The fraction must have all nine digits: "5.5" would otherwise be read as 5 nanoseconds
    // instead of half a second.
    if (!parseNumber(field.substr(0, dot), birth.seconds) || fraction.size() != 9 || !allDigits(fraction) ||
        !parseNumber(fraction, birth.nanoseconds))
        return std::nullopt;
    return birth;
}

} // namespace

std::optional<tIndexEntry> decodeIndexLine(std::string_view line) {
    if (line.ends_with('\n'))
        line.remove_suffix(1);
    const size_t first = line.find(' ');
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    tIndexEntry entry;
    // Ids up to 2 are refused: 1 and 2 stand for the mount point and its parent and are never
    // looked up through a recorded path.
    if (!parseNumber(line.substr(0, first), entry.vRefNum) ||
        !parseNumber(line.substr(first + 1, second - first - 1), entry.dirID) || entry.dirID <= 2)
        return std::nullopt;
    std::string_view path = line.substr(second + 1);
    // The optional fields are taken in the order they are written, birth before generation. A
    // tagged field that does not parse voids the whole line rather than yielding an entry with a
    // weaker identity.
    if (const auto birth = takeField(path, 'b')) {
        if (!(entry.birth = decodeBirth(*birth)))
            return std::nullopt;
    }
    if (const auto generation = takeField(path, 'g')) {
        UInt32 number = 0;
        if (!allDigits(*generation) || !parseNumber(*generation, number))
            return std::nullopt;
        entry.generation = number;
    }
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\') {
            entry.path += path[i];
            continue;
        }
        // A backslash at the very end, or before anything but a backslash or 'n', cannot come from
        // encodeIndexLine.
        if (++i == path.size())
            return std::nullopt;
        if (path[i] == '\\')
            entry.path += '\\';
        else if (path[i] == 'n')
            entry.path += '\n';
        else
            return std::nullopt;
    }
    if (entry.path.empty() || entry.path.front() != '/')
        return std::nullopt;
    return entry;
}

CDirectoryIndex::Key CDirectoryIndex::key(SInt16 vRefNum, SInt32 dirID) {
    // The unsigned casts stop sign extension: volume -1 with id 5 gives 0xFFFF00000005. A negative
    // id widened directly would overwrite the volume's bits.
    return UInt64(UInt16(vRefNum)) << 32 | UInt32(dirID);
}

void CDirectoryIndex::setFile(const std::filesystem::path& file) {
    std::lock_guard lock(fMutex);
    fFile = file;
    fRecords.clear();
    // Grows even when the new file is missing or empty, so results cached under the old number are
    // no longer taken as current.
    ++fGeneration;
    fFileDevice = 0;
    fFileInode = 0;
    fReadTo = 0;
    fLastLine.clear();
    refreshLocked();
}

std::filesystem::path CDirectoryIndex::file() const {
    std::lock_guard lock(fMutex);
    return fFile;
}

UInt64 CDirectoryIndex::generation() const {
    std::lock_guard lock(fMutex);
    return fGeneration;
}

std::vector<std::string> CDirectoryIndex::paths(SInt16 vRefNum, SInt32 dirID) {
    std::vector<std::string> result;
    // entries takes the mutex itself; locking here as well would deadlock, since std::mutex is not
    // recursive.
    for (tIndexEntry& entry : entries(vRefNum, dirID))
        result.push_back(std::move(entry.path));
    return result;
}

std::vector<tIndexEntry> CDirectoryIndex::entries(SInt16 vRefNum, SInt32 dirID, UInt64* generation) {
    std::lock_guard lock(fMutex);
    refreshLocked();
    std::vector<tIndexEntry> result;
    if (auto it = fRecords.find(key(vRefNum, dirID)); it != fRecords.end())
        for (auto record = it->second.rbegin(); record != it->second.rend(); ++record)
            result.push_back({vRefNum, dirID, record->path, record->birth, record->generation});
    // Read under the same lock as the entries, so no change can slip in between the two.
    if (generation)
        *generation = fGeneration;
    return result;
}

void CDirectoryIndex::record(SInt16 vRefNum, SInt32 dirID, const std::string& path,
                             const std::optional<tBirthTime>& birth, const std::optional<UInt32>& generation) {
    record(std::vector<tIndexEntry>{{vRefNum, dirID, path, birth, generation}});
}

void CDirectoryIndex::record(const std::vector<tIndexEntry>& entries) {
    std::lock_guard lock(fMutex);
    // Entries of other processes come in first, so that the ones recorded now end up newest.
    // fReadTo does not move past the lines appended below; the next refresh reads them back, and
    // addLocked turns down one that is already its id's newest.
    refreshLocked();
    std::string lines;
    for (const tIndexEntry& entry : entries)
        if (addLocked(entry))
            lines += encodeIndexLine(entry);
    if (!lines.empty())
        appendLocked(lines);
}

std::vector<tIndexEntry> CDirectoryIndex::entriesWithin(const std::string& folder) {
    std::lock_guard lock(fMutex);
    refreshLocked();
    std::vector<tIndexEntry> result;
    for (const auto& [k, records] : fRecords) {
        // Only the newest path counts: a folder that has since moved out is not reported for its
        // old place. The key is split the way key() joined it.
        if (!records.empty() && isPathWithin(folder, records.back().path) && records.back().path != folder)
            result.push_back({SInt16(UInt16(k >> 32)), SInt32(UInt32(k)), records.back().path, records.back().birth,
                              records.back().generation});
    }
    return result;
}

bool CDirectoryIndex::addLocked(const tIndexEntry& entry) {
    std::vector<tRecord>& records = fRecords[key(entry.vRefNum, entry.dirID)];
    const tRecord added{entry.path, entry.birth, entry.generation};
    if (!records.empty() && records.back() == added)
        return false;
    // A path known before moves to the end instead of appearing twice: A, B and then A again gives
    // B, A. The ninth path pushes out the oldest.
    std::erase_if(records, [&](const tRecord& record) { return record.path == entry.path; });
    records.push_back(added);
    if (records.size() > kPathsPerId)
        records.erase(records.begin());
    ++fGeneration;
    return true;
}

void CDirectoryIndex::appendLocked(const std::string& lines) {
    if (fFile.empty())
        return;
    // O_APPEND makes the system place each write at the current end, whatever another process
    // added meanwhile. Mode 0600 keeps the recorded paths readable by the owner only.
    int fd = open(fFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT) {
        std::error_code ignored;
        std::filesystem::create_directories(fFile.parent_path(), ignored);
        fd = open(fFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        reportDiagnosticf(eDiagnosticCategory::files, "files: cannot write the directory index \"%s\": %s",
                          fFile.c_str(), std::strerror(errno));
        return;
    }
    // One write per batch: appends of the two programs never interleave inside a line.
    const ssize_t written = write(fd, lines.data(), lines.size());
    if (written != ssize_t(lines.size()))
        reportDiagnosticf(eDiagnosticCategory::files, "files: cannot write the directory index \"%s\": %s",
                          fFile.c_str(), written < 0 ? std::strerror(errno) : "short write");
    close(fd);
}

void CDirectoryIndex::refreshLocked() {
    // Without a file, or while it cannot be examined, what memory holds stays as it is.
    if (fFile.empty())
        return;
    struct stat st;
    if (stat(fFile.c_str(), &st) != 0)
        return;
    if (st.st_dev != fFileDevice || st.st_ino != fFileInode || st.st_size < fReadTo || !tailStillReadLocked()) {
        // Another file took the name, or it was rewritten: what was read from it is void.
        if (fReadTo > 0) {
            // Skipped when nothing was read yet, so entries recorded in memory before the file
            // first appeared survive.
            fRecords.clear();
            ++fGeneration;
        }
        fFileDevice = st.st_dev;
        fFileInode = st.st_ino;
        fReadTo = 0;
        fLastLine.clear();
    }
    if (st.st_size > fReadTo)
        readFromLocked(fReadTo);
}

// Catches a file rewritten in place, which keeps its inode and may be no shorter. With fReadTo 120
// and a last line of 30 bytes, the 30 bytes from 90 on must still be that line.
bool CDirectoryIndex::tailStillReadLocked() const {
    if (fReadTo == 0)
        return true;
    const int fd = open(fFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string tail(fLastLine.size(), '\0');
    const bool same =
        pread(fd, tail.data(), tail.size(), fReadTo - off_t(tail.size())) == ssize_t(tail.size()) && tail == fLastLine;
    close(fd);
    return same;
}

void CDirectoryIndex::readFromLocked(off_t offset) {
    const int fd = open(fFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::string text;
    char buffer[65536];
    for (off_t at = offset;;) {
        const ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, size_t(n));
        at += n;
    }
    close(fd);
    // A line still being written (no line break yet) is read next time.
    const size_t end = text.rfind('\n');
    if (end == std::string::npos)
        return;
    size_t pos = 0;
    while (pos <= end) {
        const size_t lineEnd = text.find('\n', pos);
        // A line that does not decode is passed over but still counts as read.
        if (auto entry = decodeIndexLine(std::string_view(text).substr(pos, lineEnd - pos)))
            addLocked(*entry);
        pos = lineEnd + 1;
    }
    // Read from offset 100, "ab\ncd\nef" has its last break at 5: fReadTo becomes 106, fLastLine
    // "cd\n", and "ef" waits for the next read.
    fReadTo = offset + off_t(end + 1);
    // The last whole line: from after the line break before `end`, or from the text's start.
    size_t lastStart = 0;
    // With `end` 0, `end - 1` would wrap around and the search would find the same break again,
    // leaving the last line empty.
    if (end > 0) {
        if (const size_t previous = text.rfind('\n', end - 1); previous != std::string::npos)
            lastStart = previous + 1;
    }
    fLastLine = text.substr(lastStart, end + 1 - lastStart);
}

CDirectoryIndex& directoryIndex() {
    // Built at the first call, which C++ makes thread-safe, and kept in memory only until setFile
    // names a file.
    static CDirectoryIndex index;
    return index;
}

} // namespace vorn
