/*
 * Splits a line of text into fixed-size records and appends them to a file under an exclusive
 * lock, then joins such records back into UTF-8 lines. Writer and reader share one layout: the
 * length in the first byte, the text after it, the flags in the last byte. CSpoolerErrorReport
 * sits on top and drops a repeated text before it reaches the file or the screen.
 */
#include "spooler/loop/SpoolerErrorLog.h"

#include "platform/files/PosixFiles.h"
#include "platform/toolbox/MacRoman.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/program/ApplicationFolder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>

std::filesystem::path spoolerErrorLogPath() { return applicationFolder() / kErrorLogFileName; }

bool appendSpoolerError(std::string_view text, const std::filesystem::path& file) {
    // One record for an empty line too; every record but the last says the line goes on.
    const size_t count = std::max<size_t>(1, (text.size() + kErrorLogTextSize - 1) / kErrorLogTextSize);
    // A text of 300 bytes takes (300 + 254) / 255 = 2 records: 255 bytes, then 45. The zero fill
    // pads the rest of the second record, so the file stays a plain multiple of the record size.
    std::vector<unsigned char> records(count * kErrorLogRecordSize, 0);
    for (size_t n = 0; n < count; ++n) {
        unsigned char* record = records.data() + n * kErrorLogRecordSize;
        const std::string_view part = text.substr(std::min(text.size(), n * kErrorLogTextSize), kErrorLogTextSize);
        record[0] = static_cast<unsigned char>(part.size());
        std::copy(part.begin(), part.end(), record + 1);
        record[kErrorLogRecordSize - 1] = kErrorLogUtf8 | (n + 1 < count ? kErrorLogContinued : 0);
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    // Whole lines only: another writer's record never lands inside this line.
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // Without the lock nothing is written, and the caller gets false.
    const bool written = locked == 0 && vorn::writeAllBytes(fd, records);
    ::close(fd);
    return written;
}

tSpoolerErrorLines readSpoolerErrors(const std::filesystem::path& file, size_t firstRecord) {
    tSpoolerErrorLines read;
    std::ifstream in(file, std::ios::binary);
    if (!in || !in.seekg(std::streamoff(firstRecord * kErrorLogRecordSize)))
        return read;
    std::string line;
    size_t records = 0;
    std::array<unsigned char, kErrorLogRecordSize> record{};
    while (in.read(reinterpret_cast<char*>(record.data()), std::streamsize(record.size()))) {
        ++records;
        const unsigned char flags = record[kErrorLogRecordSize - 1];
        const std::string_view text(reinterpret_cast<const char*>(record.data() + 1), record[0]);
        // A character cut at a record's end is whole again here, since UTF-8 bytes are joined
        // unchanged.
        line += (flags & kErrorLogUtf8) ? std::string(text) : macRomanToUtf8(text);
        if (flags & kErrorLogContinued)
            continue;
        read.lines.push_back(std::move(line));
        line.clear();
        // Counted only at the end of a whole line, so a caller that adds this to its `firstRecord`
        // resumes at the start of an unfinished line.
        read.records = records;
    }
    return read;
}

void CSpoolerErrorReport::Say(std::string_view text) {
    if (text == fSaid)
        return;
    // Set before the append, so a list that cannot be written is logged once as well and not at
    // each repeat.
    fSaid = text;
    if (!appendSpoolerError(text))
        vorn::appendLogLine(vorn::LogKind::processor, "The error list could not be written: " + fSaid);
    DisplayNormalMessage(fSaid.c_str());
}
