#pragma once
// A student's record put into the 20 predefined texts: a template's text objects then print the
// student's fields in place of their labels.

#include "school/StudentRecords.h"

// Fields 1 to 20 of the record become predefined texts 1 to 20 (an empty field empties its
// text), and the texts are written to the user defaults; false when they could not be written.
[[nodiscard]] bool copyStudentToPredefinedStrings(const TRecordObject& record);
