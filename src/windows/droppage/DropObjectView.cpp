#include "windows/droppage/DropObjectView.h"

#include "droppage/OverlayPlacement.h"
#include "windows/droppage/OverlayView.h"
#include "layout/objects/LayoutObject.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/drawing/NodeLayer.h"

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
    if (!fDrawn) {
        // The objects draw themselves where they lie on a page of that many pixels to the inch.
        const short resolution = short(std::max(1L, std::lround(72 * view->GetFactor())));
        TLayoutObject& object = *GetObject();
        bool drawn = false;
        vorn::tOwnedOffscreen whole(renderLayer(
            portBounds(page),
            [&object, resolution](GWorldPtr target) {
                object.Draw4DropPageAt(target, resolution);
                return true;
            },
            drawn));
        fLayer.reset(whole ? cropLayer(whole.get(), fLayerAt) : nullptr);
        fDrawn = true;
    }
    if (fLayer)
        (void)compositeLayer(fLayer.get(), page, fLayerAt); // a page that cannot be reached shows nothing anyway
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
