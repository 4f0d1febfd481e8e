#pragma once
// The zoomable view of the designer: a document of real units (CZoomScale, layout/design) shown
// at the zoom the operator clicks to. The widget takes the document's size in view pixels; inside
// a scroller the zoom keeps the spot clicked in the middle of what shows. The zoom's outlines run
// on a timer after the zoom has happened, so nothing waits on the event thread.

#include "layout/design/ZoomScale.h"
#include "windows/framework/DrawnView.h"

#include <QTimer>

class QScrollArea;

#include <vector>

class TScalableView : public TDrawnView {
public:
    // Frames of the zoom outlines and the time between them (about two ticks).
    static constexpr short kZoomFrames = 10;
    static constexpr int kZoomFrameMilliseconds = 33;

    TScalableView();
    ~TScalableView() override;

    // The document's size in real units (v height, h width); (1000, 1000) until a derived view
    // gives its own.
    virtual CLongPoint_AC GetRealSize() const { return fRealSize; }
    void SetRealSize(const CLongPoint_AC& size);
    virtual void RealSizeChanged() { AdjustFrame(); }
    virtual void ZoomFactorChanged();

    const CZoomScale& Zoom() const { return fZoom; }
    // The document's size in view pixels, which the widget is given.
    QSize ViewSize() const;
    void AdjustFrame();

    // Whether the view may zoom that way at its present size.
    bool CanZoom(bool zoomOut) const;
    // Zooms one level at `where` (view pixels); beyond the last level it beeps and changes
    // nothing. Answers whether the level changed.
    virtual bool DoZoom(bool zoomOut, QPoint where);
    // The zoom cursor: kNoZoomCursor, kZoomOutCursor with Option, kZoomInCursor.
    short GetZoomCursorID(bool optionDown) const;
    // The scroller the view is shown in; null when it has none.
    QScrollArea* GetScroller() const;
    // Whether the zoom outlines are still being shown.
    bool IsAnimatingZoom() const { return fOutlineFrame < fOutlines.size(); }
    // Ends the zoom outlines at once (a zoom the operator did not click to follow).
    void StopZoomOutlines();

    void DoPostCreate() override;
    // Zooms: out with Option (Alt) held, else in.
    void DoMouseCommand(const tMouseDown& mouse) override;
    void Draw(QPainter& painter, const QRect& area) override;

protected:
    // The area of the view that shows now (the scroller's viewport), in view pixels.
    QRect VisibleRect() const;
    // The room the view is shown in: the scroller's viewport, else the view's own size.
    QSize ShowingRoom() const;
    void DrawZoomOutline(QPainter& painter) const;

private:
    void ScrollTo(const CLongRect_AC& reveal);
    void NextZoomFrame();

    CLongPoint_AC fRealSize;
    CZoomScale fZoom;
    // The outlines relative to the visible area's top left, and the one showing.
    std::vector<CLongRect_AC> fOutlines;
    size_t fOutlineFrame = 0;
    QTimer fZoomTimer;
};
