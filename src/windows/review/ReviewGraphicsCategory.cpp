// The review window and the graphics category: command 1215 opens the category window, and a
// new current category reaches the overlays of the drop page that follow it.

#include "windows/review/PreviewImageWindow.h"

#include "windows/droppage/DropView.h"
#include "windows/layout/GraphicCategoryWindows.h"

void TPreviewImageWindow::OpenGraphicsCategoryWindow() { showSelectCategoryWindow(); }

void TPreviewImageWindow::GraphicsCategoryChanged() {
    if (TDropView* page = GetDropPage())
        page->UpdateRelativeGraphics();
}
