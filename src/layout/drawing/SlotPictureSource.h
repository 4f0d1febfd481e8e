#pragma once
// What an image slot printed by the photo station asks of the rest of the station: the current
// image of the input handler and its picture, the review window's framing of it, and the
// composed pictures of the review window's page modes and of the multi-image chroma-key order
// window. The input handler and the windows implement it; until one is installed no slot has
// a picture, and a page with image slots is not drawn.

#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/PascalString.h"
#include "settings/ColorAdjustRecords.h"

class TImageFileList;

// One image of the sitting as a slot uses it.
struct tSlotImage {
    FSSpec file;
    float rotation = 0; // degrees
    myImageColorAdjustInfo color;
};

// The review window's one-up framing of the current image (its preview picture's pixels).
struct tOneUpFraming {
    Point offset;
    SInt16 zoom = 0;
    Str31 category;
    Str31 graphicName;
};

// Which picture the slots of a page show.
enum class ESlotPrintPath {
    currentImage, // the input handler's current image
    keyTemplate,  // the multi-image chroma-key order window's template of the current image
    composedPage, // the review window's page (modes 5 and 6)
};

class MSlotPictureSource {
public:
    virtual ~MSlotPictureSource() = default;

    // The current image's position (1-based); below 1 for none.
    virtual long GetCurrentImageNumber() = 0;
    // The image at the position; false when there is none.
    virtual bool GetImage(long position, tSlotImage& image) = 0;
    // The current image's picture at the size code (0 full, 1 preview, 2 thumbnail), turned by
    // `rotation` degrees (0 to 360), for the caller; null when it cannot be read. `scaling`
    // gets the factor from the preview picture to the one returned.
    virtual GWorldPtr ReadPicture(short sizeCode, float rotation, float& scaling) = 0;
    // The factor from the preview picture to the full-size one (shifts and zooms are set on the
    // preview).
    virtual float GetScalingFactor() { return 1; }
    // The image was printed: queued for saving and for removal as printed.
    virtual void PostProcessFile(long position) { (void)position; }

    // The review window's mode (4 one-up); its default mode when it is closed.
    virtual short GetAppMode() { return 3; }
    // False while the review window is closed; in other modes than one-up, no shift, zoom or
    // graphic.
    virtual bool GetOneUpFraming(tOneUpFraming& framing) {
        (void)framing;
        return false;
    }

    virtual ESlotPrintPath GetPrintPath() { return ESlotPrintPath::currentImage; }
    // The chroma-key template rendered with the image, or the review window's page, for the
    // caller; null when there is none.
    virtual GWorldPtr RenderKeyTemplate(long imageNumber) {
        (void)imageNumber;
        return nullptr;
    }
    virtual GWorldPtr RenderComposedPage() { return nullptr; }
    // The fit mode of those pictures: the page's attribute object's, else the one-up settings'
    // (1 fill, else fit).
    virtual SInt16 GetComposedFitMode() { return 1; }
};

MSlotPictureSource* getSlotPictureSource();
// Returns the source installed before.
MSlotPictureSource* setSlotPictureSource(MSlotPictureSource* source);

// A source over an image list: images read from their files at full size, turned by quarter
// turns; the current image is the one set here. For the spooler-less station paths, tools and
// tests.
class TImageListPictureSource : public MSlotPictureSource {
public:
    explicit TImageListPictureSource(TImageFileList* list) : fList(list) {}

    void SetCurrentImage(long position) { fCurrent = position; }
    long GetCurrentImageNumber() override { return fCurrent; }
    bool GetImage(long position, tSlotImage& image) override;
    GWorldPtr ReadPicture(short sizeCode, float rotation, float& scaling) override;

private:
    TImageFileList* fList;
    long fCurrent = 0;
};

// Reads a picture file at full size, turned by a whole number of quarter turns (other angles
// read unturned); null when it cannot be read.
GWorldPtr readTurnedPicture(const FSSpec& file, float rotation);
