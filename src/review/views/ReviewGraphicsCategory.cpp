// The review window and the graphics category: command 1215 opens the category window, and a
// new current category reaches the overlays of the drop page that follow it.

#include "review/views/PreviewImageWindow.h"

#include "droppage/views/DropView.h"
#include "droppage/views/OverlayView.h"
#include "layout/views/GraphicCategoryWindows.h"

namespace {

void collectOverlayViews(TView& view, std::vector<vorn::TOverlayView*>& overlays) {
    for (TView* subview : view.GetSubViews()) {
        if (auto* overlay = dynamic_cast<vorn::TOverlayView*>(subview))
            overlays.push_back(overlay);
        collectOverlayViews(*subview, overlays);
    }
}

} // namespace

void TPreviewImageWindow::OpenGraphicsCategoryWindow() { showSelectCategoryWindow(); }

void TPreviewImageWindow::GraphicsCategoryChanged() {
    TDropView* page = GetDropPage();
    if (!page)
        return;
    std::vector<vorn::TOverlayView*> overlays;
    collectOverlayViews(*page, overlays);
    for (vorn::TOverlayView* overlay : overlays)
        overlay->UpdateRelativeGraphics();
}
