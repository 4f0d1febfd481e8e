/*
 * Shows the default graphics category as a popup of folder names and writes it back when another
 * item is chosen. DoPostCreate lists the categories, SetSettings has fCategory select the stored
 * one and remember the item, and StoreSettings asks fCategory whether the choice has moved since.
 */
#include "windows/preferences/output/GraphicsFolderPanel.h"

#include "layout/graphics/GraphicsFolder.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/output/PopupItems.h"

#include <array>

namespace {
using R = tSelectOverlayfolderPrefStruct;
constexpr OSType kCategoryPopup = fourCC("ovfo");
constexpr std::array<tSwitchWord<R>, 2> kSwitches{{
    {fourCC("prom"), &R::promptGraphicsCategory},
    {fourCC("opst"), &R::openCategoryWindow},
}};
} // namespace

std::span<const tSwitchWord<R>> TSelectOverlayfolderPrefs::Switches() const { return kSwitches; }

void TSelectOverlayfolderPrefs::DoPostCreate() {
    if (TPopup* popup = Popup(kCategoryPopup)) {
        // The list is filled ahead of the base call, since fCategory.Show can only find a stored
        // category among items already in the popup.
        setPopupItems(*popup, graphicsCategoryNames());
    }
    TSwitchPanel::DoPostCreate();
}

void TSelectOverlayfolderPrefs::SetSettings(const R& record) {
    TSwitchPanel::SetSettings(record);
    if (TPopup* popup = Popup(kCategoryPopup))
        fCategory.Show(*popup, Str255(record.defaultGraphicsCategory.text()));
}

void TSelectOverlayfolderPrefs::StoreSettings() {
    TSwitchPanel::StoreSettings();
    if (const TPopup* popup = Popup(kCategoryPopup))
        if (const std::optional<Str255> chosen = fCategory.Changed(*popup))
            Record().defaultGraphicsCategory = Str31(chosen->text());
}

// The category and its switches stay open on a locked panel; only a 'pich' of a layout follows.
void TSelectOverlayfolderPrefs::ViewsEnable(bool enable) {
    // Names TPreferencesView directly, so the TSwitchPanel version is not run.
    TPreferencesView::ViewsEnable(enable);
    EnablePanelControls({fourCC("pich")}, enable);
}
