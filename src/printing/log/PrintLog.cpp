/*
 * Appends one line per call to the print log in the folder the preferences name. writeLog checks
 * that the log is kept, gets the file from getPrintLogFile, gathers the texts and hands the
 * finished line to appendPrintLogLine. The append holds an exclusive file lock, so that processes
 * sharing one log take turns and the header is written just for an empty file.
 */
#include "printing/log/PrintLog.h"
#include "platform/files/PosixFiles.h"

#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "preferences/general/LogFileSettings.h"
#include "printing/counts/PrintCounts.h"
#include "settings/CanvasModel.h"
#include "settings/FolderRecordAliases.h"
#include "settings/Packages.h"
#include "settings/PrinterTypes.h"
#include "utilities/operator/LogFile.h"
#include "utilities/operator/UserMessages.h"
#include "utilities/text/DateTimeTexts.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kNoLogFolderMessage = "Please point to a valid directory to save the log-file\xC9";

// Empty for an unset volume, a folder that cannot be resolved and a path that is no directory; the
// error_code overload keeps the directory test from throwing.
std::optional<std::filesystem::path> folderPath(const tFolderFSSpec& folder) {
    if (folder.volume == kUnsetFolderVolume)
        return std::nullopt;
    FSSpec spec;
    spec.vRefNum = folder.volume;
    spec.parID = folder.parent;
    spec.name = folder.name;
    std::filesystem::path path;
    std::error_code error;
    if (pathFromFSSpec(&spec, &path) != noErr || !std::filesystem::is_directory(path, error))
        return std::nullopt;
    return path;
}

} // namespace

std::string printLogLine(short recordKind, ConstStr255Param printerOrPackageName, ConstStr255Param canvasName,
                         const DateTimeRec& time, long quantity) {
    // Kind 1 with a quantity of 3 gives C, printer, canvas, time and 3 with tabs between them; any
    // other kind is marked P.
    std::string line = recordKind == 1 ? "C" : "P";
    line += '\t';
    line += Str255::fromPascal(printerOrPackageName).toUtf8();
    line += '\t';
    line += Str255::fromPascal(canvasName).toUtf8();
    line += '\t';
    line += getTimeString2(time).toUtf8();
    line += '\t';
    line += std::to_string(quantity);
    line += '\r';
    return line;
}

Str255 getStringFromPrinterType(short printerType) {
    Str255 name;
    GetStringFromPrinterType(printerType, name);
    return name;
}

Str255 getCanvasString(short printerType, short canvasSlot) {
    tNewCanvasSizesVersion14 canvas;
    // In the spooler the canvas name is left empty, and a slot outside the range is turned away
    // before getMyCanvas is asked.
    if (countingProgram() == tCountingProgram::spooler)
        return Str255();
    if (canvasSlot < 1 || canvasSlot > kCanvasSlotCount || !getMyCanvas(printerType, canvasSlot, &canvas))
        return Str255();
    return Str255::fromPascal(canvas.name);
}

std::optional<std::filesystem::path> getPrintLogFile() {
    tLogFilePrefs* prefs = getMyLogFilePrefs();
    // The alias finds a folder that moved; a folder that has no alias yet but exists is used as
    // it stands, so the line is not lost.
    tFolderFSSpec folder = prefs->logFolder;
    std::optional<std::filesystem::path> path;
    // Works on a copy, so that the stored folder is still there unchanged for the second try
    // below.
    if (validateIfAliasHandle(&folder))
        path = folderPath(folder);
    if (!path)
        path = folderPath(prefs->logFolder);
    if (!path) {
        DisplayNormalMessage(kNoLogFolderMessage);
        return std::nullopt;
    }
    return *path / getLogFileName().toUtf8();
}

bool appendPrintLogLine(const std::filesystem::path& file, const std::string& line) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    int locked;
    // A signal can interrupt the wait for the lock; only then is it tried again.
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat info {};
    // The size is read under the lock, so of two programs starting a log together only the first
    // sees 0 and writes the header.
    bool written = locked == 0 && ::fstat(fd, &info) == 0;
    // One write for header and line, so a reader never sees the header without its line.
    if (written)
        written =
            vorn::writeAllBytes(fd, (info.st_size == 0 ? std::string(kPrintLogHeaderLine) : std::string()) + line);
    if (written)
        written = ::fsync(fd) == 0;
    // info still holds the size from before the write, so 0 means this call wrote the first line.
    const bool created = written && info.st_size == 0;
    ::close(fd);
    if (created) {
        tFinderInfo finder;
        finder.type = fourCC("TEXT");
        finder.creator = fourCC("KUVz");
        (void)writeFinderInfo(file, finder); // the line is written; the type only serves the Finder
    }
    return written;
}

// The result tells whether the log is kept, not whether a line was written: false only when
// keepPrintLog is 0, true also when no folder is found or the append fails.
bool writeLog(short recordKind, short printerType, short canvasSlot, short packageNumber, short quantity) {
    if (getMyLogFilePrefs()->keepPrintLog == 0)
        return false;
    const std::optional<std::filesystem::path> file = getPrintLogFile();
    if (!file)
        return true;
    Str255 name;
    Str255 canvas;
    if (recordKind == 1) {
        name = getStringFromPrinterType(printerType);
        canvas = getCanvasString(printerType, canvasSlot);
    } else {
        GetPackageName(packageNumber, name);
    }
    DateTimeRec now;
    GetTime(&now);
    if (!appendPrintLogLine(*file, printLogLine(recordKind, name, canvas, now, quantity))) {
        const std::string text = "The print log " + file->string() + " could not be written.";
        writeToLogFile(text.c_str());
    }
    return true;
}
