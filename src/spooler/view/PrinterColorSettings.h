#pragma once
// The colour settings a printer type's own record asks of the finished page, by printer type:
// the Kodak and Sony records give six values, the Mitsubishi, Shinko, Noritsu and Olmec
// settings hold an update colour record. System printing, print to file and every other type
// get nothing.

#include "platform/graphics/QuickDraw.h"
#include "printing/jobs/JobFileFormat.h"

#include <optional>

// The six values the job's records give for the printer type; none when the type takes none.
std::optional<myImageColorAdjustInfo> printerColorSettingsFor(short printerType, const tJobColorBlock& records);

// Applies them to the page in place. True when done or nothing was asked; false when the
// adjustment was refused (a value outside -32 to 32) or the page cannot be reached, so the
// page is not output with colours other than the job asked for.
bool applyPrinterColorSettings(GWorldPtr page, short printerType, const tJobColorBlock& records);
