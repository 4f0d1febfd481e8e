// The copy of an image file that the outside image editor receives: beside the source under a
// free "copy" name. A JPEG that needs no turning is copied byte for byte (no second lossy
// encoding, its embedded profile kept); every other file is written as TIFF under ".TIF", so
// that the extension always says what the file holds. With the embedded-profile switch on, a
// copy whose pixels were read unmatched carries the source's profile inside it.

#include "capture/AllFilesHandler.h"

#include "imaging/ImageFileCopies.h"
#include "imaging/ImageFileSettings.h"
#include "imaging/ImageFileWriting.h"
#include "imaging/OwnedOffscreen.h"
#include "capture/NewAllFilesHandler.h"
#include "platform/files/FileSpecs.h"
#include "utilities/copying/FileCopy.h"
#include "utilities/naming/ImageFileNames.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/text/PascalStrings.h"

#include <string>
#include <vector>

namespace {

constexpr short kProgressWindow = 9003;

// Stops the progress indicator on every way out.
class CProgressRun {
public:
    explicit CProgressRun(const char* title) {
        getTMyProgressIndicator()->Start(-1, kProgressWindow, Str255::fromUtf8(title), 0);
    }
    ~CProgressRun() { getTMyProgressIndicator()->Stop(); }
    CProgressRun(const CProgressRun&) = delete;
    CProgressRun& operator=(const CProgressRun&) = delete;
};

std::string upperExtension(const Str255& name) {
    Str255 extension = getExtensionFromSourceFile(name);
    convertStringToUpper(extension);
    return std::string(extension.text());
}

// The name with its extension replaced by ".TIF", within a specification's 63 characters.
Str63 tiffName(const Str255& name) {
    const std::string base(pascalText(getBaseNameFromName(name)));
    const std::string extension = ".TIF";
    return Str63(base.substr(0, Str63::kCapacity - extension.size()) + extension);
}

} // namespace

bool TAllFilesHandler::ConvertFile(FSSpec* file, bool noRotation) {
    if (!file)
        return false;
    const Str255 name = GetFullFileName(file);
    const bool isJPEG = upperExtension(name) == ".JPG";
    const CProgressRun progress(isJPEG ? "Copying File…" : "Converting File to a TIFF File…");

    const FSSpec source = *file;
    const bool turned = !noRotation && fRotation != 0;
    if (isJPEG && !turned) {
        FSSpec target = source;
        if (getUniqueNameWithCopyBeforeExtForLongNames(&target) != noErr ||
            doCopyTheFile(&source, &target, false) != noErr)
            return false;
        *file = target;
        return true;
    }

    // Camera files are read matched into the working space when the switch is on; every other
    // file is read as its numbers stand, in the space of its own profile.
    std::vector<UInt8> profile;
    if (embeddedProfileSwitchIsOn()) {
        fNewAllFilesHandler->SetCurrentFile(source);
        if (!fNewAllFilesHandler->IsValidFile())
            profile = embeddedProfileOfFile(source);
    }

    SetCurrentFile(source);
    const float rotation = fRotation;
    if (noRotation)
        fRotation = 0;
    vorn::tOwnedOffscreen image(GetFullSizeImage());
    fRotation = rotation;
    if (!image)
        return false;

    FSSpec target = source;
    target.name = isJPEG ? Str63::fromPascal(source.name) : tiffName(name);
    const short type = isJPEG ? kFileTypeJPEG : kFileTypeTIFF;
    if (getUniqueNameWithCopyBeforeExtForLongNames(&target) != noErr ||
        !saveOffscreenWithProfile(type, image.get(), target, false, profile))
        return false;
    *file = target;
    return true;
}
