#pragma once
// The print preview window ('prpv', view resource 1033): one picture, such as a rendered print
// page, drawn as large as the window allows with its proportions kept, centred and framed. It is
// an aligned floating window that hides every other floating window while it is open (they come
// back when it closes, those freed meanwhile excepted) and goes away at the first click or at
// Return, Enter or Escape. It enables no menu command while it is the target.

#include "imaging/OwnedOffscreen.h"
#include "windows/framework/AlignWindow.h"
#include "windows/framework/HiddenFloatWindows.h"
#include "windows/framework/OffscreenPicture.h"

#include <memory>

inline constexpr short kPrintPreviewWindowViewID = 1033;
inline constexpr OSType kPrintPreviewWindowID = 0x70727076; // 'prpv'

class TPrintPreviewWindow : public TAlignWindow {
public:
    void DoPostCreate() override;
    void DoKeyEvent(const tKeyEvent& event) override;
    void DoSetupMenus() override {}
    // Shows the other floating windows again, lets go of the picture and hides the window.
    void Close() override;

    // The window owns the picture from now on.
    void SetDrawOffscreen(vorn::tOwnedOffscreen offscreen);
    GWorldPtr GetDrawOffscreen() const;
    void DoCloseThisWindow() { Close(); }
    // The floating windows it hid, by identifier.
    const CHiddenFloatWindows& HiddenFloatWindows() const { return fHiddenFloatWindows; }

private:
    CHiddenFloatWindows fHiddenFloatWindows;
};

// The picture of the print preview window: fitted, enlarged when smaller, framed with a
// one-pixel black line; a click closes its window on the next event pass.
class TFramedPagePicture : public TOffscreenPicture {
public:
    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;
    std::unique_ptr<TOffscreenPicture> Clone() const override;
};

// Shows the offscreen in a new print preview window kept in `window` (the caller's, freed before
// the program's windows go), closing the one shown before; answers it, or null when its view
// resource is missing (the offscreen is freed then). A closed window stays hidden until the next
// preview or its owner frees it.
TPrintPreviewWindow* showInPrintPreviewWindow(std::unique_ptr<TPrintPreviewWindow>& window,
                                              vorn::tOwnedOffscreen offscreen);

// Registers the classes above by name; safe to call again.
void registerPrintPreviewWindowClasses();
