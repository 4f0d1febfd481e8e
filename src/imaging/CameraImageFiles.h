#pragma once
// Camera files (JPEG, raw files such as NEF, CR2, CRW and DCR): one decoded image and the file's
// properties (orientation, resolution), the transform that shows the picture upright, reduced
// copies for the adjustment panel and the thumbnail stored in the file. The image is shared:
// the object and the adjustment panel's image `mImage` each hold their own reference, so
// neither can leave the other with a released image.

#include "imaging/Offscreen.h"
#include "platform/codecs/ImageCodecs.h"
#include "platform/files/FileTypes.h"

#include <memory>
#include <optional>

using tSharedImage = std::shared_ptr<GWorld>;

// The adjustment panel's image: the last full or reduced image a camera file decoded.
extern tSharedImage mImage;

// a, b, c, d, tx, ty: x' = a x + c y + tx, y' = b x + d y + ty.
struct CGAffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    friend bool operator==(const CGAffineTransform&, const CGAffineTransform&) = default;
};

struct CGRect {
    double x = 0, y = 0, width = 0, height = 0;
};

class CImageFile {
public:
    // The whole image; sets mImage.
    explicit CImageFile(FSRef* file);
    // A reduced copy: the image divided by (longer side / 400), so the longer side is 400 to 799
    // pixels; an image under 400 pixels stays as it is. Sets mImage.
    CImageFile(FSRef* file, short, short);
    // The thumbnail or preview stored in the file; no image when there is none.
    CImageFile(short, FSRef* file);
    // Only the properties.
    CImageFile(FSRef* file, bool);
    virtual ~CImageFile();
    CImageFile(const CImageFile&) = delete;
    CImageFile& operator=(const CImageFile&) = delete;

    // -1 without properties; values outside 1 to 8 read as 1.
    short GetOrientation() const;
    // The current image with a reference of the caller's own; null when none was decoded.
    tSharedImage GetCurrentCGImage() const { return fImage; }
    // The current image adjusted by the process-wide adjustment values; it becomes the current
    // image. Neutral values, no image or no memory for the copy: the current image as it is.
    tSharedImage GetCurrentCGImageWithColorCorrection();
    CGRect GetImageRect() const;
    // 0 without properties; a resolution of 0 reads as 72.
    short GetDpiWidth() const;
    // The transform of the orientation; the identity without properties.
    CGAffineTransform GetImageTransform() const;

private:
    enum class tWhat { image, reduced, thumbnail, properties };
    CImageFile(FSRef* file, tWhat what);

    tSharedImage fImage;
    std::optional<vorn::tImageInfo> fProperties;
};

namespace vorn {

// The orientation transform for an image of width x height (identity outside 1 to 8).
CGAffineTransform orientationTransform(int orientation, double width, double height);
// The divisor of the reduced copy: longer side / 400, at least 1.
int reducedCopyDivisor(int width, int height);

} // namespace vorn
