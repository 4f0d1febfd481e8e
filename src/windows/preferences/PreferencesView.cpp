/*
 * Gives every preference panel its common behaviour: switching Revert and Factory Settings in the
 * surrounding window, checking fields, and keeping or undoing changes. A panel opens its own level
 * of held choices when constructed, which HandOnChoices or DropChoices settles. A locked panel
 * also holds a copy of the records, put back when the operator leaves it.
 */
#include "windows/preferences/PreferencesView.h"

#include "platform/defaults/PropertyListFile.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "preferences/SettingsSnapshot.h"
#include "windows/preferences/PreferencesWindow.h"
#include "settings/FactoryPreferences.h"
#include "settings/SettingsRegistry.h"
#include "utilities/aliases/HeldChoices.h"

namespace {
constexpr OSType kRevertID = fourCC("rvrt");
constexpr OSType kFactoryID = fourCC("fact");

void dimControlsWithin(TView& view) {
    for (TView* sub : view.GetSubViews()) {
        if (auto* control = dynamic_cast<TControl*>(sub))
            control->SetEnabled(false);
        // Goes into controls as well as plain views, so controls nested at any depth are dimmed.
        dimControlsWithin(*sub);
    }
}
} // namespace

TPreferencesView::TPreferencesView() : fChoices(std::make_unique<CHeldChoices>()) {}

TPreferencesView::~TPreferencesView() = default;

void TPreferencesView::DoPostCreate() {
    TView::DoPostCreate();
    // Zero leaves the index as it is; SetPanelIndex can supply it later.
    if (const short index = TPreferencesWindow::PanelIndexBeingMade())
        fPanelIndex = index;
    if (TControl* revert = WindowControl(kRevertID))
        revert->SetEnabled(false);
    if (auto* type = findSubViewAs<TControl>(*this, fourCC("type")))
        type->SetEnabled(false);
}

TControl* TPreferencesView::WindowControl(OSType identifier) {
    TWindow* window = GetWindow();
    return window ? findSubViewAs<TControl>(*window, identifier) : nullptr;
}

void TPreferencesView::EnablePanelControls(std::initializer_list<OSType> identifiers, bool enable) {
    for (OSType identifier : identifiers)
        if (auto* control = findSubViewAs<TControl>(*this, identifier))
            control->SetEnabled(enable);
}

bool TPreferencesView::IsChangedOrChosen() { return IsChanged() || !fChoices->IsEmpty(); }

void TPreferencesView::CheckIfChanged() {
    if (TControl* revert = WindowControl(kRevertID))
        revert->SetEnabled(IsChangedOrChosen());
}

void TPreferencesView::ViewsEnable(bool enable) {
    if (TControl* revert = WindowControl(kRevertID)) {
        if (!enable)
            revert->SetEnabled(false);
        else if (IsChangedOrChosen())
            revert->SetEnabled(true);
    }
    if (TControl* factory = WindowControl(kFactoryID))
        factory->SetEnabled(enable);
    // Works one way only: enabling does not undo the dimming, which is left to the panel's
    // override.
    if (!enable && !TriesOutWhenLocked())
        dimControlsWithin(*this);
}

void TPreferencesView::Lock(bool locked, std::unique_ptr<CSettingsSnapshot> before) {
    fLocked = locked;
    // Unlocking discards the copy without restoring it, so changes made since the lock then stand.
    if (!locked)
        fRecordsWhenLocked = nullptr;
    else
        fRecordsWhenLocked = before ? std::move(before) : std::make_unique<CSettingsSnapshot>();
}

void TPreferencesView::HandOnChoices() {
    if (!fLocked) {
        fChoices->Confirm();
        return;
    }
    // The choices are dropped before the restore, so the records end with the values copied at
    // locking.
    fChoices->Drop();
    if (fRecordsWhenLocked)
        fRecordsWhenLocked->Restore();
}

void TPreferencesView::DropChoices() { fChoices->Drop(); }

std::optional<tPanelRefusal> TPreferencesView::Validate() {
    short code = 0;
    // The search fills in `code` along with the field, and the message must be asked of that same
    // field, since codes belong to the field's class.
    if (TEditText* field = findRefusingField(*this, code))
        return tPanelRefusal{field->GetIdentifier(), field->GetValidationMessage(code)};
    return std::nullopt;
}

bool TPreferencesView::CopyFromDefaultPrefFile() {
    const tPanelInfo& panel = panelInfo(fPanelIndex);
    // Without a valid index or a real settings key the record stays untouched, and false tells the
    // caller there is nothing new to show.
    if (!isPanelIndex(fPanelIndex) || panel.key == "kPrefKeyDummyKey")
        return false;
    // Into the record only: the store changes when the window is confirmed, never on Cancel.
    return takeFactorySetting(panel.key);
}
