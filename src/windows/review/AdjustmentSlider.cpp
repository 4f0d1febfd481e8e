/*
 * Maps a range of real values onto the whole steps 0 to 1000 of a QSlider and back. SetRange comes
 * before SetValue, since the thumb's place is worked out from the stored range.
 */
#include "windows/review/AdjustmentSlider.h"

#include "windows/framework/Widgets.h"

#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSteps = 1000;

} // namespace

void TAdjustmentSlider::SetRange(double minimum, double maximum) {
    fMinimum = minimum;
    // An empty or reversed range becomes one unit wide, which keeps SetValue from dividing by
    // zero.
    fMaximum = maximum > minimum ? maximum : minimum + 1;
    if (auto* slider = widgetOf<QSlider>(*this)) {
        const QSignalBlocker quiet(slider);
        slider->setRange(0, kSteps);
        slider->setPageStep(kSteps / 20);
    }
}

double TAdjustmentSlider::GetValue() const {
    const auto* slider = widgetOf<QSlider>(*this);
    const int step = slider ? slider->value() : 0;
    return fMinimum + (fMaximum - fMinimum) * step / kSteps;
}

void TAdjustmentSlider::SetValue(double value) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        const QSignalBlocker quiet(slider);
        // Over -1 to 1, the value 0.25 gives share 0.625 and step 625, which GetValue turns back
        // into 0.25.
        const double share = (std::clamp(value, fMinimum, fMaximum) - fMinimum) / (fMaximum - fMinimum);
        slider->setValue(int(std::lround(share * kSteps)));
    }
}

void TAdjustmentSlider::ConnectWidget() {
    if (auto* slider = widgetOf<QSlider>(*this))
        QObject::connect(slider, &QSlider::valueChanged, slider, [this] { ReportOperatorAction(); });
}
