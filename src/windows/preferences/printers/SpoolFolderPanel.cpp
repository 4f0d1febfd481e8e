/*
 * Hands TSwitchPanel a table that ties three switches to fields of the print server record, and
 * looks after the folder texts and two buttons itself. DoEvent lets a new folder be chosen before
 * the base class handles the event, and starts the spooler only after it. The texts are read
 * afresh from spoolFolderLabels when the panel is created and after each confirmed folder dialog.
 */
#include "windows/preferences/printers/SpoolFolderPanel.h"

#include "platform/files/DirectoryIds.h"
#include "platform/framework/FileDialogs.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/SpoolFolderTree.h"
#include "preferences/printers/SpoolerStart.h"
#include "utilities/operator/UserMessages.h"

#include <array>

namespace {

using R = tPrintServerPrefs;
constexpr OSType kChooseButton = fourCC("chps");
constexpr OSType kStartButton = fourCC("stsp");
constexpr short kSpoolFolderPrompt = 9;

constexpr std::array<tSwitchWord<R>, 3> kSwitches{{
    {fourCC("pbne"), &R::backgroundPrinting},
    {fourCC("autl"), &R::startSpoolerAutomatically},
    {fourCC("fsrc"), &R::findOrCreateSpoolFolder},
}};

} // namespace

std::span<const tSwitchWord<R>> TPrintServerPrefs::Switches() const { return kSwitches; }

void TPrintServerPrefs::DoPostCreate() {
    TSwitchPanel::DoPostCreate();
    ShowFolders();
}

void TPrintServerPrefs::ShowFolders() {
    const tSpoolFolderLabels labels = spoolFolderLabels();
    if (auto* folder = findSubViewAs<TStaticText>(*this, fourCC("psfl")))
        folder->SetText(labels.folder.toUtf8());
    if (auto* volume = findSubViewAs<TStaticText>(*this, fourCC("psvl")))
        volume->SetText(labels.volume.toUtf8());
}

void TPrintServerPrefs::ChooseFolder() {
    // With no spool folder path to offer, the dialog is given an empty path.
    const tFileDialogAnswer chosen =
        chooseFolder(kSpoolFolderPrompt, spoolFolderPath().value_or(std::filesystem::path()));
    if (!chosen)
        return;
    SInt16 volume = 0;
    SInt32 folderID = 0;
    // The path must first give a volume and directory id; if it does not, chooseSpoolFolder is not
    // called and the message appears at once.
    if (directoryIdForPath(*chosen, &volume, &folderID) != noErr || chooseSpoolFolder(volume, folderID) == dirNFErr)
        DisplayFailureMessage("Not a Valid Folder");
    ShowFolders();
}

void TPrintServerPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // The folder is chosen before the event goes on, so the window's check for changes sees the
    // choice and lights Revert.
    const auto* view = dynamic_cast<TView*>(source);
    // 0 matches neither button, so other events go straight to the base class.
    const OSType identifier = view && eventNumber == mButtonHit ? view->GetIdentifier() : 0;
    if (identifier == kChooseButton)
        ChooseFolder();
    TSwitchPanel::DoEvent(eventNumber, source);
    if (identifier == kStartButton)
        LaunchSpoolerApp(false);
}

void TPrintServerPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kChooseButton, fourCC("qsua"), fourCC("fjld")}, enable);
}
