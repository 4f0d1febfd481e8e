#pragma once
// The background colour's settings window (view resource 1131, 'bkco'): the page colour, picked
// with 'clor' and shown on it. The picked colour stays in the window until Apply; there is
// nothing to revert.

#include "windows/layout/SettingsWindow.h"
#include "platform/toolbox/Geometry.h"

inline constexpr short kBackColorSettingsViewID = 1131;

class TBackColorSettingsWindow : public TSettingsWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

protected:
    void FillControls() override;
    void Apply() override;

private:
    void ShowColor();

    RGBColor fColor{};
};
