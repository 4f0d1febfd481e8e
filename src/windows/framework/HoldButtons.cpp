/*
 * Turns a held mouse button or Space key into a stream of events from a picture button. A mouse
 * press makes a tracker, which TrackPress posts to the application or runs at once under a modal
 * window; mouse phases then reach Track, and a pulse calls Held in between. Space takes a shorter
 * path, from the key filter straight to DoSpaceKey. THoldMouseDownButton sends separate pressed,
 * repeat and released events, while TPictureButton sends one kind of event on each pass.
 */
#include "windows/framework/HoldButtons.h"

#include "platform/framework/Application.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/Icons.h"
#include "windows/framework/Widgets.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <map>

// Space on a picture button: press, the key's repeats and release.
class CSpaceKeyFilter : public QObject {
public:
    CSpaceKeyFilter(TPressPicture& button, QObject* parent) : QObject(parent), fButton(button.Reference()) {}

    // Answering true consumes the event, so the widget never sees a plain Space. Other keys, and
    // Space with a modifier, pass on untouched.
    bool eventFilter(QObject*, QEvent* event) override {
        auto* button = static_cast<TPressPicture*>(fButton.get());
        const bool press = event->type() == QEvent::KeyPress;
        if (!button || (!press && event->type() != QEvent::KeyRelease))
            return false;
        const auto& key = static_cast<QKeyEvent&>(*event);
        if (key.key() != Qt::Key_Space || key.modifiers() != Qt::NoModifier)
            return false;
        // The key's repeats come as a release and a press each: only the press counts.
        if (!press && key.isAutoRepeat())
            return true;
        const bool repeat = key.isAutoRepeat();
        runAsEvent([&] { button->DoSpaceKey(press, repeat); });
        return true;
    }

private:
    CHandlerRef fButton;
};

namespace {

// Gives 0 for a missing or unknown name, which Draw takes as no arrow.
int arrowPrimitive(const QString& arrow) {
    static const std::map<QString, QStyle::PrimitiveElement> arrows = {
        {"up", QStyle::PE_IndicatorArrowUp},
        {"down", QStyle::PE_IndicatorArrowDown},
        {"left", QStyle::PE_IndicatorArrowLeft},
        {"right", QStyle::PE_IndicatorArrowRight},
    };
    const auto it = arrows.find(arrow);
    return it == arrows.end() ? 0 : int(it->second);
}

} // namespace

// --- the face ---

void TPressPicture::DoPostCreate() {
    TDrawnView::DoPostCreate();
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    SetTakesKeys(true);
    // Without the property fIconID keeps its value, so an icon set by code earlier stays.
    if (const QVariant icon = widget->property("iconID"); icon.isValid())
        fIconID = short(icon.toInt());
    fArrow = arrowPrimitive(widget->property("arrow").toString());
    widget->installEventFilter(new CSpaceKeyFilter(*this, widget));
}

void TPressPicture::Draw(QPainter& painter, const QRect&) {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    QStyleOptionButton face;
    face.initFrom(widget);
    face.rect = GetExtent();
    face.state |= fPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    widget->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &face, &painter, widget);
    // The picture sits 4 pixels inside the face, so a 32 by 32 button leaves 24 by 24, and it
    // shifts one pixel right and down while pressed.
    const QRect inside = GetExtent().adjusted(4, 4, -4, -4).translated(fPressed ? QPoint(1, 1) : QPoint());
    // An icon wins over an arrow. Resource 0 counts as an icon; only a negative number means none.
    if (fIconID >= 0) {
        drawIconResource(painter, inside, fIconID);
    } else if (fArrow != 0) {
        QStyleOption arrow = face;
        // The arrow gets a centred square of the shorter side: an area of 40 by 24 gives 24 by 24.
        const int side = std::min(inside.width(), inside.height());
        arrow.rect = QRect(0, 0, side, side);
        arrow.rect.moveCenter(inside.center());
        widget->style()->drawPrimitive(QStyle::PrimitiveElement(fArrow), &arrow, &painter, widget);
    }
    if (widget->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(widget);
        focus.rect = GetExtent().adjusted(3, 3, -3, -3);
        widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
    }
}

void TPressPicture::SetPressed(bool pressed) {
    // Trackers set the state on every mouse move, so an unchanged state must not cause a redraw.
    if (pressed == fPressed)
        return;
    fPressed = pressed;
    Invalidate();
}

void TPressPicture::SetIconID(short iconID) {
    fIconID = iconID;
    Invalidate();
}

TPressPicture::TPressPicture() = default;
TPressPicture::~TPressPicture() = default;

// Takes over the tracker. Without an application it is simply freed and the press has no effect.
void TPressPicture::TrackPress(std::unique_ptr<THeldTracker> tracker) {
    if (!gApplication)
        return;
    // A modal pose runs inside the event that posed it, and commands posted meanwhile wait for
    // that event to end.
    if (!QApplication::activeModalWidget()) {
        gApplication->PostCommand(std::move(tracker));
        return;
    }
    // The member keeps the tracker alive after Process returns; the next press under a modal
    // window replaces it.
    fTracker = std::move(tracker);
    fTracker->Process();
}

// --- the held tracker ---

THeldTracker::THeldTracker(QPoint pressPoint, TView* view)
    : TTracker(1100, nullptr, false, false, view, pressPoint), fPulse([this] {
          if (GetView())
              Held();
      }),
      fMouse(pressPoint) {}

// Runs the pulse from press to release and hands each phase to the subclass. Once the view is gone
// it stops the pulse and answers null, which ends the tracking; the pulse checks the view too, as
// it can fire between mouse events.
TTracker* THeldTracker::TrackMouse(TrackPhase phase, QPoint, QPoint, QPoint next, bool) {
    fMouse = next;
    if (!GetView()) {
        fPulse.Stop();
        return nullptr;
    }
    if (phase == trackPress)
        fPulse.Start();
    else if (phase == trackRelease)
        fPulse.Stop();
    Track(phase);
    return this;
}

// --- hold-to-repeat ---

void THoldMouseDownButton::DoMouseCommand(const tMouseDown& mouse) {
    // Only a first click is tracked. The second click of a double click sends just mHoldReleased,
    // with no press or repeat.
    if (mouse.clickCount == 1)
        TrackPress(std::make_unique<TMyMouseDragger>(mouse.where, this));
    else
        DoEvent(mHoldReleased, this);
}

// The first press sends mHoldPressed and at once mHoldRepeat; after that each key repeat sends one
// mHoldRepeat, so the keyboard sets the pace and not kHoldRepeatTicks.
void THoldMouseDownButton::DoSpaceKey(bool down, bool repeat) {
    const CHandlerRef self = Reference();
    if (down && !repeat) {
        SetPressed(true);
        DoEvent(mHoldPressed, this);
    }
    // A handler of mHoldPressed may have freed the button, so it is looked up again before it is
    // touched.
    if (!self.get())
        return;
    if (down) {
        DoEvent(mHoldRepeat, this);
    } else {
        SetPressed(false);
        DoEvent(mHoldReleased, this);
    }
}

TMyMouseDragger::TMyMouseDragger(QPoint pressPoint, THoldMouseDownButton* button) : THeldTracker(pressPoint, button) {}

THoldMouseDownButton* TMyMouseDragger::Button() const { return dynamic_cast<THoldMouseDownButton*>(GetView()); }

void TMyMouseDragger::Track(TrackPhase phase) {
    THoldMouseDownButton* button = Button();
    if (!button)
        return;
    switch (phase) {
    case trackPress:
        // Starting the clock at the press puts the first repeat a full interval later.
        fLastRepeatTicks = currentTicks();
        button->SetPressed(true);
        button->DoEvent(mHoldPressed, button);
        break;
    case trackMove:
        // Sliding off raises the button without ending the hold; sliding back presses it again.
        button->SetPressed(button->Contains(GetMouse()));
        RepeatIfDue();
        break;
    case trackRelease:
        button->SetPressed(false);
        // Sent wherever the mouse is let go, so a handler that began something on mHoldPressed can
        // end it.
        button->DoEvent(mHoldReleased, button);
        break;
    }
}

void TMyMouseDragger::Held() { RepeatIfDue(); }

// Called from both moves and pulses; the shared clock keeps the two from repeating faster than the
// interval.
void TMyMouseDragger::RepeatIfDue() {
    const UInt32 now = currentTicks();
    if (ticksSince(fLastRepeatTicks, now) < kHoldRepeatTicks)
        return;
    // The clock restarts even with the pointer off the button, and from now instead of from the
    // due time, so missed repeats are not made up in a burst.
    fLastRepeatTicks = now;
    if (THoldMouseDownButton* button = Button(); button && button->Contains(GetMouse()))
        button->DoEvent(mHoldRepeat, button);
}

// --- the button of every pass ---

namespace {

class TPictureButtonTracker : public THeldTracker {
public:
    TPictureButtonTracker(QPoint pressPoint, TPictureButton* button)
        : THeldTracker(pressPoint, button), fLastPassTicks(currentTicks()) {}

protected:
    void Track(TrackPhase phase) override {
        if (auto* button = dynamic_cast<TPictureButton*>(GetView())) {
            // The state is set before the event, so on the release pass the handler finds the
            // button already raised.
            button->SetPressed(phase != trackRelease && button->Contains(GetMouse()));
            button->DoEvent(mPictureButtonPass, button);
        }
    }
    // One pass a tick of the application's clock: a pulse that comes twice in one tick (a late
    // timer on a busy machine) makes no pass of its own.
    void Held() override {
        const UInt32 now = currentTicks();
        if (now == fLastPassTicks)
            return;
        fLastPassTicks = now;
        if (TView* button = GetView())
            button->DoEvent(mPictureButtonPass, button);
    }

private:
    UInt32 fLastPassTicks;
};

} // namespace

void TPictureButton::DoMouseCommand(const tMouseDown& mouse) {
    TrackPress(std::make_unique<TPictureButtonTracker>(mouse.where, this));
}

// Key repeats are not told apart: each one makes a pass with the button down, and the release
// makes a last one with it up.
void TPictureButton::DoSpaceKey(bool down, bool) {
    SetPressed(down);
    DoEvent(mPictureButtonPass, this);
}
