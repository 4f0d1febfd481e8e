/*
 * Turns a widget's mouse, Space and focus events into calls on its control. ConnectWidget installs
 * the filter, which calls DoMousePress and DoMouseRelease; these keep the pressed flag and use
 * HiliteState to take the target and the frame or give them back. The filter makes each of these
 * calls through runAsEvent. TStaysTargetControl ignores the release's request to let go and waits
 * for ResignedTarget, which the filter calls when the focus is lost.
 */
#include "windows/framework/TargetControls.h"

#include "platform/framework/Application.h"
#include "windows/framework/Adorners.h"
#include "windows/framework/Widgets.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr OSType kSunkenFrameAdorner = 0x66726D65; // 'frme', the sunken frame
constexpr int kFrameWidth = 2;

} // namespace

// Hands the widget's presses, Space and focus changes to its control.
class CTargetControlFilter : public QObject {
public:
    // The widget owns the filter. Once the reference yields no control, events pass to the widget
    // untouched.
    CTargetControlFilter(TTargetControl& control, QObject* parent) : QObject(parent), fControl(control.Reference()) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<TTargetControl*>(fControl.get());
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!control || !widget)
            return false;
        switch (event->type()) {
        // Qt sends a double click in place of the second press, so it has to count as a press, or
        // the second of two quick clicks would be lost.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto& press = static_cast<QMouseEvent&>(*event);
            if (press.button() != Qt::LeftButton)
                return false;
            const QPoint at = press.globalPosition().toPoint();
            runAsEvent([&] { control->DoMousePress(at); });
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto& release = static_cast<QMouseEvent&>(*event);
            if (release.button() != Qt::LeftButton)
                return false;
            // Qt keeps giving the mouse to the pressed widget until the release, so the release
            // can lie outside its rectangle; such a release sends no event.
            const bool inside = widget->rect().contains(release.position().toPoint());
            runAsEvent([&] { control->DoMouseRelease(inside); });
            return true;
        }
        case QEvent::KeyPress: {
            const auto& key = static_cast<QKeyEvent&>(*event);
            // Repeats of a held Space are left to the widget, so holding the key clicks once.
            if (key.key() != Qt::Key_Space || key.isAutoRepeat())
                return false;
            const QPoint middle = widget->mapToGlobal(widget->rect().center());
            runAsEvent([&] { control->DoMousePress(middle); });
            runAsEvent([&] {
                // The press may have freed the control, so it is looked up again before the
                // release.
                if (auto* still = static_cast<TTargetControl*>(fControl.get()))
                    still->DoMouseRelease(true);
            });
            return true;
        }
        case QEvent::FocusOut: {
            // A menu or another window taking the keys does not take the target.
            const Qt::FocusReason reason = static_cast<QFocusEvent&>(*event).reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                runAsEvent([&] { control->ResignedTarget(); });
            return false;
        }
        default:
            return false;
        }
    }

private:
    CHandlerRef fControl;
};

void TTargetControl::ConnectWidget() {
    if (QWidget* widget = widgetOf(*this)) {
        widget->setFocusPolicy(Qt::StrongFocus);
        widget->installEventFilter(new CTargetControlFilter(*this, widget));
        // Room for the two-pixel frame, so that it never covers what the control shows.
        const QMargins margins = widget->contentsMargins();
        // The larger value wins, so a margin of 0 becomes 2 and one of 5 stays 5.
        widget->setContentsMargins(std::max(margins.left(), kFrameWidth), std::max(margins.top(), kFrameWidth),
                                   std::max(margins.right(), kFrameWidth), std::max(margins.bottom(), kFrameWidth));
    }
}

void TTargetControl::HiliteState(bool on, bool redraw) {
    if (on == fHilited)
        return;
    // Recorded before the focus and the target move, so a call that comes back here with the same
    // state returns at once.
    fHilited = on;
    if (on) {
        if (QWidget* widget = widgetOf(*this))
            widget->setFocus(Qt::MouseFocusReason); // the field being edited is left first
        if (gApplication)
            gApplication->SetTarget(this);
        ShowSunkenFrame(true);
    } else {
        ShowSunkenFrame(false);
        // Only a target the control still holds goes back to the window; a view that has taken it
        // meanwhile keeps it.
        if (gApplication && gApplication->GetTarget() == this)
            gApplication->SetTarget(GetWindow());
    }
    if (redraw)
        if (QWidget* widget = widgetOf(*this))
            widget->update();
}

void TTargetControl::DoMousePress(QPoint) {
    // Set before the highlight: moving the focus can run other code, and a CancelPress made there
    // must not be overwritten.
    fPressed = true;
    HiliteState(true, true);
}

void TTargetControl::DoMouseRelease(bool inside) {
    // The flag is cleared before the event goes out, so a handler no longer sees a press. A
    // release outside, after CancelPress or with event number 0 sends nothing, yet still drops the
    // highlight.
    const bool wasPressed = fPressed;
    fPressed = false;
    // The event's handler may free the control; the reference tells whether it is still there to
    // be changed.
    const CHandlerRef self = Reference();
    if (wasPressed && inside && GetEventNumber() != 0)
        SendEvent();
    if (self.get())
        HiliteState(false, true);
}

void TTargetControl::ShowSunkenFrame(bool shown) {
    std::vector<TAdorner*> frames = GetAdorners(*this);
    // Frames are told apart by identifier alone: showing adds one only if none is there, and
    // hiding removes each one found.
    std::erase_if(frames, [](TAdorner* adorner) { return adorner->GetIdentifier() != kSunkenFrameAdorner; });
    if (shown && frames.empty())
        AddAdorner(*this, std::make_unique<T3DFrameAdorner>());
    if (!shown)
        for (TAdorner* frame : frames)
            RemoveAdorner(*this, frame);
}

void TStaysTargetControl::HiliteState(bool on, bool redraw) {
    // Released, it keeps the target and the frame until another takes the focus.
    if (on)
        TTargetControl::HiliteState(true, redraw);
}

void TStaysTargetControl::ResignedTarget() {
    // The base is called by name below because this class's own HiliteState ignores a request to
    // turn off.
    if (!IsHilited())
        return;
    // Now the base lets go: the frame goes, and the target with it.
    TTargetControl::HiliteState(false, true);
}
