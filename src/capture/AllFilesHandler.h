#pragma once
// The input handler that shows every kind of image file a sitting may hold: camera JPEG and raw
// files through the camera file handler, Kodak DCS Pro DCR files through one handler per Kodak
// camera family, anything else our decoders read through the generic file handler. It is the
// first base of the hot-folder and card handler and of the tethered camera handlers, and it
// converts an image file into a JPEG or TIFF copy for the outside image editor.
//
// A camera file whose content no decoder recognises is reported by name once and left out of
// the list, so that a sitting goes on past a damaged file.

#include "capture/KodakFamilyHandler.h"
#include "sittings/VORNFileHandler.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class TGenericFileHandler;
class TNewAllFilesHandler;

class TAllFilesHandler : public TVORNFileHandler {
public:
    // The base handler, then the owned handlers; it stays the image objects' host.
    TAllFilesHandler();
    ~TAllFilesHandler() override;

    GWorldPtr GetPreviewImage() override;
    GWorldPtr GetThumbnailImage() override;
    GWorldPtr GetFullSizeImage() override;
    bool IsValidFile(CFileObject* file) override;
    // The command that ended the colour balance of a DCR file; 'canc' for a locked file,
    // 'unkn' for any other file.
    OSType DoColorBalance() override;

    // A DCR file, or one the generic handler reads.
    bool IsValidImageFile(CFileObject* file);
    // Writes a copy of the file beside it for the outside image editor: a JPEG file's bytes
    // under its copy name, anything else as TIFF under the copy name with ".TIF". `file` names
    // the copy afterwards. False when nothing could be read or written.
    bool ConvertFile(FSSpec* file, bool noRotation);

    // The Kodak family handlers, in the order they are tried (empty until they are registered).
    const std::vector<std::unique_ptr<MKodakFamilyHandler>>& GetFamilyHandlers() const { return fFamilyHandlers; }
    TGenericFileHandler& GetGenericFileHandler() { return *fGenericFileHandler; }
    TNewAllFilesHandler& GetNewAllFilesHandler() { return *fNewAllFilesHandler; }

protected:
    // Whether a family handler takes the file by its name (".dcr" in any case).
    bool isDCRFile(const FSSpec& file) const;

private:
    // The image of `size` (0 full, 1 preview, 2 thumbnail) from the family handlers in turn.
    GWorldPtr familyImage(unsigned short size);
    // Says once per file that it could not be read.
    void reportUnreadable(const FSSpec& file);

    std::vector<std::unique_ptr<MKodakFamilyHandler>> fFamilyHandlers;
    std::unique_ptr<TGenericFileHandler> fGenericFileHandler;
    std::unique_ptr<TNewAllFilesHandler> fNewAllFilesHandler;
    std::set<std::string> fReportedFiles;
};
