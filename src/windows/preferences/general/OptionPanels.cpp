/*
 * Drives two option panels that show a settings record in controls and write it back when stored.
 * The general panel does this itself: it keeps a copy of the record from its creation, which
 * Revert shows again and IsChanged compares with the controls. The advanced panel hands tables of
 * controls and members to TSwitchPanel and adds one check box by hand. The password switch stands
 * apart from both records: it is a global flag, changed at once and not at StoreSettings.
 */
#include "windows/preferences/general/OptionPanels.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "settings/OlderSettingsRecords.h"
#include "settings/SettingsPassword.h"

#include <array>

namespace {

constexpr OSType kSpeedCluster = fourCC("clu2");
constexpr OSType kSpeed = fourCC("spee");
constexpr OSType kMemory = fourCC("memo");
constexpr OSType kPasswordAsked = fourCC("enpw");
constexpr OSType kChangePassword = fourCC("chpw");
constexpr OSType kShstBox = fourCC("shst");

using A = tAdvancedPrefs;
constexpr std::array<tNumberWord<A>, 2> kOffsets{{{fourCC("xoff"), &A::xOffset}, {fourCC("yoff"), &A::yOffset}}};
constexpr std::array<tChoiceWord<A>, 1> kOrientation{
    {{fourCC("clu1"), &A::orientation, {fourCC("horz"), fourCC("vert")}, 1}}};

} // namespace

// --- General Options ---

void TGeneralPreferences::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    // Copied before the controls are filled; later writes to the live record do not alter this
    // copy.
    fOpening = *getMyGeneralPrefs();
    SetSettings(fOpening);
}

void TGeneralPreferences::SetSettings(const tGeneralPrefs& record) {
    if (auto* cluster = findSubViewAs<TCluster>(*this, kSpeedCluster))
        cluster->SetChosen(record.speedOrMemory != 0 ? kSpeed : kMemory);
    // The box follows the global flag and not the record passed in, so Revert shows the flag as it
    // is now.
    if (auto* box = findSubViewAs<TCheckBox>(*this, kPasswordAsked))
        box->SetOn(gPasswordFlag != 0);
}

bool TGeneralPreferences::SpeedChosen() {
    // Without the radio the answer is false, which counts as memory.
    const auto* speed = findSubViewAs<TRadio>(*this, kSpeed);
    return speed && speed->IsOn();
}

void TGeneralPreferences::TogglePasswordAsked() {
    auto* box = findSubViewAs<TCheckBox>(*this, kPasswordAsked);
    if (!box)
        return;
    // The box has already flipped when this runs. With a valid password its new state becomes the
    // flag; otherwise it is flipped back, so the box and the flag agree again.
    if (getValidPassword())
        gPasswordFlag = box->IsOn() ? 1 : 0;
    else
        box->SetOn(!box->IsOn());
}

void TGeneralPreferences::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (const auto* view = dynamic_cast<TView*>(source)) {
        if (view->GetIdentifier() == kChangePassword && eventNumber == mButtonHit)
            changePassword();
        else if (view->GetIdentifier() == kPasswordAsked)
            TogglePasswordAsked();
    }
    TPreferencesView::DoEvent(eventNumber, source);
}

void TGeneralPreferences::SetFactorySettings() {
    // The password switch is the password's own business, not a factory value.
    setMyGeneralPrefToFactoryDefaults(getMyGeneralPrefs());
    // The live record already holds the factory values here, but fOpening does not change, so
    // IsChanged still compares with the state at opening.
    SetSettings(*getMyGeneralPrefs());
}

void TGeneralPreferences::Revert() { SetSettings(fOpening); }

// Both sides are reduced to yes or no: an opening value of 5 with speed chosen is no change.
bool TGeneralPreferences::IsChanged() { return (fOpening.speedOrMemory != 0) != SpeedChosen(); }

void TGeneralPreferences::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    EnablePanelControls({kSpeed, kMemory}, enable);
}

void TGeneralPreferences::StoreSettings() { getMyGeneralPrefs()->speedOrMemory = SpeedChosen() ? 1 : 0; }

// --- Advanced Options ---

std::span<const tNumberWord<A>> TAdvancedPreferences::Numbers() const { return kOffsets; }
std::span<const tChoiceWord<A>> TAdvancedPreferences::Choices() const { return kOrientation; }

// 'shst' is a byte, not a word: shown, compared and stored beside the tables.
void TAdvancedPreferences::SetSettings(const tAdvancedPrefs& record) {
    TSwitchPanel::SetSettings(record);
    if (TCheckBox* box = Box(kShstBox))
        box->SetOn(record.shst != 0);
}

bool TAdvancedPreferences::IsChanged() {
    const TCheckBox* box = Box(kShstBox);
    // A panel without the box reports no change for it.
    return TSwitchPanel::IsChanged() || (box && box->IsOn() != (fOpening.shst != 0));
}

void TAdvancedPreferences::StoreSettings() {
    TSwitchPanel::StoreSettings();
    if (const TCheckBox* box = Box(kShstBox))
        Record().shst = box->IsOn() ? 1 : 0;
}
