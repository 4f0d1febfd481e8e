#pragma once
// Customer files brought in line with the student database: the file "<ID>.info" of a student
// in one folder takes the student's 20 fields, its database flag and the school's name. The ID
// comes from school office data, so it names a file only when it is one safe name component, and
// only a plain file inside the folder is rewritten (never a link to somewhere else).

#include "platform/toolbox/MacTypes.h"
#include "school/StudentDatabase.h"

#include <filesystem>
#include <functional>
#include <string_view>

// Rewrites the student's customer file in the folder when there is one: noErr; fnfErr when there
// is none; bdNamErr when the ID cannot name a file in the folder or the name is no plain file;
// the read's or write's code (told) when it cannot be read or written, the file then unchanged.
OSErr updateCustomerFileFromRecord(const std::filesystem::path& folder, const TRecordObject& record,
                                   std::string_view macRomanSchool);

struct tCustomerSyncCounts {
    long updated = 0;
    long missing = 0; // students without a customer file in the folder
    long refused = 0; // IDs that cannot name a file there
    long failed = 0;  // files that could not be read or written
    bool stopped = false;
};

// Every student's customer file in the folder, in display order; `step` runs after each student
// and answers true to stop.
tCustomerSyncCounts synchronizeCustomerFiles(const std::filesystem::path& folder, const TStudentDatabase& database,
                                             std::string_view macRomanSchool, const std::function<bool()>& step = {});
