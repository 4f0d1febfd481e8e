/*
 * Ties a page slot to the image it shows, passing the slot's look to `fImage`, which does the
 * turning, conditioning and preparing. `PreviewImage` loads a picture at the slot's size and
 * `ShowSameAs` borrows another node's; both end in `showPicture`. Later calls work on that
 * picture: `TakeImageTurn` reads it anew after a turn, `ReloadImage` conditions it again, and
 * `FollowImage` keeps its list position current.
 */
#include "droppage/DropNode.h"

#include "layout/objects/ImageObject.h"
#include "preferences/general/PreviewWindowSettings.h"

#include <utility>

namespace vorn {

TDropNode::TDropNode(TImageObject* slot, const CLongRect_AC& bounds, const tDropNodeLook& look)
    : fSlot(slot), fBounds(bounds), fLook(look), fRotation(look.rotation) {
    fImage.SetRotationStartValue(dropDegreesOfRotationCode(look.rotation));
    // The crop and zoom anchor is the preview settings' crop placement, which the page's prints
    // crop by too; the slot's fit and free angle from the start, as its view configures them: a
    // page that prints without a window shows its slots the same way.
    fImage.SetCropPlacement(getMyPreviewPrefs()->cropPosition);
    if (slot) {
        fImage.SetResizeMode(slot->fResizeMode == 1 ? kDropResizeFill : kDropResizeFit);
        fImage.SetDoOtherAngle(slot->fFreeAngle, slot->fAngle, slot->fAngleDirection, false);
    }
}

// The conditioning is set first because `SetPicture` conditions the image as it takes it.
void TDropNode::showPicture() {
    fImage.SetConditioning(tDropConditioning{fLook.color, fLook.mirror, fLook.conversion, currentSepiaTone()});
    fImage.SetPicture(fPicture);
}

void TDropNode::PreviewImage(short position, MDropPictureSource& source, float imageRotation,
                             const std::optional<tHeldPicture>& held) {
    fPicture = source.LoadPictureOfSize(position, ImageSize());
    fImagePosition = fPicture ? position : 0;
    // Without a picture the position is 0 and nothing is held, so `FollowImage` has nothing to
    // follow.
    fHeld = fPicture ? held : std::nullopt;
    fImageRotation = imageRotation;
    fRotation = fLook.rotation;
    showPicture();
}

void TDropNode::TakeImageTurn(float imageRotation, MDropPictureSource& source) {
    // The remainder keeps its sign: going from 270 to 0 gives -270, passed on below as 90
    // clockwise.
    const long turn = (long(imageRotation) - long(fImageRotation)) % 360;
    if (!HasImage() || turn == 0)
        return;
    // Read before any member changes, so a failed load leaves the old picture and rotation in
    // step.
    tDropPicture picture = source.LoadPictureOfSize(fImagePosition, ImageSize());
    if (!picture)
        return;
    fImageRotation = imageRotation;
    fPicture = std::move(picture);
    fImage.TakeTurnedPicture(fPicture, short(turn < 0 ? turn + 360 : turn));
}

// The picture is shared, but this node's own look conditions it.
void TDropNode::ShowSameAs(const TDropNode& other) {
    fPicture = other.fPicture;
    fImagePosition = other.fImagePosition;
    fHeld = other.fHeld;
    fImageRotation = other.fImageRotation;
    fRotation = other.fRotation;
    showPicture();
}

void TDropNode::ResetView() {
    fPicture.reset();
    fImagePosition = 0;
    fHeld.reset();
    fRotation = fLook.rotation;
    fSelected = false;
    fImage.ResetView();
}

TDropNode::tFollowed TDropNode::FollowImage(const MPictureList& list) {
    if (!HasImage() || !fHeld)
        return tFollowed::unchanged;
    // Copied before `FollowIn`, so that a new name at an unchanged position still counts as a
    // change.
    const FSSpec before = fHeld->file;
    const long now = fHeld->FollowIn(list, fImagePosition);
    // Nothing is emptied here; the caller learns of the loss from the result.
    if (now < 1)
        return tFollowed::gone;
    if (now == fImagePosition && sameFileSpec(before, fHeld->file))
        return tFollowed::unchanged;
    fImagePosition = short(now);
    fImage.Keying().ImageFileRenamed(fHeld->file);
    return tFollowed::movedOrRenamed;
}

bool TDropNode::IsAlike(const TDropNode& other) const {
    return fLook.rotation == other.fLook.rotation && fLook.color == other.fLook.color &&
           fLook.mirror == other.fLook.mirror && fLook.conversion == other.fLook.conversion &&
           ImageSize() == other.ImageSize();
}

short TDropNode::ImageSize() const { return fSlot ? fSlot->fImageSize : kDropPreviewSize; }

void TDropNode::ReloadImage() {
    if (!fPicture)
        return;
    // The sepia tint is fetched anew, so a changed setting takes effect without reading the image
    // again.
    fImage.SetConditioning(tDropConditioning{fLook.color, fLook.mirror, fLook.conversion, currentSepiaTone()});
    fImage.Recondition();
}

} // namespace vorn
