/*
 * Keeps a working copy of the page colour: FillControls loads it from the object, the picker
 * changes it and the swatch shows it. Only Apply carries it to the object, through ChangeObject,
 * with the earlier colour held for the way back.
 */
#include "windows/layout/BackColorSettingsWindow.h"

#include "layout/objects/PageObjects.h"
#include "windows/framework/ColorPicker.h"

namespace {

constexpr OSType kColourButton = fourCC("clor");

} // namespace

void TBackColorSettingsWindow::FillControls() {
    if (const auto* background = dynamic_cast<const TBackColorObject*>(GetObject())) {
        fColor = background->fColor;
        ShowColor();
    }
}

void TBackColorSettingsWindow::ShowColor() {
    if (TView* swatch = FindSubView(kColourButton))
        showColorSwatch(*swatch, fColor);
}

void TBackColorSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kColourButton && GetObject()) {
        // The swatch is redrawn only when the picker answers true; either way the press is used up
        // here and does not reach the base class.
        if (pickColor(fColor))
            ShowColor();
        return;
    }
    TSettingsWindow::DoEvent(eventNumber, source);
}

void TBackColorSettingsWindow::Apply() {
    const auto* background = dynamic_cast<const TBackColorObject*>(GetObject());
    if (!background)
        return;
    // Both colours are captured by value, so a later pick can't alter a change already made.
    const RGBColor before = background->fColor;
    const RGBColor after = fColor;
    ChangeObject([after](TLayoutObject& object) { static_cast<TBackColorObject&>(object).fColor = after; },
                 [before](TLayoutObject& object) { static_cast<TBackColorObject&>(object).fColor = before; });
}
