#pragma once
// Student names, typed or scanned, become the first part of the student's file names ("<name>_
// <extension>", "<name>.info"), so they reach a path only through the one safe-name rule
// (utilities/naming/FileNameComponents.h).

#include "platform/toolbox/Clock.h"

#include <optional>
#include <string>
#include <string_view>

// Why a typed name is refused: an underscore (it would end the customer name early), or text
// the safe-name rule would change ('/', ':', control characters, a leading '.', "..", empty,
// too long). None for a name taken as it stands.
std::optional<std::string> refusalOfTypedStudentName(std::string_view macRomanName);

// A scanned ID as a student name: taken with its underscores, made safe.
std::string studentNameFromID(std::string_view macRomanID);

// The fourteen digits proposed for a name: hour, minute, second, year, month, day.
std::string proposedStudentName(int hour, int minute, int second, int year, int month, int day);

// What the student dialog proposes: the time and date of `now` when a sitting has been started
// and the settings take the student's ID from the date, else nothing.
std::string studentDialogProposal(bool sittingStarted, bool idFromDate, const DateTimeRec& now);
