#include "school/SchoolQuestions.h"

namespace {

std::optional<std::string> noName(const std::string&) { return std::nullopt; }
std::optional<tStudentOrder> noQuantities(const tQuantityQuestion&) { return std::nullopt; }

} // namespace

vorn::Installed<tStudentNameQuestion> gStudentNameQuestion(noName);
vorn::Installed<tPackageQuantityQuestion> gPackageQuantityQuestion(noQuantities);
constinit vorn::Installed<tStudentDatabaseWindowRunner> gStudentDatabaseWindow;
