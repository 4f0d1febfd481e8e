#pragma once
// Fitting the rendered page to a print-centre printer before it is written: turned to the
// output rectangle's orientation, brought to its size by the print view's rule (a smaller page
// centred at its own size, a larger one fitted with its proportions kept), and for the
// Mitsubishi 3800 mirrored and, in its double print mode, stretched to twice the height.

#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/Geometry.h"
#include "spooler/output/OutputJournal.h"
#include "spooler/output/PrintInfoRecord.h"

#include <filesystem>

// The page turned to the output rectangle's orientation and brought to its size; the page passed
// in is consumed. Null when an offscreen could not be made.
vorn::tOwnedOffscreen fitPageToOutputRect(vorn::tOwnedOffscreen page, const Rect& outputRect);

// The page ready for the printer; the page passed in is consumed. Null when a step could not
// make its offscreen (the job then fails rather than printing a wrong size).
vorn::tOwnedOffscreen preparePageForPrinter(vorn::tOwnedOffscreen page, const Rect& outputRect, short printerType,
                                            SInt16 mitsubishiPrintMode);

// Prepares the page by the header's printer type and Mitsubishi settings, then writes the
// printer data file. The printer's colour settings are applied by the caller beforehand. True
// when the file is complete under its final name.
bool ProcessOffscreenAndWriteToFile(tPrintInfoStruct* info, vorn::tOwnedOffscreen page, const Rect& outputRect,
                                    const std::filesystem::path& folder, const DateTimeRec& when,
                                    std::filesystem::path* written = nullptr, MOutputJournal* journal = nullptr);
