#pragma once
// A slider (QSlider) that sends its event (14 unless the resource says otherwise) each time the
// operator moves it; setting the value by code sends nothing.

#include "windows/framework/Controls.h"

inline constexpr EventNumber mSliderMoved = 14;

class TSlider : public TControl {
public:
    TSlider() : TControl(mSliderMoved) {}
    long GetValue() const;
    void SetValue(long value);
    void SetRange(long minimum, long maximum);

protected:
    void ConnectWidget() override;
};
