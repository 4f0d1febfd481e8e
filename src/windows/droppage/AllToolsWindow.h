#pragma once
// The all-tools window ('natw', view resource 2139) of the chroma-key template page (review mode
// 6): the chroma-key tool window with two tabs, shift, zoom and colour (1) and keying (2), that
// opens at the bottom right of its display the first time and where it was last hidden
// afterwards. Its setup mode ('setu') makes the page edit the template's defaults: on leaving
// it the node's settings go into the template's ".ck" side file (asked first when they changed)
// and never into the image, whose node shows the image's own settings again; 'sato' saves them
// there at once (alert 1018) and 'lofr' loads them back into the node; the review window's
// template button 'chtm' hides meanwhile.

#include "windows/droppage/ChromaKeyToolWindow.h"

#include <QPointer>
#include <QWidget>

inline constexpr short kSaveToTemplateAlert = 1018;
inline constexpr short kSaveToTemplateItem = 5;
inline constexpr const char* kSavedToTemplateMessage = "Settings Saved to the CK Template!";
inline constexpr const char* kEnterSetupTitle = "Setup Defaults For This Template…";
inline constexpr const char* kExitSetupTitle = "Exit Defaults Setup…";

// The tabs of the all-tools window's 'stab', by number.
inline constexpr short kAllToolsShiftZoomTab = 1;
inline constexpr short kAllToolsKeyingTab = 2;

class TNewAllToolsWindow : public TNewCKToolWindow {
public:
    // Freed in setup mode, it shows the page's template button again.
    ~TNewAllToolsWindow() override;
    // 'sato' and 'lofr' hidden, out of setup mode.
    void DoPostCreate() override;
    void SetDropView(TDropView* page, bool composite) override;
    // 'zmsh' on the first tab, 'keyi' on the keying tab, else '????'.
    OSType GetCurrentTool() const override;
    bool IsInSetupMode() const override { return fSetupMode; }
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The bound node is going: setup mode ends and the page's template button shows again.
    void OwnerGoing();

private:
    void ToggleSetupMode();
    void ShowSetupMode(bool setup);
    // The owner bound again with the settings it now has, and drawn with them.
    void ShowOwnerAgain(TDropPreviewImage& owner);
    void SaveToTemplate();
    void LoadFromTemplate();

    bool fSetupMode = false;
    // The page's template button 'chtm', hidden while in setup mode.
    QPointer<QWidget> fTemplateButton;
};
