/*
 * Keeps a grid of sitting folders in step with the headless list that does the work on them. A
 * bulk operation copies the grid's selection into the list, lets the list do the work, then
 * rebuilds the grid from the list's rows and selection. The window dispatches events on the
 * source's identifier to these operations and afterwards sets its radio, path and buttons from the
 * new state. Rows count from 1 on both sides, so a grid row number is also the list's row number.
 */
#include "windows/sittings/FolderListWindow.h"

#include "platform/files/FileSpecs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"

#include <QGuiApplication>

#include <filesystem>

namespace {

constexpr short kRowHeight = 22;

// A null source or a handler that is no view gives 0, which matches no case in DoEvent and so goes
// on to the base class.
OSType identifierOf(TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

// Alt and Control held: the free choice of a folder to delete instead of the selected rows.
bool chooseFolderKeysHeld() {
    // queryKeyboardModifiers asks for the keys as they are at this moment, where keyboardModifiers
    // would give the state at the last event received.
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return held.testFlag(Qt::AltModifier) && held.testFlag(Qt::ControlModifier);
}

std::string folders(long count) { return std::to_string(count) + (count == 1 ? " folder" : " folders"); }

} // namespace

// --- The list ---

void TFolderListView::DoPostCreate() {
    TTextListView::DoPostCreate();
    fList.DoPostCreate();
    ShowList();
}

std::string TFolderListView::GetItemText(short item) const { return fList.GetItemText(item).toUtf8(); }

void TFolderListView::SwitchFolder(OSType kind) {
    // Leaving early also keeps the operator's selection, which ShowList would replace with the
    // list's own.
    if (kind == fList.GetKind())
        return;
    fList.SwitchFolder(kind);
    ShowList();
}

void TFolderListView::Reload() {
    fList.ClearFolderList();
    fList.InitializeFileList();
    ShowList();
}

void TFolderListView::SelectAllRows() {
    fList.SelectAll();
    ShowList();
}

std::string TFolderListView::ListedFolderPath() const {
    const FSSpec& folder = fList.GetListedFolder();
    std::filesystem::path path;
    if (pathForFolder(folder.vRefNum, folder.parID, &path) != noErr)
        return {};
    return path.string();
}

// Every row is deselected first, because the list may still hold a selection from an earlier run.
// With 2 and 3 selected in the list and only 3 in the grid, the list ends with 3 alone; without
// the first loop folder 2 would be worked on too.
void TFolderListView::TakeSelection() {
    for (long row = 1; row <= fList.GetSize(); ++row)
        fList.DeselectRow(row);
    for (const tGridCell& cell : SelectedCells())
        fList.SelectRow(cell.row, true);
}

// The grid's rows are thrown away and inserted again, so a list gone from 8 folders to 5 leaves 5
// rows. The selection comes from the list alone: one made only in the grid is lost here unless
// TakeSelection ran before.
void TFolderListView::ShowList() {
    if (GetNumberOfRows() > 0)
        DelAllRows();
    if (fList.GetSize() > 0)
        InsRowLast(short(fList.GetSize()), kRowHeight);
    RefreshCells();
    ClearSelection();
    for (long row : fList.GetSelectedRows())
        SelectCell({short(row), 1}, true);
}

void TFolderListView::BackupSelectedFolders() {
    TakeSelection();
    fList.BackupSelectedFolders();
    ShowList();
}

void TFolderListView::ConvertSelectedFolders() {
    TakeSelection();
    fList.ConvertSelectedFolders();
    ShowList();
}

void TFolderListView::DeleteSelectedFilesInFolders() {
    TakeSelection();
    fList.DeleteSelectedFilesInFolders();
    ShowList();
}

tFolderRunResult TFolderListView::DeleteSelectedFolders() {
    TakeSelection();
    const tFolderRunResult result = fList.DeleteSelectedFolders();
    ShowList();
    return result;
}

// --- The window ---

TFolderListView* TFolderListWindow::FolderList() { return findSubViewAs<TFolderListView>(*this, fourCC("fldr")); }

void TFolderListWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    showState();
}

// Each part puts a space before itself only when another precedes it: done 2 and failed 3 give "2
// folders deleted. 3 folders not deleted; they stay selected."
std::string TFolderListWindow::RunStatusText(const tFolderRunResult& result) {
    std::string text;
    if (result.done > 0)
        text = folders(result.done) + " deleted.";
    if (result.failed > 0)
        text += std::string(text.empty() ? "" : " ") + folders(result.failed) + " not deleted; they stay selected.";
    if (result.stopped)
        text += std::string(text.empty() ? "" : " ") + "Stopped: the folders not reached were left as they were.";
    if (text.empty())
        text = "Nothing was deleted.";
    return text;
}

// The kind chosen, the listed folder's path and the buttons that have something to work on.
void TFolderListWindow::showState() {
    TFolderListView* list = FolderList();
    if (!list)
        return;
    if (auto* kind = findSubViewAs<TCluster>(*this, fourCC("kind")))
        kind->SetChosen(list->GetKind());
    if (auto* path = findSubViewAs<TStaticText>(*this, fourCC("path")))
        path->SetText(list->ListedFolderPath());
    // Row 0 stands for no selected cell, as rows count from 1.
    const bool selected = list->FirstSelectedCell().row > 0;
    for (OSType button : {fourCC("dele"), fourCC("deco"), fourCC("bckp")})
        EnableControl(FindSubView(button), selected);
    // Conversion brings sitting folders into the upload folder, so it is offered only while the
    // main folder is listed.
    EnableControl(FindSubView(fourCC("cnvr")), selected && list->GetKind() == kMainFolderList);
    EnableControl(FindSubView(fourCC("slal")), list->GetNumberOfRows() > 0);
}

// A handled event ends in showState and is not passed to the base class; an unknown identifier
// goes to the base class and leaves the controls as they are.
void TFolderListWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TFolderListView* list = FolderList();
    if (!list) {
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    auto* status = findSubViewAs<TStaticText>(*this, fourCC("stat"));
    const OSType identifier = identifierOf(source);
    switch (identifier) {
    case fourCC("kind"):
        // For the cluster the event number is itself the kind to list, while the radios below are
        // told apart by their own identifier.
        list->SwitchFolder(OSType(eventNumber));
        break;
    case fourCC("main"):
    case fourCC("intr"):
        list->SwitchFolder(identifier);
        break;
    case fourCC("slal"):
        list->SelectAllRows();
        break;
    case fourCC("dele"):
        if (chooseFolderKeysHeld()) {
            chooseAndDeleteFolder(list->GetKind());
            // The deletion went past the list, so it has to be read again; SwitchFolder would
            // return at once, the kind being unchanged.
            list->Reload();
        } else {
            const tFolderRunResult result = list->DeleteSelectedFolders();
            // A run that neither deleted, failed nor stopped leaves the earlier status text
            // standing.
            if (status && (result.done || result.failed || result.stopped))
                status->SetText(RunStatusText(result));
        }
        break;
    case fourCC("deco"):
        list->DeleteSelectedFilesInFolders();
        break;
    case fourCC("bckp"):
        list->BackupSelectedFolders();
        break;
    case fourCC("cnvr"):
        list->ConvertSelectedFolders();
        break;
    // An event from the grid needs no action of its own, but must reach showState so that the
    // buttons follow the selection.
    case fourCC("fldr"):
        break;
    default:
        TWindow::DoEvent(eventNumber, source);
        return;
    }
    showState();
}
