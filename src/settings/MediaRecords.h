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
