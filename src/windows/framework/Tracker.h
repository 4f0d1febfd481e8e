#pragma once
// A tracker: a command that follows the mouse from a press to its release. A view's mouse
// command makes one at the press point and posts it (TApplication::PostCommand); when the queue
// runs it, it tracks: TrackMouse gets the press, every move and the release, with the anchor
// (the press point), the previous and the next point, and the tracker's feedback is drawn over
// its view after each move. At the release the command is done (DoIt) unless TrackMouse stopped
// it, and an undoable tracker becomes the application's last command, for Undo.
//
// Points are in the view's coordinates, or the screen's when the tracker has no view. A press
// that ended before the tracker ran is tracked as a press and a release at the anchor, so a quick
// click behaves as a click.

#include "platform/framework/Command.h"

#include <QPoint>

class QPainter;
class TView;

enum TrackPhase : short {
    trackPress = 0,
    trackMove = 1,
    trackRelease = 2,
};

class TTracker : public TCommand {
public:
    TTracker(CommandNumber commandNumber, TEventHandler* context, bool canUndo, bool causesChange, TView* view,
             QPoint anchor);
    ~TTracker() override;

    // Answers the tracker to go on tracking (itself), or null to stop: then the command is not
    // done. The base goes on.
    virtual TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool mouseDidMove);
    // Draws the feedback of the current point over the view (the view was drawn just before);
    // the base draws none.
    virtual void TrackFeedback(QPainter& painter, TrackPhase phase, QPoint anchor, QPoint previous, QPoint next,
                               bool mouseDidMove);
    // Where the mouse counts as being; the base takes the point as it is.
    virtual QPoint TrackConstrain(QPoint anchor, QPoint previous, QPoint next);

    // The view tracked in; null once it is gone, or for a tracker in screen coordinates.
    TView* GetView() const;
    QPoint GetAnchor() const { return fAnchor; }
    bool IsTracking() const { return fTracking; }
    // Whether TrackMouse stopped the tracker before its release.
    bool WasStopped() const { return fStopped; }

    // Draws the feedback of the last point with the tracked view's painter.
    void DrawFeedback(QPainter& painter);

    void Process() override;
    bool IsFinishingLater() const override { return fTracking; }

private:
    friend class CTrackingSession;
    // A point of the screen in the tracker's coordinates.
    QPoint LocalPoint(QPoint global) const;
    void Follow(TrackPhase phase, QPoint next);
    void Finish();

    CHandlerRef fView;
    bool fInView;
    QPoint fAnchor;
    QPoint fPrevious;
    TrackPhase fPhase = trackPress;
    bool fMouseDidMove = false;
    bool fTracking = false;
    bool fStopped = false;
};

// The tracker following the mouse now; null when none is.
TTracker* currentTracker();
// Whether a mouse button is held, as the program's windows saw it.
bool isMouseButtonDown();
// Starts watching the mouse buttons for isMouseButtonDown; every window does it (safe to repeat).
void watchMouseButtons();
// Draws the current tracker's feedback when it tracks in `view`.
void drawTrackingFeedback(TView& view, QPainter& painter);
