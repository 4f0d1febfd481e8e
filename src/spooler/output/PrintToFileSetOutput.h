#pragma once
// Saving a job's page into a print-to-file set (printer types 25 to 28): the set's folder,
// optionally order and customer subfolders, one file per copy. Every folder and file name is
// made safe as one component, so nothing from a job reaches outside the set's folder, and a
// file only ever appears complete and under a name no other file had.

#include "imaging/Offscreen.h"
#include "platform/toolbox/MacTypes.h"
#include "settings/PrintToFileRecords.h"
#include "spooler/output/OutputJournal.h"

#include <filesystem>
#include <string>
#include <vector>

// The set's folder does not exist.
inline constexpr OSErr kPrintToFileFolderMissing = 106;

struct tPrintToFileSetJob {
    const tSpecialPrintToFilePref* set = nullptr; // format, extension, base name of the set
    tPrint2FileItem item;                         // the job's switches for the set
    std::string firstFolderName;
    std::string secondFolderName;
    std::string baseName; // GetNewBaseNameForPrintToFile of the set
    short quantity = 1;
    short resolution = 300;
    MOutputJournal* journal = nullptr; // where the copies' claims are recorded; none: from copy 1
};

// The folder the files go to, below `setFolder`, created where missing; an error when a
// component exists as a file or cannot be made.
OSErr printToFileSetTarget(const tPrintToFileSetJob& job, const std::filesystem::path& setFolder,
                           std::filesystem::path* target);

// Saves `quantity` files of the page: base + extension, then base + " copy" + extension, then
// base + " copy n" + extension, each a name no file had. 0 when all were saved (their paths in
// `written`); 106 when the set's folder is missing; the writer's error when a save failed,
// which leaves no file under that name and makes the job bad. The page stays the caller's;
// unless the set keeps transparency (or saves JPEG) its alpha is made opaque first.
OSErr DoNewPrintToFile2(const tPrintToFileSetJob& job, const std::filesystem::path& setFolder, GWorldPtr page,
                        std::vector<std::filesystem::path>* written = nullptr);
