/*
 * Ties a plain widget to a view that draws itself: an event filter on the widget turns its paints,
 * presses and keys into calls of the view's virtual methods. ConnectWidget installs the filter and
 * settles whether the view takes keys, which then decides the widget's focus policy and which key
 * events the filter hands on. Mouse and key calls run inside runAsEvent, painting does not. What
 * the filter does not use goes on to the widget as usual.
 */
#include "windows/framework/DrawnView.h"

#include "platform/framework/WindowTargets.h"

#include "windows/framework/KeyTranslation.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVariant>

namespace {

// A view that takes the keys is its window's target once it has the focus (WindowTargets.h):
// the menus act on it first.
void becomeTarget(TDrawnView& view) {
    if (TWindow* window = view.GetWindow())
        setTargetView(*window, &view);
}

// Escape and Return in a window posed modally cancel it and press its default button, wherever
// the keys are: the key goes on to the window, as from every other control.
bool answersThePose(TDrawnView& view, const QKeyEvent& key) {
    // Only the bare keys count: Shift+Return carries a modifier and stays with the view.
    const TWindow* window = view.GetWindow();
    return window && isPosingModally(*window) && key.modifiers() == Qt::NoModifier &&
           (key.key() == Qt::Key_Escape || key.key() == Qt::Key_Return);
}

// Paints the widget through its view and hands the view its presses and keys.
class CDrawnViewFilter : public QObject {
public:
    // The filter belongs to the widget and may outlive the view, so it holds a reference that it
    // asks at each event instead of a plain pointer.
    CDrawnViewFilter(TDrawnView& view, QObject* parent) : QObject(parent), fView(view.Reference()) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* view = static_cast<TDrawnView*>(fView.get());
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!view || !widget)
            return false;
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter painter(widget);
            const QRect area = static_cast<QPaintEvent&>(*event).rect();
            painter.setClipRect(area);
            view->Draw(painter, area);
            // Drawn after the view's own content, so that the feedback lies on top of it.
            drawTrackingFeedback(*view, painter);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto& press = static_cast<QMouseEvent&>(*event);
            // A press on a disabled view is used up here, and does not even move the focus.
            if (!view->IsEnabled())
                return true;
            if (view->TakesKeys()) {
                widget->setFocus(Qt::MouseFocusReason);
                // A widget that already has the focus gets no FocusIn from the click, so the view
                // is made the target here as well.
                becomeTarget(*view);
            }
            // Qt sends the second press of a double click as MouseButtonDblClick in place of a
            // press, so the view gets two commands, with clickCount 1 and then 2. Any button but
            // the left one counts as secondary.
            const tMouseDown mouse{press.position().toPoint(), clickModifiersOf(press.modifiers()),
                                   event->type() == QEvent::MouseButtonDblClick ? 2 : 1,
                                   press.button() != Qt::LeftButton};
            runAsEvent([&] { view->DoMouseCommand(mouse); });
            return true;
        }
        case QEvent::FocusIn:
            if (view->TakesKeys())
                becomeTarget(*view);
            return false;
        case QEvent::KeyPress: {
            const auto& key = static_cast<QKeyEvent&>(*event);
            // Tab and Backtab are left to Qt, which moves the focus with them.
            if (!view->TakesKeys() || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab ||
                answersThePose(*view, key))
                return false;
            const tKeyEvent keyEvent = keyEventOf(key);
            // A key that translates to no character is not used up, so the widget and its parents
            // can still act on it.
            if (keyEvent.character == 0)
                return false;
            runAsEvent([&] { view->HandleKeyEvent(keyEvent); });
            return true;
        }
        case QEvent::KeyRelease: {
            const auto& key = static_cast<QKeyEvent&>(*event);
            // A held key's repeats come as releases and presses: only the last release counts.
            if (!view->TakesKeys() || key.isAutoRepeat())
                return false;
            const tKeyEvent keyEvent = keyEventOf(key);
            if (keyEvent.character == 0)
                return false;
            runAsEvent([&] { view->DoKeyUp(keyEvent); });
            return true;
        }
        default:
            return false;
        }
    }

private:
    CHandlerRef fView;
};

} // namespace

void TDrawnView::Draw(QPainter&, const QRect&) {}

void TDrawnView::DoMouseCommand(const tMouseDown&) {}

void TDrawnView::DoKeyUp(const tKeyEvent&) {}

void TDrawnView::SetTakesKeys(bool takesKeys) {
    // Kept even without a widget: ConnectWidget applies it once there is one.
    fTakesKeys = takesKeys;
    if (QWidget* widget = widgetOf(*this))
        widget->setFocusPolicy(takesKeys ? Qt::StrongFocus : Qt::NoFocus);
}

void TDrawnView::Invalidate() {
    if (QWidget* widget = widgetOf(*this))
        widget->update();
}

void TDrawnView::InvalidateRect(const QRect& area) {
    if (QWidget* widget = widgetOf(*this))
        widget->update(area);
}

QSize TDrawnView::GetSize() const {
    QWidget* widget = widgetOf(*this);
    return widget ? widget->size() : QSize();
}

QWidget* TDrawnView::MakeWidget(QWidget* parent) {
    // A second call answers the widget already there and ignores `parent`.
    if (QWidget* widget = widgetOf(*this))
        return widget;
    auto* widget = new QWidget(parent);
    SetWidgetObject(widget);
    DoPostCreate();
    return widget;
}

void TDrawnView::ConnectWidget() {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    widget->installEventFilter(new CDrawnViewFilter(*this, widget));
    const QVariant takesKeys = widget->property("takesKeys");
    // The widget's property wins over an earlier SetTakesKeys: true set in code and `takesKeys`
    // false in the resource ends as false. Without the property the field's value is applied to
    // the new widget.
    SetTakesKeys(takesKeys.isValid() ? takesKeys.toBool() : fTakesKeys);
    watchMouseButtons();
}
