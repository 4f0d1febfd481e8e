#pragma once
// The look-ups the rest of the station makes in the student database: print-job headers, the
// database texts of templates, the sort of images by database fields, the drop page. They answer
// only while the student database window holds a database, which it makes known here, and find
// a student only by an ID equal to the customer name of the file (ASCII case aside), never the
// next student in the list.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/PascalString.h"
#include "school/StudentDatabase.h"

#include <string_view>

// The database of the open student database window (borrowed); the stand-in is none.
extern vorn::Installed<const TStudentDatabase*> gOpenStudentDatabase;

// The record of the customer of the image file name (`FindStringAndReturnRecord`,
// `findStringAndReturnRecordNew`): false without a database or without that student.
bool findStudentRecordForFile(std::string_view macRomanFileName, tRecordStruct* record);

// Field n of the customer's record (`findInDatabaseAndReturnString`): false without a database;
// true otherwise, `value` unchanged when the customer has no record.
bool findInDatabaseAndReturnString(std::string_view key, short field, Str255& value);

// Fields 1 to 20 of the customer's record, the rest empty (`findStringAndCopyToDatabaseStructure`);
// the record emptied and false when there is none.
bool findStringAndCopyToDatabaseStructure(std::string_view key, tRecordStruct* record);

// The look-up the image list sorts with (gStudentRecordLookup), over the open database.
short studentRecordLookup(tRecordStruct* record, std::string_view macRomanFileName);
