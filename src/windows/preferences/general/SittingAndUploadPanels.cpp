/*
 * Connects two settings panels to their records and fills the popups that list configurations. The
 * panels describe most of their controls in tables, from which TSwitchPanel shows, compares and
 * stores values. The upload panel adds what its table leaves out: a check box for resizing and the
 * choice of a folder. That folder goes into the live record as soon as it is chosen, without
 * waiting for StoreSettings, and its labels are renewed from there.
 */
#include "windows/preferences/general/SittingAndUploadPanels.h"

#include "windows/framework/PopupCommands.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/general/FolderChoiceLabels.h"
#include "windows/preferences/printers/FolderChoiceViews.h"
#include "settings/FolderRecordAliases.h"

#include <array>
#include <vector>

namespace {

using C = tCombineSittingPrefs;
constexpr OSType kInputPopup = fourCC("inpt");
constexpr OSType kSittingPopup = fourCC("sitt");
constexpr std::array<tSwitchWord<C>, 1> kCombineSwitches{{{fourCC("prom"), &C::askForCombination}}};
constexpr std::array<tPopupWord<C>, 2> kCombinePopups{
    {{kInputPopup, &C::inputConfiguration}, {kSittingPopup, &C::startSittingConfiguration}}};

using U = tInternetUploadPrefs;
constexpr OSType kLocation = fourCC("locn");
constexpr OSType kResize = fourCC("rsiz");
constexpr OSType kChooseFolder = fourCC("chg1");
constexpr std::array<tNumberWord<U>, 3> kUploadNumbers{
    {{kLocation, &U::locationNumber}, {fourCC("uplh"), &U::uploadHeight}, {fourCC("uplw"), &U::uploadWidth}}};

template <class Names> std::vector<std::string> configurationNames(short count, Names nameOf) {
    std::vector<std::string> names;
    // Configurations count from 1, so the first name in the list is that of configuration 1. A
    // count of 0 gives an empty list.
    for (short n = 1; n <= count; ++n)
        names.push_back(nameOf(n));
    return names;
}

} // namespace

// --- combine sitting ---

void TCombineSittingPopupView::DoPostCreate() {
    TView::DoPostCreate();
    // Named afresh each time the panel is made, so a renamed configuration shows.
    if (auto* input = findSubViewAs<TPopup>(*this, kInputPopup))
        setPopupItems(*input, configurationNames(kInputConfigurationCount, [](short n) {
            return getNewInputPrefs(n)->configurationName.toUtf8();
        }));
    if (auto* sitting = findSubViewAs<TPopup>(*this, kSittingPopup))
        setPopupItems(*sitting, configurationNames(kStartSittingConfigurationCount, [](short n) {
            return getNewStartSittingPrefs(n)->configurationName.toUtf8();
        }));
}

std::span<const tSwitchWord<C>> TCombineSittingPrefs::Switches() const { return kCombineSwitches; }
std::span<const tPopupWord<C>> TCombineSittingPrefs::Popups() const { return kCombinePopups; }

// --- upload ---

std::span<const tNumberWord<U>> TInternetUploadPrefs::Numbers() const { return kUploadNumbers; }

void TInternetUploadPrefs::DoPostCreate() {
    // The alias is checked before ShowFolders, which may take its labels from that alias.
    validateIfAliasHandle(&Record().uploadFolder);
    TSwitchPanel::DoPostCreate();
    ShowFolders();
}

void TInternetUploadPrefs::SetFactoryValues(tInternetUploadPrefs& record) {
    // The folder is chosen, not a factory value: it stays.
    const tFolderFSSpec folder = record.uploadFolder;
    setMyInternetUploadPrefToFactoryDefaults(&record);
    record.uploadFolder = folder;
}

void TInternetUploadPrefs::SetSettings(const tInternetUploadPrefs& record) {
    TSwitchPanel::SetSettings(record);
    // This panel gives the base class an empty switch table, so the resize box is handled by hand
    // in SetSettings, IsChanged, ViewsEnable and StoreSettings. A change to one of them usually
    // concerns the others.
    if (TCheckBox* resize = Box(kResize))
        resize->SetOn(record.resizeForUpload != 0);
}

bool TInternetUploadPrefs::IsChanged() {
    const TCheckBox* resize = Box(kResize);
    return TSwitchPanel::IsChanged() || (resize && resize->IsOn() != (fOpening.resizeForUpload != 0));
}

void TInternetUploadPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kResize, kChooseFolder}, enable);
}

void TInternetUploadPrefs::StoreSettings() {
    // The base class must store first: the line after it reads the location number back from the
    // record and would otherwise pass on the old one.
    TSwitchPanel::StoreSettings();
    // The number's text goes with it.
    setMyLocationNumber(Record().locationNumber);
    if (const TCheckBox* resize = Box(kResize))
        Record().resizeForUpload = resize->IsOn() ? 1 : 0;
}

void TInternetUploadPrefs::ShowFolders() {
    showFolderLabels(*this, fourCC("fol1"), fourCC("vol1"), fourCC("ser1"),
                     folderChoiceLabels(Record().uploadFolder));
}

void TInternetUploadPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (const auto* view = dynamic_cast<TView*>(source);
        view && view->GetIdentifier() == kChooseFolder && eventNumber == mButtonHit) {
        // A record without a title is asked for as "Please Select Upload Folder". The labels are
        // renewed only when the chooser reports a choice.
        if (chooseFolderChoice(folderTitlePrompt(Record().uploadFolder, "Upload Folder"), Record().uploadFolder))
            ShowFolders();
    }
    TSwitchPanel::DoEvent(eventNumber, source);
}
