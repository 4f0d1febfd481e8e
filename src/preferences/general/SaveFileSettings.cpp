/*
 * Keeps the CD-write and floppy-write records, sets their factory values, streams them and derives
 * file and folder names from them. Both records hold the same array of save-file entries, so the
 * per-entry functions do the main work and the record functions loop over them. Each write
 * function has a read function that takes the fields in the same order, and the two must change
 * together. getCDWriteName picks its text by the entry's name source and may ask the installed
 * query for the current image's name.
 */
#include "preferences/general/SaveFileSettings.h"

#include "platform/streams/CStream_AC.h"
#include "settings/ByteOrder.h"
#include "settings/CanvasModel.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/naming/ImageFileNames.h"

#include <algorithm>
#include <string_view>

namespace {

tCDWritePrefs gCDWritePrefs;
tFloppyWritePrefs gFloppyWritePrefs;
// Stands in until a real query is installed, and reports an empty name.
Str255 noCurrentImageFileName() { return {}; }

constexpr size_t kLongestStem = 23;

// Shared by both kinds of entry, which differ only in the name source. The reserved bytes are not
// touched, so a caller that wants them zero clears the record first.
void setEntryFactory(tSaveFilePref& record, SInt16 nameSource) {
    record.fileType = 3;
    record.nameSource = nameSource;
    record.baseName.assign("Print");
    record.extension.assign(".jpg");
    record.forceOrientation = 0;
    record.wantedOrientation = 1;
    record.rotation = 2;
}

// The strings of these records are read with a bound of 32 and kept to their first 31
// characters: a longer stored text is cut, not refused.
void readCutString(CStream_AC& stream, Str31& text) {
    // One length byte can announce at most 255 characters, so the buffer holds any stored text.
    // All announced characters are read even when they will be cut, since otherwise the next field
    // would start inside this text: with a length of 40, 40 bytes are consumed, 31 are kept and 9
    // dropped.
    unsigned char length = 0;
    stream.ReadBytes(&length, 1);
    unsigned char characters[255];
    stream.ReadBytes(characters, length);
    text.assign(std::string_view(reinterpret_cast<const char*>(characters), length));
}

} // namespace

void swap_MySaveFilePref(tSaveFilePref& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MySaveFilePref(tSaveFilePref& record, bool flag) { swapRecordFromHost(record, flag); }
// In the layout the 41 entries of 330 bytes take 13530 bytes. After the 32 bytes of the name they
// end at 13562, and the 256 reserved bytes bring the record to 13818.
void swap_MyCDWritePrefs(tCDWritePrefs& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyCDWritePrefs(tCDWritePrefs& record, bool flag) { swapRecordFromHost(record, flag); }
void swap_MyFloppyWritePrefs(tFloppyWritePrefs& record, bool flag) { swapRecordToHost(record, flag); }
void swapFromHost_MyFloppyWritePrefs(tFloppyWritePrefs& record, bool flag) { swapRecordFromHost(record, flag); }

bool setMySaveFilePrefToFactoryDefaults(tSaveFilePref* record) {
    if (record == nullptr)
        return false;
    setEntryFactory(*record, kSaveNameFromCurrentImage);
    return true;
}

bool setMyFloppyPrefToFactoryDefaults(tSaveFilePref* record) {
    if (record == nullptr)
        return false;
    setEntryFactory(*record, kSaveNameFromBaseName);
    return true;
}

tCDWritePrefs* getMyCDWritePrefs() { return &gCDWritePrefs; }

bool setMyCDWritePrefToFactoryDefaults(tCDWritePrefs* record) {
    if (record == nullptr)
        return false;
    *record = tCDWritePrefs{};
    record->cdName.assign("Untitled CD");
    // The record was cleared above, so here the reserved bytes of each entry are zero too.
    for (tSaveFilePref& entry : record->entries)
        setMySaveFilePrefToFactoryDefaults(&entry);
    return true;
}

// Only type 0 is replaced, and by 1, the type that writes no file. Other values are kept,
// including ones this code does not know.
void validateCDWritePrefs(tCDWritePrefs* record) {
    if (record == nullptr)
        return;
    for (tSaveFilePref& entry : record->entries)
        if (entry.fileType == 0)
            entry.fileType = 1;
}

tFloppyWritePrefs* getMyFloppyWritePrefs() { return &gFloppyWritePrefs; }

bool setMyFloppyWritePrefToFactoryDefaults(tFloppyWritePrefs* record) {
    if (record == nullptr)
        return false;
    *record = tFloppyWritePrefs{};
    for (tSaveFilePref& entry : record->entries)
        setMyFloppyPrefToFactoryDefaults(&entry);
    return true;
}

void writeSaveFilePref(CStream_AC& stream, const tSaveFilePref& record) {
    stream.WriteInteger(record.fileType);
    stream.WriteInteger(record.nameSource);
    stream.WriteString(record.baseName);
    stream.WriteString(record.extension);
    stream.WriteInteger(record.forceOrientation);
    stream.WriteInteger(record.wantedOrientation);
    stream.WriteInteger(record.rotation);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

// Fields are replaced one by one in the caller's record, so an exception partway leaves it part
// new and part old.
void readSaveFilePref(CStream_AC& stream, tSaveFilePref& record) {
    record.fileType = stream.ReadInteger();
    record.nameSource = stream.ReadInteger();
    readCutString(stream, record.baseName);
    readCutString(stream, record.extension);
    record.forceOrientation = stream.ReadInteger();
    record.wantedOrientation = stream.ReadInteger();
    record.rotation = stream.ReadInteger();
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

void writeCDWritePrefs(CStream_AC& stream, const tCDWritePrefs& record) {
    stream.WriteString(record.cdName);
    // The number of entries is not stored. The reader relies on the same kSaveFileEntryCount, so
    // another count would no longer match values already stored.
    for (const tSaveFilePref& entry : record.entries)
        writeSaveFilePref(stream, entry);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readCDWritePrefs(CStream_AC& stream, tCDWritePrefs& record) {
    readCutString(stream, record.cdName);
    for (tSaveFilePref& entry : record.entries)
        readSaveFilePref(stream, entry);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

void writeFloppyWritePrefs(CStream_AC& stream, const tFloppyWritePrefs& record) {
    for (const tSaveFilePref& entry : record.entries)
        writeSaveFilePref(stream, entry);
    stream.WriteBytes(record.reserved, sizeof record.reserved);
}

void readFloppyWritePrefs(CStream_AC& stream, tFloppyWritePrefs& record) {
    for (tSaveFilePref& entry : record.entries)
        readSaveFilePref(stream, entry);
    stream.ReadBytes(record.reserved, sizeof record.reserved);
}

// Constant initialization makes the query usable even while other globals are still being
// constructed. It starts with the empty-name fallback, so getCDWriteName can call it without
// checking whether one was installed.
constinit vorn::Installed<tCurrentImageFileNameQuery> gCurrentImageFileNameQuery{noCurrentImageFileName};

Str255 getCDWriteName(const tNewCanvasSizesVersion14* canvas, const tSaveFilePref* entry) {
    if (entry == nullptr)
        return {};
    // The base name is the starting value and also the fallback: it stays for an unknown name
    // source, and for the canvas source when no canvas is given.
    Str255 stem = Str255::fromPascal(entry->baseName);
    if (entry->nameSource == kSaveNameFromCanvas && canvas != nullptr) {
        stem = Str255::fromPascal(canvas->name);
    } else if (entry->nameSource == kSaveNameFromCurrentImage) {
        const Str255 imageName = gCurrentImageFileNameQuery.get()();
        stem = getBaseNameFromName(imageName);
    }
    // The first byte of a Pascal string is its length, so lowering it cuts the text without moving
    // characters: a stem of 30 becomes 23, and one of 23 stays whole.
    if (stem.length() > kLongestStem)
        stem.bytes[0] = kLongestStem;
    // Operator text and image names become part of a file name in the CD folder.
    if (!stem.empty())
        makeSafeFileNameComponent(stem, kLongestStem);
    return stem;
}

// The 23-character limit of the page stems is not applied to the folder name here.
std::string getCDWriteFolderName(const tCDWritePrefs& record) { return safeFileNameComponent(record.cdName.text()); }
