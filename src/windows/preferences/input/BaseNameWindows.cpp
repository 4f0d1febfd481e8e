/*
 * Asks two questions in modal windows: the base name with its first number, and the name of a
 * sitting folder. Each asking function makes its window, fills in the proposed values, poses it
 * and reads the fields back unless it was cancelled. While a window is open, its event handler
 * refills fields from the default buttons. Answers return through the reference parameters, which
 * keep the caller's values on cancel or when no window can be made.
 */
#include "windows/preferences/input/BaseNameWindows.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/BaseNameComposition.h"
#include "preferences/general/StartSittingSettings.h"

#include <string>

namespace {

constexpr OSType kDefaultNameButton = fourCC("defa");
constexpr OSType kDefaultNumberButton = fourCC("defb");
constexpr OSType kBaseNameField = fourCC("bsnm");
constexpr OSType kNumberField = fourCC("stno");
constexpr OSType kFolderNameField = fourCC("ctnm");
constexpr OSType kResumeButton = fourCC("resm");

OSType pressedButton(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    // 0 stands for no button pressed and matches none of the identifiers compared with it.
    return view && eventNumber == mButtonHit ? view->GetIdentifier() : 0;
}

void showText(TView& window, OSType field, const std::string& utf8) {
    if (auto* edit = findSubViewAs<TEditText>(window, field))
        edit->SetText(utf8);
}

std::string fieldText(TView& window, OSType field) {
    const auto* edit = findSubViewAs<TEditText>(window, field);
    return edit ? edit->GetText() : std::string();
}

} // namespace

// The limited number is both kept and returned, so the field and the 'defb' button show the same
// one: for a proposed 1000000 both show 999999.
SInt32 TBaseNameWindow::SetStartingNumber(SInt32 number) { return fStartingNumber = startingNumberInRange(number); }

void TBaseNameWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const OSType pressed = pressedButton(eventNumber, source);
    if (pressed == kDefaultNameButton)
        showText(*this, kBaseNameField, getBaseNameNew(getMyBaseNamePrefs()).toUtf8());
    else if (pressed == kDefaultNumberButton)
        showText(*this, kNumberField, std::to_string(fStartingNumber));
    TWindow::DoEvent(eventNumber, source);
}

void TCreateSittingFolderWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    if (pressedButton(eventNumber, source) == kDefaultNameButton)
        showText(*this, kFolderNameField, FormDefaultSittingFolderName().toUtf8());
    TWindow::DoEvent(eventNumber, source);
}

bool askBaseNameOnScreen(Str255& baseName, long& startNumber) {
    std::unique_ptr<TWindow> made = NewTemplateWindow(kBaseNameViewID);
    auto* window = dynamic_cast<TBaseNameWindow*>(made.get());
    if (!window)
        return false;
    // The number must be set before the window is posed, since 'defb' puts back the kept number
    // and would otherwise show the initial 1.
    showText(*window, kNumberField, std::to_string(window->SetStartingNumber(SInt32(startNumber))));
    showText(*window, kBaseNameField, baseName.toUtf8());
    // With the whole name selected, typing replaces the proposal.
    if (auto* name = findSubViewAs<TEditText>(*window, kBaseNameField))
        name->SelectAll();
    if (PoseModally(*window) != kOKIdentifier)
        return false;
    baseName = Str255::fromUtf8(fieldText(*window, kBaseNameField));
    // The number is read only from a checked number field; without one the caller's number stays.
    if (const auto* number = findSubViewAs<TCheckNumberText>(*window, kNumberField))
        startNumber = long(number->GetValue());
    return true;
}

tFolderNameAnswer askSittingFolderNameOnScreen(Str255& name) {
    std::unique_ptr<TWindow> window = NewTemplateWindow(kSittingFolderNameViewID);
    if (!window)
        return tFolderNameAnswer::cancel;
    showText(*window, kFolderNameField, name.toUtf8());
    if (auto* field = findSubViewAs<TEditText>(*window, kFolderNameField))
        field->SelectAll();
    const OSType answer = PoseModally(*window);
    // Unlike the base name window, only the cancel button's identifier cancels here. Resume also
    // brings back the name in the field, and any other ending counts as OK.
    if (answer == kCancelIdentifier)
        return tFolderNameAnswer::cancel;
    name = Str255::fromUtf8(fieldText(*window, kFolderNameField));
    return answer == kResumeButton ? tFolderNameAnswer::resume : tFolderNameAnswer::ok;
}
