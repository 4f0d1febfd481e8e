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
    ShowFolderLabels();
}

void TPrintServerPrefs::ShowFolderLabels() {
    const tSpoolFolderLabels labels = spoolFolderLabels();
    if (auto* folder = findSubViewAs<TStaticText>(*this, fourCC("psfl")))
        folder->SetText(labels.folder.toUtf8());
    if (auto* volume = findSubViewAs<TStaticText>(*this, fourCC("psvl")))
        volume->SetText(labels.volume.toUtf8());
}

void TPrintServerPrefs::SetFactorySettings() {
    TSwitchPanel::SetFactorySettings();
    ShowFolderLabels();
}

void TPrintServerPrefs::ChooseFolder() {
    const tFileDialogAnswer chosen =
        chooseFolder(kSpoolFolderPrompt, spoolFolderPath().value_or(std::filesystem::path()));
    if (!chosen)
        return;
    SInt16 volume = 0;
    SInt32 folderID = 0;
    if (directoryIdForPath(*chosen, &volume, &folderID) != noErr || chooseSpoolFolder(volume, folderID) == dirNFErr)
        DisplayFailureMessage("Not a Valid Folder");
    ShowFolderLabels();
}

void TPrintServerPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TSwitchPanel::DoEvent(eventNumber, source);
    const auto* view = dynamic_cast<TView*>(source);
    if (!view || eventNumber != mButtonHit)
        return;
    if (view->GetIdentifier() == kChooseButton)
        ChooseFolder();
    else if (view->GetIdentifier() == kStartButton)
        LaunchSpoolerApp(false);
}

void TPrintServerPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    EnablePanelControls({kChooseButton, fourCC("qsua"), fourCC("fjld")}, enable);
}
