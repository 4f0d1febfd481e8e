#pragma once
// The input handler: the images of the current sitting or folder and every operation on them.
// Exactly one exists at a time (owned by the application, reached through
// getCurrentInputHandler); every kind of input derives from it. It owns the image objects of its
// list, serves them as their host (ImageObjectHost.h) and answers the customer files' current
// folder.
//
// Positions are 1-based; the finding operations answer -1 when nothing matches.
//
// Printed images are remembered by their file, never by their position: an image captured,
// removed or re-sorted between the print and the clean-up changes nothing about which files the
// clean-up copies, deletes, removes or unmarks.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/ImageObjectHost.h"
#include "sittings/StartSittingHook.h"

#include <functional>
#include <memory>
#include <vector>

class CFileObject;
class TImageFileList;
class TImageFileObject;

// Commands of the bulk operations.
enum : long {
    cDeleteUnmarkedImages = 1187,
    cDeleteMarkedImages = 1188,
    cSaveAllImagesAs = 1190,
    cRemoveUnmarkedImages = 1193,
    cRemoveMarkedImages = 1194,
    cDeleteAllImages = 1242,
    cRemoveAllImages = 1243,
};

class TVORNFileHandler : public MImageObjectHost {
public:
    // Installs itself as the image objects' host and the customer files' folder source.
    TVORNFileHandler();
    // Frees the image objects still in the list (without announcing); while it is the host,
    // leaves no host behind.
    ~TVORNFileHandler() override;
    TVORNFileHandler(const TVORNFileHandler&) = delete;
    TVORNFileHandler& operator=(const TVORNFileHandler&) = delete;

    // --- Virtual operations (base behaviour; the concrete handlers override most) ---
    virtual GWorldPtr GetPreviewImage() { return nullptr; }
    virtual GWorldPtr GetThumbnailImage() { return nullptr; }
    // The current image at full size (the caller owns it), or null.
    GWorldPtr GetFullSizeImage() override { return nullptr; }
    // Whether the file is an image this handler accepts; the base accepts none.
    virtual bool IsValidFile(CFileObject* file);
    // The current file, or the sitting folder while a sitting runs and printed images are
    // copied into it.
    virtual void GetCurrentFolderFSSpec(FSSpec& spec);
    // Scans the hot folder; true.
    virtual bool Check4NewFiles();
    virtual long GetNumberOfFiles() const;
    virtual long GetIdleFreq() { return 30; }
    virtual bool HasColorBalanceSettings() { return false; }
    // Turning it off drops the start-sitting hook.
    virtual void SetStartSitting(bool on);
    // The save dialog for one image; true when saved.
    virtual bool SaveAs(short position);
    // Copies one image file (with its side file) into the folder under its full name.
    virtual OSErr SaveToFolder(short volume, long folder, long position, bool showProgress);
    // Copies one image file into the folder under a free name; `saved` names the copy. 0 when
    // done; an error (`saved` untouched) for a position outside the list or a failed copy.
    // `naming` is told each name before the copy takes it, so a kill in between leaves no copy
    // that its caller does not know of.
    virtual OSErr SaveAndReturnSavedFSSpec(short volume, long folder, long position, FSSpec* saved,
                                           const std::function<void(const FSSpec&)>& naming = {});
    // The end-of-sitting delete window: here the path of the first image shown in it.
    virtual Str255 OpenDeleteWindow();
    // Deletes every image file of the list; the list stays as it is (the caller empties it).
    virtual void EraseImages();
    virtual void InstallMenu() {}
    virtual void UnInstallMenu() {}
    virtual void DoSetupMyMenus() {}
    virtual bool DoHandleMyMenus(long command) {
        (void)command;
        return false;
    }
    virtual void SetPreview(bool on) { fPreview = on; }
    virtual void ExitToMain() {}
    // A key typed in the review window, before the window acts on it (which it does in any
    // case); true when the handler took it.
    virtual bool DoHandleMyKeys(UInt8 character) {
        (void)character;
        return false;
    }
    virtual void GetPreviewMessageString(Str255& text) { text = Str255(); }
    // The status window's text; the result is the icon's resource id.
    virtual short GetIconAndStatusText(Str255& text);
    virtual void MarkTaggedImages() {}
    // Called with an image's file just before the image leaves the list.
    virtual void RemoveFromOtherLists(CFileObject* file) { (void)file; }
    virtual bool Check4NewFilesOnly() { return false; }
    virtual OSType DoColorBalance();

    // --- The current image ---
    void SetCurrentFile(short position);
    void SetCurrentFile(const FSSpec& spec) { fCurrentFileSpec = spec; }
    short GetCurrentFile() const { return fCurrentIndex; }
    // -1 for null, else 0.
    short GetCurrentFile(FSSpec* spec) const;
    Str255 GetFileName() const;
    TImageFileList* GetFileList() const { return fFileList.get(); }
    long GetNumberOfNonStaticFiles() const;
    void SetFileSize(Point size) { fFileSize = size; }
    void GetFileSize(Point& size) const { size = fFileSize; }
    Point GetFileSize() const { return fFileSize; }
    // The image at a position, or null.
    TImageFileObject* GetImage(long position) const;

    // --- Rotation and scaling ---
    // Codes 2 (90), 3 (0) and 1 (270); others change nothing.
    void SetRotation(short code);
    void SetRotationFloat(float degrees);
    float GetRotation() const { return fRotation; }
    // The image turned by the handler's rotation: the same image or a new one (the source is
    // then disposed); unturned when no turn succeeded.
    GWorldPtr RotateImage(GWorldPtr image);
    void SetScalingFactor(short factor);
    short GetScalingFactor() const;

    // --- Folders and sitting ---
    bool IsStartSitting() const { return fStartSitting; }
    // Takes the hook and answers its ProcessFunction1; null answers false and keeps the hook.
    bool SetStartSittingHandler(std::unique_ptr<TStartSittingHandler> handler);
    TStartSittingHandler* GetStartSittingHandler() const { return fStartSittingHandler.get(); }
    void SetStartSittingFSSpec(const FSSpec& spec);
    const FSSpec& GetStartSittingFSSpec() const { return fSittingFSSpec; }
    void SetHotFolderFSSpec(const FSSpec& spec) { fHotFolderFSSpec = spec; }
    const FSSpec& GetHotFolderFSSpec() const { return fHotFolderFSSpec; }
    OSErr GetFolderInfo(Str255& folderName, Str63& volumeName);
    OSErr GetStartSittingFolderInfo(Str255& folderName, Str63& volumeName);
    // The full path of the current file when it exists; otherwise `path` is left as it is.
    void GetPathName(Str255& path) const;

    // --- Idle polling ---
    void StartIdle();
    void StopIdle();

    // --- Print parameters ---
    void SetPackageName(const Str255& name) { fPackageName = name; }
    void GetPackageName(Str255& name) const { name = fPackageName; }
    void SetGraphicsName(const Str255& name) { fGraphicsName = name; }
    const Str255& GetGraphicsName() const { return fGraphicsName; }
    void SetPackageNoToPrint(short number) { fPackageNoToPrint = number; }
    short GetPackageNoToPrint() const { return fPackageNoToPrint; }
    void SetPackageQuantity(short quantity) { fPackageQuantity = quantity; }
    short GetPackageQuantity() const { return fPackageQuantity; }
    void SetTotalNumberOfSheets(short sheets) { fTotalNumberOfSheets = sheets; }
    short GetTotalNumberOfSheets() const { return fTotalNumberOfSheets; }
    bool IsPrintPreview() const { return fPreview; }
    void SetNeedToPrint(bool on) { fNeedToPrint = on; }
    bool NeedsToPrint() const { return fNeedToPrint; }
    void CheckIfNeedToPrint();
    void SetOverwriteUploads(bool on) { fOverwriteUploads = on; }
    bool GetOverwriteUploads() const { return fOverwriteUploads; }

    // --- Filling the list ---
    // Adds the file object unless the list holds the same file; announces 1320. Always takes
    // the file object (a refused one is released).
    bool AddToList(std::unique_ptr<CFileObject> file);
    // The image of the file added last, wherever the list's order put it; null once it is gone.
    // The arrival of a capture names this image, not the list's last.
    TImageFileObject* LastAddedImage() const;
    bool AddFileToList(std::unique_ptr<CFileObject> file);
    // Says "Unable to open image file: " and the name when the handler does not accept it.
    bool AddFileToList(const FSSpec& spec);
    // The file of that name in the current folder.
    bool AddFileToList(const Str31& name);
    // Loads a folder's image files in catalogue order; the number of images, or the error.
    short PutFilesInList(short volume, long folder, bool onlyWhenCountDiffers);
    // The same, only when the folder's modification date changed since the last scan.
    short PutFilesInList4Check(short volume, long folder, bool unused = false);
    UInt32 InvalidateFolderModDate(bool decrement);
    // The accepted files of one folder, in name order, appended to `files` (not added here).
    short AddFilesSortedList(short volume, long folder, std::vector<std::unique_ptr<CFileObject>>& files);
    // Adds the chosen files and folders (folders in the folder form), in name order.
    void InsertFilesFromReplyRecord(const std::vector<FSSpec>& selection);
    void AddFilesFromOtherFolder(bool unused = false);
    void AddFilesFromFolderAndSubFolder(bool showSummary);
    // Adds the images of a folder and its subfolders; -99 when the operator stopped the walk.
    short getAllFilesInFolder(const FSSpec& folder);
    // Empties the list and frees every image; announces nothing.
    void ClearFileList();

    // --- Marking, finding, ordering, rotating ---
    short GetNumberOfMarkedImages() const;
    short GetMarkedImageNumber(short n) const;
    short FindNextMarkedFile(short from) const;
    short FindFirstMarkedFileForPage(short perPage, short page) const;
    short FindImageName(const Str255& name) const;
    short FindImageSpecialNumber(long number) const;
    // The position of the image of this file, or -1.
    short FindImageByFile(const FSSpec& file) const;
    void MarkAllImages(bool mark, bool announce);
    void MarkRange(bool mark, short from, short to, bool announce);
    void SetEmailForMarked(const Str63* emails);
    void RetileImages();
    void SortByDbField();
    void MoveToTop(short position);
    void MoveToBottom(short position);
    void CustomRotation(short position);

    // --- Deleting and removing ---
    short CheckIfDelete(short position, short alertID);
    // True when the image left the list.
    bool DeleteImage(short position, bool ask);
    bool MoveImageToTrash(short position, bool ask);
    void DeleteAssociatedFiles(TImageFileObject* image);
    bool RemoveImageFromList(short position);
    void DeleteMarkedImages(long command);
    void RemoveMarkedImages(long command);
    void RemoveAllImages();

    // --- Printed images ---
    void AddFileToSaveList(short position);
    void AddFileToRemoveList(short position);
    void PostProcessFile(short position);
    void SavePrintedFiles(bool skip);
    const std::vector<FSSpec>& GetSaveList() const { return fSaveList; }
    const std::vector<FSSpec>& GetRemoveList() const { return fRemoveList; }

    // --- End of a sitting ---
    // May raise the framework failure (error 0, message 0x00820000) when the operator stops.
    void CheckIfDeleteAllImages();
    OSType DoubleCheckBeforeDeletingPreviewFolder();

    // --- Saving copies ---
    // What a copy does to a file of its name: what the printing settings say (replace it, or take
    // a free "copy" name), or replace it because the operator said so in the save dialog.
    enum class tOnExistingFile { bySettings, replace };
    OSErr SaveToFolderWithNewName(short volume, long folder, long position, bool showProgress, const Str255& name,
                                  tOnExistingFile existing = tOnExistingFile::bySettings);
    // `copies` (may be null) receives a file object for each copy made.
    void SaveAllToFolder(short volume, long folder, bool showProgress,
                         std::vector<std::unique_ptr<CFileObject>>* copies);
    void SaveMarkedToFolder(short volume, long folder, bool showProgress);
    bool DoSaveAs(short position, const FSSpec& target);
    // Converts one image to the file type (cropped to `size` with `crop`) and writes it under
    // `name`, or a name made from the source's when empty; true when written.
    bool SaveAsCustomType(short volume, long folder, long position, bool unused, short fileType, bool crop, Point size,
                          const Str255& name, tOnExistingFile existing = tOnExistingFile::bySettings);
    void SaveAllOrMarkedAs(long command, bool showProgress);

    // --- MImageObjectHost ---
    TImageFileList* GetImageList() override { return fFileList.get(); }
    void SetCurrentImage(long position) override { SetCurrentFile(short(position)); }
    void SetHandlerRotation(float degrees) override { SetRotationFloat(degrees); }
    GWorldPtr GetThumbnail(Point* fileSize) override;
    Point GetFileSize(const FSSpec& file) override;
    void SetCurrentFileSpec(const FSSpec& file) override { SetCurrentFile(file); }
    void RemoveImageFromList(TImageFileObject* image) override;

protected:
    // Takes the image at the position out of the list and frees it, announcing 1327 before and
    // `afterCode` with the list after.
    void takeOutImage(long position, long afterCode);
    // Whether the printing settings ask printed images to be copied into the sitting folder.
    bool copiesPrintedIntoSitting() const;

    short fCurrentIndex = 0;
    FSSpec fCurrentFileSpec;
    FSSpec fLastAddedFile;
    std::unique_ptr<TImageFileList> fFileList;
    float fRotation = 0;
    FSSpec fSittingFSSpec;
    FSSpec fHotFolderFSSpec;
    std::vector<FSSpec> fSaveList;
    bool fPreview = false;
    std::unique_ptr<TStartSittingHandler> fStartSittingHandler;
    bool fNeedToPrint = false;
    std::vector<FSSpec> fRemoveList;
    UInt32 fFolderModDate = 0;
    bool fStartSitting = false;
    short fScalingFactor = 1;
    Str255 fPackageName;
    Str255 fGraphicsName;
    Point fFileSize;
    bool fOverwriteUploads = false;
    short fPackageNoToPrint = 0;
    short fPackageQuantity = 0;
    short fTotalNumberOfSheets = 0;
};

// The application's current input handler, or null. Returns the one set before; the
// application owns it.
TVORNFileHandler* getCurrentInputHandler();
TVORNFileHandler* setCurrentInputHandler(TVORNFileHandler* handler);

// The current file of the handler that hosts the image objects; false without one. The station
// installs it as gCustomerFolderSource.
bool currentHostHandlerFile(FSSpec* currentFile);
