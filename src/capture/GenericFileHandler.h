#pragma once
// Reads any image file our decoders recognise for the all-files handler: full size, a half-size
// preview and a thumbnail taken from the picture stored inside the file, from its file preview,
// or from the file read reduced. Reading never changes the file.

#include "sittings/VORNFileHandler.h"

class TGenericFileHandler : public TVORNFileHandler {
public:
    TGenericFileHandler();

    // The current file at half size, turned; scaling factor 2.
    GWorldPtr GetPreviewImage() override;
    // The thumbnail of the current file, turned.
    GWorldPtr GetThumbnailImage() override;
    // The current file at full size, turned.
    GWorldPtr GetFullSizeImage() override;
    bool IsValidFile(CFileObject* file) override;
    // The export dialog for the image at that position.
    bool SaveAs(short position) override;

    // Whether the current file is one our decoders read.
    bool IsValidFile();

private:
    // Gives the size read to this handler and to the current image of the input handler.
    void noteFileSize(Point size);

    bool fHasQuickTime = false;
};
