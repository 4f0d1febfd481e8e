/*
 * Supplies the default answers of the school questions: with no window installed, asking ends at
 * once, just as when the operator cancels.
 */
#include "school/SchoolQuestions.h"

namespace {

std::optional<std::string> noName(const std::string&) { return std::nullopt; }
std::optional<tStudentOrder> noQuantities(const tQuantityQuestion&) { return std::nullopt; }
bool backToMain() { return false; }
std::optional<long> noNumber(long) { return std::nullopt; }

} // namespace

vorn::Installed<tStudentNameQuestion> gStudentNameQuestion(noName);
vorn::Installed<tPackageQuantityQuestion> gPackageQuantityQuestion(noQuantities);
vorn::Installed<tNoStudentQuestion> gNoStudentQuestion(backToMain);
vorn::Installed<tFirstCustomerNumberQuestion> gFirstCustomerNumberQuestion(noNumber);
constinit vorn::Installed<tStudentDatabaseWindowRunner> gStudentDatabaseWindow;
