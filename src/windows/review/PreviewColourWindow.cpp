/*
 * Runs the window that holds the colour panel for a preview image view. SetPreviewView binds the
 * view to the window and the panel, then starts a panel session. Done and the closing keys only
 * hide the window, so it keeps its binding and can be shown again.
 */
#include "windows/review/PreviewColourWindow.h"

#include "windows/droppage/DropPageViewClasses.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/ReviewKeys.h"
#include "windows/review/PreviewColorAdjustView.h"
#include "windows/review/PreviewImageView.h"

namespace {

constexpr OSType kPanel = fourCC("clad");
constexpr OSType kDone = fourCC("done");

} // namespace

void TPreviewColourWindow::DoPostCreate() { TAlignWindow::DoPostCreate(); }

TPreviewColorAdjustView* TPreviewColourWindow::GetColourPanel() {
    return findSubViewAs<TPreviewColorAdjustView>(*this, kPanel);
}

void TPreviewColourWindow::SetPreviewView(TPreviewImageView* view) {
    fView = view ? view->Reference() : CHandlerRef();
    // The panel gets the view before ShowViewsColour starts its session, so that the session does
    // not run on the view bound before.
    if (TPreviewColorAdjustView* panel = GetColourPanel())
        panel->SetPreviewImageView(view);
    ShowViewsColour();
}

TPreviewImageView* TPreviewColourWindow::GetPreviewView() const {
    return dynamic_cast<TPreviewImageView*>(fView.get());
}

myImageColorAdjustInfo TPreviewColourWindow::SlidersColour() const {
    // The cast is needed because GetColourPanel is not const; only the values are read through it.
    // Without a panel the result is the default colour.
    auto* panel = const_cast<TPreviewColourWindow*>(this)->GetColourPanel();
    return panel ? panel->GetScrollbarValues() : myImageColorAdjustInfo{};
}

void TPreviewColourWindow::ShowViewsColour() {
    if (TPreviewColorAdjustView* panel = GetColourPanel())
        panel->StartColorAdjustSession();
}

void TPreviewColourWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* control = dynamic_cast<const TView*>(source);
    if (control && control->GetIdentifier() == kDone) {
        Show(false);
        return;
    }
    TAlignWindow::DoEvent(eventNumber, source);
}

void TPreviewColourWindow::DoKeyEvent(const tKeyEvent& event) {
    // Escape does the same as Return and Enter: it hides the window and does not put an earlier
    // colour back.
    if (event.character == kReturnCharacter || event.character == kEnterCharacter ||
        event.character == kEscapeCharacter) {
        Show(false);
        return;
    }
    TAlignWindow::DoKeyEvent(event);
}

void registerPreviewColourWindowClass() {
    registerDropPageViewClasses();
    registerViewClass<TPreviewColourWindow>("TPreviewColourWindow");
    registerViewClass<TPreviewColorAdjustView>("TPreviewColorAdjustView");
}
