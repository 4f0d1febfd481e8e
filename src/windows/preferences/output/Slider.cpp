/*
 * Wraps a QSlider so that changes of its value are reported as operator actions, while values and
 * ranges set by code stay silent.
 */
#include "windows/preferences/output/Slider.h"

#include "windows/framework/Widgets.h"

#include <QSignalBlocker>
#include <QSlider>

long TSlider::GetValue() const {
    const auto* slider = widgetOf<QSlider>(*this);
    return slider ? slider->value() : 0;
}

void TSlider::SetValue(long value) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        const QSignalBlocker quiet(slider);
        slider->setValue(int(value));
    }
}

void TSlider::SetRange(long minimum, long maximum) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        // A narrower range can move the current value, which would also emit valueChanged.
        const QSignalBlocker quiet(slider);
        slider->setRange(int(minimum), int(maximum));
    }
}

void TSlider::ConnectWidget() {
    if (auto* slider = widgetOf<QSlider>(*this))
        QObject::connect(slider, &QSlider::valueChanged, slider, [this, self = Reference()](int) {
            // The captured reference tells whether this view still exists when the signal comes.
            if (self.get())
                ReportOperatorAction();
        });
}
