#pragma once
// The printer data file: the page of a job for every printer driven by the print-centre
// application, written into the processed-jobs folder. The file only ever appears under its
// final name complete and checked; until then it is a "Tempfile_nnnn" that a failure removes,
// so the print-centre application never picks up half a page.

#include "imaging/Offscreen.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/MacTypes.h"
#include "spooler/output/OutputJournal.h"
#include "spooler/output/PrintInfoRecord.h"

#include <filesystem>
#include <string>
#include <vector>

// The final name: "YYYYMMDD_HHMMSS_" and the first 15 characters of the canvas name made safe.
// The time always has six digits (09:05:03 is "090503"), so names sort by time.
std::string printerDataFileName(const DateTimeRec& when, std::string_view canvasName);

// The image data of a form, taken from the page row by row from the top; empty for a form
// without a pixel layout (JPEG or unknown).
std::vector<unsigned char> printerImageData(GWorldPtr page, UInt32 form);

// Writes header and page into `folder` and gives the file its final name (reported in
// `written`) by a rename that never replaces a file, the claim recorded in the journal first.
// Sets mark, width, height and image data length of `info` from the page. 0 when the file is
// complete under its final name; else an error code and no file is left.
OSErr WriteDataToFile(tPrintInfoStruct* info, GWorldPtr page, const std::filesystem::path& folder,
                      const DateTimeRec& when, std::filesystem::path* written = nullptr,
                      MOutputJournal* journal = nullptr);

// Chooses the image data form by the printer type, then writes as above. True when written.
bool WriteStructureAndOffscreenToFile(tPrintInfoStruct* info, GWorldPtr page, const std::filesystem::path& folder,
                                      const DateTimeRec& when, std::filesystem::path* written = nullptr);
