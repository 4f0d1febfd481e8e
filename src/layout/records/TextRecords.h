/*
 * Defines four stored text records that begin alike and differ only from offset 432 on, where each
 * kind puts its own settings before the reserved bytes. The structs carry zero defaults for the
 * numbers, the definitions map members to offsets, and the paired swap functions convert a whole
 * record in place.
 */
#pragma once
// The records of the text kinds: fixed text ('text'), editable text ('edtx'), database text
// ('dtbs') and the stamp ('stmp'). All four share the text, style and rotation at 160 to 431.

#include "layout/records/LayoutInfo.h"
#include "layout/records/TextInfo.h"
#include "platform/toolbox/PascalString.h"

struct CTextDesc {
    tLayoutInfo head;
    // A Pascal string of 256 bytes, a length byte and up to 255 characters, so the style starts at
    // 160 + 256 = 416.
    Str255 text;
    tTextInfo style;
    SInt16 rotation = 0;
    UInt8 reserved[256] = {};
};

// The style's seven words take 14 bytes, which puts rotation at 430 and the first byte of the
// kind's own part at 432.
template <> struct RecordDefinition<CTextDesc> {
    using R = CTextDesc;
    using Layout = RecordLayout<R, 688, Field<0, &R::head>, Field<160, &R::text>, Field<416, &R::style>,
                                Field<430, &R::rotation>, Field<432, &R::reserved>>;
};

struct CEditTextDesc {
    tLayoutInfo head;
    Str255 text;
    tTextInfo style;
    SInt16 rotation = 0;
    // 1 to 20: the predefined text that fills the object.
    SInt16 stringNumber = 0;
    SInt16 loadFlag = 0;
    UInt8 reserved[256] = {};
};

// Two words of its own, at 432 and 434, move the reserved bytes to 436, and 256 of them end the
// record at 692.
template <> struct RecordDefinition<CEditTextDesc> {
    using R = CEditTextDesc;
    using Layout =
        RecordLayout<R, 692, Field<0, &R::head>, Field<160, &R::text>, Field<416, &R::style>, Field<430, &R::rotation>,
                     Field<432, &R::stringNumber>, Field<434, &R::loadFlag>, Field<436, &R::reserved>>;
};

struct CDatabaseDesc {
    tLayoutInfo head;
    Str255 text;
    tTextInfo style;
    SInt16 rotation = 0;
    SInt16 fieldNumber = 0;
    // One word of its own leaves this two bytes longer than in the editable text record; both
    // records are 692 bytes, so the size alone can't tell them apart.
    UInt8 reserved[258] = {};
};

template <> struct RecordDefinition<CDatabaseDesc> {
    using R = CDatabaseDesc;
    using Layout = RecordLayout<R, 692, Field<0, &R::head>, Field<160, &R::text>, Field<416, &R::style>,
                                Field<430, &R::rotation>, Field<432, &R::fieldNumber>, Field<434, &R::reserved>>;
};

struct CStampDesc {
    tLayoutInfo head;
    Str255 text;
    tTextInfo style;
    SInt16 rotation = 0;
    SInt16 kind = 0;
    UInt16 hideExtension = 0;
    UInt16 hideNumber = 0;
    SInt16 dateStyle = 0;
    SInt16 swapNames = 0;
    SInt16 folderPart = 0;
    SInt16 filePart = 0;
    // Seven words from 432 end at 446, and 254 bytes fill the record to 700.
    UInt8 reserved[254] = {};
};

template <> struct RecordDefinition<CStampDesc> {
    using R = CStampDesc;
    using Layout = RecordLayout<R, 700, Field<0, &R::head>, Field<160, &R::text>, Field<416, &R::style>,
                                Field<430, &R::rotation>, Field<432, &R::kind>, Field<434, &R::hideExtension>,
                                Field<436, &R::hideNumber>, Field<438, &R::dateStyle>, Field<440, &R::swapNames>,
                                Field<442, &R::folderPart>, Field<444, &R::filePart>, Field<446, &R::reserved>>;
};

void swapTextDesc(CTextDesc* record, bool flag);
void swapFromHost_CTextDesc(CTextDesc* record, bool flag);
void swapEditTextDesc(CEditTextDesc* record, bool flag);
void swapFromHost_CEditTextDesc(CEditTextDesc* record, bool flag);
void swapDatabaseDesc(CDatabaseDesc* record, bool flag);
void swapFromHost_CDatabaseDesc(CDatabaseDesc* record, bool flag);
void swapStampDesc(CStampDesc* record, bool flag);
void swapFromHost_CStampDesc(CStampDesc* record, bool flag);
