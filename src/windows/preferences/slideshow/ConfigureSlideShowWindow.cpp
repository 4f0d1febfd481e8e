/*
 * Edits a tSlideShowPrefStruct in a modal window, working on the copy fEdited. ShowSettings must
 * come first, as it fills both that copy and the controls; stamp windows then write into the copy
 * as they are confirmed, and StoreSettings takes in the remaining controls. configureSlideShow
 * runs these steps and assigns the result to the caller's record only after OK. A control the
 * template lacks is skipped, and its field keeps the value copied in.
 */
#include "windows/preferences/slideshow/ConfigureSlideShowWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/slideshow/SlideShowWindows.h"

#include <string>

namespace {

constexpr OSType kGoToImageOnClose = fourCC("slas");
constexpr OSType kRows = fourCC("rows");
constexpr OSType kColumns = fourCC("cols");
constexpr OSType kScreen = fourCC("ssli");
constexpr OSType kMainScreen = fourCC("slom");
constexpr OSType kExternalDisplays = fourCC("sloe");
constexpr OSType kLargeImageFit = fourCC("resi");
constexpr OSType kSmallImageFit = fourCC("upsi");

// The stamp number is used both in the control codes and as the index into slideStamps, so element
// 0 is neither shown nor changed here.
constexpr int kFirstStamp = 1;
constexpr int kLastStamp = 5;

// The fits an item stands for; a stored fit the popup does not list shows as the last item, which
// means the same: the image at its own size.
constexpr SInt16 kLargeFits = 3;
constexpr SInt16 kSmallFits = 4;

// Makes a code such as 'use3' from a three-letter stem and one digit, so n has to stay within 0 to
// 9.
OSType numbered(const char* stem, int n) { return fourCCFromString(std::string(stem) + char('0' + n)); }

// With 4 items a stored fit of 2 gives item 2, while 0 or 7 gives item 4.
short fitItem(SInt16 fit, SInt16 items) { return fit >= 1 && fit <= items ? fit : items; }

} // namespace

void TConfigureSlideShowWindow::ShowSettings(const tSlideShowPrefStruct& prefs) {
    fEdited = prefs;
    if (auto* box = findSubViewAs<TCheckBox>(*this, kGoToImageOnClose))
        box->SetOn(prefs.announceImageOnClose != 0);
    if (auto* rows = findSubViewAs<TEditText>(*this, kRows))
        rows->SetText(std::to_string(prefs.gridRows));
    if (auto* columns = findSubViewAs<TEditText>(*this, kColumns))
        columns->SetText(std::to_string(prefs.gridColumns));
    // Only the value 1 chooses the external displays; any other stored value shows as the main
    // screen.
    if (auto* screen = findSubViewAs<TCluster>(*this, kScreen))
        screen->SetChosen(prefs.useExternalDisplays == 1 ? kExternalDisplays : kMainScreen);
    if (auto* large = findSubViewAs<TPopup>(*this, kLargeImageFit))
        large->SetChosenItem(fitItem(prefs.largeImageFit, kLargeFits));
    if (auto* small = findSubViewAs<TPopup>(*this, kSmallImageFit))
        small->SetChosenItem(fitItem(prefs.smallImageFit, kSmallFits));
    for (int n = kFirstStamp; n <= kLastStamp; ++n)
        if (auto* use = findSubViewAs<TCheckBox>(*this, numbered("use", n))) {
            // The kind is mended in the copy, not in prefs, so the caller's record gets it only
            // with OK.
            tMonitorStamp& stamp = fEdited.slideStamps[n];
            if (stamp.kind < 1)
                stamp.kind = kStampFileName;
            use->SetOn(stamp.useFlag != 0);
            use->SetTitle(GetStampString(stamp.kind));
        }
    // Has to come after the screen is set, because it reads the cluster's choice.
    FollowScreen();
}

tSlideShowPrefStruct TConfigureSlideShowWindow::StoreSettings() {
    if (const auto* box = findSubViewAs<TCheckBox>(*this, kGoToImageOnClose))
        fEdited.announceImageOnClose = box->IsOn() ? 1 : 0;
    if (const auto* screen = findSubViewAs<TCluster>(*this, kScreen))
        fEdited.useExternalDisplays = screen->GetChosen() == kExternalDisplays ? 1 : 0;
    // The fields were refused at OK unless they hold whole numbers within their bounds.
    if (const auto* rows = findSubViewAs<TCheckNumberText>(*this, kRows))
        fEdited.gridRows = SInt16(rows->GetValue());
    if (const auto* columns = findSubViewAs<TCheckNumberText>(*this, kColumns))
        fEdited.gridColumns = SInt16(columns->GetValue());
    // A fit shown as the last item is also stored as that item: a large fit of 9 comes back as 3.
    if (const auto* large = findSubViewAs<TPopup>(*this, kLargeImageFit))
        fEdited.largeImageFit = large->GetChosenItem();
    if (const auto* small = findSubViewAs<TPopup>(*this, kSmallImageFit))
        fEdited.smallImageFit = small->GetChosenItem();
    for (int n = kFirstStamp; n <= kLastStamp; ++n)
        if (const auto* use = findSubViewAs<TCheckBox>(*this, numbered("use", n)))
            fEdited.slideStamps[n].useFlag = use->IsOn() ? 1 : 0;
    // The external displays show only the expert grid.
    if (fEdited.useExternalDisplays == 1)
        fEdited.expertMode = 1;
    return fEdited;
}

// Going to the image shown on closing only makes sense for a show on the main screen.
void TConfigureSlideShowWindow::FollowScreen() {
    // Without the screen cluster the box stays enabled.
    const auto* screen = findSubViewAs<TCluster>(*this, kScreen);
    if (auto* box = findSubViewAs<TCheckBox>(*this, kGoToImageOnClose))
        box->SetEnabled(!screen || screen->GetChosen() == kMainScreen);
}

// With a check box present, its current state goes into the stamp before the stamp window opens,
// so a click made since ShowSettings is kept.
void TConfigureSlideShowWindow::EditStamp(int stamp) {
    if (auto* use = findSubViewAs<TCheckBox>(*this, numbered("use", stamp)))
        editMonitorStampOfBox(fEdited.slideStamps[stamp], *use);
    else
        editMonitorStamp(fEdited.slideStamps[stamp]);
}

void TConfigureSlideShowWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    // A source that is not a view gives 0, which matches none of the 'stp' codes.
    const OSType identifier = view ? view->GetIdentifier() : 0;
    for (int n = kFirstStamp; n <= kLastStamp; ++n)
        if (identifier == numbered("stp", n))
            EditStamp(n);
    TWindow::DoEvent(eventNumber, source);
    // Runs after the base class, so a screen choice changed while the event was handled is already
    // seen.
    FollowScreen();
}

bool configureSlideShow(tSlideShowPrefStruct& prefs) {
    // The window classes must be registered before the template is built, since the cast below
    // needs the window made as its own class.
    registerSlideShowViewClasses();
    std::unique_ptr<TWindow> made = NewTemplateWindow(kConfigureSlideShowViewID);
    // Ownership stays with `made`; `window` is valid only until this function returns, so the
    // settings are read out before then.
    auto* window = dynamic_cast<TConfigureSlideShowWindow*>(made.get());
    if (!window)
        return false;
    window->ShowSettings(prefs);
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    prefs = window->StoreSettings();
    return true;
}
