#pragma once
// One image of the current sitting or folder: its file, the small picture drawn in thumbnails
// (made once, at the thumbnail's size, and kept), its pixel size, rotation, marks, colour values,
// e-mail addresses and scaling factor. The image file handler makes one per file, initialises it
// with IImageFileObject and owns it; the image list borrows it.

#include "imaging/OwnedOffscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/PascalString.h"
#include "settings/ColorAdjustRecords.h"
#include "sittings/PerImageRecords.h"
#include "utilities/files/FileObject.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Rotation commands.
enum : long {
    cRotate90 = 1151,
    cRotate180 = 1152,
    cRotate270 = 1153,
    cRotateToDefault = 1166,
};

inline constexpr const char* kGroupPhotoFolderName = "GROUP PHOTO FILES";

class TImageFileObject {
public:
    static constexpr size_t kEmailCount = 5;

    TImageFileObject() = default;
    ~TImageFileObject(); // releases the picture, closes and deletes the file object
    TImageFileObject(const TImageFileObject&) = delete;
    TImageFileObject& operator=(const TImageFileObject&) = delete;

    // Takes the file and ties the image to its group photo number, per-image records, customer
    // order file and orientation tag, as the settings ask.
    void IImageFileObject(std::unique_ptr<CFileObject> file, float rotation);

    CFileObject* GetFile() const { return fFile.get(); }
    void SetFile(std::unique_ptr<CFileObject> file);
    // The file's specification; an empty one without a file.
    FSSpec GetFileSpec() const;
    GWorldPtr GetOffscreen() const { return fPreview.get(); }
    void DeleteOffscreen() { fPreview.reset(); }
    void GetFileSize(Point& size) const { size = fFileSize; }
    void SetFileSize(Point size) { fFileSize = size; }
    float GetRotation() const { return fRotation; }
    void SetRotation(float degrees) { fRotation = degrees; }
    bool IsStaticImage() const { return fStatic; }
    long GetGroupNumber() const { return fGroupNumber; }
    bool IsSpecialImage() const { return fSpecial; }
    bool IsImageMarked() const { return fMarked; }
    bool IsShown() const { return fShown; }
    void SetShown(bool shown) { fShown = shown; }
    bool PreviewFailed() const { return fPreviewFailed; }
    short GetScalingFactor() const { return fScalingFactor; }
    void SetScalingFactor(short factor) { fScalingFactor = factor; }

    // Neither announces; the callers announce 1341.
    void MarkImage(bool marked) { fMarked = marked; }
    void MarkImage() { fMarked = !fMarked; }

    void SetColorAdjustValue(const myImageColorAdjustInfo* values);
    void GetColorAdjustValue(myImageColorAdjustInfo* values) const;
    // The colour the operator gave the picture: kept here, and in its records (its own and its
    // chroma-key record) where it has them on disk, so every view and every print of the image
    // shows it, the keyed pages' too.
    void KeepColour(const myImageColorAdjustInfo& colour);
    // The one-up framing the operator gave the picture; none until it was framed or shown there.
    const std::optional<tImageFraming>& GetFraming() const { return fFraming; }
    void KeepFraming(const tImageFraming& framing) { fFraming = framing; }

    // Sets the first address.
    void SetEmails(const Str63* address);
    const Str63& GetEmail(size_t index) const { return fEmails.at(index); }

    // The file's long name (kept from when the file was set); empty without a file.
    const Str255& GetFileName() const { return fLongName; }
    // The name of the folder holding the file; empty without a file.
    Str255 GetFolderName() const;

    // 1 landscape, 2 portrait, as the image is shown (after its rotation): by the kept picture,
    // else by the pixel size in the file's header, without decoding the image.
    short GetOrientation();

    // 1151, 1152, 1153 turn by 90, 180, 270 degrees; 1166 sets the input settings' default
    // rotation. Releases the picture and stores the rotation in the per-image records.
    void Rotate(long command);

    // Draws the image into `extent` of the port, fitted and placed at the extent's top left.
    // The first call gets the thumbnail from the handler and keeps it resampled to the fitted
    // size; when the handler has none, later calls draw nothing and ask no more.
    void DrawContents(CGrafPtr port, const Rect& extent, long position);

    // Toggles the yearbook photo; with writeToInfoFile, records it in the customer's order file
    // and takes the flag from the customer's other yearbook image. Announces 1341.
    void MarkAsSpecialImage(bool writeToInfoFile);
    // Toggles the group photo state; number 0 asks the operator for one, and a chosen number
    // writes the picture into the group photo folder. False when the operator cancelled or the
    // group photo file could not be written.
    bool MarkAsStaticImage(long number);
    // Asks for a new name until a rename succeeds or the operator cancels; true when renamed.
    bool RenameFile();
    // Back to the rotation of new images, and the property record (when kept) back to the
    // preview settings' defaults with that rotation.
    void ResetProperties();

private:
    // The image was turned: the records keep the new rotation, and the masks drawn on the picture
    // turn with it.
    void storeRotationInRecords();
    // Changes the image's own record and its chroma-key record, each where it is kept.
    void changeRecords(const std::function<void(tImageProperties&)>& own,
                       const std::function<void(tCKImageProperties&)>& keyed);
    void makeOrReadImageProperties(float rotation);
    // Made from the defaults at the image's turn; one read at another turn follows it.
    void makeOrReadCKImageProperties();
    void applyCustomerRecords();
    // The customer's file names its yearbook photo by file name: a rename takes the name along.
    void keepYearbookPhotoThroughRename(const FSSpec& oldSpec, const Str255& oldName);
    void applyOrientationTag();
    bool writeGroupPhotoFile();
    struct RenameResult {
        OSErr error = noErr;
        // The name of the order file that could not follow, when that stopped the rename.
        std::string orderFileStayed;
    };
    RenameResult renameTo(const Str255& newName);

    float fRotation = 0;
    bool fMarked = false;
    bool fShown = false;
    bool fPreviewFailed = false;
    myImageColorAdjustInfo fColorValues{};
    std::optional<tImageFraming> fFraming;
    std::array<Str63, kEmailCount> fEmails;
    vorn::tOwnedOffscreen fPreview;
    std::unique_ptr<CFileObject> fFile;
    Str255 fLongName;
    Point fFileSize;
    bool fStatic = false;
    long fGroupNumber = 0;
    bool fSpecial = false;
    short fScalingFactor = 0;
};

// The long name of a file: the file specification's own name, or, for a shortened long name, the
// name on disk.
Str255 longFileName(const FSSpec& spec);

// The rotation code of the file's orientation tag: 1 gives 3 (none), 6 gives 2 (90 degrees),
// 8 gives 1 (270 degrees); any other tag, or a file that cannot be read, gives -1.
short getRotationFromMetaData(const FSSpec* file);
