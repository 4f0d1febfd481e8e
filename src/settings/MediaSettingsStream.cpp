/*
 * Keeps one global media block for each printer type that has one, and turns such a block into the
 * bytes of the user defaults and back. A type number leads through getMediaPrefsOfPrinter to its
 * block; tMyMediaWriteClass borrows that block and moves it through a stream, entry by entry.
 * writeMediaPrefs and readMediaPrefs supply a memory buffer behind a little-endian filter, so the
 * stream class itself knows nothing of byte order. SetPrinter has to succeed before WriteTo or
 * ReadFrom is called.
 */
#include "settings/MediaSettingsStream.h"

#include "platform/streams/CBufferStream_AC.h"
#include "platform/streams/CLittleEndianFilter_AC.h"
#include "platform/toolbox/Failure.h"
#include "platform/toolbox/ResultCodes.h"

#include <array>

// The raw parts are copied as they lie in memory, so the memory form must be the stored one.
static_assert(sizeof(tMediaTypePref) == 134);
// 41 entries of 134 bytes make 5494, and the 256-byte tail brings the block to 5750. Padding or a
// further field would change the stored form, so it stops the build here.
static_assert(sizeof(tDefaultMediaTypePref) == kMediaPrefsStoredLength);

namespace {

// These live in static storage: the pointers handed out below stay valid for the whole run, and
// nobody owns or frees them.
tDefaultMediaTypePref gUPDR150MediaPrefs;
tDefaultMediaTypePref gMitsubishi9000MediaPrefs;
tDefaultMediaTypePref gCHCS1245MediaPrefs;
tDefaultMediaTypePref gCHCS9045MediaPrefs;
tDefaultMediaTypePref gUPDR100MediaPrefs;
tDefaultMediaTypePref gKodak6800MediaPrefs;
tDefaultMediaTypePref gKodak8500MediaPrefs;
tDefaultMediaTypePref gNoritsuMediaPrefs;
tDefaultMediaTypePref gMitsubishi9550MediaPrefs;
tDefaultMediaTypePref gMitsubishi3020MediaPrefs;
tDefaultMediaTypePref gKodak9810MediaPrefs;
tDefaultMediaTypePref gMitsubishi3020DAUMediaPrefs;
tDefaultMediaTypePref gUPCX1MediaPrefs;
tDefaultMediaTypePref gOlmecOP800MediaPrefs;
tDefaultMediaTypePref gUPCR10LMediaPrefs;
tDefaultMediaTypePref gCHCS2145MediaPrefs;
tDefaultMediaTypePref gUPGR700MediaPrefs;
tDefaultMediaTypePref gUPDR200MediaPrefs;
tDefaultMediaTypePref gMitsubishi9800MediaPrefs;
tDefaultMediaTypePref gMitsubishi3800MediaPrefs;

// The eight words of an entry in their stored order (bytes 0 to 14).
template <typename Entry> auto entryWords(Entry& e) {
    // Pointers rather than values, so that one list serves both directions: a const entry gives
    // pointers to write from, a plain one gives pointers to read into. Changing their order would
    // change the stored form.
    return std::array{&e.turnFlag, &e.mediaType, &e.cutChoice, &e.option3,
                      &e.option4,  &e.option5,   &e.option6,   &e.option7};
}

} // namespace

// Callers share the live block, so a change made through one of these pointers goes into the next
// writeMediaPrefs of that type.
tDefaultMediaTypePref* getMyUPDR150Prefs() { return &gUPDR150MediaPrefs; }
tDefaultMediaTypePref* getMyMitsubishi9000MediaPrefs() { return &gMitsubishi9000MediaPrefs; }
tDefaultMediaTypePref* getMyCHCS1245MediaPrefs() { return &gCHCS1245MediaPrefs; }
tDefaultMediaTypePref* getMyCHCS9045MediaPrefs() { return &gCHCS9045MediaPrefs; }
tDefaultMediaTypePref* getMyUPDR100Prefs() { return &gUPDR100MediaPrefs; }
tDefaultMediaTypePref* getMyKodak6800MediaPrefs() { return &gKodak6800MediaPrefs; }
tDefaultMediaTypePref* getMyKodak8500MediaPrefs() { return &gKodak8500MediaPrefs; }
tDefaultMediaTypePref* getMyNoritsuMediaPrefs() { return &gNoritsuMediaPrefs; }
tDefaultMediaTypePref* getMyMitsubishi9550MediaPrefs() { return &gMitsubishi9550MediaPrefs; }
tDefaultMediaTypePref* getMyMitsubishi3020MediaPrefs() { return &gMitsubishi3020MediaPrefs; }
tDefaultMediaTypePref* getMyKodak9810MediaPrefs() { return &gKodak9810MediaPrefs; }
tDefaultMediaTypePref* getMyMitsubishi3020DAUMediaPrefs() { return &gMitsubishi3020DAUMediaPrefs; }
tDefaultMediaTypePref* getMyUPCX1Prefs() { return &gUPCX1MediaPrefs; }
tDefaultMediaTypePref* getMyOlmecOP800MediaPrefs() { return &gOlmecOP800MediaPrefs; }
tDefaultMediaTypePref* getMyUPCR10LPrefs() { return &gUPCR10LMediaPrefs; }
tDefaultMediaTypePref* getMyCHCS2145MediaPrefs() { return &gCHCS2145MediaPrefs; }
tDefaultMediaTypePref* getMyUPGR700MediaPrefs() { return &gUPGR700MediaPrefs; }
tDefaultMediaTypePref* getMyUPDR200Prefs() { return &gUPDR200MediaPrefs; }
tDefaultMediaTypePref* getMyMitsubishi9800MediaPrefs() { return &gMitsubishi9800MediaPrefs; }
tDefaultMediaTypePref* getMyMitsubishi3800MediaPrefs() { return &gMitsubishi3800MediaPrefs; }

// The cases have to match kMediaPrefsPrinterTypes: a type listed there without a case here would
// get null, and its settings would be neither written nor read.
tDefaultMediaTypePref* getMediaPrefsOfPrinter(SInt16 printerType) {
    switch (printerType) {
    case 9:
        return getMyUPDR150Prefs();
    case 11:
        return getMyMitsubishi9000MediaPrefs();
    case 15:
        return getMyCHCS1245MediaPrefs();
    case 16:
        return getMyCHCS9045MediaPrefs();
    case 21:
        return getMyUPDR100Prefs();
    case 24:
        return getMyKodak6800MediaPrefs();
    case 29:
        return getMyKodak8500MediaPrefs();
    case 30:
        return getMyNoritsuMediaPrefs();
    case 31:
        return getMyMitsubishi9550MediaPrefs();
    case 32:
        return getMyMitsubishi3020MediaPrefs();
    case 33:
        return getMyKodak9810MediaPrefs();
    case 36:
        return getMyMitsubishi3020DAUMediaPrefs();
    case 37:
        return getMyUPCX1Prefs();
    case 38:
        return getMyOlmecOP800MediaPrefs();
    case 39:
        return getMyUPCR10LPrefs();
    case 40:
        return getMyCHCS2145MediaPrefs();
    case 41:
        return getMyUPGR700MediaPrefs();
    case 42:
        return getMyUPDR200Prefs();
    case 43:
        return getMyMitsubishi9800MediaPrefs();
    case 44:
        return getMyMitsubishi3800MediaPrefs();
    default:
        return nullptr;
    }
}

// A refused type also drops a block chosen earlier, because the null answer is stored before it is
// tested.
bool tMyMediaWriteClass::SetPrinter(short printerType) {
    fBlock = getMediaPrefsOfPrinter(printerType);
    return fBlock != nullptr;
}

// The words go through WriteInteger, which lets the stream decide on their byte order, while the
// spare bytes are passed on as they are. An entry gives 8 words of 2 bytes and 118 spare bytes,
// 134 in all.
void tMyMediaWriteClass::WriteTo(CStream_AC* stream) const {
    if (stream == nullptr || fBlock == nullptr)
        Failure(paramErr, 0);
    for (const tMediaTypePref& entry : fBlock->entries) {
        for (const SInt16* word : entryWords(entry))
            stream->WriteInteger(*word);
        stream->WriteBytes(entry.spare, sizeof entry.spare);
    }
    stream->WriteBytes(fBlock->spareTail, sizeof fBlock->spareTail);
}

void tMyMediaWriteClass::ReadFrom(CStream_AC* stream) {
    if (stream == nullptr || fBlock == nullptr)
        Failure(paramErr, 0);
    // Into a copy, so that a stream ending early leaves the block whole.
    const auto copy = std::make_unique<tDefaultMediaTypePref>(*fBlock);
    // The steps mirror WriteTo one for one. The stream holds no tags or lengths, so a step left
    // out or moved would shift everything behind it.
    for (tMediaTypePref& entry : copy->entries) {
        for (SInt16* word : entryWords(entry))
            *word = stream->ReadInteger();
        stream->ReadBytes(entry.spare, sizeof entry.spare);
    }
    // The last read that can fail. Once it is done the copy is complete and replaces the live
    // block in one assignment.
    stream->ReadBytes(copy->spareTail, sizeof copy->spareTail);
    *fBlock = *copy;
}

// Type 9 gives "mediaPrefs 9". The same prefix stands as kMediaKey in
// MediaSettingsRegistration.cpp, and the two have to agree.
std::string mediaPrefsKey(SInt16 printerType) { return "mediaPrefs " + std::to_string(printerType); }

std::vector<unsigned char> writeMediaPrefs(SInt16 printerType) {
    tMyMediaWriteClass writer;
    if (!writer.SetPrinter(printerType))
        return {};
    CBufferStream_AC buffer;
    // The filter works on the buffer declared before it, so the finished bytes are taken from the
    // buffer and not from the filter.
    CLittleEndianFilter_AC stream(buffer);
    writer.WriteTo(&stream);
    const auto bytes = buffer.Bytes();
    return {bytes.begin(), bytes.end()};
}

bool readMediaPrefs(SInt16 printerType, std::span<const unsigned char> value) {
    tMyMediaWriteClass reader;
    if (!reader.SetPrinter(printerType))
        return false;
    CBufferStream_AC buffer(value);
    CLittleEndianFilter_AC stream(buffer);
    // A value of 5749 bytes makes ReadFrom throw at the tail, before the live block is touched.
    // The failure becomes a plain false here, so callers need no handler for short values.
    try {
        reader.ReadFrom(&stream);
    } catch (const TFailure&) {
        return false;
    }
    return true;
}
