#pragma once
// Reads camera files (".JPG", ".CRW", ".CR2", ".NEF") for the all-files handler: full size, a
// half-size preview and the thumbnail stored in the file, with the per-image colour correction
// when the one-up settings ask. Its getters do not turn the image; the all-files handler does.

#include "sittings/PerImageRecords.h"
#include "sittings/VORNFileHandler.h"

class TNewAllFilesHandler : public TVORNFileHandler {
public:
    TNewAllFilesHandler() = default;

    // Half size; the current input handler gets the file size and the scaling factor 2.
    GWorldPtr GetPreviewImage() override;
    // Full size; the current input handler gets the file size.
    GWorldPtr GetFullSizeImage() override;
    // The camera side's file test and a camera file extension.
    bool IsValidFile(CFileObject* file) override;

    // Whether the current file's name has a camera file extension.
    bool IsValidFile();
    // The thumbnail stored in the current file, or null.
    GWorldPtr GetThumbNailImage();
    // Loads the ten adjustment values from the current file, or the stored defaults.
    void LoadColorSettings();
    const myCocoaImageColorAdjustInfo& GetColorSettings() const { return fColorSettings; }

private:
    enum class tCameraImageSize { fullSize, preview, thumbnail };
    // The current file's image at that size (the caller owns it), or null.
    GWorldPtr cameraImage(tCameraImageSize size);

    myCocoaImageColorAdjustInfo fColorSettings;
};

// Whether the name ends in a camera file extension (".JPG", ".CRW", ".CR2", ".NEF", any case).
bool hasCameraFileExtension(ConstStr255Param name);
