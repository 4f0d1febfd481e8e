/*
 * Poses a modal window over one canvas and writes its print values back only on OK. EditCanvas has
 * the window made and filled: ShowCanvas copies the canvas into the views and the template
 * reference into fTemplate. After the modal loop TakeCanvas copies both back. Until then the
 * caller's canvas is untouched, so Cancel has nothing to undo.
 */
#include "windows/preferences/canvas/CanvasEditWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "settings/PrinterTypes.h"
#include "settings/SettingsPasses.h"
#include "windows/preferences/canvas/CanvasValueViews.h"

namespace {

constexpr OSType kCanvasNameLine = fourCC("cnam");
constexpr OSType kSaveSettingsBox = fourCC("svpr");

} // namespace

void TCanvasEditWindow::ShowCanvas(const tNewCanvasSizesVersion14& canvas) {
    if (auto* name = findSubViewAs<TStaticText>(*this, kCanvasNameLine))
        name->SetText(canvas.name.toUtf8());
    showCanvasPrintValues(*this, canvas);
    fTemplate = canvasTemplateSpec(canvas);
    // Only the name counts: the template is always looked for in the templates folder.
    fTemplate.vRefNum = 0;
    fTemplate.parID = 0;
    showTemplateLine(*this, fTemplate);
}

void TCanvasEditWindow::TakeCanvas(tNewCanvasSizesVersion14& canvas) {
    takeCanvasPrintValues(*this, canvas);
    // Volume and folder come from fTemplate, which ShowCanvas set to zero, so the canvas's earlier
    // values are not carried over.
    setCanvasTemplateSpec(canvas, fTemplate);
}

bool TCanvasEditWindow::SavesSettings() {
    auto* box = findSubViewAs<TCheckBox>(*this, kSaveSettingsBox);
    return box && box->IsOn();
}

void TCanvasEditWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (auto* popup = dynamic_cast<TPopup*>(source); popup && popup->GetIdentifier() == kImageSourceView)
        showImageSourceViews(*this, popup->GetChosenItem());
    showTemplateLine(*this, fTemplate);
    TWindow::DoEvent(eventNumber, source);
}

std::unique_ptr<TCanvasEditWindow> NewCanvasEditWindow(const tNewCanvasSizesVersion14& canvas) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kCanvasEditViewID);
    auto* window = dynamic_cast<TCanvasEditWindow*>(made.get());
    if (!window)
        Failure(resNotFound, 0);
    // Both pointers name the same object, so `made` must let go before `edit` takes it, or the
    // window would be destroyed twice.
    made.release();
    std::unique_ptr<TCanvasEditWindow> edit(window);
    edit->ShowCanvas(canvas);
    return edit;
}

bool EditCanvas(tNewCanvasSizesVersion14* canvas) {
    if (!canvas)
        return false;
    std::unique_ptr<TCanvasEditWindow> window;
    try {
        window = NewCanvasEditWindow(*canvas);
    } catch (const TFailure&) {
        // A window that cannot be made gives the same answer as Cancel; the caller cannot tell
        // them apart.
        return false;
    }
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    window->TakeCanvas(*canvas);
    if (window->SavesSettings()) {
        // The mark goes to the current printer type, so the canvas passed in is expected to belong
        // to that printer.
        setCanvasChanged(getMyPrinterType(), 1);
        SavePreferences();
    }
    return true;
}
