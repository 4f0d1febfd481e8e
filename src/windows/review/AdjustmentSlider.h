#pragma once
// A slider over a range of real values (QSlider of 1000 steps). Moving it sends its event
// (mSliderMoved unless the resource gives another); setting it by code sends nothing.

#include "windows/framework/Controls.h"

inline constexpr EventNumber mSliderMoved = 40;

class TAdjustmentSlider : public TControl {
public:
    TAdjustmentSlider() : TControl(mSliderMoved) {}

    void SetRange(double minimum, double maximum);
    double GetValue() const;
    // Shows the value (limited to the range) without an event.
    void SetValue(double value);

protected:
    void ConnectWidget() override;

private:
    double fMinimum = 0;
    double fMaximum = 1;
};
