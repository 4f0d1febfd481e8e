#include "windows/droppage/DropObjectView.h"

#include "droppage/OverlayPlacement.h"
#include "windows/droppage/OverlayView.h"
#include "layout/objects/LayoutObject.h"
#include "layout/objects/OverlayObjects.h"

#include <algorithm>
#include <cmath>

TDropObjectView::TDropObjectView(OSType kind, TLayoutObject* object) {
    SetIdentifier(kind);
    SetObject(object);
}

void TDropObjectView::DrawIntoPage(GWorldPtr page) {
    const TDropView* view = GetDropView();
    if (!page || !view || !GetObject())
        return;
    // The objects draw themselves where they lie on a page of that many pixels to the inch.
    const short resolution = short(std::max(1L, std::lround(72 * view->GetFactor())));
    GetObject()->Draw4PreviewAt(page, resolution);
}

std::unique_ptr<TDropSubview> makeDropObjectView(OSType kind, TLayoutObject* object) {
    if (!object || (kind != vorn::kDropOverlayId && kind != vorn::kDropTextId))
        return nullptr;
    if (auto* overlay = dynamic_cast<TFileOverlayObject*>(object); overlay && kind == vorn::kDropOverlayId) {
        auto view = std::make_unique<vorn::TOverlayView>();
        view->SetIdentifier(kind);
        view->SetOverlayObject(object);
        // The reduced graphic for the screen, held by the view from now on; drawn through its
        // alpha as the object draws it.
        GWorldPtr graphic = overlay->GetOverlayOffscreenFromRecordNumber();
        (void)overlay->fGraphic.release();
        view->SetMaskCopy(true);
        view->SetNewOffscreen(graphic);
        return view;
    }
    return std::make_unique<TDropObjectView>(kind, object);
}
