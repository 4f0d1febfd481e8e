#pragma once
// The sepiatone and old-time-photo settings: the tint of every sepia rendering, and the tint
// and opacity of the old-time-photo rendering. The toning itself is imaging/ColorAdjust.

#include "imaging/ColorAdjust.h"
#include "settings/ColorAdjustRecords.h"

class CStream_AC;

struct tSepiatonePrefs {
    myImageColorAdjustInfo sepiaColor; // red, green and blue tone; dark, light and gamma unused
    unsigned char reserved[128] = {};
};

template <> struct RecordDefinition<tSepiatonePrefs> {
    using R = tSepiatonePrefs;
    using Layout = RecordLayout<R, 140, Field<0, &R::sepiaColor>, Field<12, &R::reserved>>;
};

struct tOldTimePhotoPrefs {
    myImageColorAdjustInfo oldTimeColor;
    SInt16 oldTimeOpacity = 0; // percent of the untoned copy laid over the toned image
    unsigned char reserved[128] = {};
};

// The form print job headers carry.
template <> struct RecordDefinition<tOldTimePhotoPrefs> {
    using R = tOldTimePhotoPrefs;
    using Layout =
        RecordLayout<R, 142, Field<0, &R::oldTimeColor>, Field<12, &R::oldTimeOpacity>, Field<14, &R::reserved>>;
};

inline constexpr short kSepiatonePrefResID = 5051;

tSepiatonePrefs* getMySepiatonePrefs();
tOldTimePhotoPrefs* getMyOldTimePhotoPrefs();
// The record's values as the toning reads them (the station installs it as gOldTimePhotoSource).
vorn::tOldTimePhotoValues oldTimePhotoSettingValues();
bool setMySepiatonePrefToFactoryDefaults(tSepiatonePrefs* prefs);
bool setMyOldTimePhotoPrefToFactoryDefaults(tOldTimePhotoPrefs* prefs);
// Nothing to repair; false only for null.
bool validateMySepiatonePref(tSepiatonePrefs* prefs);

// "sepiaTonePref" and "oldTimeColorPref": the colour words (and the opacity), then the reserved
// block. Reading skips the stored block, so the record's own block keeps what it holds.
void writeSepiatonePrefs(CStream_AC& stream, const tSepiatonePrefs& prefs);
void readSepiatonePrefs(CStream_AC& stream, tSepiatonePrefs& prefs);
void writeOldTimePhotoPrefs(CStream_AC& stream, const tOldTimePhotoPrefs& prefs);
void readOldTimePhotoPrefs(CStream_AC& stream, tOldTimePhotoPrefs& prefs);
