/*
 * Runs the password window from key press to answer. The entry view feeds keys to its buffer and
 * redraws the bullets from it, while Return, Enter and Escape press the window's own buttons. The
 * window is made, posed modally and then read, and it must live until the typed text has been
 * copied out.
 */
#include "windows/preferences/PasswordDialog.h"

#include "platform/framework/KeyEvents.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/preferences/PreferencesView.h"

namespace {
constexpr unsigned char kBackspace = 8;
constexpr unsigned char kForwardDelete = 127;
} // namespace

void TPasswordView::DoKeyEvent(const tKeyEvent& event) {
    switch (event.character) {
    case 13:
    case 3:
    case 27: {
        // The entry holds the keys, so Return and Escape answer the window from here.
        TWindow* window = GetWindow();
        auto* button = window
                           ? findSubViewAs<TButton>(*window, event.character == 27 ? kCancelIdentifier : kOKIdentifier)
                           : nullptr;
        // These keys never reach the buffer, even when the button is not found.
        if (button)
            button->Press();
        return;
    }
    case kBackspace:
    case kForwardDelete:
        // Both delete characters are passed as the delete key code with no character, so they act
        // alike.
        fEntry.keyDown(0, CPasswordEntry::kDeleteKeyCode);
        break;
    default:
        fEntry.keyDown(event.character, 0);
        break;
    }
    ShowBullets();
}

void TPasswordView::ShowBullets() {
    if (auto* text = findSubViewAs<TStaticText>(*this, fourCC("text")))
        text->SetText(fEntry.bullets());
}

std::unique_ptr<TWindow> NewPasswordWindow(short kind) {
    registerPreferenceViewClasses();
    std::unique_ptr<TWindow> window = NewTemplateWindow(kPasswordWindowViewID);
    // An empty prompt leaves the text that the template put in 'clue'.
    if (const std::string_view prompt = passwordPrompt(kind); !prompt.empty())
        if (auto* clue = findSubViewAs<TStaticText>(*window, fourCC("clue")))
            clue->SetText(std::string(prompt));
    if (auto* entry = findSubViewAs<TPasswordView>(*window, fourCC("view")))
        if (QWidget* widget = widgetOf(*entry))
            widget->setFocus();
    return window;
}

// The text is copied out even when the window was cancelled, so callers must go by the result
// before using it.
bool takePasswordAnswer(TWindow& window, OSType dismisser, Str255& typed) {
    auto* entry = findSubViewAs<TPasswordView>(window, fourCC("view"));
    typed = entry ? entry->GetString() : Str255();
    return dismisser == kOKIdentifier;
}

bool TPasswordDialogWindows::runPasswordDialog(short kind, Str255& typed) {
    std::unique_ptr<TWindow> window = NewPasswordWindow(kind);
    const OSType dismisser = PoseModally(*window);
    return takePasswordAnswer(*window, dismisser, typed);
}
