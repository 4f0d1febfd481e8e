#pragma once
// The spooler's error list: what the operator must see to for prints to come out, one line per
// trouble in "Error Log File" of the spooler's program folder, shown in the window's Errors list.
// A record is 257 bytes: a length-prefixed text of at most 255 bytes, then a byte of flags. A line
// longer than one record goes on in the records after it, each but the last flagged as continued,
// so the whole line is kept (a path of where the printer files wait among it). Lines are written
// in UTF-8 and flagged so; records without that flag are Mac OS Roman.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kErrorLogFileName = "Error Log File";
inline constexpr size_t kErrorLogRecordSize = 257;
inline constexpr size_t kErrorLogTextSize = 255;
// The flags of a record's last byte.
inline constexpr unsigned char kErrorLogContinued = 1; // the line goes on in the next record
inline constexpr unsigned char kErrorLogUtf8 = 2;      // the text is UTF-8

std::filesystem::path spoolerErrorLogPath();

// Appends the line in as many records as it takes; false when the file could not be written.
bool appendSpoolerError(std::string_view text, const std::filesystem::path& file = spoolerErrorLogPath());

// The whole lines of the records from `firstRecord` (counted from 0) on, in UTF-8, and how many
// records they took: a line whose last record is not there yet is left for a later read.
struct tSpoolerErrorLines {
    std::vector<std::string> lines;
    size_t records = 0;
};
tSpoolerErrorLines readSpoolerErrors(const std::filesystem::path& file, size_t firstRecord = 0);

// Says a trouble on screen and puts it into the error list, once while it stays the same: the
// same text again says nothing until Clear.
class CSpoolerErrorReport {
public:
    void Say(std::string_view text);
    void Clear() { fSaid.clear(); }

private:
    std::string fSaid;
};
