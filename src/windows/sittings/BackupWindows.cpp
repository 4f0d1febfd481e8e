/*
 * Carries out the backup round: the backup window starts an operation, the selection window is
 * posed for it, and after OK the folder list inside that window converts, backs up or deletes. The
 * operation has to be set before the selection window is initialised, because it decides the
 * instruction, the list shown and so the folder name looked for. The tick boxes mirror flags in
 * the shared preferences record, read at creation and written on each permitted click. Each step's
 * true or false answer decides whether a ticked round goes on.
 */
#include "windows/sittings/BackupWindows.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BackupWindowSettings.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/InternetUploadSettings.h"
#include "settings/SettingsPassword.h"
#include "windows/sittings/FolderListWindow.h"
#include "utilities/files/CatalogHelpers.h"
#include "utilities/operator/UserMessages.h"

#include <array>
#include <memory>

namespace {

// A box's position here is also its index in the record's flags, so 'aut3' is kept in flags[2].
// Reordering the array would attach saved ticks to other boxes; the running order is set
// separately in RunTickedOperations.
constexpr std::array<OSType, 4> kTickBoxes = {fourCC("aut1"), fourCC("aut2"), fourCC("aut3"), fourCC("aut4")};

// Gives 0 for a null source or one that is no view. That matches none of the identifiers handled
// here, so such events go on to TWindow.
OSType identifierOf(TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

std::string countText(SInt32 count) { return count < 1 ? std::string("no") : std::to_string(count); }

} // namespace

// --- Folder selection ---

TFolderListView* TSelectOneFolderWindow::FindFolderListView() {
    return findSubViewAs<TFolderListView>(*this, fourCC("fldr"));
}

void TSelectOneFolderWindow::SwitchFolder(OSType mode) {
    // Kept even when the list is missing, since FindHiliteDefaultFolder chooses the expected name
    // by it.
    fMode = mode;
    if (TFolderListView* list = FindFolderListView())
        list->SwitchFolder(mode);
}

void TSelectOneFolderWindow::FillInDefaultText1() {
    // Convert and main-images backup do not switch, so they rely on the mode still being the
    // initial 'main'. An unknown operation keeps the general text the window starts with.
    switch (fOperation) {
    case kConvertOperation:
        fText1 = "1. Please Select the Folder to Convert\xE2\x80\xA6";
        break;
    case kMainImagesBackupOperation:
        fText1 = "2. Please Select the MAIN IMAGES Folder to Backup\xE2\x80\xA6";
        break;
    case kInternetBackupOperation:
        SwitchFolder(kUploadFolderList);
        fText1 = "2. Please Select the INTERNET Folder to Backup\xE2\x80\xA6";
        break;
    case kDeleteOperation:
        SwitchFolder(kUploadFolderList);
        fText1 = "3. Please Select the Folder to Delete\xE2\x80\xA6";
        break;
    default:
        break;
    }
    if (auto* text = findSubViewAs<TStaticText>(*this, fourCC("text")))
        text->SetText(fText1);
}

void TSelectOneFolderWindow::ITSelectOneFolderWindow() {
    // Has to come first: it may switch to the upload list, and the search below reads the mode and
    // rows that the switch leaves.
    FillInDefaultText1();
    FindHiliteDefaultFolder();
}

void TSelectOneFolderWindow::FindHiliteDefaultFolder() {
    TFolderListView* list = FindFolderListView();
    if (!list || list->GetNumberOfRows() == 0)
        return;
    const std::string expected =
        (fMode == kMainFolderList ? FormDefaultSittingFolderName() : getCustomFolderName()).toUtf8();
    for (short row = 1; row <= list->GetNumberOfRows(); ++row) {
        // The whole name must match; a row that merely begins with the expected name is passed
        // over.
        if (list->GetItemText(row) == expected) {
            list->SelectItem(row);
            ShowFolderInfo();
            return;
        }
    }
}

void TSelectOneFolderWindow::ShowFolderInfo() {
    TFolderListView* list = FindFolderListView();
    if (!list)
        return;
    const short row = list->GetSelectedItem();
    // Rows count from 1, so a lower number means that no row is selected; the counts shown stay as
    // they are.
    if (row < 1)
        return;
    const FSSpec& listed = list->List().GetListedFolder();
    SInt32 total = 0, files = 0, visibleFiles = 0, folders = 0;
    const Str255 name = list->List().GetItemText(row);
    if (myGetTotalItemsInDirectory(listed.vRefNum, listed.parID, name, total, files, visibleFiles, folders) != noErr)
        return;
    // Only visible files and subfolders are displayed; the call fills the other two totals because
    // its signature asks for them.
    if (auto* count = findSubViewAs<TStaticText>(*this, fourCC("cnt1")))
        count->SetText(countText(visibleFiles));
    if (auto* count = findSubViewAs<TStaticText>(*this, fourCC("cnt2")))
        count->SetText(countText(folders));
}

void TSelectOneFolderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (identifierOf(source) == fourCC("fldr"))
        ShowFolderInfo();
    else
        TWindow::DoEvent(eventNumber, source);
}

// --- Backup window ---

void TBackupWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    const tBackupWindowPrefs& record = *getBackupWindowPrefs();
    // Only the value 1 ticks a box; any other stored value shows it as off.
    for (size_t box = 0; box < kTickBoxes.size(); ++box)
        if (auto* check = findSubViewAs<TCheckBox>(*this, kTickBoxes[box]))
            check->SetOn(record.flags[box] == 1);
}

bool TBackupWindow::GotoSelectFolderWindow(OSType operation) {
    if (getMyInternetUploadPrefs()->locationNumber < 1) {
        DisplayFailureMessage("Location ID can not be 0");
        return false;
    }
    std::unique_ptr<TWindow> made = NewTemplateWindow(kSelectOneFolderWindowID);
    // The unique_ptr keeps ownership and this pointer only borrows. A template that yields another
    // class ends the step as not confirmed.
    auto* window = dynamic_cast<TSelectOneFolderWindow*>(made.get());
    if (!window)
        return false;
    window->SetIDType(operation);
    window->ITSelectOneFolderWindow();
    // A poser that was set replaces the modal loop entirely, and its answer is treated just like
    // the operator's.
    const OSType answer = fPoser ? fPoser(*window) : PoseModally(*window);
    const bool confirmed = answer == fourCC("ok  ");
    TFolderListView* list = window->FindFolderListView();
    // The list belongs to the selection window, so its work must be done before that window is
    // destroyed on return. The result reflects the answer alone, not what the list did.
    if (confirmed && list) {
        switch (operation) {
        case kConvertOperation:
            list->ConvertSelectedFolders();
            break;
        case kMainImagesBackupOperation:
        case kInternetBackupOperation:
            list->BackupSelectedFolders();
            break;
        case kDeleteOperation:
            list->DeleteSelectedFolders();
            break;
        default:
            break;
        }
    }
    window->Show(false);
    return confirmed;
}

// The fourth box deletes a folder once it is converted and backed up: the end of the round.
void TBackupWindow::RunTickedOperations() {
    // Pairs each box with its operation in running order, which puts 'aut3' ahead of 'aut2'. With
    // 'aut1' and 'aut4' ticked, leaving the convert step without OK returns at once, and the
    // deletion is never offered.
    const std::array<std::pair<OSType, OSType>, 4> order = {{
        {fourCC("aut1"), kConvertOperation},
        {fourCC("aut3"), kMainImagesBackupOperation},
        {fourCC("aut2"), kInternetBackupOperation},
        {fourCC("aut4"), kDeleteOperation},
    }};
    for (const auto& [box, operation] : order) {
        auto* check = findSubViewAs<TCheckBox>(*this, box);
        // An unticked or missing box is skipped without ending the round; only a ticked step that
        // fails does that.
        if (check && check->IsOn() && !GotoSelectFolderWindow(operation))
            return;
    }
}

void TBackupWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const OSType identifier = identifierOf(source);
    for (size_t box = 0; box < kTickBoxes.size(); ++box) {
        if (identifier != kTickBoxes[box])
            continue;
        auto* check = dynamic_cast<TCheckBox*>(source);
        if (!check)
            return;
        // The box has already changed when its event arrives. Without a valid password it is
        // flipped back, so that it agrees again with the untouched record.
        if (getValidPassword())
            getBackupWindowPrefs()->flags[box] = check->IsOn() ? 1 : 0;
        else
            check->SetOn(!check->IsOn());
        return;
    }
    switch (identifier) {
    case kConvertOperation:
    case kMainImagesBackupOperation:
    case kInternetBackupOperation:
    case kDeleteOperation:
        // The buttons carry the operation codes as identifiers, so the identifier is passed on as
        // the operation.
        GotoSelectFolderWindow(identifier);
        return;
    case fourCC("all "):
        RunTickedOperations();
        return;
    default:
        TWindow::DoEvent(eventNumber, source);
    }
}
