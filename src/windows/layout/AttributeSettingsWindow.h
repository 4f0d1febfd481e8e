#pragma once
// The page attributes' settings window (view resource 1135, 'attr'): how the images of the page
// fill their slots when printed ('rsze', item 1 crops them to fill) and whether a chroma-key
// template is saved as it is ('asis'). It has nothing to revert.

#include "windows/layout/SettingsWindow.h"

inline constexpr short kAttributeSettingsViewID = 1135;

class TAttributeSettingsWindow : public TSettingsWindow {
protected:
    void FillControls() override;
    void Apply() override;
};
