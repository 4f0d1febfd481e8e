#pragma once
// Backing a sitting up into one of the five backup destinations of the start-sitting settings.
// Per destination the record decides the folder (asked or fixed, with or without a subfolder),
// whether existing files are replaced, which images are copied (those the camera handler saved
// during the sitting, or the image list), and whether each is copied unchanged or converted to
// another file type with rotation, orientation and an optional crop and resampling to a size.
//
// Every copy goes through a temporary file renamed into place, so a replaced file is never lost
// to a failed copy. An image is always named after and read from the same file: a saved file
// that is converted is found in the input handler's list by its file, never by its position.
// Every failure is reported and makes the run's result false; the run goes on past it, and at
// its end the operator is told how many images were left out.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

#include <string>
#include <vector>

struct tBackupFilesStruct;
class TImageFileList;

enum : short {
    kBackupCommandNumber = 1327,
    kBackupProgressWindow = 9005,
    kUseExistingBackupFolderAlert = 1015, // ^0 the name; item 1 uses the existing folder
};

// The rotation choices of a backup record.
enum : SInt16 { kBackupOwnRotation = 0, kBackupNoRotation = 1, kBackupDefaultRotation = 2 };

// The name of an image's backup: a plain copy (type 1) keeps the source's name; a conversion
// drops the source's extension (the text after its last ".", when there is one) and takes the
// file type's. Cut to 63 characters, extension kept.
Str255 backupFileName(const Str255& sourceName, short saveFileType);

// What the operator is told when images of a backup were left out: how many of how many, and
// whether the operator stopped it.
std::string backupShortfallText(short backupNumber, long leftOut, long total, bool stopped);

// The target rectangle of a crop: the record's size (768 by 512 when both are 0), width and
// height exchanged with the match-orientation flag when exactly one of image and target is
// landscape.
Rect backupTargetRect(const tBackupFilesStruct& record, const Rect& image);
// The resampling method of a crop: the reduction method when the crop is at least as high and
// as wide as the target, else the other resizing method.
short backupResamplingMethod(const Rect& crop, const Rect& target);

class TBackupFilesCommand {
public:
    // Borrows the record and the list (null: no images).
    TBackupFilesCommand(tBackupFilesStruct* record, TImageFileList* images, bool colorBalance, short backupNumber);

    // Runs the backup; true when every image was backed up (an empty list backs nothing up and
    // succeeds), false when the destination was refused, any image failed or the operator
    // stopped it.
    bool DoIt();

    // The destination folder (folder form); false to back nothing up.
    bool ShowDestinationDialog(FSSpec* dest);
    // 0 with `dest` the new or existing subfolder, or -99 when cancelled.
    OSErr PromptForNewFolderName(FSSpec* dest);
    // Converts the handler's image of that file into `dest`; true when written.
    bool SaveAsCustomType(const FSSpec& source, FSSpec dest, short type);
    // A new offscreen of the target size holding the image's crop, or null (reported).
    GWorldPtr CropGWorldToNewSize(GWorldPtr image);
    // The image, or, when it had to be turned, a new offscreen (the image is then disposed).
    GWorldPtr SetOrientation(GWorldPtr image);

    long CopiedCount() const { return fCopied; }
    long FailedCount() const { return fFailed; }

private:
    std::vector<FSSpec> sourcesToCopy() const;
    bool copyOne(const FSSpec& source, const FSSpec& destinationFolder);

    tBackupFilesStruct* fRecord;
    TImageFileList* fImages;
    bool fColorBalance;
    short fBackupNumber;
    long fCopied = 0;
    long fFailed = 0;
};
