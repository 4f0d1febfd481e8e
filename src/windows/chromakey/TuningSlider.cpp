/*
 * Reports slider moves made by the operator and keeps quiet about changes made by code. The
 * setters raise fSettingByCode around the Qt call, and the valueChanged handler set up in
 * ConnectWidget tests it.
 */
#include "windows/chromakey/TuningSlider.h"

#include "windows/framework/Widgets.h"

#include <QSlider>

long TTuningSlider::GetValue() const {
    const auto* slider = widgetOf<QSlider>(*this);
    return slider ? slider->value() : 0;
}

void TTuningSlider::SetValue(long value) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        fSettingByCode = true;
        slider->setValue(int(value));
        fSettingByCode = false;
    }
}

void TTuningSlider::SetRange(long minimum, long maximum) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        fSettingByCode = true;
        // A narrower range can force the value to change, which emits valueChanged, so the flag is
        // needed here too.
        slider->setRange(int(minimum), int(maximum));
        fSettingByCode = false;
    }
}

bool TTuningSlider::IsHeld() const {
    const auto* slider = widgetOf<QSlider>(*this);
    return slider && slider->isSliderDown();
}

void TTuningSlider::ConnectWidget() {
    auto* slider = widgetOf<QSlider>(*this);
    if (!slider)
        return;
    QObject::connect(slider, &QSlider::valueChanged, slider, [this] {
        if (!fSettingByCode)
            ReportOperatorAction();
    });
    // Sent even if the value did not change; IsHeld is already false by then, which marks the end
    // of the move.
    QObject::connect(slider, &QSlider::sliderReleased, slider, [this] { ReportOperatorAction(); });
}
