#pragma once
// The print log: one tab-separated text file per day in the folder of the log-file settings,
// named "<location>_MM-DD-YYYY.log", with a header line and one line per canvas or package
// print request. Lines end with a carriage return, as the log always had; the text is UTF-8
// (names are converted from the records' Mac OS Roman), so accented canvas and package names
// read the same everywhere. Lines are appended under an exclusive flock, so two writers never
// interleave or both write the header.

#include "platform/toolbox/Clock.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kPrintLogHeaderLine = "RecType\tPrinter\tCanvas\tTime\tQTY\r";

// One line, its carriage return included (UTF-8). Kind 1 is a canvas print ("C"), any other a
// package print ("P"); the names are Mac OS Roman.
std::string printLogLine(short recordKind, ConstStr255Param printerOrPackageName, ConstStr255Param canvasName,
                         const DateTimeRec& time, long quantity);

// The name of a printer type (entry of string list 4002).
Str255 getStringFromPrinterType(short printerType);
// The name of canvas slot 1 to 40 of the printer type; empty outside, and empty in the spooler
// (which keeps no canvas tables).
Str255 getCanvasString(short printerType, short canvasSlot);

// Today's log file in the log folder of the settings, or nothing (with the message "Please
// point to a valid directory to save the log-file…") when the folder cannot be found. Nothing
// is created here.
std::optional<std::filesystem::path> getPrintLogFile();

// Appends one line to a log file, preceded by the header line when the file is empty (created
// when missing). False when it could not be written.
bool appendPrintLogLine(const std::filesystem::path& file, const std::string& line);

// Logs a print request: kind 1 with the printer type, canvas slot and quantity; any other kind
// with the package number and quantity. True when the print log is switched on (whether or not
// the line could be written; a failure is written to the main log), false when it is off.
bool writeLog(short recordKind, short printerType, short canvasSlot, short packageNumber, short quantity);
