/*
 * Moves a school's student records between a delimited text file and a TStudentDatabase, and ties
 * sitting folders to that file through an alias. A typed name first becomes a path in the database
 * folder; loading parses the whole file before the database is touched, and exporting writes all
 * records and then clears the changed flag. The loaded flag links the two directions: a refused
 * load turns it off, and export and backup check it before they write. Label templates go through
 * the same whole-file reading and writing helpers.
 */
#include "school/StudentDatabaseFiles.h"

#include "platform/files/DirectoryIds.h"
#include "platform/files/FileSpecs.h"
#include "platform/files/PosixFiles.h"
#include "platform/files/SideFiles.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/ResultCodes.h"
#include "school/WholeFiles.h"
#include "utilities/aliases/AliasFiles.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/UserMessages.h"

namespace fs = std::filesystem;

namespace {

void tell(const std::string& text) { DisplayFailureMessage(text.c_str()); }

void tell(const std::string& text, const fs::path& file) { tell(text + " (" + file.filename().string() + ")"); }

OSErr writeTextFile(const fs::path& file, std::string_view bytes, OSType type) {
    // The content goes first and its error ends the function, so the Finder type and creator are
    // set only on a file that was written.
    const OSErr error = vorn::writeFileAtomically(
        file, std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    if (error != noErr)
        return error;
    tFinderInfo info;
    info.type = type;
    info.creator = fourCC("KUVz");
    (void)writeFinderInfo(file, info); // the file is found by its name; the type serves the Finder
    return noErr;
}

} // namespace

std::optional<std::string> refusalOfSchoolName(std::string_view name) {
    if (name.empty())
        return "School name can not be an empty string";
    if (!isSafeFileNameComponent(name) || name == "..")
        return "A school name can not begin with '.', or hold '/', ':' or control characters";
    return std::nullopt;
}

std::optional<fs::path> studentDatabaseFile(const fs::path& databaseFolder, std::string_view schoolName) {
    if (const auto refusal = refusalOfSchoolName(schoolName)) {
        tell(*refusal);
        return std::nullopt;
    }
    fs::path file;
    // fnfErr is accepted because a new school has no file yet; the path is still needed to create
    // it later.
    const OSErr error = pathForChild(databaseFolder, schoolName, &file);
    if (error != noErr && error != fnfErr) {
        tell("The school name can not name a file");
        return std::nullopt;
    }
    return file;
}

bool readStudentFile(const fs::path& file, char delimiter, std::vector<TRecordObject>* records) {
    // Cleared before the first possible failure, so a caller that reuses its vector never keeps
    // records of an earlier file.
    records->clear();
    std::string text;
    if (readWholeFile(file, &text) != WholeFileRead::read) {
        tell("An error occured while opening the file", file);
        return false;
    }
    // Lines are counted from 1, so a refusedLine of 0 means that the whole text was accepted.
    tDatabaseTextRead read = readDatabaseText(text, delimiter);
    if (read.refusedLine != 0) {
        tell(read.refusal, file);
        return false;
    }
    *records = std::move(read.records);
    return true;
}

bool loadStudentDatabase(TStudentDatabase& database, const fs::path& file, char delimiter) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link whose target is gone still counts as
    // present. It then fails in readStudentFile instead of passing for a new school with an empty
    // database.
    if (!fs::exists(fs::symlink_status(file, error))) {
        database.Load({});
        return true;
    }
    std::vector<TRecordObject> records;
    if (!readStudentFile(file, delimiter, &records)) {
        // With the flag off, exportStudentDatabase refuses and backupStudentDatabase does nothing,
        // so the file that could not be read is not overwritten.
        database.SetLoaded(false);
        return false;
    }
    database.Load(std::move(records));
    return true;
}

OSErr exportStudentDatabase(TStudentDatabase& database, const fs::path& file, char delimiter) {
    if (!database.IsLoaded()) {
        tell("The student database was not loaded, so its file was not written", file);
        return paramErr;
    }
    // The result is both the test and the record's number for At(): 0 means that every record can
    // be written. A field with the delimiter inside would be split in two at the next reading and
    // shift the fields after it.
    if (const long unwritable = database.FirstUnwritableRecord(delimiter)) {
        tell("The student database was not written: the record of " + database.At(unwritable)->Key() +
                 " holds the field delimiter",
             file);
        return paramErr;
    }
    const OSErr error = writeTextFile(file, databaseText(database.Records(), delimiter), fourCC("TEXT"));
    if (error != noErr) {
        tell("The student database could not be written", file);
        return error;
    }
    // Cleared only after a successful write. After a failure the database still counts as changed,
    // so the next backup tries again.
    database.ClearChanged();
    return noErr;
}

OSErr backupStudentDatabase(TStudentDatabase& database, const fs::path& file, char delimiter) {
    // An unloaded database is passed over here with noErr, because exportStudentDatabase would
    // answer it with a message and paramErr.
    if (!database.IsLoaded() || !database.IsChanged())
        return noErr;
    return exportStudentDatabase(database, file, delimiter);
}

bool linkSittingFolderToDatabase(const fs::path& sittingFolder, const fs::path& databaseFile) {
    FSSpec folder;
    FSSpec target;
    if (directoryIdForPath(sittingFolder, &folder.vRefNum, &folder.parID) != noErr ||
        myMakeFSSpecFromPath(databaseFile, &target) != noErr)
        return false;
    return writeAliasFileForDatabase(target, folder);
}

// A folder without a link returns none without a message. Once a link exists, every way of not
// finding the database ends in the message below.
std::optional<fs::path> databaseOfSittingFolder(const fs::path& sittingFolder, const fs::path& databaseFolder) {
    const fs::path link = sittingFolder / kDatabaseAliasFileName;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(link, error)))
        return std::nullopt;
    FSSpec target;
    const OSErr resolved = resolveAliasFile(link, &target);
    // A target that no longer exists at its old place is good enough, since only its name is used
    // to look in the database folder.
    if (resolved == noErr || resolved == fnfErr) {
        // Only the name is taken from the link: the database is always the one in the database folder.
        fs::path file;
        // The candidate must be a regular file, and its resolved path must lie within the resolved
        // folder. A link inside the database folder that leads elsewhere is thus turned down,
        // although its name matches.
        if (pathForChild(databaseFolder, target.name.text(), &file) == noErr && fs::is_regular_file(file, error) &&
            vorn::isPathWithin(vorn::resolvedPath(databaseFolder), vorn::resolvedPath(file)))
            return file;
    }
    tell("Original Database File could not be found!");
    return std::nullopt;
}

OSErr writeLabelTemplate(const fs::path& file, const tFieldLabels& labels) {
    const OSErr error = writeTextFile(file, labelTemplateBytes(labels), kLabelTemplateFileType);
    if (error != noErr)
        tell("The label template could not be written", file);
    return error;
}

bool readLabelTemplate(const fs::path& file, tFieldLabels* labels) {
    std::string bytes;
    if (readWholeFile(file, &bytes) != WholeFileRead::read) {
        tell("The label template file could not be read", file);
        return false;
    }
    // Parsed into a value of its own, so the caller's labels stay as they were when the file is
    // too short.
    const auto read = labelsFromTemplateBytes(bytes);
    if (!read) {
        tell("The label template file is too short to hold 20 labels", file);
        return false;
    }
    *labels = *read;
    return true;
}
