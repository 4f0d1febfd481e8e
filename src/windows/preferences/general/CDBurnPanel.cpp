/*
 * Shows and changes the two folders of the CD-burn record, numbered 1 and 2. They are refreshed
 * from their aliases before the labels are first drawn. A choose button works on the folder inside
 * the record itself, and ShowFolders then builds the labels again from it.
 */
#include "windows/preferences/general/CDBurnPanel.h"

#include "windows/framework/Controls.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/general/FolderChoiceLabels.h"
#include "windows/preferences/printers/FolderChoiceViews.h"

namespace {
constexpr OSType kChooseButtons[] = {fourCC("chg1"), fourCC("chg2")};
constexpr OSType kFolderTexts[] = {fourCC("fol1"), fourCC("fol2")};
constexpr OSType kVolumeTexts[] = {fourCC("vol1"), fourCC("vol2")};
constexpr OSType kServerTexts[] = {fourCC("ser1"), fourCC("ser2")};
} // namespace

tFolderFSSpec& TCDBurnPrefs::Folder(int which) {
    tCDBurnPrefs& record = *getMyCDBurnPrefs();
    // Any number other than 1 means the burn folder.
    return which == 1 ? record.customerCDFolder : record.cdBurnFolder;
}

void TCDBurnPrefs::DoPostCreate() {
    TPreferencesView::DoPostCreate();
    refreshCDBurnFoldersFromAliases();
    ShowFolders();
}

void TCDBurnPrefs::ShowFolders() {
    for (int which : {1, 2}) {
        // Folders count from 1 and the identifier arrays from 0.
        const size_t at = size_t(which - 1);
        showFolderLabels(*this, kFolderTexts[at], kVolumeTexts[at], kServerTexts[at],
                         folderChoiceLabels(Folder(which)));
    }
}

void TCDBurnPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (const auto* view = dynamic_cast<TView*>(source); view && eventNumber == mButtonHit)
        for (int which : {1, 2})
            if (view->GetIdentifier() == kChooseButtons[which - 1] &&
                chooseFolderChoice(folderTitlePrompt(Folder(which)), Folder(which)))
                ShowFolders();
    TPreferencesView::DoEvent(eventNumber, source);
}
