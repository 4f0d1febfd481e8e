// Editing a review preview view in the chroma-key tool window: the same window the drop page's
// nodes are edited in, bound to the view through MToolWindowOwner.

#include "windows/review/PreviewImageView.h"

#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/DropToolWindows.h"
#include "imaging/Offscreen.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/review/PreviewImageWindow.h"
#include "sittings/ImageFileObject.h"
#include "sittings/PerImageRecordFiles.h"
#include "utilities/operator/UserMessages.h"

#include <QWidget>

namespace {

// The popup under this identifier is hidden by StartEdit and shown again by EndEditingAsViewGoes,
// so both must look for the same one.
constexpr OSType kPageModePopup = fourCC("pmod");
constexpr OSType kAngleGroup = fourCC("anvw");
constexpr int kAngleGroupSide = 500;

void showWidgetOf(TView* view, bool shown) {
    if (QWidget* widget = view ? widgetOf(*view) : nullptr)
        widget->setVisible(shown);
}

} // namespace

// An open tool window is used again whoever made it. Otherwise one is made on first need and kept
// in fKeyingTools, which owns it; the answer is null when its resource gives no window.
TWindow* TPreviewImageWindow::KeyingToolWindow() {
    if (TWindow* open = findWindowByIdentifier(kChromaKeyToolWindowId))
        return open;
    if (!fKeyingTools)
        fKeyingTools = NewTemplateWindowOrNull(kChromaKeyToolWindowViewID);
    return fKeyingTools.get();
}

void TPreviewImageView::StartEdit() {
    const TImageFileObject* image = GetImage();
    if (!image || !GetOffscreen()) {
        DisplayFailureMessage(kSelectImageToEditMessage);
        return;
    }
    // A view outside a TPreviewImageWindow, or a tool window of another class, ends here without a
    // message and with nothing changed in the view.
    auto* review = dynamic_cast<TPreviewImageWindow*>(GetWindow());
    auto* tools = dynamic_cast<TNewCKToolWindow*>(review ? review->KeyingToolWindow() : nullptr);
    if (!tools)
        return;
    // No angle for a preview: the group is kept at its size, out of sight.
    if (TView* angle = tools->FindSubView(kAngleGroup)) {
        if (QWidget* widget = widgetOf(*angle))
            widget->resize(kAngleGroupSide, kAngleGroupSide);
        showWidgetOf(angle, false);
    }
    // Giving values to other images needs their records.
    for (OSType button : {fourCC("apac"), fourCC("apmc"), fourCC("apsz")})
        if (auto* control = findSubViewAs<TControl>(*tools, button))
            control->SetEnabled(keepsImageProperties());
    // The owner and the drop view are set before the window is shown, so that it does not appear
    // still bound to an earlier owner.
    tools->SetOwnerView(this);
    tools->SetDropView(review->GetDropPage(), false);
    if (auto* file = findSubViewAs<TStaticText>(*tools, fourCC("file")))
        file->SetText(image->GetFileName().toUtf8());
    tools->Show(true);
    tools->Select();
    // The state is set only now, when nothing further can return early. The reference to the
    // window is kept because the popup must be brought back there when editing ends.
    fEditing = true;
    fEditedIn = review->Reference();
    showWidgetOf(review->FindSubView(kPageModePopup), false);
}

// The tool window is shared, so being open is not enough: its owner must be this view. The cast
// brings this to the base that GetOwner returns, so that like pointers are compared.
TWindow* TPreviewImageView::BoundToolWindow() const {
    auto* tools = dynamic_cast<TNewCKToolWindow*>(findWindowByIdentifier(kChromaKeyToolWindowId));
    return tools && tools->GetOwner() == static_cast<const MToolWindowOwner*>(this) ? tools : nullptr;
}

// This unbinds without saving, which suits the destructor that also calls it. The flag is cleared
// first, so a second call does nothing.
void TPreviewImageView::EndEditingAsViewGoes() {
    if (!fEditing)
        return;
    fEditing = false;
    if (auto* tools = dynamic_cast<TNewCKToolWindow*>(BoundToolWindow()))
        tools->LetOwnerGo(*this);
    if (auto* window = dynamic_cast<TWindow*>(fEditedIn.get()))
        showWidgetOf(window->FindSubView(kPageModePopup), true);
}

// The settings are saved while the tool window is still bound; EndEditingAsViewGoes then lets it
// go.
void TPreviewImageView::FinishEditing() {
    if (!fEditing)
        return;
    SetDragging(false);
    (void)SaveAllSettingsToImage();
    EndEditingAsViewGoes();
}

void TPreviewImageView::UpdateToolWindowSettings() {
    if (TWindow* tools = BoundToolWindow())
        showToolWindowValues(*tools, Point{}, 0, GetColorAdjust(), true);
}

// The picture returned still belongs to the view, so the caller must not dispose of it. Null may
// be passed when the colour is not wanted.
GWorldPtr TPreviewImageView::ColourPicture(myImageColorAdjustInfo* colour) {
    if (colour)
        *colour = GetColorAdjust();
    return GetOffscreen();
}

GWorldPtr TPreviewImageView::NewUnadjustedPicture() {
    GWorldPtr preview = GetOffscreen();
    return preview ? myDuplicateGWorld(preview) : nullptr;
}
