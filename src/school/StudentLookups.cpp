/*
 * Answers questions about a student from an image file name, using whichever database is installed
 * in gOpenStudentDatabase. Each look-up reduces the file name to its customer name, finds the
 * record with that key and copies fields out, so callers hold no pointer into the database.
 */
#include "school/StudentLookups.h"

#include "sittings/CustomerOrderFiles.h"

constinit vorn::Installed<const TStudentDatabase*> gOpenStudentDatabase;

namespace {

// The open database; none while the window holds no loaded database.
const TStudentDatabase* openDatabase() {
    // Both tests are needed: the pointer may be none, and an installed database may have had its
    // load refused.
    const TStudentDatabase* database = gOpenStudentDatabase.get();
    return database && database->IsLoaded() ? database : nullptr;
}

const TRecordObject* customerRecord(std::string_view fileName) {
    const TStudentDatabase* database = openDatabase();
    if (!database)
        return nullptr;
    const Str255 customer = getCustomerNameFromFileName(Str255(fileName));
    return database->FindKeyRecord(customer.text());
}

} // namespace

bool findStudentRecordForFile(std::string_view fileName, tRecordStruct* record) {
    const TRecordObject* found = customerRecord(fileName);
    if (!found)
        return false;
    found->GetAll(*record);
    return true;
}

bool findInDatabaseAndReturnString(std::string_view key, short field, Str255& value) {
    // Asked separately because customerRecord returns null both without a database and without a
    // student, and only the first is a failure here.
    if (!openDatabase())
        return false;
    if (const TRecordObject* found = customerRecord(key))
        value = Str255(found->Get(field));
    return true;
}

bool findStringAndCopyToDatabaseStructure(std::string_view key, tRecordStruct* record) {
    *record = tRecordStruct();
    const TRecordObject* found = customerRecord(key);
    if (!found)
        return false;
    // Counting starts at 1 because field numbers are the indexes; slot 0 stays empty from the
    // reset above.
    for (short n = 1; n <= kShownFieldCount; ++n)
        record->fields[size_t(n)] = Str255(found->Get(n));
    return true;
}

short studentRecordLookup(tRecordStruct* record, std::string_view fileName) {
    return findStudentRecordForFile(fileName, record) ? 1 : 0;
}
