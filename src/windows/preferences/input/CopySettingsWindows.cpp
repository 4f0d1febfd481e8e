/*
 * Runs the windows for copy settings, copy folders, backup destinations and folder-name options.
 * Each one is made from a template, filled from a record, posed modally and read back; tables pair
 * many of the controls with record members. The copy settings window opens others that write into
 * the live records at once, so it takes a snapshot before it is posed and restores it unless OK is
 * pressed. Which controls are usable is worked out from the current control states after filling
 * and again after events.
 */
#include "windows/preferences/input/CopySettingsWindows.h"

#include "windows/framework/Controls.h"
#include "windows/framework/IconCluster.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/SettingsSnapshot.h"
#include "preferences/general/BackupFolders.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/StartSittingSettings.h"
#include "windows/preferences/input/CustomFileNameWindow.h"
#include "windows/preferences/input/FolderChoice.h"
#include "windows/preferences/input/PanelWidgets.h"
#include "sittings/CustomSittingFolderName.h"
#include "utilities/aliases/HeldChoices.h"

#include <array>
#include <string>

namespace {

using C = tCopyImagesPref;
using S = tStartSittingPrefStruct;
using B = tBackupFilesStruct;

constexpr short kBackupDestinationPrompt = 13;
constexpr OSType kFirstDestinationBox = fourCC("bck1");
constexpr OSType kFirstDestinationButton = fourCC("cnf1");
constexpr OSType kFirstFolderIcon = fourCC("fol1");
constexpr OSType kFirstFolderName = fourCC("nam1");
constexpr OSType kFirstRenameButton = fourCC("edt1");
constexpr OSType kChooseDestinationButton = fourCC("chdf");
constexpr short kPICTItem = 4;

// The n-th of a numbered family of identifiers ('bck1' … 'bck5'): the last character is n.
constexpr OSType numbered(OSType first, short n) { return first - 1 + OSType(n); }
// Which of the family the identifier is (1 to count); 0 for none.
short numberIn(OSType identifier, OSType first, short count) {
    // Only the last character differs within a family, so its identifiers are consecutive numbers.
    // With 'cnf1' as the first and a count of 5, 'cnf3' gives 3, while 'cnf6' and anything before
    // 'cnf1' give 0.
    return identifier >= first && identifier < first + OSType(count) ? short(identifier - first + 1) : 0;
}

constexpr std::array<tSwitchWord<C>, 5> kCopySwitches{{
    {fourCC("crsf"), &C::createCopyFolders},
    {fourCC("ento"), &C::entoOption},
    {fourCC("copy"), &C::copyToSittingFolder},
    {fourCC("unmt"), &C::unmountCard},
    {fourCC("cpnw"), &C::cpnwOption},
}};
// These switches live in the sitting record itself and not in its copyImages part, hence a table
// apart from kCopySwitches.
constexpr std::array<tSwitchWord<S>, 2> kCardSwitches{{
    {fourCC("deim"), &S::deleteCardImages},
    {fourCC("defo"), &S::deleteEmptyCardFolders},
}};

constexpr std::array<tSwitchWord<B>, 7> kBackupSwitches{{
    {fourCC("ovef"), &B::overwriteFiles},
    {fourCC("crop"), &B::cropToSize},
    {fourCC("mtch"), &B::mtchOption},
    {fourCC("foor"), &B::setOrientation},
    {fourCC("crdf"), &B::createDefaultFolder},
    {fourCC("masu"), &B::masuOption},
    {fourCC("shdf"), &B::shdfOption},
}};
constexpr std::array<tNumberWord<B>, 2> kBackupNumbers{{
    {fourCC("hsiz"), &B::cropWidth},
    {fourCC("vsiz"), &B::cropHeight},
}};
// These two are popups, although they share the entry type of the switches: the member holds the
// chosen item number, so they are shown and stored by their own loops and not with
// kBackupSwitches.
constexpr std::array<tSwitchWord<B>, 2> kBackupItemWords{{
    {fourCC("type"), &B::saveFileType},
    {fourCC("orie"), &B::orientation},
}};
constexpr std::array<tClusterWord<B>, 3> kBackupClusters{{
    {fourCC("mycl"), fourCC("rad3"), &B::myclChoice},
    {fourCC("wher"), fourCC("rad0"), &B::placeChoice},
    {fourCC("what"), fourCC("rad6"), &B::outputKind},
}};
// 'rota' item 1 turns clockwise (rotation 2), item 2 the other way (1).
constexpr SInt16 kClockwise = 2;
constexpr SInt16 kCounterClockwise = 1;

// The rules both windows share; each applies only to the controls the window has.
void adjustCropAndPlace(TWindow& window) {
    // This comes first because it may turn 'foor' off, and the state of 'foor' decides further
    // down whether 'cls6' is usable.
    if (isBoxOn(window, fourCC("usth")))
        if (auto* orient = findSubViewAs<TCheckBox>(window, fourCC("foor")))
            orient->SetOn(false);
    const bool crop = isBoxOn(window, fourCC("crop"));
    // Enabled again on each pass, since the PICT rule below may have disabled it on an earlier
    // one.
    enableSubView(window, fourCC("crop"), true);
    for (OSType id : {fourCC("cls5"), fourCC("hsiz"), fourCC("vsiz")})
        enableSubView(window, id, crop);
    enableSubView(window, fourCC("foor"), true);
    enableSubView(window, fourCC("cls6"), isBoxOn(window, fourCC("foor")));
    // This must follow the rules above, as it overrides them: with item 4 chosen the crop and
    // orientation controls are all disabled, even when their boxes are on.
    if (auto* type = findSubViewAs<TPopup>(window, fourCC("type")); type && type->GetChosenItem() == kPICTItem)
        for (OSType id :
             {fourCC("cls5"), fourCC("crop"), fourCC("hsiz"), fourCC("vsiz"), fourCC("cls6"), fourCC("foor")})
            enableSubView(window, id, false);
    enableSubView(window, fourCC("wher"), isBoxOn(window, fourCC("masu")));
    const bool copying = isBoxOn(window, fourCC("copy"));
    enableSubView(window, fourCC("clu1"), copying);
    enableSubView(window, fourCC("inv1"), copying);
}

} // namespace

// --- copy settings ---

void TCustomCopyPrefWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    // The record is repaired while the window is being made, before runCopySettingsWindow fills
    // the controls, so the switches show the repaired values.
    validateStartSittingPrefs(getMyStartSittingPrefs());
    // Repairing forces copying for file inputs and for cameras other than the hot folder.
    const tInputPrefs& input = *getMyInputPrefs();
    // Doing this once is enough: AdjustViews reads 'copy' but never enables it again.
    if (input.sourceKind == kFileSourceKind ||
        (input.sourceKind == kCameraSourceKind && input.inputType != kInputTypeCameraHotFolder))
        enableSubView(*this, fourCC("copy"), false);
    AdjustViews();
}

void TCustomCopyPrefWindow::ShowBaseNameSummary() {
    if (auto* summary = findSubViewAs<TStaticText>(*this, fourCC("txtb")))
        summary->SetText(macRomanToUtf8(baseNameOptionSummary(&getMyStartSittingPrefs()->copyImages)));
}

void TCustomCopyPrefWindow::AdjustViews() {
    adjustCropAndPlace(*this);
    // The first destination's button depends on 'ensc' only in a window that has both controls;
    // elsewhere its state is left alone.
    if (FindSubView(fourCC("clu2")) && FindSubView(fourCC("ensc")))
        enableSubView(*this, kFirstDestinationButton, isBoxOn(*this, fourCC("ensc")));
    enableSubView(*this, fourCC("defo"), isBoxOn(*this, fourCC("deim")));
    const tInputPrefs& input = *getMyInputPrefs();
    // This must come after the line for 'defo' above, which would otherwise enable it again
    // whenever 'deim' is on. A camera source other than a PC card leaves all three card controls
    // disabled.
    if (input.sourceKind == kCameraSourceKind && input.cameraSource.source != kCameraSourcePCCard)
        for (OSType id : {fourCC("unmt"), fourCC("deim"), fourCC("defo")})
            enableSubView(*this, id, false);
    enableSubView(*this, fourCC("cpnw"), isBoxOn(*this, fourCC("ento")));
}

void TCustomCopyPrefWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const OSType identifier = view && eventNumber == mButtonHit ? view->GetIdentifier() : 0;
    // The windows opened below work on the live record, so their results are in it before this
    // window is confirmed. Undoing them is left to runCopySettingsWindow.
    tCopyImagesPref& copy = getMyStartSittingPrefs()->copyImages;
    if (identifier == fourCC("stbn")) {
        if (runCustomFileNameWindow())
            ShowBaseNameSummary();
    } else if (identifier == fourCC("chfn")) {
        runCopyFoldersWindow(copy);
    } else if (const short n = numberIn(identifier, kFirstDestinationButton, kBackupDestinationCount)) {
        // 'cnf3' gives n = 3 and so edits destination 3 with its own alias. A destination without
        // a record opens nothing.
        if (tBackupFilesStruct* record = getMyBackUpPrefs(n))
            runBackupDestinationWindow(*record, getAliasIDforBackupFolder(n));
    }
    TWindow::DoEvent(eventNumber, source);
    // Run after every event, whatever its source, because a change in one box can decide whether
    // several other controls are usable.
    AdjustViews();
}

bool runCopySettingsWindow(tCopyImagesPref& copy) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kCopySettingsViewID);
    auto* window = dynamic_cast<TCustomCopyPrefWindow*>(made.get());
    if (!window)
        return false;
    // The copy switches go to the caller's `copy`, while the card switches go to the sitting
    // record fetched here.
    S& sitting = *getMyStartSittingPrefs();
    window->ShowBaseNameSummary();
    showSwitches<C>(*window, kCopySwitches, copy);
    showSwitches<S>(*window, kCardSwitches, sitting);
    for (short n = 1; n <= kBackupDestinationCount; ++n)
        if (auto* box = findSubViewAs<TCheckBox>(*window, numbered(kFirstDestinationBox, n)))
            box->SetOn(isBackupDestinationOn(n));
    // The rules read the boxes, so they have to run again now that the boxes hold the record's
    // values.
    window->AdjustViews();
    // What the windows it opens keep (a backup destination confirmed, copy folders renamed, the
    // file names) is the window's until its OK: Cancel gives every record back.
    const CSettingsSnapshot before;
    CHeldChoices choices;
    if (PoseModally(*window) != kOKIdentifier) {
        // The switches of this window have not been stored yet, so what is undone here comes from
        // the windows it opened: chosen folders through `choices`, other settings through the
        // snapshot.
        choices.Drop();
        before.Restore();
        return false;
    }
    choices.Confirm();
    storeSwitches<C>(*window, kCopySwitches, copy);
    storeSwitches<S>(*window, kCardSwitches, sitting);
    // A destination without a box in this window keeps its state; reading a missing box as off
    // would switch it off unasked.
    for (short n = 1; n <= kBackupDestinationCount; ++n)
        if (findSubViewAs<TCheckBox>(*window, numbered(kFirstDestinationBox, n)))
            setBackupDestinationOn(n, isBoxOn(*window, numbered(kFirstDestinationBox, n)));
    return true;
}

// --- copy folders ---

void TSelectFolderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TWindow::DoEvent(eventNumber, source);
    const auto* view = dynamic_cast<TView*>(source);
    const short n = view && eventNumber == mButtonHit
                        ? numberIn(view->GetIdentifier(), kFirstRenameButton, kCopyFolderCount)
                        : short(0);
    if (n == 0)
        return;
    // Buttons count from 1 and the array from 0, so 'edt3' renames entry 2. The reference leads
    // into the live record: a new name is kept at once, however this window ends.
    Str31& name = getMyStartSittingPrefs()->copyImages.copyFolderNames[n - 1];
    const std::optional<std::string> typed = askForName("Folder " + std::to_string(n), "Folder Name:", name.toUtf8());
    // Giving up is an absent value and not an empty one, so an empty string is not taken for a
    // cancel here.
    if (!typed)
        return;
    name = Str31::fromUtf8(*typed);
    // The label takes the name back from the record, so a name cut to fit is shown as it was kept.
    if (auto* label = findSubViewAs<TStaticText>(*this, numbered(kFirstFolderName, n)))
        label->SetText(name.toUtf8());
}

void runCopyFoldersWindow(tCopyImagesPref& copy) {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kCopyFoldersViewID);
    if (!window)
        return;
    for (short n = 1; n <= kCopyFolderCount; ++n) {
        // While the window is open the icon itself holds the choice: closed means the folder is
        // used, open that it is not. Folder n belongs to flag n - 1, so 'fol2' shows flag 1.
        if (auto* icon = findSubViewAs<TIconView>(*window, numbered(kFirstFolderIcon, n)))
            icon->SetIconID(copy.useCopyFolder[n - 1] != 0 ? kClosedFolderIcon : kOpenFolderIcon, false);
        if (auto* label = findSubViewAs<TStaticText>(*window, numbered(kFirstFolderName, n)))
            label->SetText(copy.copyFolderNames[n - 1].toUtf8());
    }
    (void)PoseModally(*window);
    // However the window ends, each folder is used as its icon shows.
    for (short n = 1; n <= kCopyFolderCount; ++n)
        if (const auto* icon = findSubViewAs<TIconView>(*window, numbered(kFirstFolderIcon, n)))
            copy.useCopyFolder[n - 1] = icon->GetIconID() == kClosedFolderIcon ? 1 : 0;
}

// --- backup destination ---

void TCustomizeBackupWindow::SetBackupFilesPtr(tBackupFilesStruct* record, short aliasID) {
    // The record is borrowed and must outlive the window. While it is null, ShowFolder does
    // nothing and the button for choosing a folder is ignored.
    fRecord = record;
    fAliasID = aliasID;
}

void TCustomizeBackupWindow::AdjustViews() {
    adjustCropAndPlace(*this);
    const auto* place = findSubViewAs<TCluster>(*this, fourCC("wher"));
    // The name field is visible only while 'rad2' is chosen; without the cluster it is hidden.
    showSubView(*this, fourCC("name"), place && place->GetChosen() == fourCC("rad2"));
}

void TCustomizeBackupWindow::ShowFolder() {
    if (!fRecord)
        return;
    // The record keeps the folder's own id where a location keeps the parent's: the labels are
    // worked out on a copy, and only the volume's name goes back.
    tmyFSSpec location = fRecord->folder;
    tFolderChoice choice{&fRecord->folder.fsSpec.vRefNum, &fRecord->folder.fsSpec.parID, &location, fAliasID};
    showFolderChoice(*this, choice, fourCC("dfol"), fourCC("dvol"));
    fRecord->folder.volumeName = location.volumeName;
}

void TCustomizeBackupWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    if (fRecord && view && view->GetIdentifier() == kChooseDestinationButton && eventNumber == mButtonHit) {
        // The record keeps the folder's own id in its directory field and an empty name.
        tmyFSSpec& folder = fRecord->folder;
        tFolderChoice choice{&folder.fsSpec.vRefNum, &folder.fsSpec.parID, &folder, fAliasID};
        tmyFSSpec location = folder;
        // The volume and directory pointers lead into the record, but the location is turned to a
        // copy. What the chooser writes to the location therefore stays out of the record, apart
        // from the volume name taken over below.
        choice.location = &location;
        // The undo step holds the record's address and a copy of the old folder, not this window,
        // so it still works once the window is gone. The record itself has to exist as long as the
        // step may be run.
        if (chooseFolderFor(choice, kBackupDestinationPrompt, [record = fRecord, old = folder] { record->folder = old; })) {
            folder.volumeName = location.volumeName;
            folder.fsSpec.name = Str63();
        }
        ShowFolder();
    }
    TWindow::DoEvent(eventNumber, source);
    AdjustViews();
}

bool runBackupDestinationWindow(tBackupFilesStruct& record, short aliasID) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kBackupDestinationViewID);
    auto* window = dynamic_cast<TCustomizeBackupWindow*>(made.get());
    if (!window)
        return false;
    // The record must be set before ShowFolder, which returns at once without one.
    window->SetBackupFilesPtr(&record, aliasID);
    window->ShowFolder();
    showSwitches<B>(*window, kBackupSwitches, record);
    for (const tNumberWord<B>& entry : kBackupNumbers)
        if (auto* field = findSubViewAs<TEditText>(*window, entry.control))
            field->SetText(std::to_string(record.*entry.word));
    for (const tSwitchWord<B>& entry : kBackupItemWords)
        if (auto* popup = findSubViewAs<TPopup>(*window, entry.control))
            popup->SetChosenItem(record.*entry.word);
    // Stored 2 is item 1 and any other value item 2. On OK, item 1 becomes 2 and item 2 becomes 1,
    // so a stored 0 comes back as 1.
    if (auto* rotation = findSubViewAs<TPopup>(*window, fourCC("rota")))
        rotation->SetChosenItem(record.rotation == kClockwise ? 1 : 2);
    showClusters<B>(*window, kBackupClusters, record);
    if (auto* name = findSubViewAs<TEditText>(*window, fourCC("name")))
        name->SetText(record.destinationName.toUtf8());
    window->AdjustViews();
    // The folder chosen in it is the window's until its OK.
    CHeldChoices choices;
    // No control has been written to the record yet. A folder chosen meanwhile is already in it,
    // and leaving here keeps that choice unconfirmed.
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    choices.Confirm();
    storeSwitches<B>(*window, kBackupSwitches, record);
    // The numbers are shown in any edit text but read back only from a checked number field; a
    // field of another class leaves the member unchanged.
    for (const tNumberWord<B>& entry : kBackupNumbers)
        if (const auto* field = findSubViewAs<TCheckNumberText>(*window, entry.control))
            record.*entry.word = SInt16(field->GetValue());
    for (const tSwitchWord<B>& entry : kBackupItemWords)
        if (const auto* popup = findSubViewAs<TPopup>(*window, entry.control))
            record.*entry.word = popup->GetChosenItem();
    if (const auto* rotation = findSubViewAs<TPopup>(*window, fourCC("rota")))
        record.rotation = rotation->GetChosenItem() == 1 ? kClockwise : kCounterClockwise;
    storeClusters<B>(*window, kBackupClusters, record);
    if (const auto* name = findSubViewAs<TEditText>(*window, fourCC("name"))) {
        record.destinationName = Str31::fromUtf8(name->GetText());
        // The test looks at the converted name, so what counts is whether the stored string is
        // empty. The record then gets a default and not an empty name.
        if (record.destinationName.empty())
            record.destinationName = Str31("Untitled Folder");
    }
    return true;
}

// --- folder-name options ---

namespace {

// Reads the choice from the controls alone. The example and the final OK both use it, so the name
// shown as an example rests on the same values that are applied. Texts are converted to Mac OS
// Roman on the way.
tCustomFolderNameChoice shownFolderNameChoice(TView& window) {
    tCustomFolderNameChoice choice;
    if (const auto* fixed = findSubViewAs<TEditText>(window, fourCC("flnm")))
        choice.fixedName = utf8ToMacRoman(fixed->GetText());
    // The option is the distance from 'rad1': 'rad1' gives 0 and 'rad3' gives 2. With nothing
    // chosen, or without the cluster, it is -1.
    if (const auto* option = findSubViewAs<TCluster>(window, fourCC("clus")); option && option->GetChosen() != 0)
        choice.option = SInt16(option->GetChosen() - fourCC("rad1"));
    else
        choice.option = -1;
    choice.useDate = isBoxOn(window, fourCC("usdt"));
    choice.useLocation = isBoxOn(window, fourCC("uslo"));
    choice.usePrefix = isBoxOn(window, fourCC("uscn"));
    if (const auto* prefix = findSubViewAs<TEditText>(window, fourCC("bas2")))
        choice.prefix = utf8ToMacRoman(prefix->GetText());
    return choice;
}

} // namespace

void TCustomFolderNameWindow::ShowExample() {
    if (auto* example = findSubViewAs<TStaticText>(*this, fourCC("eg.2")))
        example->SetText(exampleCustomFolderName(shownFolderNameChoice(*this)).toUtf8());
}

void TCustomFolderNameWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // The base class handles the event first, so the example is worked out from the controls as
    // they stand afterwards.
    TWindow::DoEvent(eventNumber, source);
    ShowExample();
}

bool runFolderNameOptions(tStartSittingPrefStruct& record) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kFolderNameOptionsViewID);
    auto* window = dynamic_cast<TCustomFolderNameWindow*>(made.get());
    // False tells the caller that there was no such window to show; it does not mean cancelled.
    if (!window)
        return false;
    const tCustomFolderNameChoice shown = customFolderNameChoice(record);
    if (auto* fixed = findSubViewAs<TEditText>(*window, fourCC("flnm")))
        fixed->SetText(macRomanToUtf8(shown.fixedName));
    // The reverse of the reading above: option 1 gives 'rad2'. The sum is unsigned, so an option
    // of -1 wraps round to 'rad0'.
    if (auto* option = findSubViewAs<TCluster>(*window, fourCC("clus")))
        option->SetChosen(fourCC("rad1") + OSType(shown.option));
    for (const auto& [box, on] :
         {std::pair{fourCC("usdt"), shown.useDate}, std::pair{fourCC("uslo"), shown.useLocation},
          std::pair{fourCC("uscn"), shown.usePrefix}})
        if (auto* check = findSubViewAs<TCheckBox>(*window, box))
            check->SetOn(on);
    if (auto* prefix = findSubViewAs<TEditText>(*window, fourCC("bas2")))
        prefix->SetText(macRomanToUtf8(shown.prefix));
    // Called by hand once, so the example matches the filled controls before the first event
    // arrives.
    window->ShowExample();
    // The record is written on OK alone; until then the edits exist only in the controls.
    if (PoseModally(*window) == kOKIdentifier)
        applyCustomFolderNameChoice(shownFolderNameChoice(*window), &record);
    // Shown from the panel's button: the window was there to be used, confirmed or not.
    return true;
}
