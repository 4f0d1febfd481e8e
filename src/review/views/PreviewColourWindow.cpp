/*
 * Keeps six sliders and the colour adjustment of a bound image view in step, in both directions. A
 * slider move runs SlidersMoved, which sends the values of the whole set to the view;
 * ShowViewsColour goes the other way and sets the sliders with their signals blocked, so nothing
 * is echoed. A move has no effect until SetPreviewView has bound a view, and without one the
 * sliders show the default colour. Sliders are looked up by name at each use, and one that isn't
 * found is skipped.
 */
#include "review/views/PreviewColourWindow.h"

#include "platform/framework/windows/ViewClasses.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/ReviewKeys.h"
#include "review/views/PreviewImageView.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QWidget>

#include <array>

namespace {

constexpr OSType kReset = fourCC("rset");
constexpr OSType kDone = fourCC("done");
constexpr int kLimit = 32;

// The sliders in the colour record's order.
constexpr std::array<const char*, 6> kSliders = {"red ", "gree", "blue", "dark", "ligh", "gamm"};

// The pointers follow the order of kSliders, so index i means the same colour in both; change the
// two together. They point into c and are good only while it lives.
std::array<SInt16*, 6> fieldsOf(myImageColorAdjustInfo& c) {
    return {&c.red, &c.green, &c.blue, &c.dark, &c.light, &c.gamma};
}

QSlider* sliderOf(const TWindow& window, const char* name) {
    const QWidget* widget = widgetOf(window);
    return widget ? widget->findChild<QSlider*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

void TPreviewColourWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    for (const char* name : kSliders)
        if (QSlider* slider = sliderOf(*this, name)) {
            slider->setRange(-kLimit, kLimit);
            QObject::connect(slider, &QSlider::valueChanged, slider,
                             [this] { runAsEvent([this] { SlidersMoved(); }); });
        }
}

void TPreviewColourWindow::SetPreviewView(TPreviewImageView* view) {
    fView = view ? view->Reference() : CHandlerRef();
    ShowViewsColour();
}

TPreviewImageView* TPreviewColourWindow::GetPreviewView() const {
    return dynamic_cast<TPreviewImageView*>(fView.get());
}

myImageColorAdjustInfo TPreviewColourWindow::SlidersColour() const {
    myImageColorAdjustInfo colour;
    const std::array<SInt16*, 6> fields = fieldsOf(colour);
    for (size_t i = 0; i < kSliders.size(); ++i)
        if (const QSlider* slider = sliderOf(*this, kSliders[i]))
            *fields[i] = SInt16(slider->value());
    return colour;
}

void TPreviewColourWindow::ShowViewsColour() {
    const TPreviewImageView* view = GetPreviewView();
    myImageColorAdjustInfo colour = view ? view->GetColorAdjust() : myImageColorAdjustInfo{};
    const std::array<SInt16*, 6> fields = fieldsOf(colour);
    for (size_t i = 0; i < kSliders.size(); ++i)
        if (QSlider* slider = sliderOf(*this, kSliders[i])) {
            // Setting the sliders one by one would otherwise send half-filled colours: with red 10
            // and blue 5 in the view and the sliders at 0, setting red would send blue as 0.
            const QSignalBlocker quiet(slider);
            slider->setValue(*fields[i]);
        }
}

void TPreviewColourWindow::SlidersMoved() {
    if (TPreviewImageView* view = GetPreviewView())
        view->SetColorAdjustment(SlidersColour());
}

void TPreviewColourWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* control = dynamic_cast<const TView*>(source);
    const OSType identifier = control ? control->GetIdentifier() : 0;
    if (identifier == kReset) {
        // The view is reset first because ShowViewsColour reads the colour back from it.
        if (TPreviewImageView* view = GetPreviewView())
            view->SetColorAdjustment({});
        ShowViewsColour();
        return;
    }
    if (identifier == kDone) {
        Show(false);
        return;
    }
    TAlignWindow::DoEvent(eventNumber, source);
}

void TPreviewColourWindow::DoKeyEvent(const tKeyEvent& event) {
    // Escape takes nothing back: each slider move has already gone to the view.
    if (event.character == kReturnCharacter || event.character == kEnterCharacter ||
        event.character == kEscapeCharacter) {
        Show(false);
        return;
    }
    TAlignWindow::DoKeyEvent(event);
}

void registerPreviewColourWindowClass() { registerViewClass<TPreviewColourWindow>("TPreviewColourWindow"); }
