#pragma once
// The Kodak camera utilities window (view resource 2124): 'clok' asks, in dialog 1096 showing the
// computer's date and time, whether to set the connected cameras' clocks to it.

#include "platform/framework/Views.h"

inline constexpr short kKodakUtilViewID = 2124;
inline constexpr short kKodakClockDialogViewID = 1096;

class TKodakUtilWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    void setCameraClocks();
};

// Shows the utilities window until the operator closes it.
void runKodakUtilWindow();

// Registers the Kodak windows and makes the colour balance window the one the sessions show.
void registerKodakViewClasses();
