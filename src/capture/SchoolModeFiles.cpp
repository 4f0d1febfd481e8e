/*
 * Decides whether a file belongs to the current student. isFileOfStudent first refuses the
 * program's own text files, then accepts everything when the school rules do not apply, and only
 * after that compares names in upper case. A student found on the way is written back to the
 * caller's string, so later files are compared with that name.
 */
#include "capture/SchoolModeFiles.h"

#include "platform/files/FileOperations.h"
#include "platform/files/FileSpecs.h"
#include "preferences/general/DatabaseSettings.h"
#include "preferences/general/InputSettings.h"
#include "sittings/CustomerOrderFiles.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/text/PascalStrings.h"

#include <cctype>
#include <string>

bool gIsSpecialDbMode = false;

namespace {

constexpr OSType kOwnTextType = fourCC("TEXT");
constexpr OSType kOwnCreator = fourCC("KUVz");

// The file object carries the type it would be created with; the file on disk says what it is.
bool isOwnTextFile(const FSSpec& spec) {
    FInfo info;
    return FSpGetFInfo(&spec, &info) == noErr && info.fdType == kOwnTextType && info.fdCreator == kOwnCreator;
}

std::string upper(ConstStr255Param text) {
    Str255 copy = Str255::fromPascal(text);
    convertStringToUpper(copy);
    return std::string(copy.text());
}

Str255 studentFromFolder(const FSSpec& file) {
    FSSpec folder = file;
    // With its name emptied, the specification stands for the folder holding the file, which is
    // what the order-file lookup is given.
    folder.name = Str63();
    Str255 student = getNextCustomerFromInfoFile(Str255(), folder);
    if (student.empty()) {
        const Str255 name = GetFullFileName(&file);
        student = getCustomerNameFromFileName(name);
    }
    if (student.empty())
        student.assign(kUnknownStudent);
    return student;
}

bool startsWithName(const std::string& fileName, const std::string& student) {
    if (fileName.size() < student.size() || fileName.compare(0, student.size(), student) != 0)
        return false;
    // An empty student name matches any file, and equal lengths mean that nothing follows the
    // name.
    if (student.empty() || fileName.size() == student.size())
        return true;
    // The unsigned cast keeps std::isalnum within its defined range. Bytes from 0x80 up, such as
    // accented letters, do not count as the end of the name.
    const unsigned char next = static_cast<unsigned char>(fileName[student.size()]);
    return next < 0x80 && !std::isalnum(next);
}

} // namespace

bool isFileOfStudent(const CFileObject& file, Str255& student) {
    const FSSpec& spec = file.GetFileSpec();
    if (isOwnTextFile(spec))
        return false;
    if (!IsSchoolPhotographyMode())
        return true;
    const TVORNFileHandler* input = getCurrentInputHandler();
    const bool started = input && input->IsStartSitting();
    if ((!started && !gIsSpecialDbMode) || getMyInputPrefs()->schoolAcceptAllFiles != 0)
        return true;
    // During a started sitting the student is left as it is, even when unknown.
    if (student.text().starts_with(kUnknownStudent) && !started)
        student = studentFromFolder(spec);

    const Str255 fullName = GetFullFileName(&spec);
    const std::string fileName = upper(fullName);
    const std::string studentName = upper(student);
    if (getMyDatabasePrefs()->exactMatch != 0)
        return upper(getCustomerNameFromFileName(fullName)) == studentName;
    return startsWithName(fileName, studentName);
}
