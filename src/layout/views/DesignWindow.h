#pragma once
// The designer window around a layout view ('layo' in a scroller 'scrl'): its tool buttons
// ('mous', 'zoom') choose the view's tool; while it is open the menus Layout (10) and View (13)
// are in the menu bar and the window it was opened from is hidden. Closing asks to save the
// changes first (Cancel keeps it open), then shows that window again. The rest of the designer's
// window (the tool palette of every object kind, the floating info windows) comes with the
// designer's next part.

#include "layout/files/TemplateFile.h"
#include "platform/framework/Views.h"

class TLayoutView;

inline constexpr short kTemplateDesignerViewID = 1112;
inline constexpr SInt16 kLayoutMenuID = 10;
inline constexpr SInt16 kLayoutViewMenuID = 13;

class TDesignWindow : public TWindow {
public:
    TLayoutView* GetLayoutView();
    void SetWindowToShowOnReturn(TWindow* window) { fReturnTo = window ? window->Reference() : CHandlerRef(); }
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void Close() override;

private:
    CHandlerRef fReturnTo;
};

// Opens a designer window on the layout, its menus added, zoomed out to show the whole page;
// `returnTo` (may be null) is hidden until it closes. The designer keeps the window and frees it
// once closed.
TDesignWindow* openLayoutDesigner(tTemplateLayout layout, TWindow* returnTo);
// The same for a layout file of that type; null, the reader's message shown, when it cannot be
// read.
TDesignWindow* openLayoutFileInDesigner(OSType fileType, const FSSpec& file, TWindow* returnTo);
// A new untitled layout of the type, its size asked first (window 1101); null on Cancel.
TDesignWindow* newLayoutInDesigner(OSType fileType, TWindow* returnTo);
// The designer windows open now.
size_t openLayoutDesignerCount();

// Registers the designer's view classes by name.
void registerLayoutViewClasses();
