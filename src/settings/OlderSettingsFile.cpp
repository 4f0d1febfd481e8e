/*
 * Reads and writes the older settings file through the current resource file. ReadFile runs the
 * version test first and then walks the table of olderPrefRecords, with the canvases read right
 * after the password record. WriteFile saves the version record, the table's records and the
 * changed canvases, and updates the file last. gPrefStruct carries the version record from one
 * read to the next write, and fVersion holds the file's own version only while its records are
 * being read.
 */
#include "settings/OlderSettingsFile.h"

#include "platform/framework/Alerts.h"
#include "platform/resources/ResourceFile.h"
#include "platform/resources/ResourceManager.h"
#include "settings/MediaSettingsStream.h"
#include "settings/OlderSettingsFileFlows.h"
#include "settings/OlderSettingsResources.h"
#include "settings/PrinterTypes.h"

#include <algorithm>
#include <cstring>

// Set up with the current version, so that the version test has a usable fallback before any file
// has been read.
tPrefStruct gPrefStruct = [] {
    tPrefStruct record;
    record.version = kCurrentPrefVersion;
    return record;
}();

// A stored version of 15, if below the current one, is also below the backup limit of 16, so with
// makeBackup the file is copied under a name ending in 15 before it is read. A version of 16 is
// read without a copy.
bool checkForValidVersionNumber(tPrefStruct* record, bool makeBackup) {
    if (!record)
        return false;
    *record = gPrefStruct;
    gPrefStruct.version = kCurrentPrefVersion;
    // The result is not needed: without a stored version record, the copy of gPrefStruct made
    // above stands and is tested instead.
    ReadStoredRecord(*record, kPrefResType, kPrefVersionResID);
    if (record->version > kCurrentPrefVersion) {
        // The order of the two operands matters: the file dialog opens only after the alert was
        // answered with its load item.
        if (Alert(kPrefFileTooNewAlert) != kLoadAnotherPrefFileItem ||
            !myLoadNewPrefFileWithNewCopyAllResource(kPrefFileCreator))
            return false;
        // The loaded file is read next, so its own version must pass the test as well.
        return checkForValidVersionNumber(record, makeBackup);
    }
    if (record->version < kCurrentPrefVersion) {
        if (makeBackup && record->version < kBackupBelowPrefVersion) {
            gPrefStruct.version = record->version;
            // A backup that cannot be made does not stop the read.
            if (const vorn::CResourceFile* file = vorn::currentResourceFile())
                myDuplicateResFile(file->path(), record->version);
            // Only the backup needs the old version; a missing record later reads the current one.
            gPrefStruct.version = kCurrentPrefVersion;
        }
        // This test comes after the backup, so a file refused here as too old may already have
        // been copied.
        if (record->version < kOldestReadablePrefVersion) {
            Alert(kPrefFileTooOldAlert);
            return false;
        }
    }
    return true;
}

// Both lookups are tested because they differ: type 23 has a media resource id, 5054, but no block
// of this form.
void readInAssociatedMediaPref(SInt16 printerType) {
    tDefaultMediaTypePref* block = getMediaPrefsOfPrinter(printerType);
    const SInt16 id = getMediaPrefResIDFromPrinterType(printerType);
    if (!block || id == kNoMediaPrefResID)
        return;
    // Read into a fresh record, so that a failed read cannot touch the live block.
    tDefaultMediaTypePref stored;
    if (ReadStoredRecord(stored, kPrefResType, id) == kReadStructDone)
        *block = stored;
}

void TVorn1000Preferences::IVorn1000Preferences() {
    setUsePrinterFactoryValues();
    fVersion = kCurrentPrefVersion;
}

void TVorn1000Preferences::InitializeCanvasStruct(tNewCanvasSizesVersion14* canvas) const {
    InitializeCanvasStructVersion14(canvas, 300);
}

void TVorn1000Preferences::WriteFile() const {
    // The file is always written in the current format, whatever version was last read.
    tPrefStruct stored = gPrefStruct;
    stored.version = kCurrentPrefVersion;
    SaveStoredRecord(stored, kPrefVersionResID, "Version", kPrefResType);
    WritePrefs();
    // Passing true clears the changed flags, so the next WriteFile saves only the canvases of
    // types changed after this one.
    WriteCanvasResources(true);
    UpdateResFile(CurResFile());
}

bool TVorn1000Preferences::ReadFile() {
    tPrefStruct record;
    if (!checkForValidVersionNumber(&record, true))
        return false;
    gPrefStruct = record;
    gPrefStruct.version = kCurrentPrefVersion;
    // ReadPrefs hands this to each reader; the general settings use it to judge the byte order of
    // their printer flags.
    fVersion = record.version;
    ReadPrefs();
    fVersion = kCurrentPrefVersion;
    return true;
}

void TVorn1000Preferences::WritePrefs() const {
    for (const tOlderPrefRecord& record : olderPrefRecords())
        if (record.write)
            record.write();
}

void TVorn1000Preferences::ReadPrefs() {
    // fVersion holds the stored version while the records are read.
    for (const tOlderPrefRecord& record : olderPrefRecords()) {
        // A record may lack a reader or a writer; such a record is passed over in that direction.
        if (!record.read)
            continue;
        record.read(fVersion);
        // The canvases hang on this record: if the table had no readable record with this id, no
        // canvas would be read. Records registered later stand behind it and so are read after the
        // canvases.
        if (record.id == kPasswordPrefResID)
            ReadCanvasResources();
    }
}

void TVorn1000Preferences::WriteCanvasResources(bool clearChanged) const {
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        const tNewCanvasSizesVersion14* table = canvasTableOf(type);
        const SInt16 base = getResSaveNumberFromPrinterType(type);
        if (!getCanvasChanged(type) || !table || base == 0)
            continue;
        // The flag counts for a whole type, so all 40 slots are saved even if one changed. Type 1
        // has base 1000 and fills the ids 1000 to 1039.
        for (int slot = 0; slot < kCanvasSlotCount; ++slot)
            SaveStoredRecord(table[slot], SInt16(base + slot), table[slot].name.text(), kPrefResType);
    }
    // This covers the types skipped above as well, such as one with a changed flag but no canvas
    // base.
    if (clearChanged)
        for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type)
            setCanvasChanged(type, 0);
}

void TVorn1000Preferences::ReadCanvasResources() {
    for (SInt16 type = kFirstPrinterType; type <= kLastPrinterType; ++type) {
        const SInt16 base = getResSaveNumberFromPrinterType(type);
        if (tNewCanvasSizesVersion14* table = canvasTableOf(type); table && base != 0)
            ReadCanvasResourcesVersion14(table, base);
    }
}

short TVorn1000Preferences::ReadCanvasResourcesVersion14(tNewCanvasSizesVersion14* table, short base) {
    if (!table)
        return -1;
    // Each slot overwrites the result, so it tells only about slot 39; a caller cannot learn from
    // it whether earlier slots were missing.
    short result = kReadStructMissing;
    for (int slot = 0; slot < kCanvasSlotCount; ++slot) {
        // Fresh for each slot, so nothing is carried over from the slot before. A slot without a
        // stored record keeps its present canvas.
        tNewCanvasSizesVersion14 stored;
        result = ReadStoredRecord(stored, kPrefResType, SInt16(base + slot));
        if (result == kReadStructDone)
            CopyToCurrentCanvasStructFromVersion14(&table[slot], stored);
    }
    return result;
}

// A field not named here keeps the destination's value, so a field added to the canvas record has
// to be added here to be taken from the file.
void TVorn1000Preferences::CopyToCurrentCanvasStructFromVersion14(tNewCanvasSizesVersion14* destination,
                                                                  const tNewCanvasSizesVersion14& source) {
    if (!destination)
        return;
    tNewCanvasSizesVersion14& d = *destination;
    d.inUse = source.inUse;
    d.name = source.name;
    d.layoutCode = source.layoutCode;
    d.mirror = source.mirror;
    d.color = source.color;
    d.spareString = source.spareString;
    d.spareWord70 = source.spareWord70;
    d.imageSource = source.imageSource;
    d.minimumMarkedImages = source.minimumMarkedImages;
    d.pageIndex = source.pageIndex;
    std::copy(std::begin(source.spareWords82), std::end(source.spareWords82), d.spareWords82);
    d.resolution = source.resolution;
    d.templateVolume = source.templateVolume;
    d.templateFolderID = source.templateFolderID;
    d.templateFileName = source.templateFileName;
    d.wrapAround = source.wrapAround;
}
