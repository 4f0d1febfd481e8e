/*
 * Follows the mouse for a command from press to release without holding up the event loop. Process
 * gives the press to TrackMouse, then either completes at once as a click or puts the tracker in
 * gTracking. From there the application-wide filter turns moves and the release into Follow, and
 * Finish runs DoIt unless the tracker was stopped. gTracking points to at most one tracker and
 * does not own it. gButtonDown is kept by that filter, so watchMouseButtons must have run before a
 * press that is to be followed.
 */
#include "windows/framework/Tracker.h"

#include "platform/framework/Application.h"
#include "platform/framework/Views.h"
#include "windows/framework/Widgets.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace {

TTracker* gTracking = nullptr;
bool gButtonDown = false;

QPoint globalPointOf(const QMouseEvent& event) { return event.globalPosition().toPoint(); }

} // namespace

// Watches the buttons for the whole program and, while a tracker tracks, hands it the moves and
// the release before any widget sees them.
class CTrackingSession : public QObject {
public:
    static CTrackingSession& shared() {
        // Made on the first call as a child of the application object, which must exist by then.
        static auto* session = new CTrackingSession(qApp);
        return *session;
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            gButtonDown = true;
            // A second button while tracking changes nothing.
            return gTracking != nullptr;
        case QEvent::MouseMove:
            if (!gTracking)
                return false;
            {
                TTracker* tracker = gTracking;
                const QPoint at = tracker->LocalPoint(globalPointOf(static_cast<QMouseEvent&>(*event)));
                runAsEvent([&] {
                    tracker->Follow(trackMove, at);
                    // A null from TrackMouse ends the tracking on the move itself, and the later
                    // release then finds no tracker. Finish may free the tracker, so nothing
                    // touches it afterwards.
                    if (tracker->WasStopped())
                        tracker->Finish();
                });
            }
            return true;
        case QEvent::MouseButtonRelease: {
            // On a release, buttons() holds those still down: letting go of the left while the
            // right is held keeps gButtonDown true, and the tracking goes on until the last one is
            // up.
            gButtonDown = static_cast<QMouseEvent&>(*event).buttons() != Qt::NoButton;
            if (!gTracking || gButtonDown)
                return false;
            TTracker* tracker = gTracking;
            const QPoint at = tracker->LocalPoint(globalPointOf(static_cast<QMouseEvent&>(*event)));
            runAsEvent([&] {
                tracker->Follow(trackRelease, at);
                tracker->Finish();
            });
            return true;
        }
        default:
            return false;
        }
    }

private:
    using QObject::QObject;
};

TTracker::TTracker(CommandNumber commandNumber, TEventHandler* context, bool canUndo, bool causesChange, TView* view,
                   QPoint anchor)
    : TCommand(commandNumber, context, canUndo, causesChange), fView(view ? view->Reference() : CHandlerRef()),
      fInView(view != nullptr), fAnchor(anchor), fPrevious(anchor) {}

TTracker::~TTracker() {
    // A tracker freed while tracking takes itself out, so the filter cannot call it.
    if (gTracking == this)
        gTracking = nullptr;
}

TTracker* TTracker::TrackMouse(TrackPhase, QPoint, QPoint, QPoint, bool) { return this; }

void TTracker::TrackFeedback(QPainter&, TrackPhase, QPoint, QPoint, QPoint, bool) {}

QPoint TTracker::TrackConstrain(QPoint, QPoint, QPoint next) { return next; }

TView* TTracker::GetView() const { return static_cast<TView*>(fView.get()); }

QPoint TTracker::LocalPoint(QPoint global) const {
    // fInView remembers that a view was given, so a view that has since gone is not taken for a
    // tracker in global coordinates. In that case the last point is returned, which counts as no
    // movement unless TrackConstrain changes it.
    if (!fInView)
        return global;
    TView* view = GetView();
    QWidget* widget = view ? widgetOf(*view) : nullptr;
    return widget ? widget->mapFromGlobal(global) : fPrevious;
}

void TTracker::Process() {
    fPhase = trackPress;
    fMouseDidMove = false;
    // Only null counts here; another tracker returned in place of this one is not followed.
    fStopped = TrackMouse(trackPress, fAnchor, fAnchor, fAnchor, false) == nullptr;
    if (fStopped) {
        SetCanUndo(false);
        return;
    }
    TView* view = GetView();
    // Following needs a widget application, a button still held, a live widget if a view was
    // given, and no other tracker at work.
    const bool canFollow = qobject_cast<QApplication*>(QCoreApplication::instance()) && isMouseButtonDown() &&
                           (!fInView || (view && widgetOf(*view))) && !gTracking;
    if (!canFollow) {
        // The press is over (or there is no mouse to follow): a click at the anchor.
        Follow(trackRelease, fAnchor);
        // fTracking was not set on this path, so Finish would do nothing; DoIt is called directly
        // and CommandFinished is not.
        if (!fStopped)
            DoIt();
        return;
    }
    watchMouseButtons();
    fTracking = true;
    gTracking = this;
}

void TTracker::Follow(TrackPhase phase, QPoint next) {
    if (fStopped)
        return;
    // Constrained before it is compared: if TrackConstrain snaps to steps of 10, a move from 20 to
    // 23 gives 20 again and is dropped. A release is passed on even without movement.
    next = TrackConstrain(fAnchor, fPrevious, next);
    const bool moved = next != fPrevious;
    fMouseDidMove = fMouseDidMove || moved;
    fPhase = phase;
    if (phase == trackMove && !moved)
        return;
    fStopped = TrackMouse(phase, fAnchor, fPrevious, next, moved) == nullptr;
    if (fStopped)
        SetCanUndo(false);
    // Moved on only after TrackMouse, which needs both the old and the new point.
    fPrevious = next;
    if (TView* view = GetView())
        if (QWidget* widget = widgetOf(*view))
            widget->update();
}

void TTracker::Finish() {
    if (!fTracking)
        return;
    // Cleared before DoIt, so a second call returns at once and gTracking is free while the
    // command runs.
    fTracking = false;
    if (gTracking == this)
        gTracking = nullptr;
    if (!fStopped)
        DoIt();
    // Repainted with gTracking already cleared, so the feedback disappears from the view.
    if (TView* view = GetView())
        if (QWidget* widget = widgetOf(*view))
            widget->update();
    // Last: the application may free the tracker here.
    if (gApplication)
        gApplication->CommandFinished(this);
}

void TTracker::DrawFeedback(QPainter& painter) {
    // Follow has already moved fPrevious to the latest point, so it serves as both previous and
    // next.
    TrackFeedback(painter, fPhase, fAnchor, fPrevious, fPrevious, fMouseDidMove);
}

TTracker* currentTracker() { return gTracking; }

bool isMouseButtonDown() { return gButtonDown; }

void watchMouseButtons() {
    static bool watching = false;
    // Without a QApplication the flag stays unset, so a later call can still install the filter.
    if (watching || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    watching = true;
    qApp->installEventFilter(&CTrackingSession::shared());
}

void drawTrackingFeedback(TView& view, QPainter& painter) {
    // A tracker without a view has a null GetView and so matches no view here.
    if (gTracking && gTracking->GetView() == &view)
        gTracking->DrawFeedback(painter);
}
