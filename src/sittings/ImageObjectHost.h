#pragma once
// What an image object asks of the rest of the station: the current input handler (the image
// list, the current image, its thumbnail and full picture, the file's pixel size). Its student
// order file is the school's to answer (ImageOrderFiles.h). The image file handler installs
// itself here when it is made; until then images draw nothing, and pixel sizes and orientations
// come from the file header.

#include "imaging/Offscreen.h"
#include "platform/files/FileTypes.h"
#include "platform/toolbox/Geometry.h"
#include "platform/toolbox/Installed.h"

class TImageFileList;
class TImageFileObject;

class MImageObjectHost {
public:
    virtual ~MImageObjectHost() = default;

    virtual TImageFileList* GetImageList() = 0;
    // Makes the image at the 1-based position the handler's current image.
    virtual void SetCurrentImage(long position) = 0;
    // The rotation, in degrees, the handler applies to the pictures it delivers next.
    virtual void SetHandlerRotation(float degrees) = 0;
    // The current image's thumbnail (the caller owns it), or null; the file's pixel size
    // (height in v, width in h) goes to `fileSize`.
    virtual GWorldPtr GetThumbnail(Point* fileSize) = 0;
    // The current image at full size (the caller owns it), or null.
    virtual GWorldPtr GetFullSizeImage() = 0;
    // The pixel size of an image file (height in v, width in h); (0, 0) when unknown.
    virtual Point GetFileSize(const FSSpec& file) = 0;
    // School photography: the handler's current file becomes this one.
    virtual void SetCurrentFileSpec(const FSSpec& file) = 0;
    // Takes the image out of the list and deletes it (announcing as removal does).
    virtual void RemoveImageFromList(TImageFileObject* image) = 0;
};

// The handler that hosts the image objects, or null: each handler makes itself the host when it
// is made and gives the place up when it goes.
extern vorn::Installed<MImageObjectHost*> gImageObjectHost;
inline MImageObjectHost* getImageObjectHost() { return gImageObjectHost.get(); }
