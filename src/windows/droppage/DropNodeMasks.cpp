// The node's side of the keying tool view: its masks edited in the mask dialogs and the manager
// and offscreens it keys with.

#include "windows/droppage/DropPreviewImage.h"

tMaskSet TDropPreviewImage::GetJunkMaskData() const {
    static_assert(vorn::kDropJunkMaskCount == kSelectionMaskCount, "a node keeps as many junk masks as the dialog edits");
    tMaskSet masks{};
    GetKeying().GetJunkMaskData(masks.data());
    return masks;
}

void TDropPreviewImage::SetJunkMaskData(const tMaskSet& masks) { GetKeying().SetJunkMaskData(masks.data()); }

void TDropPreviewImage::Prepare4Drawing(bool) {
    // Preparing a keyed picture lets its key go, so the page keys it again as it draws it.
    (void)GetPicture().Prepare4Drawing();
    GetKeying().InvalidateComposite();
    if (TDropView* page = GetDropView())
        page->MyInvalidate(GetFrame());
}

GWorldPtr TDropPreviewImage::MaskImage() const { return GetPicture().Preview(); }

void TDropPreviewImage::EditAgain() {
    TDropView* page = GetDropView();
    if (!page)
        return;
    if (!IsSelected())
        page->SelectNode(&GetNode());
    StartEdit();
}

std::optional<tKeyedNodeWorlds> TDropPreviewImage::KeyingWorlds() const {
    const vorn::TDropImagePicture& picture = GetPicture();
    if (!picture.IsComposite())
        return tKeyedNodeWorlds{};
    return tKeyedNodeWorlds{GetChromaKeyMgr(), picture.ViewWorld(), picture.GraphicsWorld(), picture.CompositeWorld()};
}
