#pragma once
// What an image slot printed by the photo station asks of the rest of the station: the current
// image of the input handler and its picture, the review window's framing of it, and the
// composed pictures of the review window's page modes and of the multi-image chroma-key order
// window. The input handler and the windows implement it; until one is installed no slot has
// a picture, and a page with image slots is not drawn.

#include "layout/drawing/PicturePlacement.h"
#include "layout/drawing/SlotRenderer.h"
#include "platform/files/FileTypes.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/PascalString.h"
#include "settings/ColorAdjustRecords.h"
#include "sittings/PerImageRecords.h"

#include <optional>

class TImageFileList;
class TImageFileObject;
namespace vorn {
class CPrefetchedReads;
}

// One image of the sitting as a slot uses it: what the operator gave the picture, as the image
// keeps it.
struct tSlotImage {
    FSSpec file;
    float rotation = 0; // degrees
    myImageColorAdjustInfo color;
    std::optional<tImageFraming> framing; // the one-up shift and zoom; none when never framed
};

// The review window's one-up graphic, drawn over every image its print shows.
struct tOneUpGraphic {
    Str31 category;
    Str31 graphicName;
};

// Which picture the slots of a page show.
enum class ESlotPrintPath {
    currentImage, // the input handler's current image
    keyTemplate,  // the multi-image chroma-key order window's template of the current image
    composedPage, // the review window's page (modes 5 and 6)
};

// The multi-image chroma-key order window while it is open: the template it gives an image,
// rendered with that image at print resolution (the caller owns it; null for none).
class MKeyTemplatePictures {
public:
    virtual ~MKeyTemplatePictures() = default;
    virtual GWorldPtr RenderKeyTemplate(long imageNumber) = 0;
};
extern vorn::Installed<MKeyTemplatePictures*> gKeyTemplatePictures;

// The review window's page in modes 5 and 6 while the station itself renders a print of the
// canvas (preview, file, direct output): the page drawn as the job's sub-job draws it and
// placed into every slot by the sub-job's rule, so that the station's print shows what the
// spooler prints. The print handler installs it for the length of that rendering.
class MComposedPagePicture {
public:
    virtual ~MComposedPagePicture() = default;
    // The page at `resolution` for the caller; null when it cannot be drawn.
    virtual GWorldPtr RenderComposedPage(short resolution) = 0;
    virtual tFinishedPicturePlacement ComposedPlacement() = 0;
};
extern vorn::Installed<MComposedPagePicture*> gComposedPagePicture;

class MSlotPictureSource {
public:
    virtual ~MSlotPictureSource() = default;

    // The current image's position (1-based); below 1 for none.
    virtual long GetCurrentImageNumber() = 0;
    // Makes the image at the position the current one; sources whose current image is chosen
    // elsewhere keep theirs.
    virtual void SetCurrentImage(long position) { (void)position; }
    // The image at the position; false when there is none.
    virtual bool GetImage(long position, tSlotImage& image) = 0;
    // The current image's picture at the size code (0 full, 1 preview, 2 thumbnail), turned by
    // `rotation` degrees (0 to 360), for the caller; null when it cannot be read. `scaling`
    // gets the factor from the preview picture to the one returned.
    virtual GWorldPtr ReadPicture(short sizeCode, float rotation, float& scaling) = 0;
    // The same picture, read reduced where the source can: holding at least `need` of the whole
    // picture the size code gives (all of it without a need), with `turnedNatural` set to that
    // whole picture's size (height, width) and `scaling` to the factor from the preview to the
    // picture returned. The default reads the size code's picture whole.
    virtual GWorldPtr ReadPictureAtLeast(short sizeCode, float rotation, float& scaling, const tSlotPictureNeed& need,
                                         Point& turnedNatural);
    // Adds to `reads` what ReadPictureAtLeast with these arguments will read from the file, so
    // that the page's reads are made together ahead of its drawing; the default adds nothing.
    virtual void ReadPictureAhead(short sizeCode, float rotation, const tSlotPictureNeed& need,
                                  vorn::CPrefetchedReads& reads) {
        (void)sizeCode, (void)rotation, (void)need, (void)reads;
    }
    // A picture of the current image the source already holds in memory that serves the size
    // code and rotation as it is, lent for drawing only: the caller neither changes nor
    // disposes it, and draws from it before the sitting changes. Null when it holds none;
    // ReadPicture then reads one.
    virtual GWorldPtr LendPicture(short sizeCode, float rotation, float& scaling) {
        (void)sizeCode, (void)rotation, (void)scaling;
        return nullptr;
    }
    // True while the page drawn is the print preview on screen, never for a printed page.
    virtual bool DrawsPreview() { return false; }
    // For the preview: the current image's kept preview picture (imaging/PreviewPictureFiles.h)
    // read at least `need` of the whole picture and turned to `rotation`, for the caller, when
    // the size code is the full one and that picture holds the need. `turnedNatural` gets the
    // whole picture's size and `scaling` the factor from the preview to the picture. Null
    // otherwise: the file is read.
    virtual GWorldPtr ReadKeptPreview(short sizeCode, float rotation, const tSlotPictureNeed& need, float& scaling,
                                      Point& turnedNatural) {
        (void)sizeCode, (void)rotation, (void)need, (void)scaling, (void)turnedNatural;
        return nullptr;
    }
    // The factor from the preview picture to the full-size one (shifts and zooms are set on the
    // preview).
    virtual float GetScalingFactor() { return 1; }
    // The image was printed: queued for saving and for removal as printed.
    // Not a question: bookkeeping; a spooled job marks its printed images as it is written (JobObjectWriter).
    virtual void PostProcessFile(long position) { (void)position; }

    // The review window's mode (4 one-up); its default mode when it is closed.
    virtual short GetAppMode() { return 3; }
    // False while the review window is closed; in other modes than one-up, no graphic.
    virtual bool GetOneUpGraphic(tOneUpGraphic& graphic) {
        (void)graphic;
        return false;
    }

    // The order window's templates while it is open, else the composed page while one is
    // installed, else the current image.
    // Not a question: read from the slots the order window and the composed page install.
    virtual ESlotPrintPath GetPrintPath() {
        if (gKeyTemplatePictures.get())
            return ESlotPrintPath::keyTemplate;
        return gComposedPagePicture.get() ? ESlotPrintPath::composedPage : ESlotPrintPath::currentImage;
    }
    // The chroma-key template rendered with the image for the caller; null when there is none.
    // Not a question: drawn by the order window's templates when they are installed.
    virtual GWorldPtr RenderKeyTemplate(long imageNumber) {
        MKeyTemplatePictures* templates = gKeyTemplatePictures.get();
        return templates ? templates->RenderKeyTemplate(imageNumber) : nullptr;
    }
    // The fit mode of the order window's templates: the page's attribute object's, else the
    // one-up settings' (1 fill, else fit).
    // Not a question: the page's fit mode, a setting.
    virtual SInt16 GetComposedFitMode() { return 1; }
};

// The pictures the slots draw: the current input handler installs its sitting's for as long as
// it has a list; none without one.
extern vorn::Installed<MSlotPictureSource*> gSlotPictureSource;

// A source over an image list: images read from their files, turned by quarter turns; the
// current image is the one set here. For the spooler-less station paths, tools and tests.
//
// The size code picks the read: 0 the whole file; 1 the preview, the file reduced by the
// image's preview-to-full factor (kDefaultPreviewReduction when it has none); 2 the thumbnail,
// reduced to fit the thumbnail size. JPEG files are decoded at the reduced size directly. With
// thumbnails at their largest size (3), a thumbnail slot draws from the picture the image
// object keeps in memory, lent and not copied, when it shows the rotation asked for.
class TImageListPictureSource : public MSlotPictureSource {
public:
    explicit TImageListPictureSource(TImageFileList* list) : fList(list) {}

    void SetCurrentImage(long position) override { fCurrent = position; }
    long GetCurrentImageNumber() override { return fCurrent; }
    bool GetImage(long position, tSlotImage& image) override;
    GWorldPtr ReadPicture(short sizeCode, float rotation, float& scaling) override;
    // Full-size reads of JPEG and camera raw files are decoded reduced down to the need.
    GWorldPtr ReadPictureAtLeast(short sizeCode, float rotation, float& scaling, const tSlotPictureNeed& need,
                                 Point& turnedNatural) override;
    void ReadPictureAhead(short sizeCode, float rotation, const tSlotPictureNeed& need,
                          vorn::CPrefetchedReads& reads) override;
    GWorldPtr LendPicture(short sizeCode, float rotation, float& scaling) override;
    // A preview draws from the image's kept preview picture where it holds the slot, and has
    // it made (in the background, for the next preview) where the image has none yet.
    bool DrawsPreview() override { return fDrawsPreview; }
    void SetDrawsPreview(bool on) { fDrawsPreview = on; }
    GWorldPtr ReadKeptPreview(short sizeCode, float rotation, const tSlotPictureNeed& need, float& scaling,
                              Point& turnedNatural) override;
    // The current image's preview-to-full factor.
    float GetScalingFactor() override;

private:
    TImageFileList* fList;
    long fCurrent = 0;
    bool fDrawsPreview = false;
};

inline constexpr short kDefaultPreviewReduction = 4;
// The size codes of an image slot.
inline constexpr short kSlotFullSize = 0;
inline constexpr short kSlotPreviewSize = 1;
inline constexpr short kSlotThumbnailSize = 2;
// The thumbnail size setting at which thumbnails are kept as large as they are drawn.
inline constexpr short kLargestThumbnailSize = 3;

// Reads a picture file reduced by `reduction` (1 the whole file; width and height each divided,
// remainder dropped), turned by a whole number of quarter turns (other angles read unturned),
// adjusted as the image keeps; null when it cannot be read.
GWorldPtr readTurnedPicture(const FSSpec& file, float rotation, short reduction = 1);
// The reduction that fits the file into the thumbnail size; 0 when the file cannot be read.
short thumbnailReduction(const FSSpec& file);
