/*
 * Decides which texts may serve as a student name and builds a name from the clock. Typed names
 * are refused with a reason, while scanned IDs are altered to fit, both under the same length
 * limit.
 */
#include "school/StudentNames.h"

#include "utilities/naming/FileNameComponents.h"

#include <cstdio>

namespace {

// Room for "<name>.info" in a short name.
constexpr size_t kLongestStudentName = 58;

} // namespace

std::optional<std::string> refusalOfTypedStudentName(std::string_view name) {
    if (name.find('_') != std::string_view::npos)
        return "You can not use an underscore '_' sign in the customer name";
    if (!isSafeFileNameComponent(name, kLongestStudentName) || name == "..")
        return "The customer name can not be empty, begin with '.', or hold '/', ':' or control characters";
    return std::nullopt;
}

std::string studentNameFromID(std::string_view id) { return safeFileNameComponent(id, kLongestStudentName); }

std::string studentDialogProposal(bool sittingStarted, bool idFromDate, const DateTimeRec& now) {
    if (!sittingStarted || !idFromDate)
        return {};
    return proposedStudentName(now.hour, now.minute, now.second, now.year, now.month, now.day);
}

std::string proposedStudentName(int hour, int minute, int second, int year, int month, int day) {
    // Two-digit years are taken as 2000 to 2099, so 24 becomes 2024.
    if (year < 100)
        year += 2000;
    char text[32];
    // Zero padding keeps each part in its place: 9:05:07 on 3 February 2024 gives
    // "09050720240203".
    std::snprintf(text, sizeof text, "%02d%02d%02d%04d%02d%02d", hour, minute, second, year, month, day);
    return text;
}
