#pragma once
// The canvas panel of the preferences window ("Output Canvases", view resource 1045): the
// operator picks a printer ('prtr', every printer of menu 1008) and one of its 40 canvas slots
// ('size', in slot order) and edits the slot: its name (the slot's popup item follows the typing),
// whether it is in use, whether the printer is offered at all ('usep'), its template ('link',
// 'file') and its print values (CanvasValueViews.h). The values shown go into the slot at every
// popup choice and when the panel is stored; the window's Cancel gives every table back.
// While the review window is open the preferences window shows this panel with every control
// the running review prints with dimmed, both tonings and the media settings included (the
// availability rule of preferences/PreferencePanels.h), and settings read again keep the current
// printer and canvas (gReviewWindowOpenQuery): the review never prints on a canvas it did not show.

#include "windows/preferences/PreferencesView.h"
#include "settings/CanvasModel.h"

#include <functional>

inline constexpr short kCanvasPanelViewID = 1045;

class TCanvasPrefs : public TPreferencesView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // The printer's factory canvases (the factory list's when it has them), shown.
    void SetFactorySettings() override;
    // Every change is in the tables at once: nothing to revert, Revert stays off.
    bool IsChanged() override { return false; }
    void ViewsEnable(bool enable) override;
    // The slot takes the views' values (unless the review window is open: it keeps the slot as
    // at the last popup choice) and the printer its use flag.
    void StoreSettings() override;

    // Fills 'size' with the 40 slots of the printer of that 'prtr' item.
    void SetupCanvasMenu(SInt16 printerItem);
    // Shows the slot of the current 'size' item of the current printer.
    void SetSettings();
    // Takes the views' values into the slot shown.
    void GetSettings();

    tNewCanvasSizesVersion14* ShownCanvas() const { return fCanvas; }
    SInt16 ShownPrinterType() const { return fPrinterType; }

private:
    void LinkTemplate();
    void NameTyped(const std::string& text);
    void TakeUseFlag();

    tNewCanvasSizesVersion14* fCanvas = nullptr;
    SInt16 fLastPrinterItem = 1;
    SInt16 fPrinterType = 0;
    std::vector<SInt16> fPrinterTypes; // the type of each 'prtr' item
};

// The text 'size' shows for a slot whose name makes it a separator line.
inline constexpr const char* kSeparatorSlotText = "\xE2\x80\xA2 ---  Line Separator  --- \xE2\x80\xA2";

// Whether the per-canvas media settings ('spec') belong to the printer type.
bool hasPerCanvasMediaSettings(SInt16 printerType);

// The media dialog of a printer type, posed on one slot (1 to 40) of the type's media table.
using tMediaSettingsDialog = std::function<void(SInt16 printerType, SInt16 slot)>;
// Offers the type's media dialog to the panel: its Media Settings button opens it on the slot
// shown. A printer whose dialog is not offered keeps the button off, the reason in its tool tip.
void installMediaSettingsDialog(SInt16 printerType, tMediaSettingsDialog dialog);
