#include "droppage/DropNode.h"

namespace vorn {

TDropNode::TDropNode(TImageObject* slot, const CLongRect_AC& bounds, const tDropNodeLook& look)
    : fSlot(slot), fBounds(bounds), fLook(look), fRotation(look.rotation) {}

void TDropNode::PreviewImage(short position, MDropPictureSource& source) {
    fPicture = source.LoadPicture(position);
    fImagePosition = fPicture ? position : 0;
    fRotation = fLook.rotation;
}

void TDropNode::ShowSameAs(const TDropNode& other) {
    fPicture = other.fPicture;
    fImagePosition = other.fImagePosition;
    fRotation = other.fRotation;
}

void TDropNode::ResetView() {
    fPicture.reset();
    fImagePosition = 0;
    fRotation = fLook.rotation;
}

bool TDropNode::IsAlike(const TDropNode& other) const {
    return fLook.rotation == other.fLook.rotation && fLook.color == other.fLook.color &&
           fLook.mirror == other.fLook.mirror && fLook.conversion == other.fLook.conversion;
}

} // namespace vorn
