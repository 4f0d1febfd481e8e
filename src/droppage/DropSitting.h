#pragma once
// What the drop page needs of the sitting and of the images' pictures, behind small interfaces:
// the page is built and filled the same way in the review window and in tests. The sitting is
// numbered by 1-based list positions.

#include "platform/graphics/QuickDraw.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/HeldPicture.h"

#include <memory>

namespace vorn {

class MDropSitting : public MPictureList {
public:
    virtual short ImageCount() const = 0;
    long NumberOfImages() const final { return ImageCount(); }
    // The file of the image at `position`; none where the sitting knows no files (its nodes then
    // keep their images by position).
    std::optional<FSSpec> ImageFile(long position) const override {
        (void)position;
        return std::nullopt;
    }
    virtual bool IsStatic(short position) const = 0;
    virtual short MarkedCount() const = 0;
    // The first marked image at or after `from`; below 1 when none.
    virtual short NextMarked(short from) const = 0;
    // The k-th marked image (1-based); below 1 when fewer are marked.
    virtual short MarkedImage(short k) const = 0;
    // Tells the image list's dependents of a change (with no object).
    virtual void AnnounceChange(long change) { (void)change; }
    // The file name of the image at `position`; empty for none.
    virtual Str255 FileName(short position) const {
        (void)position;
        return {};
    }
    // The image's orientation: 1 landscape, 2 portrait, 0 unknown.
    virtual short Orientation(short position) const {
        (void)position;
        return 0;
    }
    // The turn (degrees) the image's pictures are shown with: its file's own rotation, none for
    // a static image.
    virtual float Rotation(short position) const {
        (void)position;
        return 0;
    }
};

// The current input handler's sitting.
class CCurrentDropSitting : public MDropSitting {
public:
    short ImageCount() const override;
    bool IsStatic(short position) const override;
    short MarkedCount() const override;
    short NextMarked(short from) const override;
    short MarkedImage(short k) const override;
    void AnnounceChange(long change) override;
    Str255 FileName(short position) const override;
    short Orientation(short position) const override;
    float Rotation(short position) const override;
    std::optional<FSSpec> ImageFile(long position) const override;
};

// A picture a node shows. Pictures are never changed in place once made, so nodes showing the
// same image share one instead of reading the file again.
using tDropPicture = std::shared_ptr<GWorld>;

class MDropPictureSource {
public:
    virtual ~MDropPictureSource() = default;
    // The preview picture of the image at `position`; null when it cannot be read.
    virtual tDropPicture LoadPicture(short position) = 0;
    // The picture of the size a slot asks for (`imageSize` 2 the thumbnail-size picture, any
    // other the preview). A source of one size answers with its preview.
    virtual tDropPicture LoadPictureOfSize(short position, short imageSize) {
        (void)imageSize;
        return LoadPicture(position);
    }
};

// Wraps an offscreen the caller gives up into a shared picture that disposes it.
tDropPicture adoptDropPicture(GWorldPtr world);

} // namespace vorn
