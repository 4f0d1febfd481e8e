#include "windows/preferences/output/ColorSyncPanel.h"

#include "imaging/ProfileChooser.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/PopupItems.h"
#include "settings/PrinterTypes.h"
#include "utilities/files/FileExistence.h"

#include <array>

namespace {

using R = tColorSyncPrefs;
constexpr OSType kUseBox = fourCC("use ");
constexpr OSType kPrinterPopup = fourCC("prtr");
constexpr OSType kUsePrinterBox = fourCC("usep");
// The profile groups; the images group (embedded profiles, soft proof) is not matching's to dim.
constexpr std::array<OSType, 3> kGroups{fourCC("clsA"), fourCC("cls1"), fourCC("cls2")};
constexpr std::array<tSwitchWord<R>, 3> kSwitches{{
    {kUseBox, &R::useColorSync},
    {fourCC("apem"), &R::useEmbeddedProfiles},
    {fourCC("usmo"), &R::softProof},
}};

struct tProfileButton {
    OSType button;
    OSType profileClass;
};
constexpr std::array<tProfileButton, 3> kProfileButtons{{
    {fourCC("slmp"), fourCC("mntr")},
    {fourCC("slpp"), fourCC("prtr")},
    {fourCC("slsp"), fourCC("scnr")},
}};

bool validPrinterType(SInt16 type) { return type >= 0 && type < kColorSyncPrinterEntries; }

} // namespace

std::span<const tSwitchWord<R>> TColorSyncPreferences::Switches() const { return kSwitches; }

void TColorSyncPreferences::DoPostCreate() {
    if (TPopup* popup = Popup(kPrinterPopup)) {
        std::vector<Str255> names;
        for (SInt16 type = 1; type < kPrinterTypeCount; ++type)
            if (Str255 name; GetStringFromPrinterType(type, name), !name.empty())
                names.push_back(name);
        setPopupItems(*popup, names);
        if (!names.empty())
            fPrinterType = GetPrinterTypeFromMenu(names.front().bytes);
    }
    TSwitchPanel::DoPostCreate();
}

void TColorSyncPreferences::SetSettings(const R& record) {
    TSwitchPanel::SetSettings(record);
    ShowProfiles(record);
    ShowPrinterEntry(record, true);
    FollowMatching();
}

void TColorSyncPreferences::ShowProfiles(const R& record) {
    const auto show = [this](OSType identifier, const auto& text) {
        if (auto* label = findSubViewAs<TStaticText>(*this, identifier))
            label->SetText(text.toUtf8());
    };
    show(fourCC("mpro"), record.displayProfile.name);
    show(fourCC("spro"), record.inputProfile.name);
    show(fourCC("mdes"), record.displayProfileDescription);
    show(fourCC("sdes"), record.inputProfileDescription);
}

// The output profile's name is shown only while its file is there, except right after the
// operator chose another printer type.
void TColorSyncPreferences::ShowPrinterEntry(const R& record, bool onlyExistingProfile) {
    if (!validPrinterType(fPrinterType))
        return;
    const tPrinterColorSyncPrefs& entry = record.printerProfiles[fPrinterType];
    FSSpec profile = entry.printerProfile;
    if (auto* name = findSubViewAs<TStaticText>(*this, fourCC("ppro"));
        name && (!onlyExistingProfile || IsExistingFile(&profile)))
        name->SetText(entry.printerProfile.name.toUtf8());
    if (auto* description = findSubViewAs<TStaticText>(*this, fourCC("pdes")))
        description->SetText(record.printerProfileDescriptions[fPrinterType].toUtf8());
    if (TCheckBox* use = Box(kUsePrinterBox))
        use->SetOn(Record().printerProfiles[fPrinterType].usePrinterProfile != 0);
}

void TColorSyncPreferences::FollowMatching() {
    const TCheckBox* use = Box(kUseBox);
    const bool open = use && use->IsOn() && !IsLocked();
    for (OSType group : kGroups)
        EnablePanelControls({group}, open);
}

void TColorSyncPreferences::ChooseProfile(OSType profileClass) {
    R& record = Record();
    if (profileClass == fourCC("mntr"))
        MyProfileSearch(profileClass, &record.displayProfile, false, record.displayProfileDescription);
    else if (profileClass == fourCC("scnr"))
        MyProfileSearch(profileClass, &record.inputProfile, false, record.inputProfileDescription);
    else if (validPrinterType(fPrinterType))
        MyProfileSearch(profileClass, &record.printerProfiles[fPrinterType].printerProfile, false,
                        record.printerProfileDescriptions[fPrinterType]);
    // The switches keep what the operator set; only the chosen profile's labels change.
    ShowProfiles(record);
    ShowPrinterEntry(record, false);
}

void TColorSyncPreferences::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view) {
        const OSType identifier = view->GetIdentifier();
        for (const tProfileButton& entry : kProfileButtons)
            if (entry.button == identifier)
                ChooseProfile(entry.profileClass);
        if (identifier == kPrinterPopup) {
            fPrinterType = GetPrinterTypeFromMenu(chosenPopupText(*static_cast<const TPopup*>(view)).bytes);
            ShowPrinterEntry(Record(), false);
        } else if (identifier == kUsePrinterBox && validPrinterType(fPrinterType)) {
            Record().printerProfiles[fPrinterType].usePrinterProfile = Box(kUsePrinterBox)->IsOn() ? 1 : 0;
        } else if (identifier == kUseBox) {
            FollowMatching();
        }
    }
    TSwitchPanel::DoEvent(eventNumber, source);
}

// The embedded-profile and soft-proof switches stay open on a locked panel.
void TColorSyncPreferences::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    EnablePanelControls({kUseBox}, enable);
    if (enable)
        FollowMatching();
    else
        for (OSType group : kGroups)
            EnablePanelControls({group}, false);
}
