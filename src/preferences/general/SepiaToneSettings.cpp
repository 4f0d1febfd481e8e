/*
 * Keeps the sepia and old-time-photo records in two globals, gives both the same factory tint and
 * streams them field by field. colorFields fixes the order of the six colour words for both
 * records and both directions. The writers store the reserved block, while the readers only step
 * over it.
 */
#include "preferences/general/SepiaToneSettings.h"

#include "settings/StoredFields.h"

namespace {

tSepiatonePrefs gSepiatonePrefs;
tOldTimePhotoPrefs gOldTimePhotoPrefs;

constexpr myImageColorAdjustInfo kFactoryTone{43, -9, -31, 0, 0, 0};

// F&& takes a named reader or writer that goes on to further fields as well as a temporary one
// used just for the colours.
template <typename C, typename F> void colorFields(C& color, F&& field) {
    field(color.red, color.green, color.blue, color.dark, color.light, color.gamma);
}

// Moves the stream past the block so that whatever follows is read from the right place. The 128
// must equal the size of reserved in both records.
void skipReservedBlock(CStream_AC& stream) {
    unsigned char skipped[128];
    stream.ReadBytes(skipped, sizeof skipped);
}

} // namespace

tSepiatonePrefs* getMySepiatonePrefs() { return &gSepiatonePrefs; }
tOldTimePhotoPrefs* getMyOldTimePhotoPrefs() { return &gOldTimePhotoPrefs; }

// Built from the global record on each call, so changed settings show in the next call.
vorn::tOldTimePhotoValues oldTimePhotoSettingValues() {
    return {gOldTimePhotoPrefs.oldTimeColor, gOldTimePhotoPrefs.oldTimeOpacity};
}

bool setMySepiatonePrefToFactoryDefaults(tSepiatonePrefs* prefs) {
    if (prefs == nullptr)
        return false;
    *prefs = tSepiatonePrefs{};
    prefs->sepiaColor = kFactoryTone;
    return true;
}

bool setMyOldTimePhotoPrefToFactoryDefaults(tOldTimePhotoPrefs* prefs) {
    if (prefs == nullptr)
        return false;
    *prefs = tOldTimePhotoPrefs{};
    prefs->oldTimeColor = kFactoryTone;
    prefs->oldTimeOpacity = 20;
    return true;
}

bool validateMySepiatonePref(tSepiatonePrefs* prefs) { return prefs != nullptr; }

void writeSepiatonePrefs(CStream_AC& stream, const tSepiatonePrefs& prefs) {
    tStoredFieldWriter write(stream);
    colorFields(prefs.sepiaColor, write);
    write(prefs.reserved);
}

void readSepiatonePrefs(CStream_AC& stream, tSepiatonePrefs& prefs) {
    colorFields(prefs.sepiaColor, tStoredFieldReader(stream));
    skipReservedBlock(stream);
}

void writeOldTimePhotoPrefs(CStream_AC& stream, const tOldTimePhotoPrefs& prefs) {
    tStoredFieldWriter write(stream);
    colorFields(prefs.oldTimeColor, write);
    write(prefs.oldTimeOpacity, prefs.reserved);
}

void readOldTimePhotoPrefs(CStream_AC& stream, tOldTimePhotoPrefs& prefs) {
    tStoredFieldReader read(stream);
    colorFields(prefs.oldTimeColor, read);
    read(prefs.oldTimeOpacity);
    skipReservedBlock(stream);
}
