/*
 * Adds the node's frame, in page pixels, to the page's place in its widget and maps the corner to
 * the display, keeping the size unscaled.
 */
#include "windows/droppage/NodeAreaOnScreen.h"

#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "windows/framework/Widgets.h"

QRect nodeAreaOnScreen(TDropPreviewImage& node) {
    TDropView* page = node.GetDropView();
    const QWidget* pageWidget = page ? widgetOf(*page) : nullptr;
    if (!pageWidget)
        return {};
    const Rect frame = node.GetFrame();
    return {pageWidget->mapToGlobal(page->GetPageFrame().topLeft() + QPoint(frame.left, frame.top)),
            QSize(frame.right - frame.left, frame.bottom - frame.top)};
}
