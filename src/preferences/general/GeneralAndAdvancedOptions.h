#pragma once
// The records of the "General Options" and "Advanced Options" panels: the speed-or-memory choice,
// and the orientation, 'shst' switch and offsets of the advanced panel.

#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"

class CStream_AC;

struct tGeneralPrefs {
    // 1: speed ('spee') chosen, 0: memory ('memo').
    UInt8 speedOrMemory = 0;
    UInt8 reserved = 0;
};

template <> struct RecordDefinition<tGeneralPrefs> {
    using R = tGeneralPrefs;
    using Layout = RecordLayout<R, 2, Field<0, &R::speedOrMemory>, Field<1, &R::reserved>>;
};

struct tAdvancedPrefs {
    // 1: 'horz' chosen, 2: 'vert'; any other value chooses neither.
    SInt16 orientation = 0;
    UInt8 shst = 0;
    SInt16 xOffset = 0;
    SInt16 yOffset = 0;
};

inline constexpr SInt16 kGeneralPrefsResID = 5008;

tGeneralPrefs* getMyGeneralPrefs();
bool setMyGeneralPrefToFactoryDefaults(tGeneralPrefs* record);
void validateGeneralPrefs(tGeneralPrefs* record);

tAdvancedPrefs* getMyAdvancedPrefs();
bool setMyAdvancedPrefToFactoryDefaults(tAdvancedPrefs* record);

// Stored orders in the user defaults: the general record's two bytes raw; the advanced record's
// orientation, switch (as a 16-bit word) and offsets.
void writeGeneralPrefs(CStream_AC& stream, const tGeneralPrefs& record);
void readGeneralPrefs(CStream_AC& stream, tGeneralPrefs& record);
void writeAdvancedPrefs(CStream_AC& stream, const tAdvancedPrefs& record);
void readAdvancedPrefs(CStream_AC& stream, tAdvancedPrefs& record);
