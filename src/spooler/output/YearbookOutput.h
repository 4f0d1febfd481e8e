#pragma once
// The yearbook output of plain print to file (naming methods 2 and 3): pages saved into
// "Yearbook Photos" / the record's yearbook folder, optionally renamed from database fields, each
// logged in "Yearbook.read me".
//
// Naming method 3 starts a new yearbook batch and clears the folder first. Only files this
// spooler saved there are removed (they are listed in the folder's own hidden list), and only
// once per run of the spooler, so an operator's own files and the pages of the running batch
// are never deleted.

#include "imaging/Offscreen.h"
#include "platform/toolbox/MacTypes.h"
#include "settings/PrintToFileRecords.h"
#include "sittings/ImageFileList.h"
#include "spooler/output/OutputJournal.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

inline constexpr const char* kYearbookPhotosFolderName = "Yearbook Photos";
inline constexpr OSErr kYearbookNoPage = 106;

struct tYearbookJob {
    const tSpecialPrintToFilePref* record = nullptr;
    short quantity = 1;
    short resolution = 300;
    bool method3Flag = false; // the job was written with naming method 3
    tRecordStruct labels;
    tRecordStruct values;
    MOutputJournal* journal = nullptr; // where the copies' claims are recorded; none: from copy 1
};

// What one run of the spooler remembers between yearbook jobs.
class CYearbookRun {
public:
    // The folder a job saves into, below `desktop`, created where missing (the desktop too).
    OSErr prepareFolder(const tYearbookJob& job, const std::filesystem::path& desktop, std::filesystem::path* folder);
    bool wasCleared(const std::filesystem::path& folder) const { return fCleared.count(folder) != 0; }

    // Saves the pages and logs them. 0, kYearbookNoPage without a page, or the error of the
    // first failed save or folder (the job then counts as bad).
    OSErr DoSpecialPrintToFile(const tYearbookJob& job, const std::filesystem::path& desktop, GWorldPtr page,
                               std::vector<std::filesystem::path>* written = nullptr);

private:
    std::set<std::filesystem::path> fCleared;
};

// The database name: field 1, separator 1, ... field 4, separator 4, from the job's values by
// the record's field indices (index 1 gives an empty field); empty when the switch is off or
// field 1 is empty.
std::string yearbookDatabaseName(const tSpecialPrintToFilePref& record, const tRecordStruct& values);
