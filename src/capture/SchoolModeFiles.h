#pragma once
// Which files belong to the current student in school photography: the test that keeps
// another student's images out of a sitting (and so out of its orders and prints).

#include "platform/toolbox/PascalString.h"
#include "utilities/files/FileObject.h"

// The student of a handler that has none yet.
inline constexpr const char* kUnknownStudent = "???";

// Set by the school-photography code while its special database mode runs: the test then
// applies outside a started sitting too.
extern bool gIsSpecialDbMode;

// The application's own text files never belong to a sitting. Otherwise, in school mode (with a
// started sitting or the special database mode, and accept-all off) the file must be the
// student's: with exact match its customer name equals the student's, without it its name
// starts with the student's name followed by the end of the name or by a character that is no
// letter or digit ("ANN" takes "ANN_0001.jpg", never "ANNA_0001.jpg"). Case is ignored. An
// unknown student outside a sitting is first looked up from the folder's order files, then from
// the file's own name; `student` keeps what was found.
bool isFileOfStudent(const CFileObject& file, Str255& student);
