#pragma once
// The sitting folder list on screen: TFolderListView shows the headless list
// (sittings/SittingFolderList.h) in a grid, newest folder first, and runs its bulk operations on
// the rows the operator selected; TFolderListWindow is the window around it. View resource 1016
// deletes sitting folders, 1234 converts them into the internet upload folder; both are layouts of
// the one window, each offering the buttons its task needs.
//
// The window acts by the source's identifier: 'main' and 'intr' (radios of the cluster 'kind')
// switch the listed folder, 'slal' selects every row, 'dele' deletes the selected folders (with
// Alt and Control held it chooses any folder to delete instead), 'deco' deletes only their image
// files, 'bckp' backs them up to CD, 'cnvr' converts them for upload. 'path' shows the listed
// folder, 'stat' what the last run did.

#include "windows/framework/Grids.h"
#include "sittings/SittingFolderList.h"

#include <string>

inline constexpr short kFolderListWindowID = 1016;
inline constexpr short kUploadFolderListWindowID = 1234;

class TFolderListView : public TTextListView {
public:
    void DoPostCreate() override;
    std::string GetItemText(short item) const override;

    TSittingFolderList& List() { return fList; }
    OSType GetKind() const { return fList.GetKind(); }
    // Lists the sitting directory ('main') or the upload folder; nothing for the kind shown.
    void SwitchFolder(OSType kind);
    // Reads the listed folder again (after a change the list did not make itself).
    void Reload();
    void SelectAllRows();
    // The full path of the listed folder; empty when it cannot be found.
    std::string ListedFolderPath() const;

    // Each works on the rows selected in the grid and shows the list as it is afterwards.
    void BackupSelectedFolders();
    void ConvertSelectedFolders();
    void DeleteSelectedFilesInFolders();
    tFolderRunResult DeleteSelectedFolders();

    // The grid's selection into the list, and the list's rows and selection into the grid.
    void TakeSelection();
    void ShowList();

private:
    TSittingFolderList fList;
};

class TFolderListWindow : public TWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    TFolderListView* FolderList();
    // What a deletion run did, as 'stat' tells it.
    static std::string RunStatusText(const tFolderRunResult& result);

private:
    void showState();
};
