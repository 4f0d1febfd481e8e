/*
 * Three preference panels that move values between their controls and the spooler's preference
 * records. Each works from a copy of the values at opening, against which IsChanged compares the
 * controls, and StoreSettings writes the controls back. The server panel leaves its plain switches
 * to TSwitchPanel and adds one box with reversed sense. The processed-jobs panel has a folder and
 * one box. The print-to-file panel shows one of several sets at a time, so it must put the shown
 * set away before it turns to another.
 */
#include "spooler/views/SpoolerPanels.h"

#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/views/printers/FolderChoiceViews.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/settings/SpoolerPrintServerPrefs.h"

namespace {

constexpr OSType kDeleteFinishedBox = fourCC("dljf");
constexpr OSType kUseDefaultBox = fourCC("defa");
constexpr OSType kSetPopup = fourCC("path");
// The spooler's folder dialogs carry no prompt of their own.
constexpr short kNoPrompt = 0;

using S = tPrintServerPrefs;
// Pairs a box identifier with the record member it stands for. keepFinishedJobs is not listed
// because its box is on when the value is 0; the methods below treat it separately.
constexpr std::array<tSwitchWord<S>, 4> kServerSwitches{{
    {fourCC("enbp"), &S::backgroundPrinting},
    {fourCC("ausq"), &S::spoolerQueueAutoStart},
    {fourCC("dual"), &S::spoolerWord216},
    {fourCC("scan"), &S::spoolerWord218},
}};

// The identifier is shared by the folder buttons of the two panels below that have one.
bool isFolderButton(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    return view && eventNumber == mButtonHit && view->GetIdentifier() == kPrintToFileFolderButton;
}

} // namespace

// --- Print server ---

std::span<const tSwitchWord<S>> TSpoolerPrintServerPrefs::Switches() const { return kServerSwitches; }

void TSpoolerPrintServerPrefs::SetFactoryValues(tPrintServerPrefs& record) {
    setMySpoolerPrintServerPrefToFactoryDefaults(&record);
}

// The box asks for deletion while the record says keep, so the sense is turned round:
// keepFinishedJobs 0 switches the box on.
void TSpoolerPrintServerPrefs::SetSettings(const tPrintServerPrefs& record) {
    TSwitchPanel::SetSettings(record);
    if (TCheckBox* box = Box(kDeleteFinishedBox))
        box->SetOn(record.keepFinishedJobs == 0);
}

// The opening value is turned round in the same way before it is compared. A panel without the box
// reports only what the base class finds.
bool TSpoolerPrintServerPrefs::IsChanged() {
    const TCheckBox* box = Box(kDeleteFinishedBox);
    return TSwitchPanel::IsChanged() || (box && box->IsOn() != (fOpening.keepFinishedJobs == 0));
}

void TSpoolerPrintServerPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kDeleteFinishedBox}, enable);
}

// The reverse of SetSettings: a box that is on stores 0, one that is off stores 1. Without the box
// the member keeps its value.
void TSpoolerPrintServerPrefs::StoreSettings() {
    TSwitchPanel::StoreSettings();
    if (const TCheckBox* box = Box(kDeleteFinishedBox))
        Record().keepFinishedJobs = box->IsOn() ? 0 : 1;
}

// --- Processed jobs ---

void TProcessedJobsPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    // Copied before anything is shown, so that later comparisons have the values from the opening.
    fOpening = *getMyProcessedJobsPrefs();
    Show(fOpening);
}

void TProcessedJobsPrefs::Show(const tProcessedJobsPrefs& record) {
    if (auto* box = findSubViewAs<TCheckBox>(*this, kUseDefaultBox))
        box->SetOn(record.folder.createDefault != 0);
    // The box follows the record passed in, but the labels are read from the live preferences,
    // because the folder button writes its choice there directly.
    showFolderChoiceLabels(*this, getMyProcessedJobsPrefs()->folder);
}

void TProcessedJobsPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // The labels are redrawn only when chooseFolderChoice answers true. The event goes on to the
    // base class in either case.
    if (isFolderButton(eventNumber, source) && chooseFolderChoice(kNoPrompt, getMyProcessedJobsPrefs()->folder))
        showFolderChoiceLabels(*this, getMyProcessedJobsPrefs()->folder);
    TPreferencesView::DoEvent(eventNumber, source);
}

void TProcessedJobsPrefs::SetFactorySettings() {
    // The live record is filled first and then shown, so box and labels are both taken from the
    // new values.
    setMyProcessedJobsPrefToFactoryDefaults(getMyProcessedJobsPrefs());
    Show(*getMyProcessedJobsPrefs());
}

void TProcessedJobsPrefs::Revert() { Show(fOpening); }

bool TProcessedJobsPrefs::IsChanged() {
    const auto* box = findSubViewAs<TCheckBox>(*this, kUseDefaultBox);
    // Without the box there is nothing to compare, and the panel counts as unchanged.
    return box && box->IsOn() != (fOpening.folder.createDefault != 0);
}

void TProcessedJobsPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    EnablePanelControls({kPrintToFileFolderButton, kUseDefaultBox}, enable);
}

void TProcessedJobsPrefs::StoreSettings() {
    if (const auto* box = findSubViewAs<TCheckBox>(*this, kUseDefaultBox))
        getMyProcessedJobsPrefs()->folder.createDefault = box->IsOn() ? 1 : 0;
}

// --- Print-to-file sets ---

void TPrintToFileSetPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    // Sets are numbered from 1 and the array from 0, so set 1 is kept in fOpening[0].
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        fOpening[set - 1] = *getMyPrintToFileSetPrefs(set);
    if (auto* sets = findSubViewAs<TPopup>(*this, kSetPopup))
        sets->SetChosenItem(1);
    ShowSet(1);
}

// A number without a record changes nothing, so fShownSet keeps naming the set that is on display.
void TPrintToFileSetPrefs::ShowSet(short set) {
    tSpecialPrintToFilePref* record = getMyPrintToFileSetPrefs(set);
    if (!record)
        return;
    fShownSet = set;
    showPrintToFileControls(*this, printToFileValuesOf(*record, kPrintToFileSetFields));
    showFolderChoiceLabels(*this, record->folder);
}

// Starts from the values of the stored record, takes the controls over them and writes the result
// back. The record is validated last, after the new values are in it.
void TPrintToFileSetPrefs::GetSettings(short set) {
    if (tSpecialPrintToFilePref* record = getMyPrintToFileSetPrefs(set)) {
        const tPrintToFileControlValues shown = printToFileValuesOf(*record, kPrintToFileSetFields);
        takePrintToFileValues(takePrintToFileControls(*this, shown), *record, kPrintToFileSetFields);
        validatePrintToFileSetPrefs(record);
    }
}

void TPrintToFileSetPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kSetPopup) {
        // Only a set other than the shown one counts, so picking the same entry again does not
        // reload the controls.
        if (const auto* sets = dynamic_cast<const TPopup*>(view); sets && sets->GetChosenItem() != fShownSet) {
            // Must come before ShowSet, which overwrites the controls and changes fShownSet. Going
            // from set 1 to set 3 stores the controls in set 1 and then displays set 3.
            GetSettings(fShownSet);
            ShowSet(sets->GetChosenItem());
        }
    } else if (isFolderButton(eventNumber, source)) {
        if (chooseFolderChoice(kNoPrompt, getMyPrintToFileSetPrefs(fShownSet)->folder))
            showFolderChoiceLabels(*this, getMyPrintToFileSetPrefs(fShownSet)->folder);
    } else {
        followPrintToFileControl(*this, source);
    }
    TPreferencesView::DoEvent(eventNumber, source);
}

void TPrintToFileSetPrefs::SetFactorySettings() {
    // Affects the shown set only.
    setMyPrintToFileSetPrefsToFactoryDefaults(getMyPrintToFileSetPrefs(fShownSet), fShownSet);
    ShowSet(fShownSet);
}

void TPrintToFileSetPrefs::Revert() {
    // Puts the shown set's opening values back into the controls; the stored record is not written
    // here.
    showPrintToFileControls(*this, printToFileValuesOf(fOpening[fShownSet - 1], kPrintToFileSetFields));
}

bool TPrintToFileSetPrefs::IsChanged() {
    // Compares the shown set only, and with its values at opening, not with those last stored.
    const tPrintToFileControlValues opening = printToFileValuesOf(fOpening[fShownSet - 1], kPrintToFileSetFields);
    return takePrintToFileControls(*this, opening) != opening;
}

void TPrintToFileSetPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    enablePrintToFileControls(*this, enable);
    EnablePanelControls({kSetPopup}, enable);
}

std::optional<tPanelRefusal> TPrintToFileSetPrefs::Validate() {
    // The base class is asked first, and its refusal is the one reported.
    if (std::optional<tPanelRefusal> refusal = TPreferencesView::Validate())
        return refusal;
    // The two limits are the capacities of the Str63 and Str31 string types.
    return refusePrintToFileNames(*this, Str63::kCapacity, Str31::kCapacity);
}

// Storing the shown set is enough, because DoEvent stores a set whenever the popup leaves it.
void TPrintToFileSetPrefs::StoreSettings() { GetSettings(fShownSet); }
