#pragma once
// Plain print to file (printer type 17): the page saved into the print-to-file folder, one file
// per copy, under counted names; naming methods 2 and 3 go to the yearbook output instead.

#include "imaging/Offscreen.h"
#include "platform/toolbox/MacTypes.h"
#include "settings/PrintToFileRecords.h"
#include "spooler/output/OutputJournal.h"
#include "spooler/output/YearbookOutput.h"

#include <filesystem>
#include <vector>

inline constexpr OSErr kPrintToFileFolderUnresolved = 106;

struct tPlainPrintToFileJob {
    const tSpecialPrintToFilePref* record = nullptr; // the job's print-to-file settings
    short quantity = 1;
    short resolution = 300;
    bool method3Flag = false;
    MOutputJournal* journal = nullptr; // where the copies' claims are recorded; none: from copy 1
};

// Saves the copies: base "_" nnnn extension within 31 characters, or within 63 when the base
// is longer than 23 characters; with the method-3 flag the first 22 characters of the base and
// the extension, "copy"-marked when taken. 0, 106 when the folder is missing, or the first
// save's error (the job then counts as bad). No existing file is ever replaced.
OSErr Print2File(const tPlainPrintToFileJob& job, const std::filesystem::path& folder, GWorldPtr page,
                 std::vector<std::filesystem::path>* written = nullptr);
