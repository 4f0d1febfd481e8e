#pragma once
// The database settings of school photography: the field delimiter of the database text files,
// whether the database is used and how students are looked up, the yearbook photo size and how
// yearbook photo files are named from database fields and texts.

#include "platform/streams/MStreamable_AC.h"
#include "platform/streams/RecordLayout.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

inline constexpr UInt8 kDatabaseDelimiterTab = 9;
inline constexpr UInt8 kDatabaseDelimiterComma = 44;
inline constexpr size_t kDatabaseNamePartCount = 4;

using Str8 = PascalString<8>;

// A name text in its 10-byte slot.
struct tDatabaseNameText {
    Str8 text;
    UInt8 spare = 0;
};

struct tDatabasePrefs {
    UInt8 fieldDelimiter = 0; // kDatabaseDelimiterTab or kDatabaseDelimiterComma
    UInt8 filler = 0;
    SInt16 confirmStudent = 0;
    SInt16 exactMatch = 0;
    SInt16 yearbookCanvas = 0; // canvas slot 1 to 40 of the print-to-file printer
    SInt16 useDatabase = 0;
    SInt16 nameFromFields = 0; // 1 yearbook files named from the fields below, 0 by the image name
    // Items of the label menu: 1 leaves the part out, n names the field of predefined string n - 1.
    SInt16 nameFields[kDatabaseNamePartCount] = {};
    tDatabaseNameText nameTexts[kDatabaseNamePartCount]; // each follows its field
    unsigned char reserved[200] = {};
};

template <> struct RecordDefinition<tDatabaseNameText> {
    using R = tDatabaseNameText;
    using Layout = RecordLayout<R, 10, Field<0, &R::text>, Field<9, &R::spare>>;
};

// The older settings file holds the record as it lies in memory of the little-endian host.
template <> struct RecordDefinition<tDatabasePrefs> {
    using R = tDatabasePrefs;
    using Layout = RecordLayout<R, 260, Field<0, &R::fieldDelimiter>, Field<1, &R::filler>,
                                Field<2, &R::confirmStudent, Unswapped>, Field<4, &R::exactMatch, Unswapped>,
                                Field<6, &R::yearbookCanvas, Unswapped>, Field<8, &R::useDatabase, Unswapped>,
                                Field<10, &R::nameFromFields, Unswapped>, Field<12, &R::nameFields, Unswapped>,
                                Field<20, &R::nameTexts>, Field<60, &R::reserved>>;
};

// The global record; never null.
tDatabasePrefs* getMyDatabasePrefs();
// Clears the record and sets the factory values; false, doing nothing, for null.
bool setMyDatabasePrefsToFactoryDefaults(tDatabasePrefs* record);
// Repairs the record in place; nothing for null.
void validateMyDatabasePrefs(tDatabasePrefs* record);

// The stored form in the user defaults, kept under "databasePrefs".
class TDatabasePrefs : public MStreamable_AC {
public:
    // Stops quietly at the first failing read, keeping what it read.
    void ReadFrom(CStream_AC* stream) override;
    void WriteTo(CStream_AC* stream) const override;
};

void writeDatabasePrefs(CStream_AC& stream, const tDatabasePrefs& record);
// A value that ends early throws TFailure after taking the fields before the failing read.
void readDatabasePrefs(CStream_AC& stream, tDatabasePrefs& record);
