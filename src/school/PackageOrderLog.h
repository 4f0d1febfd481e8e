#pragma once
// The package order log of a compile: one line per printing item of each ordered package of
// each image, in the file "Package Orders" of a dated "Log …" folder inside the compiled folder.
// A line is six fields (customer, logged name, package, canvas, quantity, the image's path)
// separated by TAB and ended by a carriage return, UTF-8.

#include "school/FolderScans.h"
#include "school/StudentOrderFiles.h"

#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kPackageOrdersFileName = "Package Orders";

struct tLogRecord {
    std::string customer;
    std::string loggedName;
    std::string packageName;
    std::string canvasName;
    int quantity = 0;
    std::string path;
};

// "Log <folder> MM-DD-YYYY" in at most 31 characters: the folder's name is cut, the date kept;
// the name made one safe name component.
std::string logFolderName(const std::string& compiledFolderName, const std::string& date);

// The names the images are logged (and their JPEG copies saved) under: the file name up to its
// last period and ".JPG". Two images that would share a name (IMG.CR2 and IMG.JPG) get the
// second one "-2", "-3" … before ".JPG", so no copy overwrites another.
std::vector<std::string> loggedNamesOf(const std::vector<std::filesystem::path>& images);

// The records of one image's order: per package n ordered (quantity q > 0), one record for each
// of its items with a quantity above 0, each with q.
std::vector<tLogRecord> logRecordsOf(const std::filesystem::path& image, const std::string& loggedName,
                                     const tStudentOrder& order);

// The line of a record, carriage return included.
std::string logLine(const tLogRecord& record);

// Writes the records, sorted by logged name, into "Package Orders" of the folder: appended to
// the file there, or replacing it when `emptyLog`. The file is written whole through a
// temporary name; an existing file that cannot be read is left alone. noErr or the failure,
// reported.
OSErr writePackageOrderLog(const std::filesystem::path& logFolder, std::vector<tLogRecord> records, bool emptyLog);

// What the compile needs of the station: the cropped JPEG copy of an image, and whether the
// operator asked to stop.
class MOrderCompileHost {
public:
    virtual ~MOrderCompileHost() = default;
    virtual bool saveJpegCopy(const std::filesystem::path& image, const std::filesystem::path& copy) = 0;
    virtual bool stopRequested() { return false; }
};

struct tCompileChoices {
    bool allFiles = false;  // processed customers too; the log is then started anew
    bool ordersOnly = true; // leave out images without orders
    bool saveCopies = true; // JPEG copies beside the log
};

enum class CompileOutcome { written, noFiles, stopped, logFailed };
struct tCompileResult {
    CompileOutcome outcome = CompileOutcome::noFiles;
    std::filesystem::path logFile;
    std::vector<std::filesystem::path> compiled; // images whose lines were written
};

// The package order compile of a folder tree: the images found, thinned as chosen, each copied
// and logged; the customers of the logged images are marked processed only after the log is on
// disk. "There are no 'Non-Processed'-files at this time…" when nothing is left; a log that
// could not be written marks nobody. Stopping keeps what was logged so far.
tCompileResult compilePackageOrders(const std::filesystem::path& folder, const std::string& compiledName,
                                    const std::string& date, const tCompileChoices& choices, MOrderCompileHost& host);
