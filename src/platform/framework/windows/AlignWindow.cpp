#include "platform/framework/windows/AlignWindow.h"

#include "platform/framework/windows/ScreenDisplays.h"
#include "platform/framework/windows/ViewClasses.h"
#include "platform/framework/windows/Widgets.h"

#include <QEvent>

#include <functional>

namespace {

class CHideWatcher final : public QObject {
public:
    explicit CHideWatcher(std::function<void()> hidden) : fHidden(std::move(hidden)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            fHidden();
        return false;
    }

private:
    std::function<void()> fHidden;
};

// A remembered place on no display any longer (a display was taken away) would leave the window
// out of reach.
bool onSomeDisplay(const tGlobalRect& frame, const TQDDevice& displays) {
    if (displays.GGetTotalDeviceCount() == 0)
        return true;
    const tDisplayDevice* display = displays.GetMaxIntersectedDevice(frame);
    return display && sharedArea(frame, display->globalRect) > 0;
}

} // namespace

TAlignWindow::TAlignWindow() = default;

// The watcher, a member, goes before the widget, which the base frees: a widget hidden on its way
// out calls back into no half-destroyed window.
TAlignWindow::~TAlignWindow() = default;

void TAlignWindow::DoPostCreate() {
    TWindow::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    fChoice = short(widget->property("alignment").toInt());
    const QVariant floating = widget->property("floating");
    fFloating = !floating.isValid() || floating.toBool();
    // Placing needs the size the window will show at: a view resource that gives none is as large
    // as its layout asks.
    if (!widget->testAttribute(Qt::WA_Resized))
        widget->adjustSize();
    if (fFloating) {
        const QRect area = widget->geometry(); // changing the window's kind forgets its place
        widget->setWindowFlag(Qt::Tool, true);
        widget->setGeometry(area);
        widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
    }

    tGlobalRect saved;
    if (TFloatWindowHandler* handler = keeper())
        handler->GetFrame4Window(GetIdentifier(), saved);
    if (saved.isZero() || fChoice == kAlignWholeDisplay || !onSomeDisplay(saved, TQDDevice()))
        AlignForChoice();
    else // only the place comes back; the size stays the view resource's
        SetFrame({saved.top, saved.left, saved.top + widget->height(), saved.left + widget->width()});

    fHideWatcher = std::make_unique<CHideWatcher>([this] { NoteHidden(); });
    widget->installEventFilter(fHideWatcher.get());
}

void TAlignWindow::AlignForChoice() {
    const QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    const TQDDevice displays;
    const tDisplayDevice* display = displays.GetMaxIntersectedDevice(GetFrame());
    if (!display)
        return;
    if (const auto frame = alignedFrame(fChoice, display->globalRect, widget->width(), widget->height(), GetOffset()))
        SetFrame(*frame);
}

tGlobalRect TAlignWindow::GetFrame() const {
    const QWidget* widget = widgetOf(*this);
    return widget ? globalRectOf(widget->geometry()) : tGlobalRect{};
}

void TAlignWindow::SetFrame(const tGlobalRect& frame) {
    if (QWidget* widget = widgetOf(*this))
        widget->setGeometry(frame.left, frame.top, frame.width(), frame.height());
}

// Without an identifier a window would share a place with every other such window.
TFloatWindowHandler* TAlignWindow::keeper() const {
    return fFloating && GetIdentifier() != 0 ? getFloatWindowHandler() : nullptr;
}

void TAlignWindow::NoteHidden() {
    if (TFloatWindowHandler* handler = keeper())
        handler->SetFrame4Window(GetIdentifier(), GetFrame());
}

void registerAlignWindowClasses() {
    registerViewClass<TAlignWindow>("TAlignWindow");
    registerViewClass<TCoordinatesWindow>("TCoordinatesWindow");
    registerViewClass<TLayoutSizeInfoWindow>("TLayoutSizeInfoWindow");
    registerViewClass<TLayoutObjectListWindow>("TLayoutObjectListWindow");
}

void refreshFloatingWindows() {
    for (TWindow* window : windowsFrontToBack())
        if (auto* aligned = dynamic_cast<TAlignWindow*>(window); aligned && aligned->IsFloating())
            if (QWidget* widget = widgetOf(*aligned); widget && widget->isVisible())
                widget->update();
}
