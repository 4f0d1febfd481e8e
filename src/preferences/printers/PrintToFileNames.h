#pragma once
// The names of print-to-file output: the name part by naming method, the print-to-file record
// every print job carries for the spooler (with the yearbook compiler's special method), and
// claiming a free output file name in a folder. Names made of operator text (base, canvas and
// image names) are made safe as one file name component before they reach a name or a job.

#include "platform/toolbox/Clock.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "settings/PrintToFileRecords.h"

#include <filesystem>
#include <functional>

struct tNewCanvasSizesVersion14;

// What the names take from the rest of the program: the current image's file name, the current
// image folder, the database name fields, and the clock. Unset members give empty values (the
// present time for the clock).
struct tDatabaseNameFields {
    SInt16 nameFromFields = 0;
    SInt16 nameField[4] = {};
    PascalString<8> nameText[4];
};
struct tPrintToFileNameSources {
    std::function<Str255()> currentImageFileName;
    std::function<std::filesystem::path()> currentImageFolder;
    std::function<tDatabaseNameFields()> databaseNameFields;
    std::function<DateTimeRec()> now;
};
// Borrowed; until a program installs its own every member is unset.
extern vorn::Installed<const tPrintToFileNameSources*> gPrintToFileNameSources;

// The name part by the naming method of the print-to-file settings (plain form): base name,
// canvas name, image name without extension, base name, or date "_" time.
Str255 getPrintToFileName(const tNewCanvasSizesVersion14* canvas);
// The counter form: canvas name, image name, or canvas "_" counter "_" image name; the base
// name for every other method.
Str255 getPrintToFileName(const tNewCanvasSizesVersion14* canvas, short counter);
// "20081205_93015" for 9:30:15 on 5 December 2008.
Str255 printToFileDateTimeName(const DateTimeRec& when);

// The special method of the yearbook compiler: 3 its first image, 2 the following, 1 normal.
void setMySpecialPrintToFileMethod(short method);
short getMySpecialPrintToFileMethod();
void setMySpecialPrintToFilePref(const tSpecialPrintToFilePref* record);
tSpecialPrintToFilePref* getMySpecialPrintToFilePref();

// Fills a job's print-to-file record. Every field the method does not set stays zero, so no
// leftover of an earlier job (or of memory) reaches the job file.
void getMySpecialPrintToFilePrefs(tSpecialPrintToFilePref* out, const tNewCanvasSizesVersion14* canvas);

// Claims the output file of that exact name in the folder by creating it empty with O_EXCL, so
// that no other writer gets it. noErr with the file's path; dupFNErr when the name is taken;
// else the platform code.
OSErr claimOutputFileName(const std::filesystem::path& folder, ConstStr255Param name, std::filesystem::path* file);
// Claims a free counted output name in the folder: the name part, "_", the number without
// leading zeros ("Print_1.jpg", the form the outputs have always written) and the extension,
// within 31 characters, counting from 1. A number the folder already holds in a padded form
// ("Print_001.jpg") is passed over, so that one number never names two prints. The claimed file
// is empty: the writer renames its finished file onto it (or removes it when writing failed).
// noErr with the name and the file's path; dupFNErr when every number up to kMaxFileNameLoop is
// taken; else the platform code.
OSErr claimPrintToFileName(const std::filesystem::path& folder, ConstStr255Param namePart, ConstStr255Param extension,
                           Str31* name, std::filesystem::path* file);
