#pragma once
// Whether a file name carries an image number (plain names "Smith_0012.jpg", names that end in
// digits, date-coded names whose last five digits are the number), and the search of a folder
// or a whole folder tree for the files that carry one, added to an input handler's image list.

#include "platform/files/FileTypes.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <functional>

// What the searches need of an input handler's image list; the input handler of the sittings
// subsystem implements it.
class MFoundImageSink {
public:
    virtual ~MFoundImageSink() = default;
    // Adds the file when the handler takes it for a valid image file and does not list it yet;
    // a file that cannot be opened is reported by the handler. True when added.
    virtual bool AddFileToList(const FSSpec& file) = 0;
    // Adds the file unless a file of the same location is listed. True when added.
    virtual bool AddToList(const FSSpec& file) = 0;
    virtual long GetNumberOfFiles() = 0;
};

// Where the current input handler's list is found; until the application installs a source
// there is no current handler.
using CurrentImageSinkSource = MFoundImageSink* (*)();
extern vorn::Installed<CurrentImageSinkSource> gCurrentImageSinkSource;
MFoundImageSink* getCurrentImageSink();

// The number text is the text between the last "_" and the last "."; without "_", the run of
// at most maxDigits decimal digits directly before the "." (the end of the name when it has
// none and no extension is required). A number text that is empty or not all digits carries
// no number.
bool matchBexaImageFile(ConstStr255Param name, SInt32 number, short maxDigits, bool extensionRequired);
// The rule above with five digits and a required extension, then, for a name without "_", the
// whole run of digits before the last ".".
bool matchImage(ConstStr255Param name, SInt32 number);

// Adds every file of the folder, or of its subfolder of that name (compared ignoring case; may
// be empty), whose name carries the number, through the handler's AddFileToList. The folder is
// in the folder form (its own id in parID). True when the folder could be listed.
bool findImage(const FSSpec& folder, ConstStr255Param subfolderName, SInt32 number, MFoundImageSink* handler);
// The same for the current handler: true as soon as its list holds a file after an addition.
bool findImage(const FSSpec& folder, ConstStr255Param subfolderName, SInt32 number);

inline constexpr short kSearchStopped = -99;
// Walks the folder (folder form) and every folder inside it, visible or not, and adds each
// visible file that carries the number through the handler's AddToList. Folders are entered
// once each and never through a symbolic link. Between entries it polls the progress
// indicator and the cancel key. 0 when the walk ends or the handler holds maxCount files or
// more; kSearchStopped when the operator stopped it.
short findFileInAllFolders(const FSSpec& folder, SInt32 number, MFoundImageSink* handler, short maxCount);
// The same walk asking `stopRequested` between entries instead of the progress indicator and the
// cancel key, for a walk off the event thread (the indicator is the event thread's).
short findFileInAllFolders(const FSSpec& folder, SInt32 number, MFoundImageSink* handler, short maxCount,
                           const std::function<bool()>& stopRequested);
