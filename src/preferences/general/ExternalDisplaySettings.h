#pragma once
// The settings of the extra displays: whether they are used, how images are turned and shifted
// across them, their caption stamps, their names, print previews on them and the background
// colour.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "preferences/general/MonitorStamp.h"

class CStream_AC;

inline constexpr SInt16 kExternalVideoPrefsResID = 5025;
inline constexpr int kExternalStampCount = 5;   // stamp 0 is stored but never drawn
inline constexpr int kExternalDisplayNameCount = 6; // name 0 is not used
inline constexpr size_t kExternalVideoPrefsLength = 2442;

// Shift directions.
enum : SInt16 {
    kNewestOnLastDisplay = 1,
    kNewestOnFirstDisplay = 2,
    kAskForDisplay = 3,
};

struct tExternalVideoPrefStruct {
    SInt16 use = 0;
    // Turn images whose orientation differs from the display's, by the rotation code.
    SInt16 matchOrientation = 0;
    SInt16 orientationRotation = 0;
    SInt16 shiftDirection = 0;
    tMonitorStamp stamps[kExternalStampCount];
    Str255 displayNames[kExternalDisplayNameCount];
    // Print previews appear on the extra displays only.
    SInt16 previewOnDisplays = 0;
    UInt16 backgroundRed = 0;
    UInt16 backgroundGreen = 0;
    UInt16 backgroundBlue = 0;
    unsigned char reserved[120] = {};
};

template <> struct RecordDefinition<tExternalVideoPrefStruct> {
    using R = tExternalVideoPrefStruct;
    using Layout = RecordLayout<R, 2442, Field<0, &R::use>, Field<2, &R::matchOrientation>,
                                Field<4, &R::orientationRotation>, Field<6, &R::shiftDirection>,
                                Field<8, &R::stamps>, Field<778, &R::displayNames>,
                                Field<2314, &R::previewOnDisplays>, Field<2316, &R::backgroundRed>,
                                Field<2318, &R::backgroundGreen>, Field<2320, &R::backgroundBlue>,
                                Field<2322, &R::reserved>>;
};

tExternalVideoPrefStruct* getMyExternalVideoPref();
// The factory values; each stamp's hide-extension flag and display name 0 stay as they were.
bool setMyExternalVideoPrefToFactoryDefaults(tExternalVideoPrefStruct* record);
// Accepts the record as it is.
void validateExternalVideoPref(tExternalVideoPrefStruct* record);

// Stored order in the user defaults (2442 bytes): the four words, the five stamps, the six names
// as 256 raw bytes each, the preview switch and the background colour, the reserved bytes raw.
void writeExternalVideoPref(CStream_AC& stream, const tExternalVideoPrefStruct& record);
void readExternalVideoPref(CStream_AC& stream, tExternalVideoPrefStruct& record);
