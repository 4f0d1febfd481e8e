#pragma once
// The log files beside the application: the main log and the processor log. Each call appends
// one dated line "[program date] ==> text", UTF-8, and echoes it to standard error.

#include "platform/toolbox/MacTypes.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

// One main-log line holding the text; a null text writes nothing. C strings from the code are
// UTF-8; a text that is not valid UTF-8 is taken as Mac OS Roman (as copied out of a
// length-prefixed string). Returns in a text become line breaks.
void writeToLogFile(const char* text);
// The same for the processor log.
void writeToLogFileOskel(const char* text);
// One main-log line holding a length-prefixed (Mac OS Roman) text; a null text writes nothing.
void writeToLogFilePascal(ConstStringPtr text);
// One main-log line holding the full path of the program.
void writeStartupHeaderToLogFile();

namespace vorn {

enum class LogKind { main, processor };

inline constexpr const char* kMainLogFileName = "VornFenlarkLog.txt";
inline constexpr const char* kProcessorLogFileName = "VornProcessorLog.txt";
// The longest line, its newline included, in bytes; a longer text is cut.
inline constexpr size_t kMaxLogLineLength = 999;

std::filesystem::path logFilePath(LogKind kind);
// The 24-character C date form of a local time ("Thu Mar  6 14:05:07 2008"), locale-free.
std::string logDateText(std::time_t when);
// The whole line, newline included, cut to kMaxLogLineLength at a character boundary.
std::string formatLogLine(std::string_view programName, std::string_view dateText, std::string_view utf8Text);
// Appends a line holding the UTF-8 text; false when it could not be written (said once on
// standard error, so callers that have nowhere else to say it may drop the result).
bool appendLogLine(LogKind kind, std::string_view utf8Text);
// A C string of the code as UTF-8: taken as it is when it is valid UTF-8, else read as Mac OS
// Roman (a text copied out of a length-prefixed string).
std::string utf8FromCText(const char* text);
// Closes the log files kept open between lines (they reopen on the next line).
void closeLogFiles();
// Whether each line is also echoed to standard error (on by default).
void setLogEchoToConsole(bool echo);

} // namespace vorn
