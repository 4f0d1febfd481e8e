/*
 * Turns slider movements into a shown number and, when the value is new, a recalculation by the
 * colour panel in the same window. A plain drag only shows numbers and applies the last one on
 * release; with the command key held each step is applied. Values set by code are kept from coming
 * back as the operator's. The rotation slider instead tells its window when a drag starts and
 * ends.
 */
#include "windows/droppage/ShowValueScrollBar.h"

#include "windows/droppage/ColorAdjustView.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QGuiApplication>
#include <QSignalBlocker>
#include <QSlider>

#include <string>

namespace {

bool keyboardHolds(Qt::KeyboardModifier modifier) {
    // Without an application object the keyboard is not asked, and the answer is false.
    return QGuiApplication::instance() && QGuiApplication::queryKeyboardModifiers().testFlag(modifier);
}
bool keyboardHoldsControl() { return keyboardHolds(Qt::ControlModifier); }
bool keyboardHoldsAlt() { return keyboardHolds(Qt::AltModifier); }

constexpr OSType kValueText = fourCC("valu");
constexpr OSType kColourPanel = fourCC("clad");

} // namespace

// Not a question: the keyboard answers on a display; tests install their own.
constinit vorn::Installed<ToolModifierSource> gToolCommandKeySource{keyboardHoldsControl};
// Not a question: the keyboard answers on a display; tests install their own.
constinit vorn::Installed<ToolModifierSource> gToolOptionKeySource{keyboardHoldsAlt};
// True while a drag with the command key held applies its values; Released clears it at the end.
bool gLiveScrolling = false;

long TShowValueScrollBar::GetValue() const {
    const auto* slider = widgetOf<QSlider>(*this);
    return slider ? slider->value() : 0;
}

void TShowValueScrollBar::SetValue(long value, bool redraw) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        // Blocked, so that setValue does not run OperatorMoved for a value the operator never
        // gave.
        const QSignalBlocker quiet(slider);
        slider->setValue(int(value));
        // Read back because the slider clamps: with a range of 0 to 100, 130 becomes 100.
        // fLastValue then matches GetValue, and the next ApplyIfChanged finds nothing new.
        value = slider->value();
        if (redraw)
            slider->update();
    }
    fLastValue = value;
    ShowValue(value);
}

void TShowValueScrollBar::SetRange(long minimum, long maximum) {
    if (auto* slider = widgetOf<QSlider>(*this)) {
        // A narrower range can move the slider's value, which must not count as an operator's move
        // either.
        const QSignalBlocker quiet(slider);
        slider->setRange(int(minimum), int(maximum));
    }
}

void TShowValueScrollBar::ConnectWidget() {
    auto* slider = widgetOf<QSlider>(*this);
    if (!slider)
        return;
    // Each value the operator gives is one event of the application, as a press is.
    QObject::connect(slider, &QSlider::valueChanged, slider, [this, slider](int) {
        const bool held = slider->isSliderDown();
        runAsEvent([this, held] { OperatorMoved(held); });
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [this] { runAsEvent([this] { Released(); }); });
}

void TShowValueScrollBar::OperatorMoved(bool held) {
    ShowValue(GetValue());
    // A change without the handle held, such as by a key, has no release to wait for, so it is
    // applied at once.
    gLiveScrolling = held && toolCommandKeyHeld();
    if (!held || gLiveScrolling)
        ApplyIfChanged();
    SendEvent();
}

void TShowValueScrollBar::Released() {
    gLiveScrolling = toolCommandKeyHeld();
    // A live drag applied every value already, so this finds nothing new then.
    ApplyIfChanged();
    gLiveScrolling = false;
}

void TShowValueScrollBar::ShowValue(long value) {
    TView* group = GetSuperView();
    if (!group)
        return;
    if (auto* text = findSubViewAs<TStaticText>(*group, kValueText))
        text->SetText(std::to_string(value));
}

void TShowValueScrollBar::ApplyIfChanged() {
    const long value = GetValue();
    // Compares with the value last set or applied: a plain drag from 10 to 40 and back to 10
    // recalculates nothing.
    if (value == fLastValue)
        return;
    fLastValue = value;
    TWindow* window = GetWindow();
    if (auto* panel = window ? findSubViewAs<TColorAdjustView>(*window, kColourPanel) : nullptr)
        panel->CalculateNewValues(false);
}

long TRotateAnyAngleScrollBar::GetValue() const {
    const auto* slider = widgetOf<QSlider>(*this);
    return slider ? slider->value() : 0;
}

void TRotateAnyAngleScrollBar::ConnectWidget() {
    auto* slider = widgetOf<QSlider>(*this);
    if (!slider)
        return;
    // Press and release bracket the drag for the window, while the values in between are reported
    // separately through valueChanged.
    QObject::connect(slider, &QSlider::sliderPressed, slider, [this] { runAsEvent([this] { TellWindow(true); }); });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [this] { runAsEvent([this] { TellWindow(false); }); });
    QObject::connect(slider, &QSlider::valueChanged, slider, [this](int) { ReportOperatorAction(); });
}

void TRotateAnyAngleScrollBar::TellWindow(bool starts) {
    // A window that does not take drag actions is passed over.
    if (auto* window = dynamic_cast<MDragActionWindow*>(GetWindow()))
        window->DragAction(starts);
}
