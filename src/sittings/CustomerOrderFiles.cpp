/*
 * Turns customer names into order file specs, reads and updates the fixed-size records behind
 * them, and scans folders for customers. The folder comes either from a spec the caller passes or
 * from gCustomerFolderSource, which has to be installed before the functions relying on the
 * current sitting can find anything. An update reads the whole record, changes its fields and
 * writes everything back, going no further if the read fails. Reading goes through readExisting in
 * the end, and among the readers readCustomerInfo alone creates a missing file. The scans share
 * one catalogue walk, visibleFiles.
 */
#include "sittings/CustomerOrderFiles.h"

#include "platform/codecs/AtomicFileOutput.h"
#include "platform/files/Catalogue.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/SideFiles.h"
#include "platform/framework/LocalizedTextOrder.h"
#include "platform/toolbox/Clock.h"
#include "platform/toolbox/ResultCodes.h"
#include "utilities/files/FileCreation.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace {

std::string_view textOf(ConstStr255Param s) { return pascalText(s); }

std::string customerMessage(std::string_view text, const FSSpec& spec) {
    return std::string(text) + " (" + spec.name.toUtf8() + ")";
}

void showMessage(const std::string& text) { DisplayNormalMessage(text.c_str()); }

UInt32 now() {
    UInt32 seconds = 0;
    GetDateTime(&seconds);
    return seconds;
}

// Opens the file and tells the operator about a failure here, so callers just pass the code on
// without a second message. The result is null exactly when *error is not noErr; error itself must
// not be null.
std::unique_ptr<CFileObject> openReported(const FSSpec& spec, SInt8 permission, OSErr* error) {
    auto file =
        std::make_unique<CFileObject>(spec, CFileObject::kDefaultFileType, CFileObject::kDefaultCreator, permission);
    *error = file->OpenFile();
    if (*error == noErr)
        return file;
    showMessage(
        customerMessage(*error == wrPermErr ? "Write Permissions Error…" : "Unable to open customer info file…", spec));
    return nullptr;
}

// Reads an existing file whole. The record is cleared first and filled only by a full read.
OSErr readExisting(const FSSpec& spec, tCustOrder* record) {
    *record = tCustOrder{};
    OSErr openError = noErr;
    std::unique_ptr<CFileObject> file = openReported(spec, fsRdPerm, &openError);
    if (!file)
        return openError;
    std::vector<unsigned char> bytes(kCustOrderSize);
    long count = long(bytes.size());
    // The count goes in as the 6,504 bytes wanted and is checked afterwards, so a file that ends
    // early is refused even when the read gave no error. That case answers eofErr, and the record
    // stays cleared because it is decoded only after this check.
    const OSErr error = file->ReadData(bytes.data(), count);
    (void)file->CloseFile(); // only read
    if (error != noErr || count != long(bytes.size())) {
        showMessage(customerMessage("Unable to read customer info file…", spec));
        return error != noErr ? error : OSErr(eofErr);
    }
    readRecord(*record, bytes, ByteOrder::big);
    return noErr;
}

// Without an installed source the function object is empty, and calling it would throw; the test
// before the call turns that into false.
bool currentFolderFile(FSSpec* file) {
    const CurrentFileSource source = gCustomerFolderSource.get();
    return source && source(file);
}

// The customer's file in the current sitting and whether it exists: noErr, fnfErr (with the
// spec it would have), bdNamErr, or -1 without a current file.
OSErr customerFileInSitting(ConstStr255Param customer, FSSpec* spec) {
    FSSpec current;
    if (!currentFolderFile(&current))
        return -1;
    const OSErr error = customerInfoFileFSSpec(std::string(textOf(customer)), current, spec);
    if (error != noErr)
        return error;
    // The path is not used further. The look-up is made for its code, which tells whether the file
    // exists, while spec is already filled in either case.
    fs::path path;
    return pathFromFSSpec(spec, &path);
}

// Looser than the ".info" suffix: there is no dot in the test, so "Myinfo" matches as well as
// "Smith.info". The comparison is case-sensitive.
bool isInfoName(std::string_view name) { return name.size() >= 4 && name.substr(name.size() - 4) == "info"; }

bool endsWith(std::string_view name, std::string_view tail) {
    return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
}

// The visible files of a folder in index order, with their entries.
std::vector<tCatalogEntry> visibleFiles(const FSSpec& folder) {
    std::vector<tCatalogEntry> files;
    // Indexes start at 1, and the walk ends when the catalogue has no further entry or the folder
    // or volume is not found, which gives an empty list if it happens at once. Another error skips
    // just that index, so one bad entry does not hide those after it.
    for (SInt32 index = 1;; ++index) {
        tCatalogEntry entry;
        const OSErr error = getCatalogEntryAtIndex(folder.vRefNum, folder.parID, index, &entry);
        if (error == fnfErr || error == dirNFErr || error == nsvErr)
            break;
        if (error != noErr || isFolderEntry(entry) || isInvisibleEntry(entry))
            continue;
        files.push_back(entry);
    }
    return files;
}

// The spec takes the entry's name field, while the scans below match on longName.
FSSpec specOf(const tCatalogEntry& entry) {
    FSSpec spec;
    spec.vRefNum = entry.vRefNum;
    spec.parID = entry.parID;
    spec.name = entry.name;
    return spec;
}

enum class Direction { next, previous };

// The customer of the folder's ".info" files nearest to the given one on that side in the
// localised order. One name form for both directions: the full name less ".info".
Str255 nearestCustomer(ConstStr255Param customer, const FSSpec& folder, Direction direction,
                       std::optional<UInt32> modifiedAfter) {
    const std::string_view given = textOf(customer);
    // One pass without sorting: best holds the nearest candidate so far. With Adams, Miller and
    // Smith in the folder and "Jones" given, next skips Adams, takes Miller and keeps it when
    // Smith turns out to be farther away; previous answers Adams.
    std::optional<std::string> best;
    for (const tCatalogEntry& entry : visibleFiles(folder)) {
        // A file named just ".info" has no customer in front of the suffix and is passed over, so
        // an empty result can only mean that nobody was found.
        const std::string_view name = entry.longName.text();
        if (!endsWith(name, kCustomerInfoSuffix) || name.size() == std::string_view(kCustomerInfoSuffix).size())
            continue;
        // The limit is exclusive: a file modified exactly at the given second does not count.
        if (modifiedAfter && entry.modifyDate <= *modifiedAfter)
            continue;
        // The 5 is the length of ".info" and has to follow kCustomerInfoSuffix if that changes.
        const std::string_view candidate = name.substr(0, name.size() - 5);
        const int side = compareLocalizedText(candidate, given);
        // A candidate that compares equal is dropped in both directions. The given customer is
        // therefore never its own neighbour, and stepping from result to result keeps moving.
        if (direction == Direction::next ? side <= 0 : side >= 0)
            continue;
        const bool nearer = !best || (direction == Direction::next ? compareLocalizedText(candidate, *best) < 0
                                                                   : compareLocalizedText(candidate, *best) > 0);
        if (nearer)
            best = std::string(candidate);
    }
    return best ? Str255(*best) : Str255{};
}

// The callers perform the read in the same argument list that passes the record. This works
// because the record is taken by reference and looked at only in the body, after the read is done;
// taken by value, it might be copied before the read fills it.
Str31 yearbookNameFrom(OSErr readResult, const tCustOrder& record) {
    return readResult == noErr ? record.yearbookPhotoFileName : Str31{};
}

} // namespace

// --- Files ---

std::unique_ptr<CFileObject> createCustomerInfoFile(FSSpec spec) {
    // The file object is handed back open. Callers that go on to write the record through its path
    // close it first.
    std::unique_ptr<CFileObject> file = createFileObject(spec);
    if (!file) {
        showMessage(customerMessage("createCustomerInfoFile: Unable to create customer info file…", spec));
        return nullptr;
    }
    if (file->OpenFile() != noErr) {
        showMessage(customerMessage("Unable to create customer info file…", spec));
        return nullptr;
    }
    // The file is made empty; the type and creator of its file object go into its side file.
    fs::path path;
    tFinderInfo finderInfo;
    // Type and creator are filled in only when both are still zero, so values set earlier survive.
    if (pathFromFSSpec(&file->GetFileSpec(), &path) == noErr && readFinderInfo(path, &finderInfo) == noErr &&
        finderInfo.type == 0 && finderInfo.creator == 0) {
        finderInfo.type = file->GetFileType();
        finderInfo.creator = file->GetFileCreator();
        (void)writeFinderInfo(path, finderInfo); // the order is read by name; the type serves the Finder
    }
    return file;
}

std::unique_ptr<CFileObject> openCustomerInfoFile(FSSpec spec, SInt8 permission) {
    OSErr error = noErr;
    return openReported(spec, permission, &error);
}

OSErr readCustomerInfo(FSSpec spec, tCustOrder* record) {
    if (record == nullptr)
        return paramErr;
    fs::path path;
    // The look-up code picks one of three ways: noErr reads the file, fnfErr creates it, and
    // anything else answers -1 without trying to create.
    const OSErr found = pathFromFSSpec(&spec, &path);
    if (found == noErr)
        return readExisting(spec, record);
    *record = tCustOrder{};
    if (found != fnfErr)
        return -1;
    std::unique_ptr<CFileObject> created = createCustomerInfoFile(spec);
    if (!created)
        return -1;
    (void)created->CloseFile(); // empty; the record is written through its path
    // The record was cleared above, so a new customer starts with these two values and everything
    // else empty. They stay in the caller's record even if the write below fails.
    record->version = kCustOrderVersion;
    record->dateOrdered = now();
    return writeCustomerInfo(created->GetFileSpec(), record);
}

OSErr readCustomerInfo2(FSSpec spec, tCustOrder* record) {
    if (record == nullptr)
        return paramErr;
    fs::path path;
    // Whatever the look-up's failure, the answer is -1 with a cleared record and no message, so
    // the caller cannot tell a missing file from a bad spec.
    if (pathFromFSSpec(&spec, &path) != noErr) {
        *record = tCustOrder{};
        return -1;
    }
    return readExisting(spec, record);
}

OSErr readCustomerInfoDoNotCreate(FSSpec spec, tCustOrder* record) { return readCustomerInfo2(spec, record); }

OSErr writeCustomerInfo(FSSpec spec, const tCustOrder* record) {
    if (record == nullptr)
        return paramErr;
    fs::path path;
    OSErr error = pathFromFSSpec(&spec, &path);
    if (error == fnfErr) {
        // Made through the file factory first, so the file gets its type and creator.
        std::unique_ptr<CFileObject> created = createCustomerInfoFile(spec);
        if (!created)
            return -1;
        (void)created->CloseFile(); // empty; the record is written through its path
        // The first look-up failed, so the path is fetched again now that the file has been made.
        // Its code replaces fnfErr and decides whether the write goes ahead.
        error = pathFromFSSpec(&spec, &path);
    }
    if (error != noErr) {
        showMessage(customerMessage("Unable to open customer info file…", spec));
        return error;
    }
    const std::vector<unsigned char> bytes = recordBytes(*record, ByteOrder::big);
    vorn::CAtomicFileOutput output(path);
    // The order matters: commit is reached only after the output opened and took every byte, so a
    // partly written record never replaces the old file. A failure in any of the three steps
    // answers ioErr.
    if (!output.isOpen() || !output.write(bytes.data(), bytes.size()) || !output.commit()) {
        showMessage(customerMessage("Unable to write customer info file…", spec));
        return ioErr;
    }
    return noErr;
}

// --- Customers of the current sitting ---

constinit vorn::Installed<CurrentFileSource> gCustomerFolderSource;

OSErr customerInfoFileFSSpec(const std::string& macRomanCustomer, const FSSpec& folderFile, FSSpec* spec) {
    // The suffix takes 5 of the 63 characters a Str63 holds, which leaves 58 for the customer. The
    // spec is written only after both names pass, so a refusal leaves it untouched.
    const std::string name = macRomanCustomer + kCustomerInfoSuffix;
    if (spec == nullptr || !isSafeFileNameComponent(macRomanCustomer) ||
        !isSafeFileNameComponent(name, Str63::kCapacity))
        return bdNamErr;
    spec->vRefNum = folderFile.vRefNum;
    spec->parID = folderFile.parID;
    spec->name = Str63(name);
    return noErr;
}

OSErr GetValidCustomerInfoFileFSSpec(ConstStr255Param customer, FSSpec* spec) {
    if (spec == nullptr)
        return paramErr;
    // A local spec is needed because customerFileInSitting fills in its spec even when it answers
    // fnfErr; the caller's is to change only for a file that exists.
    FSSpec candidate;
    const OSErr error = customerFileInSitting(customer, &candidate);
    if (error == noErr)
        *spec = candidate;
    return error;
}

OSErr markAsProcessed(ConstStr255Param customer, bool processed) {
    FSSpec spec;
    const OSErr found = GetValidCustomerInfoFileFSSpec(customer, &spec);
    if (found != noErr)
        return found;
    tCustOrder record;
    if (readCustomerInfo2(spec, &record) != noErr)
        return -1;
    // The date is stamped for both values of the flag, so clearing it also moves the date
    // processed.
    record.dateProcessed = now();
    record.processed = processed ? 1 : 0;
    return writeCustomerInfo(spec, &record) == noErr ? noErr : -1;
}

bool wasCustomerProcessed(ConstStr255Param customer) {
    FSSpec spec;
    // Every look-up failure counts as processed, including an unsafe name or no current file,
    // whereas a file that exists but cannot be read answers false.
    if (GetValidCustomerInfoFileFSSpec(customer, &spec) != noErr)
        return true;
    tCustOrder record;
    return readCustomerInfo2(spec, &record) == noErr && record.processed != 0;
}

OSErr updateDateOrdered(ConstStr255Param customer) {
    FSSpec spec;
    const OSErr found = GetValidCustomerInfoFileFSSpec(customer, &spec);
    if (found != noErr)
        return found;
    tCustOrder record;
    // A file that exists but cannot be read keeps its content: a cleared record written back
    // would wipe the customer's twenty fields.
    if (readCustomerInfo2(spec, &record) != noErr)
        return -1;
    record.dateOrdered = now();
    return writeCustomerInfo(spec, &record) == noErr ? noErr : -1;
}

Str31 getYearbookPhotoFileName(const FSSpec& image) {
    FSSpec current;
    if (!currentFolderFile(&current))
        return {};
    // Only the image's name is used. The folder is that of the current file, even if the image
    // lies elsewhere.
    const Str255 customer = getCustomerNameFromFileName(GetFullFileName(&image));
    return getYearbookPhotoFileName(customer, current);
}

Str31 getYearbookPhotoFileName(ConstStr255Param customer) {
    FSSpec spec;
    if (customerFileInSitting(customer, &spec) != noErr)
        return {};
    tCustOrder record;
    return yearbookNameFrom(readCustomerInfo2(spec, &record), record);
}

Str31 getYearbookPhotoFileName(ConstStr255Param customer, const FSSpec& folderFile) {
    FSSpec spec;
    if (customerInfoFileFSSpec(std::string(textOf(customer)), folderFile, &spec) != noErr)
        return {};
    tCustOrder record;
    // Asking can leave a new file behind: for a customer without one, readCustomerInfo creates it,
    // and the answer is the new record's empty photo name.
    return yearbookNameFrom(readCustomerInfo(spec, &record), record);
}

OSErr setYearbookPhotoFileName(const FSSpec& image, ConstStr255Param name) {
    FSSpec current;
    if (!currentFolderFile(&current))
        return -1;
    const Str255 customer = getCustomerNameFromFileName(GetFullFileName(&image));
    FSSpec spec;
    if (customerInfoFileFSSpec(std::string(customer.text()), current, &spec) != noErr)
        return -1;
    tCustOrder record;
    if (readCustomerInfo(spec, &record) != noErr)
        return -1;
    // A 40-character name keeps its first 31; a shorter one is stored whole, since substr stops at
    // the end of the text.
    record.yearbookPhotoFileName = Str31(textOf(name).substr(0, Str31::kCapacity));
    return writeCustomerInfo(spec, &record) == noErr ? noErr : -1;
}

// --- Folder scans ---

std::vector<FSSpec> findCustomerAndPutInList(const FSSpec& folder, ConstStr255Param customer) {
    const std::string_view prefix = textOf(customer);
    std::vector<FSSpec> files;
    for (const tCatalogEntry& entry : visibleFiles(folder)) {
        const std::string_view name = entry.longName.text();
        // This is a plain prefix test, so "Smith" also collects "Smithson_1.jpg", and an empty
        // customer name matches every file that passes the two ending tests.
        if (name.substr(0, prefix.size()) == prefix && !isInfoName(name) && !endsWith(name, ".i"))
            files.push_back(specOf(entry));
    }
    return files;
}

std::vector<FSSpec> putAllFilesInFolderInList(const FSSpec& folder) {
    std::vector<FSSpec> files;
    for (const tCatalogEntry& entry : visibleFiles(folder))
        files.push_back(specOf(entry));
    return files;
}

std::vector<FSSpec> getAllCustomerInfoFiles(const FSSpec& folder) {
    std::vector<FSSpec> files;
    for (const tCatalogEntry& entry : visibleFiles(folder)) {
        // The loose test lets in names such as "Myinfo", which the next and previous customer
        // searches pass over.
        if (isInfoName(entry.longName.text()))
            files.push_back(specOf(entry));
    }
    return files;
}

Str255 getNextCustomerFromInfoFileNew(ConstStr255Param customer, const FSSpec& folder) {
    return nearestCustomer(customer, folder, Direction::next, std::nullopt);
}

Str255 getNextCustomerFromInfoFile(ConstStr255Param customer, const FSSpec& folder) {
    return getNextCustomerFromInfoFileNew(customer, folder);
}

Str255 getNextCustomerFromInfoFileWithModDate(ConstStr255Param customer, const FSSpec& folder, UInt32 date) {
    return nearestCustomer(customer, folder, Direction::next, date);
}

Str255 getPreviousCustomerFromInfoFile(ConstStr255Param customer, const FSSpec& folder) {
    return nearestCustomer(customer, folder, Direction::previous, std::nullopt);
}

Str255 getCustomerNameFromFileName(ConstStr255Param fileName) {
    const std::string_view name = textOf(fileName);
    const size_t underscore = name.find('_');
    // The first underscore counts, so "Smith_John_2.jpg" gives "Smith". A leading one, as in
    // "_1.jpg", gives an empty name.
    if (underscore != std::string_view::npos && underscore + 1 < name.size())
        return Str255(name.substr(0, underscore));
    // Here the last dot counts: "Anna.B.jpg" gives "Anna.B", while "Smith." has nothing after its
    // dot and is kept whole.
    const size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot + 1 < name.size())
        return Str255(name.substr(0, dot));
    return Str255(name);
}
