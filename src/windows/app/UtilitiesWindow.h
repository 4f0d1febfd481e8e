#pragma once
// The utilities window (view resource 1001): the maintenance and set-up tasks of the station,
// each button or popup item reaching its launcher (UtilityLaunchers.h). It replaces the main
// window while it is open; Return, Escape and the close box go back to the main window through
// the return command, which closes it.

#include "platform/framework/Views.h"

inline constexpr short kUtilitiesViewID = 1001;

class TUtilitiesWindow : public TWindow {
public:
    ~TUtilitiesWindow() override;
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoKeyEvent(const tKeyEvent& event) override;
    void Close() override;
};

// The open utilities window, or null.
extern TUtilitiesWindow* gUtilitiesWindow;

// Hides the main window and opens the utilities window, when none is open.
void GoToUtilitiesWindow();
// Closes and frees the utilities window, when one is open.
void closeUtilitiesWindow();
