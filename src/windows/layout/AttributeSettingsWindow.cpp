/*
 * Shows a page attribute object's fit mode and as-is flag in two controls and writes them back on
 * Apply. Both values go through one ChangeObject call, whose first function sets the new pair and
 * whose second puts the old pair back.
 */
#include "windows/layout/AttributeSettingsWindow.h"

#include "layout/objects/PageObjects.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"

void TAttributeSettingsWindow::FillControls() {
    const auto* attributes = dynamic_cast<const TAttributeObject*>(GetObject());
    if (!attributes)
        return;
    // Any mode but 1 shows as item 2, so the popup alone can't tell which mode the object holds.
    if (auto* fit = findSubViewAs<TPopup>(*this, fourCC("rsze")))
        fit->SetChosenItem(attributes->fFitMode == 1 ? 1 : 2);
    if (auto* asIs = findSubViewAs<TCheckBox>(*this, fourCC("asis")))
        asIs->SetOn(attributes->fAsIsFlag != 0);
}

void TAttributeSettingsWindow::Apply() {
    const auto* attributes = dynamic_cast<const TAttributeObject*>(GetObject());
    const auto* fit = findSubViewAs<TPopup>(*this, fourCC("rsze"));
    const auto* asIs = findSubViewAs<TCheckBox>(*this, fourCC("asis"));
    if (!attributes || !fit || !asIs)
        return;
    // With item 2 chosen, a mode of 1 becomes 2 while a mode of 0 stays 0; item 1 gives 1 whatever
    // came before.
    const SInt16 fitBefore = attributes->fFitMode;
    const SInt16 asIsBefore = attributes->fAsIsFlag;
    // Item 2 fits the images; a page that already fitted them keeps its own code for that.
    const SInt16 fitAfter = fit->GetChosenItem() == 1 ? 1 : fitBefore == 1 ? 2 : fitBefore;
    const SInt16 asIsAfter = asIs->IsOn() ? 1 : 0;
    ChangeObject(
        [fitAfter, asIsAfter](TLayoutObject& object) {
            auto& changed = static_cast<TAttributeObject&>(object);
            changed.fFitMode = fitAfter;
            changed.fAsIsFlag = asIsAfter;
        },
        [fitBefore, asIsBefore](TLayoutObject& object) {
            auto& restored = static_cast<TAttributeObject&>(object);
            restored.fFitMode = fitBefore;
            restored.fAsIsFlag = asIsBefore;
        });
}
