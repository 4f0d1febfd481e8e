#pragma once
// The count report: a text file of the counts of one program, one line per printer type 1 to
// 44 and canvas slot 1 to 40 whose cumulative count is not zero: date, printer, canvas, the
// day's count and the cumulative count, tab-separated, each line closed by a carriage return.
// UTF-8, as the print log.

#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "printing/counts/PrintCounts.h"

#include <filesystem>
#include <string>

// The report's text from the two records; `dateText` is Mac OS Roman.
std::string printCountReportText(const tPrintQuantityInfo& cumulative, const tPrintQuantityInfo& today,
                                 ConstStr255Param dateText, bool spooler);

// The default name: today's abbreviated date, then " - Processor" or " - Vorn-X".
Str255 printCountReportDefaultName(bool spooler);

// Writes the report of the spooler's counts (true) or the photo station's (false) into a file
// the operator places with the save dialog. A failed read of the counts shows "An unexpected
// error occured in getPrintCount"; a cancelled dialog writes nothing. The file is written to a
// temporary name and renamed over the chosen one. True when a report was written.
bool createReport(bool spooler);

// The same into a given file (the dialog's answer).
OSErr writeReportFile(const std::filesystem::path& file, bool spooler);
