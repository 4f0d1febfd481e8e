#pragma once
// The spooler's error list: what the operator must see to for prints to come out, one record
// per line in "Error Log File" of the spooler's program folder, shown in the window's Errors list.
// A record is 257 bytes: a length-prefixed text of at most 255 characters, then one unused byte.

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr const char* kErrorLogFileName = "Error Log File";
inline constexpr size_t kErrorLogRecordSize = 257;

std::filesystem::path spoolerErrorLogPath();

// Appends one record (the text cut to 255 bytes); false when the file could not be written.
bool appendSpoolerError(std::string_view text, const std::filesystem::path& file = spoolerErrorLogPath());

// Says a trouble on screen and puts it into the error list, once while it stays the same: the
// same text again says nothing until Clear.
class CSpoolerErrorReport {
public:
    void Say(std::string_view text);
    void Clear() { fSaid.clear(); }

private:
    std::string fSaid;
};
