/*
 * Carries values between the controls of four preference panels and the spooler's global records.
 * fOpening holds a record as it was when the panel opened: IsChanged compares the controls with
 * it, and Revert shows it again. StoreSettings writes the controls into the live record. Chosen
 * folders do not wait for that; they go into the live record at once, so the folder labels are
 * drawn from there.
 */
#include "windows/spooler/SpoolerPanels.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/printers/FolderChoiceViews.h"
#include "spooler/settings/PrintToFileSetPrefs.h"
#include "spooler/settings/SpoolerPrintServerPrefs.h"

namespace {

constexpr OSType kDeleteFinishedBox = fourCC("dljf");
constexpr OSType kSetPopup = fourCC("path");
// The spooler's folder dialogs carry no prompt of their own.
constexpr short kNoPrompt = 0;

using S = tPrintServerPrefs;
// 'hima' is for the spooler's window; 'blck' and 'dem5' are only kept with the settings.
constexpr std::array<tSwitchWord<S>, 7> kServerSwitches{{
    {fourCC("enbp"), &S::backgroundPrinting},
    {fourCC("ausq"), &S::spoolerQueueAutoStart},
    {fourCC("blck"), &S::spoolerWord210},
    {fourCC("dual"), &S::spoolerWord216},
    {fourCC("scan"), &S::spoolerWord218},
    {fourCC("hima"), &S::hideInBackground},
    {fourCC("dem5"), &S::spoolerWord222},
}};

// A source that is null or no view makes the cast give null, and the event then counts as no
// button hit.
bool isButton(OSType button, EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    return view && eventNumber == mButtonHit && view->GetIdentifier() == button;
}

bool isFolderButton(EventNumber eventNumber, TEventHandler* source) {
    return isButton(kPrintToFileFolderButton, eventNumber, source);
}

// A folder choice of a panel with its own use-default box: the processed-jobs folder and the
// print-to-CD set's disc folder.
struct tFolderWithDefault {
    // Identifiers of views within one panel. The folder record is passed to each method instead of
    // being kept here, so one constant serves both the live record and the opening copy.
    OSType button, folderLabel, volumeLabel, useDefaultBox;

    // Null when the panel has no such box. The methods below then leave the record alone, and
    // Differs reports no change.
    TCheckBox* Box(TView& panel) const { return findSubViewAs<TCheckBox>(panel, useDefaultBox); }
    void ShowUseDefault(TView& panel, const tFolderFSSpec& shown) const {
        if (TCheckBox* box = Box(panel))
            box->SetOn(shown.createDefault != 0);
    }
    void ShowFolder(TView& panel, tFolderFSSpec& folder) const {
        showFolderChoiceLabels(panel, folder, folderLabel, volumeLabel);
    }
    // True when the event was the folder button; a folder chosen goes into the record at once.
    bool ChooseOnButton(TView& panel, EventNumber eventNumber, TEventHandler* source, tFolderFSSpec& folder) const {
        if (!isButton(button, eventNumber, source))
            return false;
        // A dialog that ends without a choice leaves the labels as they are, but the result is
        // still true, since the event was this button's.
        if (chooseFolderChoice(kNoPrompt, folder))
            ShowFolder(panel, folder);
        return true;
    }
    bool Differs(TView& panel, const tFolderFSSpec& opening) const {
        const TCheckBox* box = Box(panel);
        // Only the box is compared, not the folder. Both sides are reduced to on or off: a stored
        // word of 2 with the box on is no change, although Store would write 1.
        return box && box->IsOn() != (opening.createDefault != 0);
    }
    void Store(TView& panel, tFolderFSSpec& folder) const {
        if (const TCheckBox* box = Box(panel))
            folder.createDefault = box->IsOn() ? 1 : 0;
    }
};

constexpr tFolderWithDefault kProcessedJobsFolder{kPrintToFileFolderButton, fourCC("fldr"), fourCC("volu"),
                                                  fourCC("defa")};
// The second folder has identifiers of its own, so that its button and labels can be told from
// those of the first folder on the same panel.
constexpr tFolderWithDefault kDiscFolder{fourCC("chn2"), fourCC("fld2"), fourCC("vol2"), fourCC("def2")};

} // namespace

// --- Print server ---

std::span<const tSwitchWord<S>> TSpoolerPrintServerPrefs::Switches() const { return kServerSwitches; }

void TSpoolerPrintServerPrefs::SetFactoryValues(tPrintServerPrefs& record) {
    setMySpoolerPrintServerPrefToFactoryDefaults(&record);
}

void TSpoolerPrintServerPrefs::SetSettings(const tPrintServerPrefs& record) {
    TSwitchPanel::SetSettings(record);
    // The box says delete where the record says keep, so a word of 0 turns it on and 1 turns it
    // off. It is not in kServerSwitches, so each override here has to handle it beside the base
    // class.
    if (TCheckBox* box = Box(kDeleteFinishedBox))
        box->SetOn(record.keepFinishedJobs == 0);
}

bool TSpoolerPrintServerPrefs::IsChanged() {
    const TCheckBox* box = Box(kDeleteFinishedBox);
    return TSwitchPanel::IsChanged() || (box && box->IsOn() != (fOpening.keepFinishedJobs == 0));
}

void TSpoolerPrintServerPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kDeleteFinishedBox}, enable);
}

void TSpoolerPrintServerPrefs::StoreSettings() {
    TSwitchPanel::StoreSettings();
    if (const TCheckBox* box = Box(kDeleteFinishedBox))
        Record().keepFinishedJobs = box->IsOn() ? 0 : 1;
}

// --- Processed jobs ---

void TProcessedJobsPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    // The copy is taken before the folder button can write into the live record, so it keeps the
    // state at opening.
    fOpening = *getMyProcessedJobsPrefs();
    kProcessedJobsFolder.ShowUseDefault(*this, fOpening.folder);
    ShowFolders();
}

void TProcessedJobsPrefs::ShowFolders() { kProcessedJobsFolder.ShowFolder(*this, getMyProcessedJobsPrefs()->folder); }

void TProcessedJobsPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // The result is not needed, because the event goes on to the base class whether or not it was
    // the folder button.
    kProcessedJobsFolder.ChooseOnButton(*this, eventNumber, source, getMyProcessedJobsPrefs()->folder);
    TPreferencesView::DoEvent(eventNumber, source);
}

void TProcessedJobsPrefs::SetFactorySettings() {
    // The defaults go into the live record at once, and the box is then drawn from it. fOpening
    // keeps the earlier values, so IsChanged still has them to compare with.
    setMyProcessedJobsPrefToFactoryDefaults(getMyProcessedJobsPrefs());
    kProcessedJobsFolder.ShowUseDefault(*this, getMyProcessedJobsPrefs()->folder);
}

void TProcessedJobsPrefs::Revert() { kProcessedJobsFolder.ShowUseDefault(*this, fOpening.folder); }

bool TProcessedJobsPrefs::IsChanged() { return kProcessedJobsFolder.Differs(*this, fOpening.folder); }

void TProcessedJobsPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    EnablePanelControls({kProcessedJobsFolder.button, kProcessedJobsFolder.useDefaultBox}, enable);
}

void TProcessedJobsPrefs::StoreSettings() { kProcessedJobsFolder.Store(*this, getMyProcessedJobsPrefs()->folder); }

// --- Print-to-file sets ---

void TPrintToFileSetPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    // Sets count from 1 and the array from 0: set 1 is kept in fOpening[0], set 4 in fOpening[3].
    // All are copied now, since the operator may move between sets before reverting one.
    for (short set = 1; set <= kSpoolerPrintToFileSetCount; ++set)
        fOpening[set - 1] = *getMyPrintToFileSetPrefs(set);
    if (auto* sets = findSubViewAs<TPopup>(*this, kSetPopup))
        sets->SetChosenItem(1);
    ShowSet(1);
}

void TPrintToFileSetPrefs::ShowSet(short set) {
    tSpecialPrintToFilePref* record = getMyPrintToFileSetPrefs(set);
    // A number without a record leaves the controls and fShownSet as they were. Other methods use
    // the record of fShownSet without a check and rely on this.
    if (!record)
        return;
    // Must be set before ShowFolders, which finds the record through fShownSet and would otherwise
    // draw the previous set's folder.
    fShownSet = set;
    showPrintToFileControls(*this, printToFileValuesOf(*record, kPrintToFileSetFields));
    ShowFolders();
}

void TPrintToFileSetPrefs::ShowFolders() {
    if (tSpecialPrintToFilePref* record = getMyPrintToFileSetPrefs(fShownSet))
        showFolderChoiceLabels(*this, record->folder);
}

void TPrintToFileSetPrefs::GetSettings(short set) {
    if (tSpecialPrintToFilePref* record = getMyPrintToFileSetPrefs(set)) {
        const tPrintToFileControlValues shown = printToFileValuesOf(*record, kPrintToFileSetFields);
        // The controls are written back through the same field table the values were read with.
        // Validation comes last, so that it sees the record as just stored.
        takePrintToFileValues(takePrintToFileControls(*this, shown), *record, kPrintToFileSetFields);
        validatePrintToFileSetPrefs(record);
    }
}

void TPrintToFileSetPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (view && view->GetIdentifier() == kSetPopup) {
        // Going from set 1 to set 3, GetSettings(1) first takes the controls into record 1, then
        // ShowSet(3) fills them anew. The other order would lose the edits to set 1. Choosing the
        // shown set again changes nothing here.
        if (const auto* sets = dynamic_cast<const TPopup*>(view); sets && sets->GetChosenItem() != fShownSet) {
            GetSettings(fShownSet);
            ShowSet(sets->GetChosenItem());
        }
    } else if (isFolderButton(eventNumber, source)) {
        if (chooseFolderChoice(kNoPrompt, getMyPrintToFileSetPrefs(fShownSet)->folder))
            ShowFolders();
    } else {
        followPrintToFileControl(*this, source);
    }
    TPreferencesView::DoEvent(eventNumber, source);
}

void TPrintToFileSetPrefs::SetFactorySettings() {
    // Only the set shown gets its defaults, directly in the live record; ShowSet then redraws the
    // controls and the folder from it.
    setMyPrintToFileSetPrefsToFactoryDefaults(getMyPrintToFileSetPrefs(fShownSet), fShownSet);
    ShowSet(fShownSet);
}

void TPrintToFileSetPrefs::Revert() {
    // Puts back the controls of the set shown and writes no record.
    showPrintToFileControls(*this, printToFileValuesOf(fOpening[fShownSet - 1], kPrintToFileSetFields));
}

bool TPrintToFileSetPrefs::IsChanged() {
    // The opening values are both what the controls are read over and what the result is compared
    // with. Only the set shown is looked at.
    const tPrintToFileControlValues opening = printToFileValuesOf(fOpening[fShownSet - 1], kPrintToFileSetFields);
    return takePrintToFileControls(*this, opening) != opening;
}

void TPrintToFileSetPrefs::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    enablePrintToFileControls(*this, enable);
    EnablePanelControls({kSetPopup}, enable);
}

std::optional<tPanelRefusal> TPrintToFileSetPrefs::Validate() {
    // A refusal by the base class ends the check before the names are looked at.
    if (std::optional<tPanelRefusal> refusal = TPreferencesView::Validate())
        return refusal;
    return refusePrintToFileNames(*this, Str63::kCapacity, Str31::kCapacity);
}

// Storing the set on screen is enough, because DoEvent took over the controls of the others when
// the popup left them.
void TPrintToFileSetPrefs::StoreSettings() { GetSettings(fShownSet); }

// --- Print to CD ---

void TPrintToCDPrefs::DoPostCreate() {
    TPrintToFileRecordPanel::DoPostCreate();
    kDiscFolder.ShowUseDefault(*this, Record().secondFolder);
}

void TPrintToCDPrefs::ShowFolders() {
    TPrintToFileRecordPanel::ShowFolders();
    kDiscFolder.ShowFolder(*this, Record().secondFolder);
}

void TPrintToCDPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // A hit on the disc folder's button goes straight to TPreferencesView, past the print-to-file
    // handling of the direct base class. Other events take the way through that class.
    if (kDiscFolder.ChooseOnButton(*this, eventNumber, source, Record().secondFolder))
        TPreferencesView::DoEvent(eventNumber, source);
    else
        TPrintToFileRecordPanel::DoEvent(eventNumber, source);
}

void TPrintToCDPrefs::SetFactorySettings() {
    TPrintToFileRecordPanel::SetFactorySettings();
    // Drawn after the base class has run, so the box shows the record as that call leaves it.
    kDiscFolder.ShowUseDefault(*this, Record().secondFolder);
}

void TPrintToCDPrefs::Revert() {
    TPrintToFileRecordPanel::Revert();
    kDiscFolder.ShowUseDefault(*this, fOpening.secondFolder);
}

bool TPrintToCDPrefs::IsChanged() {
    return TPrintToFileRecordPanel::IsChanged() || kDiscFolder.Differs(*this, fOpening.secondFolder);
}

void TPrintToCDPrefs::ViewsEnable(bool enable) {
    TPrintToFileRecordPanel::ViewsEnable(enable);
    EnablePanelControls({kDiscFolder.button, kDiscFolder.useDefaultBox}, enable);
}

void TPrintToCDPrefs::StoreSettings() {
    TPrintToFileRecordPanel::StoreSettings();
    // Writes the use-default word alone; the folder itself went into the record when it was
    // chosen.
    kDiscFolder.Store(*this, Record().secondFolder);
}
