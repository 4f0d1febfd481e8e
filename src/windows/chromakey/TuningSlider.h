#pragma once
// The colour tuning window's sliders (QSlider): each move the operator makes sends event 14,
// while the slider is held and once more when it is let go; a step from the keyboard is a whole
// move. Values set by code send nothing.

#include "windows/framework/Controls.h"

inline constexpr EventNumber mTuningSliderMoved = 14;

class TTuningSlider : public TControl {
public:
    TTuningSlider() : TControl(mTuningSliderMoved) {}
    long GetValue() const;
    void SetValue(long value);
    void SetRange(long minimum, long maximum);
    // Whether the operator holds the slider now (the move is not over).
    bool IsHeld() const;

protected:
    void ConnectWidget() override;

private:
    bool fSettingByCode = false;
};
