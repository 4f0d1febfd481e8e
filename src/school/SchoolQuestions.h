#pragma once
// What school photography asks the operator: the student's name (the student dialog), what to do
// when it was cancelled with no student known, the first customer number, and the package
// quantities of an order (the package quantity window). The station's windows answer
// (windows/school/, installed by vorn-x's wiring); headless the stand-ins decline, so nothing
// changes.

#include "platform/toolbox/Installed.h"
#include "school/StudentOrderFiles.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// A typed student name, already refused until safe; none when cancelled. The proposal (may be
// empty) is in the field when the dialog opens.
using tStudentNameQuestion = std::function<std::optional<std::string>(const std::string& proposal)>;
extern vorn::Installed<tStudentNameQuestion> gStudentNameQuestion;

// After a cancelled student dialog with no student known: true to ask for the student again,
// false to go back to the main window.
using tNoStudentQuestion = std::function<bool()>;
extern vorn::Installed<tNoStudentQuestion> gNoStudentQuestion;

// The first customer number of a student's pictures, shown with the current one; none when
// cancelled.
using tFirstCustomerNumberQuestion = std::function<std::optional<long>(long current)>;
extern vorn::Installed<tFirstCustomerNumberQuestion> gFirstCustomerNumberQuestion;

struct tQuantityQuestion {
    std::string student;
    std::string fileName;        // "???" before the student has an image
    std::filesystem::path image; // shown beside the rows; empty for none
    tStudentOrder order;         // the quantities the rows start with
};
// The quantities left with OK; none when cancelled.
using tPackageQuantityQuestion = std::function<std::optional<tStudentOrder>(const tQuantityQuestion&)>;
extern vorn::Installed<tPackageQuantityQuestion> gPackageQuantityQuestion;

// Where the student database window works: the folder of the schools' databases, and the current
// sitting's folder (empty for none), which is linked to the database it was photographed with.
struct tStudentDatabasePlaces {
    std::filesystem::path databaseFolder;
    std::filesystem::path sittingFolder;
    bool sittingHasImages = false;
};
// The student database window posed there, its changes written back as it is hidden; headless
// there is none and the command says so.
using tStudentDatabaseWindowRunner = void (*)(const tStudentDatabasePlaces& places);
extern vorn::Installed<tStudentDatabaseWindowRunner> gStudentDatabaseWindow;
