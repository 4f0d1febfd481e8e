/*
 * Feeds a table of checkboxes and record members to the generic switch panel and adds one
 * dependency between two of the boxes. FollowRemoval applies it after the base class has done its
 * part: when the boxes are filled, when the controlling box sends an event and when the panel is
 * enabled.
 */
#include "windows/preferences/printers/GeneralPrintingPanel.h"

#include "platform/toolbox/FourCharCode.h"

#include <array>

namespace {

using R = tPrintingPrefs;
constexpr OSType kRemoveBox = fourCC("aurm");
constexpr OSType kDeleteBox = fourCC("depr");

constexpr std::array<tSwitchWord<R>, 11> kSwitches{{
    {fourCC("shst"), &R::unmarkPrintedImages},
    {fourCC("ausa"), &R::saveListDuringSitting},
    {fourCC("shqd"), &R::askQuantity},
    {fourCC("ovef"), &R::overwriteSavedFiles},
    {kDeleteBox, &R::deletePrintedFiles},
    {fourCC("mtmm"), &R::printSettingsByte},
    {fourCC("grou"), &R::showGroupPhotosFirst},
    {fourCC("prpa"), &R::askPackageNumber},
    {kRemoveBox, &R::removePrintedImages},
    {fourCC("prtx"), &R::checkEditableTexts},
    {fourCC("prov"), &R::checkOverlayGraphics},
}};

} // namespace

std::span<const tSwitchWord<R>> TPrintingPrefs::Switches() const { return kSwitches; }

void TPrintingPrefs::SetSettings(const tPrintingPrefs& record) {
    TSwitchPanel::SetSettings(record);
    FollowRemoval();
}

void TPrintingPrefs::FollowRemoval() {
    const TCheckBox* remove = Box(kRemoveBox);
    TCheckBox* deleteFiles = Box(kDeleteBox);
    if (!remove || !deleteFiles)
        return;
    // The tick is cleared, not just dimmed, so switching removal on again leaves deletion off
    // until it is chosen anew.
    if (!remove->IsOn())
        deleteFiles->SetOn(false);
    deleteFiles->SetEnabled(remove->IsOn() && !IsLocked());
}

void TPrintingPrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TSwitchPanel::DoEvent(eventNumber, source);
    if (const auto* view = dynamic_cast<TView*>(source); view && view->GetIdentifier() == kRemoveBox)
        FollowRemoval();
}

void TPrintingPrefs::ViewsEnable(bool enable) {
    TSwitchPanel::ViewsEnable(enable);
    // Enabling the panel must not leave 'depr' usable while 'aurm' is off, so the dependency is
    // applied again; disabling needs no such step.
    if (enable)
        FollowRemoval();
}
