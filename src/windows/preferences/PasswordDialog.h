#pragma once
// The dialog that asks for the settings password (view resource 1293): the prompt 'clue', the
// entry view 'view', which shows one bullet per character taken in its 'text' and never the
// characters, and OK and Cancel. The typed text lives only in the entry's buffer, wiped with it.

#include "windows/framework/DrawnView.h"
#include "settings/SettingsPassword.h"

#include <memory>

inline constexpr short kPasswordWindowViewID = 1293;

class TPasswordView : public TDrawnView {
public:
    void DoKeyEvent(const tKeyEvent& event) override;
    const Str255& GetString() const { return fEntry.GetString(); }

private:
    void ShowBullets();

    CPasswordEntry fEntry;
};

// The window of a request kind, hidden, its entry taking the keys.
std::unique_ptr<TWindow> NewPasswordWindow(short kind);
// After the pose: `typed` receives what was typed; true when the window was confirmed.
bool takePasswordAnswer(TWindow& window, OSType dismisser, Str255& typed);

// The dialog on a display, installed by the program's wiring.
class TPasswordDialogWindows final : public MPasswordDialog {
public:
    bool runPasswordDialog(short kind, Str255& typed) override;
};
