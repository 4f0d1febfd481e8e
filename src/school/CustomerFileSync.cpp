/*
 * Copies student records into customer files one student at a time. The folder and the record's
 * key lead to a file spec and then a path; the file is read into memory, changed there and written
 * back through the same spec. The loop over the database sorts students into its counts purely by
 * the result code of that single update.
 */
#include "school/CustomerFileSync.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/toolbox/ResultCodes.h"
#include "sittings/CustomerOrderFiles.h"

namespace fs = std::filesystem;

OSErr updateCustomerFileFromRecord(const fs::path& folder, const TRecordObject& record, std::string_view school) {
    FSSpec inside;
    OSErr error = directoryIdForPath(folder, &inside.vRefNum, &inside.parID);
    if (error != noErr)
        return error;
    FSSpec info;
    error = customerInfoFileFSSpec(record.Key(), inside, &info);
    if (error != noErr)
        return error;
    fs::path path;
    if (pathFromFSSpec(&info, &path) != noErr)
        return fnfErr;
    // symlink_status looks at the link itself, so a link is refused even when it leads to a
    // regular file.
    std::error_code status;
    if (!fs::is_regular_file(fs::symlink_status(path, status)))
        return bdNamErr;
    tCustOrder customer;
    // Reading first keeps what the customer holds beyond the members set below.
    error = readCustomerInfo2(info, &customer);
    if (error != noErr)
        return error;
    // Record fields count from 1 and the slots from 0: field 1 goes to textFields[0].
    for (short n = 1; n <= kCustOrderTextFieldCount; ++n)
        customer.textFields[n - 1] = Str255(record.Get(n));
    customer.textFieldsFilled = 1;
    // A longer school name is cut to what a Str63 holds.
    customer.schoolName = Str63(school.substr(0, Str63::kCapacity));
    return writeCustomerInfo(info, &customer);
}

tCustomerSyncCounts synchronizeCustomerFiles(const fs::path& folder, const TStudentDatabase& database,
                                             std::string_view school, const std::function<bool()>& step) {
    tCustomerSyncCounts counts;
    for (const TRecordObject* record : database.Records()) {
        switch (updateCustomerFileFromRecord(folder, *record, school)) {
        case noErr:
            ++counts.updated;
            break;
        case fnfErr:
            ++counts.missing;
            break;
        case bdNamErr:
            ++counts.refused;
            break;
        default:
            ++counts.failed;
            break;
        }
        // The student is counted before the step is asked, so a stopped run's counts include the
        // last one handled.
        if (step && step()) {
            counts.stopped = true;
            break;
        }
    }
    return counts;
}
