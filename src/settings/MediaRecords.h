#pragma once
// Media settings: one entry per canvas slot of a printer. A block holds 41 entries (entry 0 the
// printer's default, entries 1 to 40 the canvas slots) and a tail of 256 bytes never converted.

#include "settings/ByteOrder.h"

struct tMediaTypePref {
    SInt16 turnFlag = 0;
    SInt16 mediaType = 0;
    SInt16 cutChoice = 0;
    SInt16 option3 = 0;
    SInt16 option4 = 0;
    SInt16 option5 = 0;
    SInt16 option6 = 0;
    SInt16 option7 = 0;
    unsigned char spare[118] = {};
};

struct tDefaultMediaTypePref {
    tMediaTypePref entries[41];
    unsigned char spareTail[256] = {};
};

// The entry of the generic Mitsubishi printer, with one cut choice per media type.
struct tMitsubishiMediaPref {
    SInt16 turnFlag = 0;
    SInt16 mediaType = 0;
    SInt16 cutFlag = 0;
    SInt16 cutForType2 = 0;
    SInt16 cutForType3 = 0;
    SInt16 cutForType4 = 0;
    SInt16 cutForType5 = 0;
    SInt16 spareWords[3] = {};
    unsigned char spare[128] = {};
};

struct tMitsubishiPref {
    tMitsubishiMediaPref entries[41];
    unsigned char spareTail[256] = {};
};

template <> struct RecordDefinition<tMediaTypePref> {
    using R = tMediaTypePref;
    using Layout = RecordLayout<R, 134, Field<0, &R::turnFlag>, Field<2, &R::mediaType>, Field<4, &R::cutChoice>,
                                Field<6, &R::option3>, Field<8, &R::option4>, Field<10, &R::option5>,
                                Field<12, &R::option6>, Field<14, &R::option7>, Field<16, &R::spare>>;
};

template <> struct RecordDefinition<tDefaultMediaTypePref> {
    using R = tDefaultMediaTypePref;
    using Layout = RecordLayout<R, 5750, Field<0, &R::entries>, Field<5494, &R::spareTail>>;
};

template <> struct RecordDefinition<tMitsubishiMediaPref> {
    using R = tMitsubishiMediaPref;
    using Layout = RecordLayout<R, 148, Field<0, &R::turnFlag>, Field<2, &R::mediaType>, Field<4, &R::cutFlag>,
                                Field<6, &R::cutForType2>, Field<8, &R::cutForType3>, Field<10, &R::cutForType4>,
                                Field<12, &R::cutForType5>, Field<14, &R::spareWords>, Field<20, &R::spare>>;
};

template <> struct RecordDefinition<tMitsubishiPref> {
    using R = tMitsubishiPref;
    using Layout = RecordLayout<R, 6324, Field<0, &R::entries>, Field<6068, &R::spareTail>>;
};

void swapFromHost_MediaData(tMediaTypePref& record, bool flag);
void swapMyMediaData(tMediaTypePref& record, bool flag);
void swapFromHost_AllMediaData(tDefaultMediaTypePref& record, bool flag);
void swapAllMediaData(tDefaultMediaTypePref& record, bool flag);
void swapFromHost_MitsuMediaData(tMitsubishiMediaPref& record, bool flag);
void swapMyMitsuMediaData(tMitsubishiMediaPref& record, bool flag);
void swapFromHost_AllMitsubishiMediaData(tMitsubishiPref& record, bool flag);
void swapAllMitsubishiMediaData(tMitsubishiPref& record, bool flag);

// Factory values and repair of the media blocks, by printer type (the types of the media block
// stream). A type without a block of this form answers false and changes nothing.
//
// The entry setter clears one entry and stores the type's factory words.
bool setMediaEntryToFactoryDefaults(SInt16 printerType, tMediaTypePref* entry);
// The same, then `turnFlag`, `mediaType` and `cutChoice` from the arguments.
bool setMediaEntryToFactoryDefaults(SInt16 printerType, tMediaTypePref* entry, SInt16 turnFlag, SInt16 mediaType,
                                    SInt16 cutChoice);
// Clears the block, gives every entry the type's factory words and applies the type's slot map
// (Mitsubishi 9550, 3020 and 3020 DAU). The UP-DR200, UP-CX1, UP-CR10L, Mitsubishi 3800 and
// Olmec OP800 take the words of their nearest model, so that no canvas of theirs starts with
// media type 0.
bool setMediaPrefsToFactoryDefaults(SInt16 printerType, tDefaultMediaTypePref* block);
// The type's repair rule on each of the 41 entries (types without a rule: nothing to do).
bool validateMediaPrefs(SInt16 printerType, tDefaultMediaTypePref* block);
