#pragma once
// What an image asks about its student order file (school photography): whether it orders
// anything, and where it is. The school code answers (school/ImageOrderAnswers.h) and the
// station's wiring installs it; until then (the spooler, a bare test) no image has one.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"

class MImageOrderFiles {
public:
    virtual ~MImageOrderFiles() = default;
    // True when the image's order file orders one of the defined packages.
    virtual bool DoesStudentHaveOrders(const FSSpec& image) = 0;
    // Given the image's specification (the file need not exist), the order file under its newer
    // name, else under the older ".i" name, into `spec`; false when neither exists.
    virtual bool DoesStudentOrderFileExist(FSSpec& spec) = 0;
};

// The installed answers, or null.
extern vorn::Installed<MImageOrderFiles*> gImageOrderFiles;
inline MImageOrderFiles* getImageOrderFiles() { return gImageOrderFiles.get(); }
