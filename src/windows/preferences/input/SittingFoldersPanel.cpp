/*
 * Lets the operator choose the main and the special images folder and shows both with their
 * volumes. Each folder is described by a tFolderChoice, so the same functions choose and show
 * either one. The two switches are only listed here, and the TSwitchPanel base works from that
 * list.
 */
#include "windows/preferences/input/SittingFoldersPanel.h"

#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/input/FolderChoice.h"
#include "utilities/aliases/AliasRecords.h"

#include <array>

namespace {

using R = tSittingDirectoryStruct;

constexpr OSType kMainButton = fourCC("daim");
constexpr OSType kSpecialButton = fourCC("spim");
constexpr short kSpecialFolderPrompt = 10;
constexpr short kMainFolderPrompt = 11;

constexpr std::array<tSwitchWord<R>, 2> kSwitches{{
    {fourCC("crmf"), &R::findOrCreateMainFolder},
    {fourCC("crsf"), &R::findOrCreateSpecialFolder},
}};

// The choice holds pointers into the record, so whatever is written through it lands there, and
// the record must outlive it. It is built anew for each use.
tFolderChoice mainFolder(R& r) {
    return {&r.mainFolderVolume, &r.mainFolderID, &r.mainFolder, kMainImagesFolderAliasID};
}
tFolderChoice specialFolder(R& r) {
    return {&r.specialFolderVolume, &r.specialFolderID, &r.specialFolder, kSpecialImagesFolderAliasID};
}

} // namespace

std::span<const tSwitchWord<R>> TSittingPreferences::Switches() const { return kSwitches; }

void TSittingPreferences::DoPostCreate() {
    TSwitchPanel::DoPostCreate();
    ShowFolders();
}

void TSittingPreferences::ShowFolders() {
    showFolderChoice(*this, specialFolder(Record()), fourCC("sfol"), fourCC("svol"));
    showFolderChoice(*this, mainFolder(Record()), fourCC("dfol"), fourCC("dvol"));
}

void TSittingPreferences::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    // Stays 0 for anything but a button hit, so other events match neither button and go on to the
    // base.
    const OSType identifier = view && eventNumber == mButtonHit ? view->GetIdentifier() : 0;
    if (identifier == kSpecialButton && chooseFolderFor(specialFolder(Record()), kSpecialFolderPrompt))
        ShowFolders();
    else if (identifier == kMainButton && chooseFolderFor(mainFolder(Record()), kMainFolderPrompt))
        ShowFolders();
    TSwitchPanel::DoEvent(eventNumber, source);
}

void TSittingPreferences::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    // The base knows only the listed switches, so the two folder buttons are added here.
    EnablePanelControls({kMainButton, kSpecialButton}, enable);
}
