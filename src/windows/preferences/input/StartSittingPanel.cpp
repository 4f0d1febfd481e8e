/*
 * Shows and stores how a sitting starts: the folder mode, the start kind, the card's volume and
 * folder, and the named configurations. The TSwitchPanel base handles the check boxes, and the
 * methods here call it first and then add the popups and the text field. Changes are judged
 * against fOpening, while renaming and choosing a card folder write to the record at once. The
 * card folder also involves the global volume number gPCCardVRefNum, which must change together
 * with the record's card fields.
 */
#include "windows/preferences/input/StartSittingPanel.h"

#include "platform/files/DirectoryIds.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/resources/AppResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/InputSettings.h"
#include "windows/preferences/input/CopySettingsWindows.h"
#include "windows/preferences/input/PanelWidgets.h"
#include "utilities/aliases/HeldChoices.h"
#include "utilities/files/FolderLookup.h"
#include "utilities/files/Volumes.h"
#include "utilities/operator/UserMessages.h"

#include <array>
#include <vector>

namespace {

using R = tStartSittingPrefStruct;

constexpr OSType kFolderModePopup = fourCC("stsi");
constexpr OSType kStartKindPopup = fourCC("ssch");
constexpr OSType kConfigurationPopup = fourCC("crst");
constexpr OSType kVolumeField = fourCC("vlnm");
constexpr OSType kCardFolderLabel = fourCC("pfol");
constexpr OSType kCardFolderButton = fourCC("pcim");
constexpr OSType kNameOptionsButton = fourCC("nmop");
constexpr OSType kRenameButton = fourCC("edit");
constexpr OSType kCopySettingsButton = fourCC("alin");
constexpr OSType kSubFoldersBox = fourCC("sesu");

// Sitting-folder mode 3 names the folder by the folder-name options.
constexpr short kNamedFolderMode = 3;
constexpr short kCardFolderPrompt = 22;
constexpr short kMainWindowTextsID = 4005;
constexpr short kRootFolderNameEntry = 9;

// The base class gets this table through Switches, so a further check box needs only a line here.
constexpr std::array<tSwitchWord<R>, 6> kSwitches{{
    {fourCC("shod"), &R::alwaysChooseCardFolder},
    {fourCC("unmv"), &R::unmvOption},
    {fourCC("dfol"), &R::deleteEmptySittingFolder},
    {kSubFoldersBox, &R::includeSubFolders},
    {fourCC("dnpr"), &R::doNotPrompt},
    {fourCC("unfp"), &R::findCardAutomatically},
}};

// The popups that show a word as their item number.
constexpr std::array<tSwitchWord<R>, 2> kItemWords{{
    {kFolderModePopup, &R::sittingFolderMode},
    {kStartKindPopup, &R::startKind},
}};

} // namespace

std::span<const tSwitchWord<R>> TStartSittingPrefs::Switches() const { return kSwitches; }

// The default preference file is tried only for the global record; any other record gets the
// built-in values, without the file being read. Both ways end in validation.
void TStartSittingPrefs::SetFactoryValues(R& record) {
    if (&record != getMyStartSittingPrefs() || !CopyFromDefaultPrefFile())
        setMyStartSittingPrefToFactoryDefaults(&record);
    validateStartSittingPrefs(&record);
}

TPopup* TStartSittingPrefs::Popup(OSType identifier) { return findSubViewAs<TPopup>(*this, identifier); }

void TStartSittingPrefs::DoPostCreate() {
    TSwitchPanel::DoPostCreate();
    showSubView(*this, fourCC("nwvw"), false);
    if (getMyInputPrefs()->sourceKind == kCameraSourceKind)
        EnablePanelControls({kSubFoldersBox}, false);
    // Shown as stored, compared as repaired: a repair shows as a change at once.
    validateStartSittingPrefs(&Record());
    fOpening = Record();
}

// Passing the text through Str31 cuts it just as storing does. IsChanged therefore compares what
// would be kept, and a typed name that is too long does not differ by its lost end alone.
std::string TStartSittingPrefs::ShownVolumeName() {
    const auto* field = findSubViewAs<TEditText>(*this, kVolumeField);
    return field ? Str31::fromUtf8(field->GetText()).toUtf8() : std::string();
}

// The configuration shown comes from Record(), not from the argument. The name options come last
// because they depend on the folder mode set in the loop.
void TStartSittingPrefs::SetSettings(const R& record) {
    TSwitchPanel::SetSettings(record);
    ShowConfigurations();
    for (const tSwitchWord<R>& entry : kItemWords)
        if (TPopup* popup = Popup(entry.control))
            popup->SetChosenItem(record.*entry.word);
    if (auto* field = findSubViewAs<TEditText>(*this, kVolumeField))
        field->SetText(record.cardVolumeName.toUtf8());
    if (auto* folder = findSubViewAs<TStaticText>(*this, kCardFolderLabel))
        folder->SetText(record.cardFolderName.toUtf8());
    EnableNameOptions();
}

void TStartSittingPrefs::StoreSettings() {
    TSwitchPanel::StoreSettings();
    R& record = Record();
    // A popup missing from the view leaves its word in the record as it is.
    for (const tSwitchWord<R>& entry : kItemWords)
        if (TPopup* popup = Popup(entry.control))
            record.*entry.word = popup->GetChosenItem();
    // Without this test a missing field would read as an empty name and wipe the stored one.
    if (findSubViewAs<TEditText>(*this, kVolumeField))
        record.cardVolumeName = Str31::fromUtf8(ShownVolumeName());
}

bool TStartSittingPrefs::IsChanged() {
    if (TSwitchPanel::IsChanged())
        return true;
    for (const tSwitchWord<R>& entry : kItemWords)
        if (TPopup* popup = Popup(entry.control); popup && popup->GetChosenItem() != fOpening.*entry.word)
            return true;
    // A missing field never counts as a change, in keeping with StoreSettings, which then stores
    // nothing for it.
    return findSubViewAs<TEditText>(*this, kVolumeField) && ShownVolumeName() != fOpening.cardVolumeName.toUtf8();
}

void TStartSittingPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({fourCC("cls1"), fourCC("cls2"), fourCC("cls3"), kVolumeField, kFolderModePopup,
                         kStartKindPopup, kConfigurationPopup, kRenameButton, kCardFolderButton, kCopySettingsButton},
                        enable);
    // The name options button is left out of the list above because enabling the panel is not
    // enough for it: the folder mode has to allow it too.
    if (enable)
        EnableNameOptions();
    else
        EnablePanelControls({kNameOptionsButton}, false);
}

// Enabled only with mode 3 shown and the panel unlocked; with mode 1, or without the popup, the
// button is dimmed. It has to run again whenever the mode shown or the lock changes.
void TStartSittingPrefs::EnableNameOptions() {
    TPopup* mode = Popup(kFolderModePopup);
    EnablePanelControls({kNameOptionsButton}, mode && mode->GetChosenItem() == kNamedFolderMode && !IsLocked());
}

void TStartSittingPrefs::ShowConfigurations() {
    TPopup* popup = Popup(kConfigurationPopup);
    if (!popup)
        return;
    std::vector<std::string> names;
    for (short n = 1; n <= kStartSittingConfigurationCount; ++n)
        names.push_back(getNewStartSittingPrefs(n)->configurationName.toUtf8());
    // A stored number outside the list shows the first configuration.
    fillPopup(*popup, names, {}, Record().currentConfiguration);
}

// Changes the record at once, without waiting for StoreSettings, and replaces only the chosen
// item's text. Cancelling the name window leaves both alone.
void TStartSittingPrefs::RenameConfiguration() {
    R& record = Record();
    const std::optional<std::string> name =
        askForName("Sitting Configuration", "Sitting Name:", record.configurationName.toUtf8());
    if (!name)
        return;
    record.configurationName = Str31::fromUtf8(*name);
    if (TPopup* popup = Popup(kConfigurationPopup))
        setPopupItemText(*popup, popup->GetChosenItem(), record.configurationName.toUtf8());
}

// Asks for the card's folder and puts its ID, path, name and volume into the record, with the
// volume number going to the global. The dialog starts at the folder stored now, or with an empty
// path when that folder's ID no longer leads anywhere.
void TStartSittingPrefs::ChooseCardFolder() {
    R& record = Record();
    std::filesystem::path start;
    if (pathForDirectoryId(gPCCardVRefNum, record.cardFolderDirID, &start) != noErr)
        start.clear();
    const tFileDialogAnswer chosen = chooseFolder(kCardFolderPrompt, start);
    SInt16 volume = 0;
    SInt32 folderID = 0;
    // Leaves before anything is touched when the dialog is cancelled or the folder has no
    // directory ID.
    if (!chosen || directoryIdForPath(*chosen, &volume, &folderID) != noErr)
        return;
    // Nothing to store but the record: dropped, the card's volume and the record go back.
    takeChoice({.key = "card folder", .putBack = [&record, old = record, oldVolume = gPCCardVRefNum] {
                    // Only the card's fields go back, so other changes made to the record
                    // meanwhile survive. The record is held by reference and must still exist when
                    // this runs; the old values are copies.
                    record.cardFolderDirID = old.cardFolderDirID;
                    record.cardFolderPath = old.cardFolderPath;
                    record.cardFolderName = old.cardFolderName;
                    record.cardVolumeName = old.cardVolumeName;
                    gPCCardVRefNum = oldVolume;
                }});
    // The writes start only after takeChoice has copied the old values; any earlier and putting
    // back would restore the new ones.
    gPCCardVRefNum = volume;
    record.cardFolderDirID = folderID;
    Str255 name;
    Str63 volumeName;
    (void)getFolderName(volume, folderID, name, volumeName);
    record.cardFolderPath = Str255::fromUtf8(chosen->string());
    // The root of a volume is labelled with a text from the program's resources instead of a
    // folder name, and that text is also what the record keeps as the folder's name.
    if (folderID == fsRtDirID)
        GetIndString(name, kMainWindowTextsID, kRootFolderNameEntry);
    record.cardFolderName = Str31(name.text());
    record.cardVolumeName = Str31(volumeName.text());
    if (auto* folder = findSubViewAs<TStaticText>(*this, kCardFolderLabel))
        folder->SetText(name.toUtf8());
    // StoreSettings takes the volume name from this field, so the old text left here would
    // overwrite the name just chosen.
    if (auto* field = findSubViewAs<TEditText>(*this, kVolumeField))
        field->SetText(record.cardVolumeName.toUtf8());
}

void TStartSittingPrefs::RunFolderNameOptions() {
    // Only a damaged installation lacks the window: its view resource or its class.
    if (!runFolderNameOptions(Record()))
        DisplayFailureMessage("The folder-name options cannot be opened: their window could not be built from the "
                             "program's resources. The installation of Vorn-X may be damaged.");
}

// Handles the panel's own popups and buttons, then passes every event to the base, including those
// handled here.
void TStartSittingPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kConfigurationPopup && eventNumber == mPopupHit) {
        // The number is read first because SetSettings refills the popup, and the controls are
        // stored before the switch because SetSettings would otherwise show the record over
        // unsaved changes.
        const short chosen = Popup(kConfigurationPopup)->GetChosenItem();
        StoreSettings();
        Record().currentConfiguration = chosen;
        SetSettings(Record());
    } else if (identifier == kRenameButton && eventNumber == mButtonHit) {
        RenameConfiguration();
    } else if ((identifier == kFolderModePopup || identifier == kStartKindPopup) && eventNumber == mPopupHit) {
        EnableNameOptions();
    } else if (identifier == kNameOptionsButton && eventNumber == mButtonHit) {
        RunFolderNameOptions();
    } else if (identifier == kCardFolderButton && eventNumber == mButtonHit) {
        ChooseCardFolder();
    } else if (identifier == kCopySettingsButton && eventNumber == mButtonHit) {
        // The window works directly on the copy settings inside this record.
        runCopySettingsWindow(Record().copyImages);
    }
    TSwitchPanel::DoEvent(eventNumber, source);
}
