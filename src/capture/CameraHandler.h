#pragma once
// The camera side of every input handler: the start functions of a sitting, the camera protocol
// (find, grab, save, erase) whose defaults do nothing, the naming of new captures, the
// confirmation of a capture, the school-mode validity test and the copy of a hot-folder or card
// file into the sitting folder.
//
// A concrete handler derives from a file-type handler (TAllFilesHandler) first and from this
// class second. Both bases declare IsValidFile(CFileObject*): the file side's is the virtual
// test of the image list, this one is the school-mode test that the file side calls; a derived
// class that wants the file side's by its plain name says `using TAllFilesHandler::IsValidFile;`.
// GetImage is likewise on both sides (the list's image at a position, the camera's transfer):
// call TVORNFileHandler::GetImage(position) by its qualified name.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/SittingHooks.h"
#include "utilities/files/FileObject.h"

#include <memory>
#include <vector>

// The idle frequency of a handler that does not poll.
inline constexpr long kCameraNeverIdle = 0x7FFFFFFF;
// The idle frequency of the tethered cameras.
inline constexpr long kCameraIdleFrequency = 30;
// What FormatCard answers for a camera that cannot format its card from here (unimpErr).
inline constexpr OSErr kFormatCardUnsupported = -4;

class TCameraHandler : public MSittingStartHooks {
public:
    TCameraHandler();
    // Destroys the saved-file list with its file objects.
    ~TCameraHandler() override;
    TCameraHandler(const TCameraHandler&) = delete;
    TCameraHandler& operator=(const TCameraHandler&) = delete;

    // --- Start functions of a sitting (0 goes on) ---
    virtual void ICameraHandler() {}
    virtual void InitCameraHandler() {}
    short ProcessFunction1() override { return 0; }
    short ProcessFunction2() override { return 0; }
    short ProcessFunction3() override { return 0; }
    short ProcessFunction4() override { return 0; }
    short ProcessFunction5() override { return 0; }
    // The next image number becomes the number of images in the current list plus 1.
    short ProcessFunction6() override;
    short ProcessFunction7() override { return 0; }
    short ProcessFunction8() override { return 0; }
    void ProcessFunction10() override {}
    void ProcessFunction11() override {}
    // Empties the saved-file list.
    void ProcessFunction12() override { ClearSavedFileList(); }
    short FindCamera() override { return 0; }

    // --- The camera protocol; the tethered handlers override it ---
    virtual bool Check4NewImages() { return true; }
    virtual short GetThumbNail() { return 0; }
    virtual short GetImage() { return 0; }
    virtual bool CopyImageToFolder(FSSpec* target, bool replace);
    virtual bool IsCardInCamera() { return true; }
    virtual bool IsAnyImageInFrameBuffers() { return true; }
    virtual void ClearFrameBuffers() {}
    virtual void ResetCamera() {}
    virtual long GetIdleFrequency() { return kCameraNeverIdle; }
    short GetNumberOfImagesOnPCCard() override { return 0; }
    virtual short LiveMode() { return 0; }
    virtual short StandByMode() { return 0; }
    virtual short GrabMode() { return 0; }
    virtual short SaveMode() { return 0; }
    virtual void SetImageNumber(short number) { fImageNumber = number; }
    short CopyImagesFromPCCardToHardDisk() override { return 0; }
    virtual void CopyImagesFromPCCardToHardDisk(const FSSpec& folder) { (void)folder; }
    virtual void InstallCameraMenu() {}
    virtual void UnInstallCameraMenu() {}
    short ConfirmAndEraseImages() override { return 0; }
    // Formats the card in the camera, erasing every image on it; kFormatCardUnsupported where the
    // camera cannot.
    virtual OSErr FormatCard() { return kFormatCardUnsupported; }
    // The capture confirmation; true keeps the capture. The flag is not used here.
    virtual bool ConfirmSaveImage(bool& flag, FSSpec* spec);
    virtual GWorldPtr GetPreviewImageFromCamera() { return nullptr; }
    // The preview of a capture for its confirmation (the caller owns it), or null.
    virtual GWorldPtr GetPreviewImageFromCameraNew(FSSpec* spec);
    virtual bool IsFireWireCamera() { return false; }
    // The name of capture `number`: school name, the start-sitting handler's name, or base,
    // "_", four digits and extension. The caller makes it unique.
    virtual void GetFileName(long number, Str255& name);
    virtual void RestoreFileType(const FSSpec& spec) { (void)spec; }
    Str31 GetExtension() override { return Str31(); }
    Str255 GetBaseName() override { return Str255(); }
    virtual void CleanupImageFromCameraBody() {}
    virtual void ApplyColorSettings(FSSpec* spec) { (void)spec; }
    virtual short GrabImage() { return 0; }
    virtual void DeleteAllandRestartSitting() {}
    // The picture for the camera window (the caller owns it): the full-size image or the preview
    // of the camera's newest picture, held in the temporary file, which is deleted afterwards
    // when asked. None when there is no picture.
    virtual GWorldPtr GetImageFromCamera(bool deleteAfter, bool fullSize);
    virtual Str255 GetCameraSettingsString();
    virtual void DeleteTempFiles() {}

    // --- Saved files ---
    // Frees every file object of the saved-file list.
    void ClearSavedFileList();
    // The list itself; the handler keeps ownership of its file objects.
    tFileObjectList& GetSavedFileObjects() { return fSavedFileList; }
    // The files of the saved-file list, in the order they were saved.
    std::vector<FSSpec> GetSaveFileList() override;
    void ForgetSavedFile(const FSSpec& file) override;
    void AddToSavedFileList(std::unique_ptr<CFileObject> file);

    // --- Counters and the student ---
    void SetStartValue(long number) override { fStartValue = number; }
    long GetStartValue() const { return fStartValue; }
    void SetCustomerStartValue(short number) { fCustomerStartValue = number; }
    long GetCustomerStartValue() const { return fCustomerStartValue; }
    void SetCameraBrand(short brand) { fCameraBrand = brand; }
    short GetCameraBrand() const { return fCameraBrand; }
    short GetImageNumber() const { return fImageNumber; }
    short GetNextImageNumber() const { return fNextImageNumber; }
    void SetNextImageNumber(short number) { fNextImageNumber = number; }
    void SetCurrentStudent(const Str255& student) { fCurrentStudent = student; }
    Str255 GetCurrentStudent() const { return fCurrentStudent; }

    // --- The temporary file ---
    void SetTempFileSpec(const FSSpec& spec) { fTempFileSpec = spec; }
    // Copies the stored specification out; true when that file exists.
    bool GetTempFileSpec(FSSpec* spec) const;

    // --- The base's own work ---
    // The school-mode test: whether the file belongs to the current student.
    bool IsValidFile(CFileObject* file);
    // The confirmation of a hot-folder file about to be copied to `target`; true keeps it.
    bool ConfirmSaveForHotFolder(FSSpec* source, FSSpec* target);
    // Names, confirms and copies a hot-folder or card file into the sitting folder. On success
    // `file` names the copy and the result is true; on any failure nothing is copied, `file` and
    // the counter stay as they were.
    bool SaveCopyInSittingFolder(FSSpec* file);

protected:
    // The custom name 3 form of SaveCopyInSittingFolder: the source turned and written as a
    // JPEG named after the source, without confirmation or counting.
    bool SaveCustomName3Copy(FSSpec* file, FSSpec target, const Str255& sourceName);

    short fImageNumber = 0;
    short fCameraBrand = 0;
    short fNextImageNumber = 1;
    tFileObjectList fSavedFileList;
    Str255 fCurrentStudent;
    long fStartValue = 1;
    long fCustomerStartValue = 1;
    FSSpec fTempFileSpec;
};

// The camera side of the current input handler, for the camera input types (2, 3, 5, 6, 7,
// 10, 14, 15, 17, 18); null otherwise or when the input handler has none.
TCameraHandler* getCurrentCameraHandler();
// Whether the input type is one whose handler answers as a camera handler.
bool isCameraInputType(short inputType);
