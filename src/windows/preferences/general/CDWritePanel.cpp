/*
 * Moves the CD's name between its field and the CD-write record, and opens the save-file window on
 * the record's entry for the chosen canvas slot. The name reaches the record only through
 * StoreSettings, whereas the window is handed a pointer to the entry itself.
 */
#include "windows/preferences/general/CDWritePanel.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/general/CanvasSlotPopup.h"
#include "windows/preferences/general/SaveFileWindow.h"
#include "settings/PrinterTypes.h"

namespace {
constexpr OSType kName = fourCC("cdnm");
constexpr OSType kSlot = fourCC("size");
constexpr OSType kEdit = fourCC("edit");
} // namespace

void TCDWritePreferences::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    // Kept from the record before the panel can change it, for Revert to show again.
    fOpeningName = getMyCDWritePrefs()->cdName;
    SetupCanvasMenu();
    SetSettings(*getMyCDWritePrefs());
}

void TCDWritePreferences::SetupCanvasMenu() {
    if (auto* slot = findSubViewAs<TPopup>(*this, kSlot))
        fillCanvasSlotPopup(*slot, kCDWritePrinterType);
}

void TCDWritePreferences::SetSettings(const tCDWritePrefs& record) {
    if (auto* name = findSubViewAs<TEditText>(*this, kName))
        name->SetText(record.cdName.toUtf8());
}

void TCDWritePreferences::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // Any button of the panel edits the entry of the chosen slot.
    if (eventNumber == mButtonHit && dynamic_cast<TButton*>(source) && !dynamic_cast<TCheckBox*>(source)) {
        const auto* slot = findSubViewAs<TPopup>(*this, kSlot);
        // Entry n belongs to popup item n. A missing popup gives 0, which the range test below
        // refuses.
        const short entry = slot ? slot->GetChosenItem() : 0;
        if (entry >= 1 && entry < kSaveFileEntryCount)
            goToSaveFilePrefSettingsWindow(&getMyCDWritePrefs()->entries[entry]);
    }
    TPreferencesView::DoEvent(eventNumber, source);
}

void TCDWritePreferences::SetFactorySettings() {
    // The defaults go straight into the record, and the field is then filled from it.
    setMyCDWritePrefToFactoryDefaults(getMyCDWritePrefs());
    SetSettings(*getMyCDWritePrefs());
}

void TCDWritePreferences::Revert() {
    // Only the field changes here; the record takes the name at the next StoreSettings.
    if (auto* name = findSubViewAs<TEditText>(*this, kName))
        name->SetText(fOpeningName.toUtf8());
}

void TCDWritePreferences::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    EnablePanelControls({kName, kSlot, kEdit}, enable);
}

void TCDWritePreferences::StoreSettings() {
    if (const auto* name = findSubViewAs<TEditText>(*this, kName))
        getMyCDWritePrefs()->cdName = Str31::fromUtf8(name->GetText());
}
