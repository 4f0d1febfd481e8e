#pragma once
// One image node of the drop page, headless: a slot of the template (an image object of the
// page, or an image of a node object) that shows one image of the sitting. It keeps what the
// page decides by: the image it shows and its picture, the rotation it starts from, its colour,
// mirror and tone, and the marked-image number of the node object it belongs to.

#include "droppage/DropImagePicture.h"
#include "droppage/DropSitting.h"
#include "layout/objects/LayoutGeometry.h"

class TImageObject;

namespace vorn {

// Tone of a node's picture: 1 none, 98 old-time photo, 99 sepia; 0 for an image object of the
// page itself.
inline constexpr short kDropConversionNone = 0;
inline constexpr short kDropConversionPlain = 1;
inline constexpr short kDropConversionOldTime = 98;
inline constexpr short kDropConversionSepia = 99;
// Rotation code of a node that is not turned.
inline constexpr short kDropRotationNone = 3;

struct tDropNodeLook {
    short rotation = kDropRotationNone;
    bool color = true;
    bool mirror = false;
    short conversion = kDropConversionNone;
    short markedImageNumber = 0;
    bool operator==(const tDropNodeLook&) const = default;
};

class TDropNode {
public:
    // `slot` is the image object the node shows its image in; the page or its node page owns it.
    TDropNode(TImageObject* slot, const CLongRect_AC& bounds, const tDropNodeLook& look);

    TImageObject* Slot() const { return fSlot; }
    const CLongRect_AC& Bounds() const { return fBounds; }
    const tDropNodeLook& Look() const { return fLook; }
    short GetMarkedImageNumber() const { return fLook.markedImageNumber; }
    short GetRotationStart() const { return fLook.rotation; }
    short GetRotation() const { return fRotation; }
    void SetRotation(short rotation) { fRotation = rotation; }

    // Shows the image at `position`, read from `source` turned by the image's own
    // `imageRotation`; afterwards the node has an image only when its picture could be read.
    // `held` is that image as the node keeps it while the list changes (none: by its position).
    void PreviewImage(short position, MDropPictureSource& source, float imageRotation = 0,
                      const std::optional<tHeldPicture>& held = std::nullopt);
    // The image shown was turned to `imageRotation`: its picture is read again from `source`,
    // the node's framing kept and its masks turned with the picture. Nothing when the node shows
    // no image or the turn is the one shown.
    void TakeImageTurn(float imageRotation, MDropPictureSource& source);
    // Shows what `other` shows, its picture shared and its rotation taken, without reading.
    void ShowSameAs(const TDropNode& other);
    // Empties the node and deselects it; its editing is forgotten.
    void ResetView();
    bool HasImage() const { return fPicture != nullptr; }
    enum class tFollowed { unchanged, movedOrRenamed, gone };
    // Finds the node's image in the list as it is now and takes its position there and its
    // file's name. `gone`: the image left the sitting; the node still shows it until emptied.
    tFollowed FollowImage(const MPictureList& list);
    // The list position of the image shown; 0 when none.
    short ImagePosition() const { return HasImage() ? fImagePosition : 0; }
    const tDropPicture& Picture() const { return fPicture; }

    // Nodes whose pictures look the same for one image: same rotation start, colour, mirror,
    // tone and picture size (the marked-image number does not count).
    bool IsAlike(const TDropNode& other) const;

    bool IsSelected() const { return fSelected; }
    void SetSelected(bool selected) { fSelected = selected; }

    // The picture the node shows and its editing: shift, zoom, colour, turns, preparation.
    TDropImagePicture& Image() { return fImage; }
    const TDropImagePicture& Image() const { return fImage; }

    // The picture size the slot asks for: 2 thumbnail size, any other the preview.
    short ImageSize() const;
    // The tone settings changed: a sepia or old-time node tones its picture again, keeping its
    // turns and editing.
    void ReloadImage();

private:
    void showPicture();

    TImageObject* fSlot;
    CLongRect_AC fBounds;
    tDropNodeLook fLook;
    short fRotation = kDropRotationNone;
    short fImagePosition = 0;
    std::optional<tHeldPicture> fHeld; // the image at fImagePosition, by what it is
    tDropPicture fPicture;
    float fImageRotation = 0; // the image's own turn its picture was read with
    bool fSelected = false;
    TDropImagePicture fImage;
};

} // namespace vorn
