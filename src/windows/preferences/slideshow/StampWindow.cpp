/*
 * Edits one tMonitorStamp in a modal window. ShowStamp copies the stamp into the controls and
 * StoreStamp copies them back after OK; in between, the edits live in the controls alone, so
 * Cancel needs no undoing. FollowKind ties the extension box to the chosen kind, both on filling
 * and on events from the kind popup. editMonitorStampOfBox wraps the same dialog for a caller
 * whose check box mirrors the stamp's use.
 */
#include "windows/preferences/slideshow/StampWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/MonitorStamp.h"
#include "windows/preferences/canvas/FontStyleView.h"
#include "windows/preferences/slideshow/SlideShowWindows.h"

#include <QSizePolicy>
#include <QWidget>

#include <array>

namespace {

constexpr OSType kKind = fourCC("stmp");
constexpr OSType kUse = fourCC("use ");
constexpr OSType kRelativeToWindow = fourCC("rlmo");
constexpr OSType kHideExtension = fourCC("hiex");
constexpr OSType kTop = fourCC("top ");
constexpr OSType kPosition = fourCC("rota");
constexpr OSType kTextStyle = fourCC("frmt");

// Item n has its code at index n - 1, and both conversions below rely on that order.
constexpr std::array<SInt16, 3> kPositionCodes{3, 2, 1}; // by item

void showBox(TView& window, OSType identifier, SInt16 flag) {
    if (auto* box = findSubViewAs<TCheckBox>(window, identifier))
        box->SetOn(flag != 0);
}

// A flag whose box is not in the window is left as it was; otherwise any stored nonzero value
// becomes 1 or 0.
void storeBox(TView& window, OSType identifier, SInt16& flag) {
    if (const auto* box = findSubViewAs<TCheckBox>(window, identifier))
        flag = box->IsOn() ? 1 : 0;
}

} // namespace

// Code 2 is found at index 1 and gives item 2; an unlisted code such as 9 falls through to item 1.
short stampPositionItem(SInt16 positionCode) {
    for (std::size_t i = 0; i < kPositionCodes.size(); ++i)
        if (kPositionCodes[i] == positionCode)
            return short(i + 1);
    return 1;
}

// The range is tested before indexing, so item 0 or 4 gives code 3 instead of reading outside the
// array. An unlisted code shown as item 1 is therefore stored as 3.
SInt16 stampPositionCode(short item) {
    return item >= 1 && std::size_t(item) <= kPositionCodes.size() ? kPositionCodes[std::size_t(item - 1)]
                                                                   : kPositionCodes[0];
}

void TVideoMonitorStampWindow::ShowStamp(const tMonitorStamp& stamp) {
    if (auto* kind = findSubViewAs<TPopup>(*this, kKind))
        kind->SetChosenItem(stamp.kind);
    showBox(*this, kRelativeToWindow, stamp.firstOptionFlag);
    showBox(*this, kHideExtension, stamp.secondOptionFlag);
    showBox(*this, kTop, stamp.thirdOptionFlag);
    showBox(*this, kUse, stamp.useFlag);
    if (auto* position = findSubViewAs<TPopup>(*this, kPosition))
        position->SetChosenItem(stampPositionItem(stamp.position));
    if (auto* style = findSubViewAs<TNewFontStyleSettingsView>(*this, kTextStyle))
        style->SetStyleInfo(stamp.textStyle);
    // Comes after the popup has its kind, which decides whether the extension box is visible.
    FollowKind();
}

void TVideoMonitorStampWindow::StoreStamp(tMonitorStamp& stamp) {
    if (auto* style = findSubViewAs<TNewFontStyleSettingsView>(*this, kTextStyle))
        stamp.textStyle = style->GetStyleInfo();
    // A kind the popup does not list stays as stored until another is chosen.
    if (const auto* kind = findSubViewAs<TPopup>(*this, kKind))
        stamp.kind = kind->GetChosenItem();
    storeBox(*this, kRelativeToWindow, stamp.firstOptionFlag);
    storeBox(*this, kHideExtension, stamp.secondOptionFlag);
    storeBox(*this, kTop, stamp.thirdOptionFlag);
    storeBox(*this, kUse, stamp.useFlag);
    if (const auto* position = findSubViewAs<TPopup>(*this, kPosition))
        stamp.position = stampPositionCode(position->GetChosenItem());
}

// Hiding the extension changes only a file name; the box keeps its place while hidden.
void TVideoMonitorStampWindow::FollowKind() {
    const auto* kind = findSubViewAs<TPopup>(*this, kKind);
    TView* box = FindSubView(kHideExtension);
    QWidget* widget = box ? widgetOf(*box) : nullptr;
    if (!kind || !widget)
        return;
    // sizePolicy returns a copy, so the change takes effect only once it is set back on the
    // widget.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    widget->setVisible(kind->GetChosenItem() == kStampFileName);
}

void TVideoMonitorStampWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    // Only the kind popup changes the extension box; the base class still gets every event, this
    // one included.
    if (const auto* view = dynamic_cast<TView*>(source); view && view->GetIdentifier() == kKind)
        FollowKind();
    TWindow::DoEvent(eventNumber, source);
}

bool editMonitorStamp(tMonitorStamp& stamp) {
    registerSlideShowViewClasses();
    std::unique_ptr<TWindow> made = NewTemplateWindow(kStampWindowViewID);
    auto* window = dynamic_cast<TVideoMonitorStampWindow*>(made.get());
    if (!window)
        return false;
    window->ShowStamp(stamp);
    // Leaving here without OK skips StoreStamp, the one place where the dialog writes to the
    // stamp.
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    window->StoreStamp(stamp);
    return true;
}

bool editMonitorStampOfBox(tMonitorStamp& stamp, TCheckBox& useBox) {
    // This stays even after Cancel: with a stored use of 0 and the box on, the stamp keeps use 1.
    stamp.useFlag = useBox.IsOn() ? 1 : 0;
    const bool confirmed = editMonitorStamp(stamp);
    // Box and title are set from the stamp whatever the answer, so they match it after OK and
    // after Cancel alike.
    useBox.SetOn(stamp.useFlag != 0);
    useBox.SetTitle(GetStampString(stamp.kind));
    return confirmed;
}
