#include "droppage/views/DropObjectView.h"

#include "layout/objects/LayoutObject.h"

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
    return std::make_unique<TDropObjectView>(kind, object);
}
