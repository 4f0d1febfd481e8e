#pragma once
// The student database on disk: the school's file in the database folder, read whole or refused
// whole, written whole through a temporary file; the link from a sitting folder to its
// database; and the label template file. Failures are told through the message path.

#include "platform/toolbox/MacTypes.h"
#include "school/StudentDatabase.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kDatabaseAliasFileName[] = "Database File Alias";
inline constexpr char kLabelTemplateFileName[] = "Label Template File";
inline constexpr OSType kLabelTemplateFileType = 0x6B75766C; // 'kuvl'

// Why a typed school name cannot name its database file (the one safe-name rule), or none.
std::optional<std::string> refusalOfSchoolName(std::string_view macRomanName);
// The database file of the school in the database folder; none, told, for a refused name.
std::optional<std::filesystem::path> studentDatabaseFile(const std::filesystem::path& databaseFolder,
                                                         std::string_view macRomanSchoolName);

// Every record of an import or database file; false, told with the line at fault, when the file
// cannot be read or is refused, and `records` then empty. An empty file holds no records.
[[nodiscard]] bool readStudentFile(const std::filesystem::path& file, char delimiter,
                                   std::vector<TRecordObject>* records);

// The database file into the database; a missing file starts the new school's empty database.
// False, told, and the database left as it was (and not loaded) when the file is refused.
[[nodiscard]] bool loadStudentDatabase(TStudentDatabase& database, const std::filesystem::path& file, char delimiter);

// Writes every record whole through a temporary file renamed over the old one (type 'TEXT',
// creator 'KUVz') and clears the changed flag. Refused, told, and the file untouched, when the
// database was never loaded (a failed load must not wipe the file) or a field holds the
// delimiter.
[[nodiscard]] OSErr exportStudentDatabase(TStudentDatabase& database, const std::filesystem::path& file,
                                          char delimiter);
// The export of a hidden window or closed review window: only a loaded database with changes.
[[nodiscard]] OSErr backupStudentDatabase(TStudentDatabase& database, const std::filesystem::path& file,
                                          char delimiter);

// Writes "Database File Alias" into the sitting folder, pointing at the database file.
bool linkSittingFolderToDatabase(const std::filesystem::path& sittingFolder, const std::filesystem::path& databaseFile);
// The database a sitting folder is linked to, looked for in the database folder only (a link
// from elsewhere never reaches another folder); none when the folder has no link, none and
// "Original Database File could not be found!" when the file is not in the database folder.
std::optional<std::filesystem::path> databaseOfSittingFolder(const std::filesystem::path& sittingFolder,
                                                             const std::filesystem::path& databaseFolder);

// The 20 field labels as a label template file (type 'kuvl', creator 'KUVz').
[[nodiscard]] OSErr writeLabelTemplate(const std::filesystem::path& file, const tFieldLabels& labels);
// False, told, for a missing or short file.
[[nodiscard]] bool readLabelTemplate(const std::filesystem::path& file, tFieldLabels* labels);
