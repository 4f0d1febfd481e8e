/*
 * Ties the shared colour sliders to one preview image view: the panel reads its picture and colour
 * from that view and sends slider changes back to it. The view is looked up through a handler
 * reference on each call, and without one the methods return null or do nothing.
 */
#include "windows/review/PreviewColorAdjustView.h"

#include "imaging/Offscreen.h"
#include "windows/review/PreviewImageView.h"

void TPreviewColorAdjustView::SetPreviewImageView(TPreviewImageView* view) {
    fPreviewView = view ? view->Reference() : CHandlerRef();
}

TPreviewImageView* TPreviewColorAdjustView::GetPreviewImageView() const {
    return dynamic_cast<TPreviewImageView*>(fPreviewView.get());
}

GWorldPtr TPreviewColorAdjustView::GetOffscreenAndColorSettings(myImageColorAdjustInfo* out) {
    const TPreviewImageView* view = GetPreviewImageView();
    if (!view)
        return nullptr;
    if (out)
        *out = view->GetColorAdjust();
    return view->GetOffscreen();
}

GWorldPtr TPreviewColorAdjustView::GetOriginalImage() {
    const TPreviewImageView* view = GetPreviewImageView();
    GWorldPtr preview = view ? view->GetOffscreen() : nullptr;
    // A separate copy, whereas GetOffscreenAndColorSettings hands out the view's own offscreen.
    return preview ? myDuplicateGWorld(preview) : nullptr;
}

void TPreviewColorAdjustView::DrawWithNewSettings() {
    if (TPreviewImageView* view = GetPreviewImageView())
        view->SetColorAdjustment(fColorValues);
}

// The view always adjusts from the picture as read, so neutral colour is its unadjusted picture.
void TPreviewColorAdjustView::ResetValuesForOffscreen() {
    if (TPreviewImageView* view = GetPreviewImageView())
        view->SetColorAdjustment({});
}
