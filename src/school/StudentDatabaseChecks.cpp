#include "school/StudentDatabaseChecks.h"

#include "platform/toolbox/PascalString.h"
#include "preferences/general/DatabaseSettings.h"
#include "school/StudentDatabaseFiles.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

bool nobodyConfirms() { return false; }

StudentLookup noLookup(const std::string&, tStudentRecordTaken*) { return StudentLookup::noDatabase; }

} // namespace

constinit vorn::Installed<tConfirmStudentDatabase> gConfirmStudentDatabase{&nobodyConfirms};
constinit vorn::Installed<tStudentLookup> gStudentLookup{&noLookup};

tDatabaseToConfirm databaseToConfirm(const fs::path& sittingFolder, const fs::path& databaseFolder) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present and leads to "Could not find database".
    if (sittingFolder.empty() || !fs::exists(fs::symlink_status(sittingFolder / kDatabaseAliasFileName, error)))
        return {kNoDatabaseSelected, std::nullopt};
    const std::optional<fs::path> file =
        databaseFolder.empty() ? std::nullopt : databaseOfSittingFolder(sittingFolder, databaseFolder);
    if (!file || !fs::is_regular_file(*file, error))
        return {kDatabaseNotFound, std::nullopt};
    return {std::string(Str255::fromUtf8(file->filename().string()).text()), file};
}

std::vector<std::string> schoolDatabaseNames(const fs::path& databaseFolder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives an empty list; an error midway ends the loop and keeps
    // the names read so far.
    for (fs::directory_iterator it(databaseFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A separate error code, so one unreadable entry is skipped without ending the loop.
        std::error_code kind;
        if (name.empty() || name.front() == '.' || name == kDatabaseAliasFileName || name == kLabelTemplateFileName ||
            !fs::is_regular_file(it->symlink_status(kind)))
            continue;
        names.emplace_back(Str255::fromUtf8(name).text());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool confirmDatabaseWindow() {
    if (getMyDatabasePrefs()->useDatabase == 0)
        return true;
    return gConfirmStudentDatabase.get()();
}
