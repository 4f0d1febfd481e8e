#pragma once
// The student database asked before school work goes on: the operator confirms the database of
// the sitting before its orders or yearbook photos print (window 1364), and a student starting
// at a sitting is looked up in it (window 1297 when the ID is not there). The station's windows
// answer (windows/school/, installed by vorn-x's wiring); headless the stand-ins decline.

#include "platform/toolbox/Installed.h"
#include "school/SchoolQuestions.h"
#include "school/StudentDatabase.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kNoDatabaseSelected[] = "No Database Selected";
inline constexpr char kDatabaseNotFound[] = "Could not find database";

// The database the sitting folder's link names, as the confirmation shows it: its file name
// (MacRoman) and file; "No Database Selected" without a link, "Could not find database" for a
// link whose file is not in the database folder.
struct tDatabaseToConfirm {
    std::string name;
    std::optional<std::filesystem::path> file;
};
tDatabaseToConfirm databaseToConfirm(const std::filesystem::path& sittingFolder,
                                     const std::filesystem::path& databaseFolder);

// The schools whose databases the folder holds (MacRoman names, sorted): its visible plain files
// but the sitting link and the label template.
std::vector<std::string> schoolDatabaseNames(const std::filesystem::path& databaseFolder);

// The confirmation posed over the station's places; true when left with OK.
using tConfirmStudentDatabase = bool (*)();
extern vorn::Installed<tConfirmStudentDatabase> gConfirmStudentDatabase;

// Whether school prints may go on: always without the database in use, else as the operator
// confirms.
bool confirmDatabaseWindow();

// How a student's look-up ended.
enum class StudentLookup {
    found,        // a record taken (or added) for the student
    retry,        // the operator asks for the ID again, or cancelled
    returnToMain, // the operator goes back to the main window
    declined,     // left otherwise: the sitting goes on without a record
    noDatabase,   // no database is open
};

// The record taken for a student: its key and shown fields (MacRoman) and the school's name.
struct tStudentRecordTaken {
    std::string key;
    std::array<std::string, kShownFieldCount> fields;
    std::string databaseName;
};

// The look-up of a student's ID in the open database, asking the operator when it is not there.
using tStudentLookup = StudentLookup (*)(const std::string& student, tStudentRecordTaken* taken);
extern vorn::Installed<tStudentLookup> gStudentLookup;
