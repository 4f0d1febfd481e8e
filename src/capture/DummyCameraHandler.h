#pragma once
// The hot-folder and card input handler: the input handler of every input type but the
// tethered cameras. It watches a hot folder (filled by a camera, its software or a card reader)
// or the folder on a memory card, copies each new file into the sitting folder under its capture
// name (or lists it where it lies) and adds it to the sitting's image list; at a sitting's start
// it finds the card or folder, imports what is there, clears the hot folder and runs the
// barcode-application mode.
//
// Nothing waits: every poll looks at the folder once. A file still being written is never
// taken: it must have settled (FileSettling.h) and, as an image, be whole. The hot folder is
// cleared only of files whose copy is verified in the sitting (HotFolderCleanUp.h).

#include "capture/AllFilesHandler.h"
#include "capture/CameraHandler.h"
#include "capture/FileList.h"
#include "capture/FileSettling.h"
#include "capture/HotFolderCleanUp.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

inline constexpr short kHotFolderStatusIcon = 1217;
inline constexpr short kKeepHotFolderCameraAlert = 1054; // item 1 keeps the files
inline constexpr short kKeepHotFolderFileAlert = 1056;   // item 1 keeps the files
inline constexpr long kLargeFolderItemCount = 51;

// The barcode-application mode: a file source whose sitting folder is the temporary one; the
// images are copied there once, at the sitting's start, and nothing polls afterwards.
bool isHotFolderBarcodeMode();
// Trimming while polling: beyond this many seen files, all but the newest few are cleared.
inline constexpr long kTrimSeenFilesAbove = 30;
inline constexpr long kTrimKeepsNewest = 10;

// Ticks (1/60 s) between the idle passes of a running hot-folder sitting.
inline constexpr long kHotFolderIdleFrequency = 3;

class TDummyCameraHandler : public TAllFilesHandler, public TCameraHandler {
public:
    TDummyCameraHandler();
    ~TDummyCameraHandler() override;

    using TAllFilesHandler::IsValidFile;

    // --- File side ---
    // The poll: scans the hot folder when it changed or holds files still settling; while a
    // camera's hot folder is missing, looks for it where it was.
    bool Check4NewFiles() override;
    // Whether the hot folder's date changed (remembering it); a folder gone stops polling.
    bool Check4NewFilesOnly() override;
    void ExitToMain() override {}
    // "Polling … Hot Folder…" and the folder; in red while the folder is missing.
    short GetIconAndStatusText(Str255& text) override;
    void RemoveFromOtherLists(CFileObject* file) override;

    // --- Camera side: the start of a sitting ---
    short FindCamera() override;
    short ProcessFunction1() override;
    short ProcessFunction5() override { return 0; }
    short ProcessFunction6() override;
    short ProcessFunction7() override;
    short ProcessFunction8() override;
    void ProcessFunction11() override;
    long GetIdleFrequency() override { return kCameraIdleFrequency; }
    // The station's idle passes while the sitting runs: often, so that a capture is taken soon
    // after it is finished. A pass finds out from the folder's notifications whether anything
    // changed, so one with nothing new costs no file work.
    long GetIdleFreq() override { return kHotFolderIdleFrequency; }
    // Clears the seen files older than the newest ten whose copies are verified.
    void DeleteAllandRestartSitting() override;
    void DeleteTempFiles() override;
    // The newest new file of the hot folder (copied into the temporary folder under its own name,
    // which becomes the temporary file) when there is no temporary file yet; then the temporary
    // file's image, made the handler's current file.
    GWorldPtr GetImageFromCamera(bool deleteAfter, bool fullSize) override;

    // --- Own ---
    void IDummyCameraHandler() { fScanAll = false; }
    void ClearDummyFileList() { fSeenFiles.DeleteAll(); }
    // False for the program's own text files ('TEXT', 'KUVz'); else the file-type handlers' test.
    bool IsValidImageFile(CFileObject* file);
    // The scan of the hot folder; the number of files added.
    short AddFilesToList3(bool add, bool progress, bool all);
    // The same for large folders at a sitting's start (no one-file-per-poll rule).
    short AddFilesToList4(bool add, bool progress, bool all);
    // Scans every visible subfolder of the folder (folder form), at any depth; -99 when the
    // operator stopped it. The hot folder is put back afterwards.
    short AddAllFilesInSubFoldersToList(const FSSpec& folder);
    // Looks for new files in the hot folder without copying or listing them: each whole image is
    // remembered as seen; `spec` names the newest. The number found.
    short GetNewFileSavedInHotFolder(FSSpec* spec);

    // While a station without windows waits for its kept hot folder, whose sitting could not
    // start without it (a folder not there, or its disk not yet mounted): whether one is awaited,
    // and whether it has come.
    bool AwaitsHotFolder() const { return !fAwaitedHotFolder.shown.empty(); }
    bool AwaitedHotFolderIsThere() const;

    TFileList& GetSeenFileList() { return fSeenFiles; }
    CFileSettler& GetSettler() { return fSettler; }
    short GetAddedCount() const { return fAddedCount; }

private:
    enum class tScanKind { poll, largeFolder };
    // A listing that fails sets `unreadable` to its result code when given (the caller decides);
    // without it the operator is told once and polling stops.
    short scanHotFolder(bool add, bool progress, tScanKind kind, OSErr* unreadable = nullptr);
    bool takeFile(const FSSpec& spec, const std::filesystem::path& path, tScanKind kind, bool add);
    // Whether the folder's own stamps say it changed since the last scan.
    bool folderChanged(UInt32 date);
    void rememberFolderStamp();
    void announceWriting(bool writing);
    // The hot folder cannot be read (`why`): a camera's is said to be missing and looked for at
    // its path by each poll; a card's or a file source's ends the polling.
    void hotFolderGone(OSErr why);
    // Whether the hot folder is the camera's that went missing.
    bool hotFolderMissing() const;
    // The missing hot folder made again at its path becomes the hot folder; false while it is not there.
    bool takeHotFolderBack();
    void reportOnce(const std::string& key, const std::string& text);
    bool isCameraSource() const;
    bool isCardInput() const;
    short eraseAtEnd();
    short importBarcodeSitting();
    // Scans again (`scanAgain`) until no image of the hot folder is still being written; false
    // when the operator stopped it, or stopped the scan before.
    bool copyEveryImageForBarcode(const std::function<void()>& scanAgain);
    // A barcode sitting that ended before its images went into a sitting folder: its copies in
    // the temporary folder go where the card or hot folder still holds them, so that the next
    // start finds the folder empty; the barcode program's match list goes too.
    void takeBackBarcodeCopies(const std::vector<tTakenCopy>& copies);

    TFileList fSeenFiles;
    CFileSettler fSettler;
    bool fScanAll = false;
    bool fScanStopped = false; // the operator stopped the last scan with its progress window
    short fAddedCount = 0;
    bool fValidityCheck = true;
    bool fAnnouncedWriting = false;
    std::int64_t fFolderStamp = 0; // the hot folder's modification time in nanoseconds
    // The camera's hot folder while it is gone: the folder it was, and where.
    struct tMissingFolder {
        SInt16 volume = 0;
        SInt32 folderID = 0;
        std::filesystem::path path;
    } fMissingHotFolder;
    std::set<std::string> fReported;
    // The whole images a scan took, the last one's name.
    short fFoundCount = 0;
    FSSpec fLastFound{};
    // The awaited folder as it was said to the operator, and its path (empty while its disk is
    // not there).
    struct tAwaitedFolder {
        std::string shown;
        std::filesystem::path path;
    } fAwaitedHotFolder;
};

// Registers the maker of this handler for the hot-folder and card input types.
void registerHotFolderHandlerMaker();
