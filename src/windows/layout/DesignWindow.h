#pragma once
// The designer window around a layout view ('layo' in a scroller 'scrl'); the floating tool
// palette (ToolPalette.h) chooses the view's tool. While it is open the menus Layout (10) and
// View (13) are in the menu bar, the palette shows and the window it was opened from is hidden
// (the utilities window too). The window fills its display but for the menu bar and the
// palettes' column; the strip at the left of its horizontal scroll bar holds the units popup and
// the popup that opens the information windows (Info, Layout Size, Object List).
// Closing asks to save the changes first (Cancel keeps it open), then shows that window again. A
// template designer (1112) has a TTemplateView; a node designer (1102, 'dswd') a plain layout
// view.

#include "layout/files/TemplateFile.h"
#include "platform/framework/Displays.h"
#include "platform/framework/Views.h"

#include <functional>
#include <optional>

class TLayoutView;

inline constexpr short kTemplateDesignerViewID = 1112;
inline constexpr short kNodeDesignerViewID = 1102;
inline constexpr OSType kTemplateDesignerWindowID = fourCC("tmpd");
inline constexpr SInt16 kLayoutMenuID = 10;
inline constexpr SInt16 kLayoutViewMenuID = 13;
// View > White Balance Test…: the white-balance test window (view resource 1136) over a chosen image.
inline constexpr CommandNumber cWhiteBalanceTest = 1136;
// The station's utilities window, hidden while a designer is open on its own and shown again
// when the last such designer closes.
inline constexpr OSType kStationUtilitiesWindowID = fourCC("utwn");
// The information strip at the left end of the scroller's horizontal bar ('info'): the units
// popup (LayoutView.h) and the popup of the designer's information windows.
inline constexpr OSType kDesignScrollerID = fourCC("scrl");
inline constexpr OSType kDesignInfoStripID = fourCC("info");
inline constexpr OSType kDesignWindowsPopupID = fourCC("pocl");
enum : short { kWindowsPopupInfo = 3, kWindowsPopupLayoutSize = 4, kWindowsPopupObjectList = 5 };
// What the designer leaves of its display: the menu bar's height at the top, one pixel at the
// left, and at the right a column for the floating palettes.
inline constexpr int kDesignerTopMargin = 20;
inline constexpr int kDesignerLeftMargin = 1;
inline constexpr int kDesignerPaletteColumn = 240;
// File > Close Window and File > Return to Main Window close the designer as its close box does.
inline constexpr CommandNumber cCloseDesignerWindow = 1305;
inline constexpr CommandNumber cReturnFromDesigner = 1000;

class TDesignWindow : public TWindow {
public:
    TLayoutView* GetLayoutView();
    void SetWindowToShowOnReturn(TWindow* window) { fReturnTo = window ? window->Reference() : CHandlerRef(); }
    // Run once the window shown on return is shown again: `reload` when the layout was saved
    // while the designer was open (from the menu or on closing) or was an automatic node, so what
    // was built from its file is built again.
    void SetReturnAction(std::function<void(bool reload)> action) { fReturnAction = std::move(action); }
    // Fills the display it is on less the margins above, hides the utilities window and puts
    // the information strip into the scroller, where a click beside the page deselects.
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoSetupMenus() override;
    void DoMenuCommand(CommandNumber command) override;
    void Close() override;
    // A node designer opened from this one has closed: an automatic node saved under `autoNodeFile`
    // is placed in the grid asked; a node `saved` otherwise (at any time while its designer was
    // open) is drawn again from its file. The template's own edits stay as they are, and what the
    // page no longer holds is taken off it.
    void NodeDesignerClosed(bool autoNode, bool saved, const std::optional<FSSpec>& autoNodeFile);

private:
    void FillDisplay();
    void SetUpInfoStrip();

    CHandlerRef fReturnTo;
    std::function<void(bool)> fReturnAction;
};

// Opens a designer window on the layout, its menus added, zoomed out to show the whole page;
// `returnTo` (may be null) is hidden until it closes. The designer keeps the window and frees it
// once closed.
TDesignWindow* openLayoutDesigner(tTemplateLayout layout, TWindow* returnTo);
// The same for a layout file of that type; null, the reader's message shown, when it cannot be
// read.
TDesignWindow* openLayoutFileInDesigner(OSType fileType, const FSSpec& file, TWindow* returnTo);
// A node designer (view resource 1102) on a new automatic node of that size in points (v height,
// h width): one image slot of 350 by 250 proportions in the middle, and with `addStamp` a file
// name stamp along the bottom 20 points. Null when the window cannot be made.
TDesignWindow* openAutoNodeDesigner(const CLongPoint_AC& size, bool addStamp, TWindow* returnTo);
// A new untitled layout of the type, its size asked first (window 1101); null on Cancel.
TDesignWindow* newLayoutInDesigner(OSType fileType, TWindow* returnTo);
// The designer windows open now.
size_t openLayoutDesignerCount();
// The front-most designer window shown, or null.
TDesignWindow* frontShownDesigner();
// What a window over the front-most shown designer may cover, on the screen: the designer's
// inside from its top (the menu bar's end at the right is bare) down to the foot of its page
// area, and left of the page's vertical scroll bar; nothing while no designer is shown.
std::optional<tGlobalRect> frontDesignerCoverableArea();

// Registers the designer's view classes by name.
void registerLayoutViewClasses();
