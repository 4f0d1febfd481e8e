#pragma once
// The canvas chooser of the review window (a view 'layo' of class TOldLayoutView): the printer
// popup 'prtr' (the offered printers of menu 1008 that are in use), the canvas popup 'size' (the
// used canvases of that printer, item n being canvas number n) and the template thumbnail
// 'pict' inside 'tnpv'. A choice makes the printer, canvas and canvas number current and sends
// mCanvasChanged up the chain. View resource 2093 holds it in a small window of its own.

#include "platform/framework/Views.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/MacTypes.h"

#include <string>
#include <vector>

inline constexpr short kCanvasChooserViewID = 2093;
inline constexpr OSType kCanvasChooserView = fourCC("layo");

enum : EventNumber { mCanvasChanged = 103 };

class TOldLayoutView : public TView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    // Fills 'prtr' from menu 1008: the enabled items whose printer is in use, separators kept
    // between groups. With none, no printer is current.
    void SetupPrinterMenu();
    // The item of 'prtr' with that text (UTF-8), 0 when none.
    SInt16 FindStringInPrinterMenu(const std::string& name);
    // Fills 'size' with the used canvases of the type; alert 3005 for a printer without any.
    void SetupCanvasMenu(SInt16 printerType);
    // Makes canvas number `item` of the type current and draws its thumbnail.
    void CalculateCanvasSize(SInt16 printerType, SInt16 item, bool force);
    // The current canvas's template thumbnail, when 'tnpv' is shown or `force`.
    void DrawTemplateThumbnail(bool force);

    SInt16 LastPrinterItem() const { return fLastPrinterItem; }
    SInt16 LastCanvasItem() const { return fLastCanvasItem; }

private:
    // The nearest item at or before `item` that is no separator, else the nearest after it; 0
    // when there is none.
    SInt16 NearestCanvasItem(SInt16 item);
    void ChooseCanvasItem(SInt16 printerType, SInt16 item, bool force);

    SInt16 fLastPrinterItem = 0;
    SInt16 fLastCanvasItem = 0;
    std::vector<SInt16> fPrinterTypes;  // the type of each 'prtr' item, 0 for a separator
    std::vector<bool> fCanvasSeparator; // whether each 'size' item is a separator
};
