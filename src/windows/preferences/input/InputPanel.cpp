/*
 * Keeps the input panel's controls and the global input record in step. SetSettings fills the
 * controls from a record and StoreSettings takes them back, while fOpening, copied when the panel
 * is built, is what IsChanged compares with and Revert returns to. The record holds one source for
 * files and another for cameras, but the panel has a single set of popups for both, so a change of
 * kind must store the shown source before the popups are filled anew. DoEvent sends radio, popup
 * and button hits to the private methods and then passes the event on to the base class.
 */
#include "windows/preferences/input/InputPanel.h"

#include "windows/framework/Controls.h"
#include "windows/framework/PopupCommands.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/input/HotFolderOptionsWindow.h"
#include "windows/preferences/input/PanelWidgets.h"

#include <array>
#include <string>
#include <vector>

namespace {

using R = tInputPrefs;

constexpr OSType kKindCluster = fourCC("type");
constexpr OSType kSourcePopup = fourCC("filp");
constexpr OSType kModePopup = fourCC("mode");
constexpr OSType kCardBox = fourCC("uspc");
constexpr OSType kRotationPopup = fourCC("rota");
constexpr OSType kConfigurationPopup = fourCC("crst");
constexpr OSType kRenameButton = fourCC("edit");
constexpr OSType kApplicationButton = fourCC("chap");
constexpr OSType kOptionsButton = fourCC("conf");
constexpr OSType kCameraName = fourCC("cnam");
constexpr OSType kApplicationName = fourCC("app ");
constexpr OSType kHotFolderGroup = fourCC("clvw");

constexpr size_t kPanelApplicationNameLength = 31;

// The switches shown and stored as they are. Every one of them takes part in the change test,
// so Revert lights up whatever the operator changed.
constexpr std::array<tSwitchWord<R>, 13> kSwitches{{
    {fourCC("usth"), &R::useEmbeddedThumbnails},
    {fourCC("cnfr"), &R::confirmEachImage},
    {fourCC("auma"), &R::markNewImages},
    {fourCC("acqp"), &R::acqpPreference},
    {fourCC("ptor"), &R::renameNewImages},
    {fourCC("mupo"), &R::askPackageQuantities},
    {fourCC("fgap"), &R::fgapPreference},
    {fourCC("hotA"), &R::showNewImages},
    {fourCC("pext"), &R::showOnExternalDisplays},
    {fourCC("atlo"), &R::keepImageProperties},
    {fourCC("como"), &R::schoolPhotographyMode},
    {fourCC("alws"), &R::schoolAcceptAllFiles},
    {fourCC("meta"), &R::rotateByMetadata},
}};

// The item number, counted from 1, is what the record stores as the source, and the kCameraSource
// constants are compared with it. Reordering or removing a name would change the meaning of stored
// records.
const std::vector<std::string> kCameraSources{"Sony St5",          "Sony DKC 5000", "Kodak", "Fuji",
                                              "Camera Hot Folder", "Nikon",         "Canon", "Camera PC-Card"};
// Stored by item number as well, in the record's fileSource: "JPEG" is 2.
const std::vector<std::string> kFileSources{"Photoshop 2.0", "JPEG", "ALL Readable Files - incl Kodak TIFF",
                                            "Tiff",          "PICT", "Generic"};
// Modes are item numbers too: EnableModesForCamera tests and disables 2 (Portrait Studio) and 3
// (Photo Proofing) by number.
const std::vector<std::string> kCameraModes{"Event Imaging", "Portrait Studio", "Photo Proofing"};

// 'rota' lists 90°, 270° and none; the record's codes are 2, 1 and 3.
constexpr std::array<SInt16, 3> kRotationOfItem{2, 1, 3};

// The inverse of kRotationOfItem: code 1 stands at index 1 and gives item 2. A code outside the
// table gives 0, which is no item's number.
short rotationItem(SInt16 rotation) {
    for (size_t item = 0; item < kRotationOfItem.size(); ++item)
        if (kRotationOfItem[item] == rotation)
            return short(item + 1);
    return 0;
}

// Whatever is not the file kind counts as camera, so an unset or unknown kind in a record still
// shows one of the two. Kinds are compared only after passing through here, which keeps such a
// record from looking changed.
OSType shownKindOf(OSType kind) { return kind == kFileSourceKind ? kFileSourceKind : kCameraSourceKind; }

// Returns a reference into the record given, so it follows later writes to that record and must
// not outlive it.
const tSource& sourceOfKind(const R& record, OSType kind) {
    return kind == kFileSourceKind ? record.fileSource : record.cameraSource;
}

} // namespace

// Null when the view holds no such popup; the methods that show and store test for that and pass
// over the control.
TPopup* TInputPreferences::Popup(OSType identifier) { return findSubViewAs<TPopup>(*this, identifier); }

void TInputPreferences::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    // The base leaves a 'type' view disabled; here it holds the kind's radios, which the
    // operator must reach. The window dims it afterwards when the panel is locked or unavailable.
    EnablePanelControls({kKindCluster}, true);
    showSubView(*this, fourCC("nwvw"), false);
    // Taken before the operator can touch anything. The record itself cannot serve for comparison,
    // since ChooseKind and the configuration popup write to it while the panel is open.
    fOpening = *getMyInputPrefs();
    SetSettings(*getMyInputPrefs());
}

// The radios decide; the record's kind is used only when the view has no cluster.
OSType TInputPreferences::ShownKind() {
    auto* kind = findSubViewAs<TCluster>(*this, kKindCluster);
    return kind ? shownKindOf(kind->GetChosen()) : shownKindOf(getMyInputPrefs()->sourceKind);
}

// Reads the popups without regard to the kind, so the caller must know whether they show a file
// source or a camera source at that moment.
tSource TInputPreferences::ShownSource() {
    tSource source;
    if (TPopup* popup = Popup(kSourcePopup))
        source.source = popup->GetChosenItem();
    if (TPopup* popup = Popup(kModePopup))
        source.mode = popup->GetChosenItem();
    if (auto* card = findSubViewAs<TCheckBox>(*this, kCardBox))
        source.useCard = card->IsOn() ? 1 : 0;
    return source;
}

// Leaves the mode out, because the modes on offer depend on the source set here; PrepareModePopup
// has to follow.
void TInputPreferences::ShowSource(const tSource& source) {
    if (TPopup* popup = Popup(kSourcePopup))
        popup->SetChosenItem(source.source);
    if (auto* card = findSubViewAs<TCheckBox>(*this, kCardBox))
        card->SetOn(source.useCard != 0);
}

// Filling chooses the first item, so ShowSource must come afterwards. The camera sources that can
// no longer be chosen stay in the list, disabled, so that the numbers of those after them hold.
void TInputPreferences::PrepareSourcePopup(OSType kind) {
    if (TPopup* popup = Popup(kSourcePopup)) {
        if (kind == kFileSourceKind)
            fillPopup(*popup, kFileSources);
        else
            fillPopup(*popup, kCameraSources, {kCameraSourceSonySt5, kCameraSourceSonyDKC5000, kCameraSourceFuji});
    }
}

// For a camera the source popup must already show its source, since EnableModesForCamera reads it.
// Files get the single item Event Imaging, whatever mode is passed.
void TInputPreferences::PrepareModePopup(OSType kind, SInt16 mode) {
    TPopup* popup = Popup(kModePopup);
    if (!popup)
        return;
    if (kind == kFileSourceKind) {
        fillPopup(*popup, {kCameraModes.front()});
        return;
    }
    fillPopup(*popup, kCameraModes, {}, mode);
    EnableModesForCamera();
}

// Limits the modes to those the shown camera offers. With Fuji shown and mode 2 chosen, the choice
// moves to 1 and item 2 is disabled, while item 3 stays open; Canon keeps all three.
void TInputPreferences::EnableModesForCamera() {
    TPopup* modes = Popup(kModePopup);
    TPopup* sources = Popup(kSourcePopup);
    if (!modes || !sources)
        return;
    // Items disabled for the camera shown before would otherwise stay disabled for this one.
    for (short item = 1; item <= modes->CountItems(); ++item)
        modes->SetItemEnabled(item, true);
    const short mode = modes->GetChosenItem();
    switch (sources->GetChosenItem()) {
    case kCameraSourceSonySt5:
        // The choice moves away first, so that the popup is not left on a disabled item.
        if (mode == 3)
            modes->SetChosenItem(1);
        modes->SetItemEnabled(3, false);
        break;
    case kCameraSourceFuji:
        if (mode == 2)
            modes->SetChosenItem(1);
        modes->SetItemEnabled(2, false);
        break;
    case kCameraSourceCanon:
        break;
    default:
        // The other cameras work in event imaging only.
        modes->SetChosenItem(1);
        modes->SetItemEnabled(2, false);
        modes->SetItemEnabled(3, false);
        break;
    }
}

// Depends on both the kind and the source, so it has to run after either changes. A missing source
// popup counts as source 0, which is no item's number.
void TInputPreferences::ShowOptionsButtons() {
    const bool camera = ShownKind() == kCameraSourceKind;
    const short source = Popup(kSourcePopup) ? Popup(kSourcePopup)->GetChosenItem() : 0;
    showSubView(*this, kOptionsButton, camera && (source == kCameraSourceHotFolder || source == kCameraSourceKodak));
    showSubView(*this, kHotFolderGroup, camera && source == kCameraSourceHotFolder);
}

// Each name comes from its own numbered record, the chosen number from the global one; fillPopup
// falls back to the first item when that number is out of range.
void TInputPreferences::ShowConfigurations() {
    TPopup* popup = Popup(kConfigurationPopup);
    if (!popup)
        return;
    std::vector<std::string> names;
    for (short n = 1; n <= kInputConfigurationCount; ++n)
        names.push_back(getNewInputPrefs(n)->configurationName.toUtf8());
    fillPopup(*popup, names, {}, getMyInputPrefs()->currentConfiguration);
}

// Reads the global record, not the one handed to SetSettings, so both texts follow the camera
// application chosen last.
void TInputPreferences::ShowCameraTexts() {
    if (auto* name = findSubViewAs<TStaticText>(*this, kCameraName))
        name->SetText(getMyInputPrefs()->cameraName.toUtf8());
    if (auto* application = findSubViewAs<TStaticText>(*this, kApplicationName))
        application->SetText(getMyInputPrefs()->cameraAppName.toUtf8());
}

// The order matters: the source list must be filled before an item is chosen in it, the source
// chosen before the modes are limited by it, and both kind and source shown before the options
// buttons are decided. A hot-folder record, for instance, gets the camera list, then its source,
// then mode 1 as the only one enabled, and last the visible options button.
void TInputPreferences::SetSettings(const tInputPrefs& record) {
    const OSType kind = shownKindOf(record.sourceKind);
    PrepareSourcePopup(kind);
    if (auto* cluster = findSubViewAs<TCluster>(*this, kKindCluster))
        cluster->SetChosen(kind);
    const tSource& source = sourceOfKind(record, kind);
    ShowSource(source);
    PrepareModePopup(kind, source.mode);
    if (TPopup* rotation = Popup(kRotationPopup))
        rotation->SetChosenItem(rotationItem(record.defaultRotation));
    showSwitches<R>(*this, kSwitches, record);
    ShowOptionsButtons();
    ShowCameraTexts();
    ShowConfigurations();
}

// Writes only the source of the shown kind; the other kind's source stays as ChooseKind left it.
// The source must be in the record before the translation, which takes it from there to give the
// input type.
void TInputPreferences::StoreSettings() {
    R& record = *getMyInputPrefs();
    const OSType kind = ShownKind();
    record.sourceKind = kind;
    if (kind == kFileSourceKind) {
        record.fileSource = ShownSource();
        record.inputType = translateFileSourceToInput(&record.fileSource);
    } else {
        record.cameraSource = ShownSource();
        record.usePCCard = 0;
        record.inputType = translateCameraSourceToInput(&record.cameraSource);
    }
    StoreSwitches();
}

// Kept apart from StoreSettings so that ChooseKind can save these controls without touching the
// kind, the sources or the input type. A rotation item outside 1 to 3 leaves the stored code
// alone; item 1 stores code 2.
void TInputPreferences::StoreSwitches() {
    R& record = *getMyInputPrefs();
    if (TPopup* rotation = Popup(kRotationPopup);
        rotation && rotation->GetChosenItem() >= 1 && rotation->GetChosenItem() <= short(kRotationOfItem.size()))
        record.defaultRotation = kRotationOfItem[size_t(rotation->GetChosenItem() - 1)];
    storeSwitches<R>(*this, kSwitches, record);
}

// The default preference file comes first and the built-in values only when it cannot be copied;
// either result is validated before it is shown. fOpening stays as it was, so the new values are
// compared with the opening ones.
void TInputPreferences::SetFactorySettings() {
    if (!CopyFromDefaultPrefFile())
        setMyInputPrefToFactoryDefaults(getMyInputPrefs());
    validateInputPrefs(getMyInputPrefs());
    SetSettings(*getMyInputPrefs());
}

// The rotation and the switches go back in the controls only; the record takes them from there
// when the panel is next stored.
void TInputPreferences::Revert() {
    // The kind and the source it left were written at the radio's click; they go back with the
    // controls, so the record and what the panel shows stay one.
    R& record = *getMyInputPrefs();
    record.sourceKind = fOpening.sourceKind;
    record.cameraSource = fOpening.cameraSource;
    record.fileSource = fOpening.fileSource;
    SetSettings(fOpening);
}

bool TInputPreferences::IsChanged() {
    const OSType kind = ShownKind();
    if (kind != shownKindOf(fOpening.sourceKind))
        return true;
    // From here on both sides are of the same kind, so the popups are compared with the opening
    // source of that kind.
    const tSource shown = ShownSource();
    const tSource& opening = sourceOfKind(fOpening, kind);
    if (shown.source != opening.source || shown.mode != opening.mode || shown.useCard != opening.useCard)
        return true;
    // Compared as item numbers, so a stored code without an item stands as 0 on the opening side.
    if (TPopup* rotation = Popup(kRotationPopup);
        rotation && rotation->GetChosenItem() != rotationItem(fOpening.defaultRotation))
        return true;
    return switchesDiffer<R>(*this, kSwitches, fOpening);
}

void TInputPreferences::ViewsEnable(bool enable) {
    TPreferencesView::ViewsEnable(enable);
    EnablePanelControls({kKindCluster, fourCC("cls1"), fourCC("atlo"), kRotationPopup, fourCC("usth"), kSourcePopup,
                         kModePopup, kCardBox, kOptionsButton, kApplicationButton, fourCC("schl"), kConfigurationPopup,
                         kRenameButton},
                        enable);
}

// The kind being left is read from the record, because the cluster may already show the new one.
// Going from camera to files, the popups are stored as cameraSource, the record's kind becomes
// files, and SetSettings fills the popups from fileSource. The input type waits for StoreSettings.
void TInputPreferences::ChooseKind(OSType kind) {
    R& record = *getMyInputPrefs();
    const OSType shown = shownKindOf(record.sourceKind);
    if (kind == shown)
        return; // the radio already chosen: nothing to keep or to show again
    // The popups still show the other kind's source: it is kept before this kind's is shown.
    if (shown == kFileSourceKind)
        record.fileSource = ShownSource();
    else
        record.cameraSource = ShownSource();
    // What the operator changed elsewhere on the panel survives the change of kind.
    StoreSwitches();
    record.sourceKind = kind;
    SetSettings(record);
}

// The record takes the name at once, and the popup shows it as read back from the record, so a
// name too long for a Str31 appears as it was kept.
void TInputPreferences::RenameConfiguration() {
    R& record = *getMyInputPrefs();
    const std::optional<std::string> name =
        askForName("Input Configuration", "Input Name:", record.configurationName.toUtf8());
    if (!name)
        return;
    record.configurationName = Str31::fromUtf8(*name);
    if (TPopup* popup = Popup(kConfigurationPopup))
        setPopupItemText(*popup, popup->GetChosenItem(), record.configurationName.toUtf8());
}

void TInputPreferences::ChooseCameraApplication() {
    if (chooseCameraApplication(*getMyInputPrefs(), kPanelApplicationNameLength))
        ShowCameraTexts();
}

// A source that is not a view gets identifier 0, matches no branch and goes straight to the base.
// For the kind's cluster the event number is the identifier of the radio hit, hence the casts.
void TInputPreferences::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kKindCluster &&
        (OSType(eventNumber) == kFileSourceKind || OSType(eventNumber) == kCameraSourceKind)) {
        ChooseKind(OSType(eventNumber));
        ShowOptionsButtons();
    } else if (identifier == kSourcePopup && eventNumber == mPopupHit) {
        if (ShownKind() == kCameraSourceKind)
            EnableModesForCamera();
        ShowOptionsButtons();
    } else if (identifier == kConfigurationPopup && eventNumber == mPopupHit) {
        // Read before SetSettings, which refills this popup from the record.
        const short chosen = Popup(kConfigurationPopup)->GetChosenItem();
        // The controls go into the record first, since SetSettings shows the record again and
        // would drop whatever had not been stored.
        StoreSettings();
        getMyInputPrefs()->currentConfiguration = chosen;
        SetSettings(*getMyInputPrefs());
    } else if (identifier == kRenameButton && eventNumber == mButtonHit) {
        RenameConfiguration();
    } else if (identifier == kApplicationButton && eventNumber == mButtonHit) {
        ChooseCameraApplication();
    } else if (identifier == kOptionsButton && eventNumber == mButtonHit) {
        // The button shows only for Kodak and the hot folder, so a source other than Kodak means
        // the hot folder.
        const bool kodak = Popup(kSourcePopup) && Popup(kSourcePopup)->GetChosenItem() == kCameraSourceKodak;
        if (kodak)
            runKodakOptions(*getMyInputPrefs());
        else if (runHotFolderOptions(*getMyInputPrefs()))
            ShowCameraTexts();
    }
    TPreferencesView::DoEvent(eventNumber, source);
}
