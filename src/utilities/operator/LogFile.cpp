/*
 * Turns each text into one dated line and appends it to the main or processor log with a single
 * write. The public writers all go through appendLogLine, which formats the line, then under one
 * mutex echoes it, makes sure the right file is open and writes. Descriptors stay open between
 * lines and are checked against the disk before each write. A failed write loses that line and
 * closes the file, and the next line tries to open it again.
 */
#include "utilities/operator/LogFile.h"

#include "platform/toolbox/MacRoman.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/program/ApplicationFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vorn {
namespace {

// A log stays open between lines; it is reopened when its path changes or the file on disk is
// no longer the one opened (removed, or replaced by another).
struct tOpenLog {
    // The path last tried, kept even when opening failed, so that a repeated failure on it is told
    // from the first on another path.
    fs::path path;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    bool failureReported = false;
};

std::mutex gLogMutex;
tOpenLog gLogs[2];
bool gEchoToConsole = true;

tOpenLog& openLog(LogKind kind) { return gLogs[kind == LogKind::main ? 0 : 1]; }

void closeLog(tOpenLog& log) {
    if (log.fd >= 0)
        ::close(log.fd);
    log.fd = -1;
}

bool stillTheOpenedFile(const tOpenLog& log) {
    struct stat onDisk {};
    return ::stat(log.path.c_str(), &onDisk) == 0 && onDisk.st_dev == log.device && onDisk.st_ino == log.inode;
}

// Opens for appending; only a regular file is written (a FIFO or device there could block or
// signal the program).
int openForAppending(const fs::path& path, struct stat& info) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return -1;
    // Asked of the descriptor, not the path, so the file checked is the very one that was opened.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool ensureOpen(tOpenLog& log, const fs::path& path) {
    if (log.fd >= 0 && (log.path != path || !stillTheOpenedFile(log)))
        closeLog(log);
    if (log.fd >= 0)
        return true;
    struct stat info {};
    // Another log file is another story: its first failure is reported too.
    if (log.path != path)
        log.failureReported = false;
    log.path = path;
    log.fd = openForAppending(path, info);
    if (log.fd < 0)
        return false;
    log.device = info.st_dev;
    log.inode = info.st_ino;
    return true;
}

// The whole line in one write, so that lines of concurrent writers never interleave.
bool writeLine(tOpenLog& log, std::string_view line) {
    ssize_t written;
    do {
        written = ::write(log.fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    if (written == static_cast<ssize_t>(line.size()))
        return true;
    // A short write sets no errno, so a full disk is given as the reason in the message.
    if (written >= 0)
        errno = ENOSPC;
    closeLog(log);
    return false;
}

bool isValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const size_t before = pos;
        // A replacement character that really stands in the text takes three bytes, so only a
        // 0xFFFD that moved pos by a single byte marks invalid input.
        if (decodeUtf8(text, pos) == 0xFFFD && pos == before + 1)
            return false;
    }
    return true;
}

// Mac OS Roman texts break lines with a return; the log file uses newlines.
std::string withNewlines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A return followed by a newline is dropped and the newline kept, so "a\r\nb" and "a\rb"
        // both give "a\nb".
        if (text[i] != '\r')
            out += text[i];
        else if (i + 1 >= text.size() || text[i + 1] != '\n')
            out += '\n';
    }
    return out;
}

} // namespace

fs::path logFilePath(LogKind kind) {
    return applicationFolder() / (kind == LogKind::main ? kMainLogFileName : kProcessorLogFileName);
}

std::string logDateText(std::time_t when) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    if (!localtime_r(&when, &local))
        return "??? ??? ?? ??:??:?? ????";
    char text[64];
    // %3d supplies the gap before the day: the 6th gives "Mar  6", the 16th "Mar 16".
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  local.tm_year + 1900);
    return text;
}

std::string formatLogLine(std::string_view programName, std::string_view dateText, std::string_view utf8Text) {
    std::string line;
    line.reserve(kMaxLogLineLength);
    line.append("[").append(programName).append(" ").append(dateText).append("] ==> ");
    line.append(withNewlines(utf8Text));
    if (line.size() > kMaxLogLineLength - 1) {
        // Leaves 998 bytes for prefix and text and one for the newline. If the byte at index 998
        // continues a character, the cut moves back to that character's first byte: one filling
        // indexes 996 to 998 is dropped whole, with the cut at 996.
        size_t cut = kMaxLogLineLength - 1;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        line.resize(cut);
    }
    line += '\n';
    return line;
}

bool appendLogLine(LogKind kind, std::string_view utf8Text) {
    const std::string line = formatLogLine(programFileName(), logDateText(std::time(nullptr)), utf8Text);
    const fs::path path = logFilePath(kind);

    std::lock_guard lock(gLogMutex);
    // The echo comes before the file is tried, so the line goes to standard error even when the
    // file cannot be written.
    if (gEchoToConsole)
        std::fwrite(line.data(), 1, line.size(), stderr);
    tOpenLog& log = openLog(kind);
    if (ensureOpen(log, path) && writeLine(log, line)) {
        // A line got through, so the next failure is a new one and is reported again.
        log.failureReported = false;
        return true;
    }
    // The line is lost; say so once, not for every line while the file stays unwritable.
    if (!log.failureReported)
        std::fprintf(stderr, "Cannot write the log file %s (%s): its lines are lost until it can be written\n",
                     path.c_str(), std::strerror(errno));
    log.failureReported = true;
    return false;
}

std::string utf8FromCText(const char* text) {
    const std::string_view view(text);
    return isValidUtf8(view) ? std::string(view) : macRomanToUtf8(view);
}

void closeLogFiles() {
    std::lock_guard lock(gLogMutex);
    for (tOpenLog& log : gLogs)
        closeLog(log);
}

void setLogEchoToConsole(bool echo) {
    std::lock_guard lock(gLogMutex);
    gEchoToConsole = echo;
}

} // namespace vorn

void writeToLogFile(const char* text) {
    if (text)
        vorn::appendLogLine(vorn::LogKind::main, vorn::utf8FromCText(text));
}

void writeToLogFileOskel(const char* text) {
    if (text)
        vorn::appendLogLine(vorn::LogKind::processor, vorn::utf8FromCText(text));
}

void writeToLogFilePascal(ConstStringPtr text) {
    // Converted from Mac OS Roman outright, without the UTF-8 test that C texts go through, since
    // Roman bytes can happen to form valid UTF-8.
    if (text)
        vorn::appendLogLine(vorn::LogKind::main, macRomanToUtf8(pascalText(text)));
}

void writeStartupHeaderToLogFile() {
    vorn::appendLogLine(vorn::LogKind::main, vorn::utf8FromCText(programPath().c_str()));
}
