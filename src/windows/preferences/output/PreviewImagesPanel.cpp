/*
 * Keeps one explanation text in step with the chosen action and lets two buttons move the
 * preferences window to other panels. The base class gets the creation step and each event first;
 * then the popup's chosen item decides which text shows, and a button's identifier decides which
 * panel index is asked for.
 */
#include "windows/preferences/output/PreviewImagesPanel.h"

#include "platform/toolbox/FourCharCode.h"
#include "preferences/PreferencePanels.h"
#include "windows/preferences/PreferencesWindow.h"

#include <array>

namespace {

using R = tPreviewImagePrefStruct;
constexpr OSType kActionPopup = fourCC("pich");
constexpr std::array<OSType, 4> kExplanations{fourCC("txt1"), fourCC("txt2"), fourCC("txt3"), fourCC("txt4")};
constexpr std::array<tPopupWord<R>, 1> kPopups{{{kActionPopup, &R::previewImagesAction}}};
constexpr short kPromptForImagesPanel = 23;
constexpr short kThumbnailWindowPanel = 29;

} // namespace

std::span<const tPopupWord<R>> TPreviewImagePrefs::Popups() const { return kPopups; }

void TPreviewImagePrefs::DoPostCreate() {
    TSwitchPanel::DoPostCreate();
    ShowExplanation();
}

void TPreviewImagePrefs::ShowExplanation() {
    const TPopup* popup = Popup(kActionPopup);
    // A missing popup gives item 0, which matches no text, so all four are hidden; item 3 shows
    // 'txt3' alone, since i + 1 is 3 at i = 2.
    const short item = popup ? popup->GetChosenItem() : 0;
    for (size_t i = 0; i < kExplanations.size(); ++i)
        if (auto* text = findSubViewAs<TControl>(*this, kExplanations[i]))
            text->Show(short(i + 1) == item);
}

void TPreviewImagePrefs::GoToPanel(short index) {
    auto* window = dynamic_cast<TPreferencesWindow*>(GetWindow());
    // Done when the window takes the index; a refusal goes on to the fallback, which only index 29
    // has.
    if (!window || window->ShowPanelSoon(index))
        return;
    // The thumbnail size and layout are set on the operations window's panel when the list has
    // no row of their own.
    if (index == kThumbnailWindowPanel)
        window->ShowPanelSoon(kOperationsWindowPanel);
}

void TPreviewImagePrefs::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TSwitchPanel::DoEvent(eventNumber, source);
    const auto* view = dynamic_cast<TView*>(source);
    if (!view)
        return;
    if (view->GetIdentifier() == kActionPopup)
        ShowExplanation();
    else if (view->GetIdentifier() == fourCC("buta"))
        GoToPanel(kThumbnailWindowPanel);
    else if (view->GetIdentifier() == fourCC("butb"))
        GoToPanel(kPromptForImagesPanel);
}
