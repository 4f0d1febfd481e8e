#pragma once
// The designer window around a layout view ('layo' in a scroller 'scrl'): its tool buttons
// ('mous', 'zoom') choose the view's tool, and it opens zoomed out far enough to show the whole
// page. The rest of the designer's window (the tool palette of every object kind, the floating
// info windows, closing with the save question) comes with the designer's next part.

#include "platform/framework/Views.h"

class TLayoutView;

inline constexpr short kTemplateDesignerViewID = 1112;

class TDesignWindow : public TWindow {
public:
    TLayoutView* GetLayoutView();
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// Registers the designer's view classes by name.
void registerLayoutViewClasses();
