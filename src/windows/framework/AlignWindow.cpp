#include "windows/framework/AlignWindow.h"

#include "platform/framework/FloatWindowDisplays.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/OperatorPlaces.h"
#include "windows/framework/ScreenDisplays.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"

#include <QEvent>

#include <algorithm>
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

// A stored coordinate far past any display stays far past it, and adding the window's size to
// it cannot overflow.
SInt32 storedCoordinate(SInt32 value) {
    constexpr SInt32 kFar = 1 << 28;
    return std::clamp(value, -kFar, kFar);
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
        // A palette leaves the keys where they were; a floating window the operator works in
        // (its view says so) takes them as it shows.
        widget->setAttribute(Qt::WA_ShowWithoutActivating, !widget->property("activates").toBool());
    }

    tGlobalRect saved;
    if (TFloatWindowHandler* handler = keeper())
        handler->GetFrame4Window(GetIdentifier(), saved);
    if (saved.isZero() || fChoice == kAlignWholeDisplay) {
        AlignForChoice();
    } else {
        // Only the place comes back; the size stays the view resource's. A place the displays
        // no longer show (one was taken away or moved) would leave the window out of reach: it
        // comes onto the main display, at the window's own place there when it has one.
        const SInt32 top = storedCoordinate(saved.top), left = storedCoordinate(saved.left);
        tGlobalRect place{top, left, top + widget->height(), left + widget->width()};
        // Remembered on a display of another size (the station moved to a larger screen), the
        // place keeps its distance from the edges it was near, not from the origin.
        if (const std::optional<tGlobalRect> was = rememberedFloatWindowDisplay(GetIdentifier()))
            if (const std::optional<tDisplayDevice> now = TQDDevice().GetMaxIntersectedDevice(place);
                now && (now->globalRect.width() != was->width() || now->globalRect.height() != was->height()))
                place = keepNearerEdges(place, *was, now->globalRect);
        const tGlobalRect shown = TQDDevice().BringOntoDisplays(place);
        SetFrame(shown);
        if (shown != place)
            AlignForChoice();
        else if (isTheOperatorsPlace(GetIdentifier(), saved))
            takeAsTheOperatorsPlace(*widget);
    }

    fHideWatcher = std::make_unique<CHideWatcher>([this] { NoteHidden(); });
    widget->installEventFilter(fHideWatcher.get());
}

std::optional<tGlobalRect> TAlignWindow::AlignedFrame() const {
    const QWidget* widget = widgetOf(*this);
    if (!widget)
        return std::nullopt;
    const QRect place = placeOf(*widget);
    const std::optional<tDisplayDevice> display = TQDDevice().GetMaxIntersectedDevice(globalRectOf(place));
    if (!display)
        return std::nullopt;
    return alignedFrame(fChoice, display->globalRect, place.width(), place.height(), GetOffset());
}

void TAlignWindow::AlignForChoice() {
    if (const std::optional<tGlobalRect> frame = AlignedFrame())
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
    TFloatWindowHandler* handler = keeper();
    if (!handler)
        return;
    // A place the window was only moved to, clear of another mode's controls, is not its own.
    const QWidget* widget = widgetOf(*this);
    const tGlobalRect frame = widget ? globalRectOf(ownPlaceOf(*widget)) : GetFrame();
    handler->SetFrame4Window(GetIdentifier(), frame);
    rememberWhetherTheOperatorsPlace(GetIdentifier(), frame, widget && standsWhereTheOperatorPutIt(*widget));
    if (const std::optional<tDisplayDevice> display = TQDDevice().GetMaxIntersectedDevice(frame))
        rememberFloatWindowDisplay(GetIdentifier(), display->globalRect);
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
