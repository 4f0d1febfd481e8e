#pragma once
// Customer order files: "<customer>.info" in a sitting folder, 6,504 bytes, no header: the
// customer's twenty text fields, school, yearbook photo name, order and processing dates. The
// numbers are big-endian; strings are stored as they stand.
//
// Customer names come from file names and the student database, so they are taken only as one
// safe name component: a name that could reach another folder ("..", "/", control characters,
// a leading dot) or is too long for "<customer>.info" is refused with bdNamErr.
//
// An update reads the file first and writes it back only after a good read: a file that exists
// but cannot be read is reported and never overwritten with a cleared record. Writes replace the
// file whole, so a failed write leaves the old content.

#include "platform/files/FileTypes.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "utilities/files/FileObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr UInt32 kCustOrderVersion = 7000;
inline constexpr int kCustOrderTextFieldCount = 20;
inline constexpr const char* kCustomerInfoSuffix = ".info";

struct tCustOrder {
    UInt32 version = 0;
    Str63 names[3];
    Str31 shortNames[2];
    UInt8 textFieldsFilled = 0; // 1 once the twenty text fields were filled
    UInt8 filler1 = 0;
    Str255 textFields[kCustOrderTextFieldCount];
    Str63 schoolName;
    Str31 yearbookPhotoFileName;
    unsigned char filler2[2] = {};
    UInt32 dateOrdered = 0; // classic seconds, local time
    UInt32 dateProcessed = 0;
    UInt16 processed = 0; // 0 or 1
    unsigned char reserved[1014] = {};
};

template <> struct RecordDefinition<tCustOrder> {
    using R = tCustOrder;
    using Layout = RecordLayout<R, 6504, Field<0, &R::version>, Field<4, &R::names>, Field<196, &R::shortNames>,
                                Field<260, &R::textFieldsFilled>, Field<261, &R::filler1>, Field<262, &R::textFields>,
                                Field<5382, &R::schoolName>, Field<5446, &R::yearbookPhotoFileName>,
                                Field<5478, &R::filler2>, Field<5480, &R::dateOrdered>, Field<5484, &R::dateProcessed>,
                                Field<5488, &R::processed>, Field<5490, &R::reserved>>;
};

inline constexpr size_t kCustOrderSize = kStoredSize<tCustOrder>;

// --- Files ---

// Creates the file (type and creator of the file factory) and answers it open; null after
// "createCustomerInfoFile: Unable to create customer info file…" (no file object) or "Unable to
// create customer info file…" (opening failed).
std::unique_ptr<CFileObject> createCustomerInfoFile(FSSpec spec);
// Opens an existing file; null after "Write Permissions Error…" (-61) or "Unable to open
// customer info file…".
std::unique_ptr<CFileObject> openCustomerInfoFile(FSSpec spec, SInt8 permission = fsRdWrPerm);

// Reads the file into the (first cleared) record, creating it when missing with version 7000
// and the date ordered now. 0; -1 when it could neither be found nor created; or the code that
// stopped the read (an unopenable or short file), reported.
OSErr readCustomerInfo(FSSpec spec, tCustOrder* record);
// Existing files only: -1 (fnfErr is not reported) when there is none; else as above.
OSErr readCustomerInfo2(FSSpec spec, tCustOrder* record);
OSErr readCustomerInfoDoNotCreate(FSSpec spec, tCustOrder* record);
// Writes the record whole, creating the file when missing; the record is left as it is. 0 or
// the write's code, reported.
OSErr writeCustomerInfo(FSSpec spec, const tCustOrder* record);

// --- Customers of the current sitting ---

// Where the customer files live: the folder of the current input handler's current file. The
// source answers that file's specification (its volume and parent folder are used); false when
// there is none. Until one is installed there is none; the station installs
// currentHostHandlerFile.
using CurrentFileSource = std::function<bool(FSSpec* currentFile)>;
extern vorn::Installed<CurrentFileSource> gCustomerFolderSource;

// The specification of "<customer>.info" in a folder (any specification inside it). bdNamErr
// for a customer name that is not a safe name component.
OSErr customerInfoFileFSSpec(const std::string& macRomanCustomer, const FSSpec& folderFile, FSSpec* spec);
// The specification of the customer's existing file in the current sitting; fnfErr (spec
// unchanged) when there is none, bdNamErr for an unsafe name, -1 without a current file.
OSErr GetValidCustomerInfoFileFSSpec(ConstStr255Param customer, FSSpec* spec);

// Reads the customer's file, sets the date processed to now and the flag, writes it back: 0;
// -1 when the read failed (nothing written); the look-up's code when there is no file.
OSErr markAsProcessed(ConstStr255Param customer, bool processed);
// The file's processed flag; false when it cannot be read; true when there is no file.
bool wasCustomerProcessed(ConstStr255Param customer);
// Sets the date ordered to now and writes the file back: 0; -1 when the read failed (nothing
// written); the look-up's code when there is no file.
OSErr updateDateOrdered(ConstStr255Param customer);

// The yearbook photo name of the image's customer (file created when missing); empty when it
// cannot be read.
Str31 getYearbookPhotoFileName(const FSSpec& image);
// The customer's file in the current sitting, not created.
Str31 getYearbookPhotoFileName(ConstStr255Param customer);
// The customer's file in the folder of the given specification, created when missing.
Str31 getYearbookPhotoFileName(ConstStr255Param customer, const FSSpec& folderFile);
// Stores the name (cut to 31 characters) in the image's customer file (created when missing):
// 0; -1 when the read failed (nothing written, the customer's data kept).
OSErr setYearbookPhotoFileName(const FSSpec& image, ConstStr255Param name);

// --- Folder scans (the folder in its folder form: its own id in parID) ---

// File specifications in name order; folders and invisible items are skipped.
// Files whose names begin with the customer name, except names ending in "info" or ".i".
std::vector<FSSpec> findCustomerAndPutInList(const FSSpec& folder, ConstStr255Param customer);
// Every visible file.
std::vector<FSSpec> putAllFilesInFolderInList(const FSSpec& folder);
// Every file whose name ends in "info".
std::vector<FSSpec> getAllCustomerInfoFiles(const FSSpec& folder);

// The customers of a folder's ".info" files that come after (or before) the given one in the
// localised text order, nearest first: the next (previous) customer; empty when none. Both use
// the file's full name less ".info".
Str255 getNextCustomerFromInfoFileNew(ConstStr255Param customer, const FSSpec& folder);
Str255 getNextCustomerFromInfoFile(ConstStr255Param customer, const FSSpec& folder);
// As above, counting only ".info" files modified later than the date (classic seconds).
Str255 getNextCustomerFromInfoFileWithModDate(ConstStr255Param customer, const FSSpec& folder, UInt32 date);
Str255 getPreviousCustomerFromInfoFile(ConstStr255Param customer, const FSSpec& folder);

// The customer of an image file name: the text before the first "_" (unless that is the last
// character), else before the last "." (likewise), else the whole name.
Str255 getCustomerNameFromFileName(ConstStr255Param fileName);
