#include "windows/layout/LayoutTrackers.h"

#include "layout/design/DesignTools.h"
#include "layout/design/MarchingAnts.h"
#include "windows/layout/AntsDrawing.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A resize or a drawing smaller than this in view pixels, either way, is no change.
constexpr SInt32 kSmallestViewSide = 2;

CLongRect_AC normalised(CLongRect_AC r) {
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Kept on the page: no edge before its origin or beyond its size.
CLongRect_AC clippedToPage(CLongRect_AC r, const CLongPoint_AC& page) {
    r.left = std::clamp(r.left, 0, page.h);
    r.right = std::clamp(r.right, 0, page.h);
    r.top = std::clamp(r.top, 0, page.v);
    r.bottom = std::clamp(r.bottom, 0, page.v);
    return r;
}

CLongPoint_AC realPoint(const TLayoutView& view, QPoint point) {
    CLongPoint_AC real{point.y(), point.x()};
    view.Zoom().View2RealPt(real);
    return real;
}

CLongPoint_AC realMove(const TLayoutView& view, QPoint move) {
    CLongPoint_AC real{move.y(), move.x()};
    view.Zoom().View2RealSize(real);
    return real;
}

// Whether real bounds are large enough to keep at the view's zoom.
bool largeEnough(const TLayoutView& view, const CLongRect_AC& real) {
    const CLongPoint_AC smallest = realMove(view, {kSmallestViewSide, kSmallestViewSide});
    return real.right - real.left > smallest.h && real.bottom - real.top > smallest.v;
}

// The base of the three: the layout view it tracks in, and its rectangle for the ants.
class TLayoutTracker : public TTracker {
public:
    TLayoutTracker(CommandNumber number, TLayoutView& view, QPoint anchor, bool undoable)
        : TTracker(number, &view, undoable, undoable, &view, anchor) {}

protected:
    TLayoutView* layoutView() const { return dynamic_cast<TLayoutView*>(GetView()); }
};

class TResizeTracker : public TLayoutTracker {
public:
    TResizeTracker(TLayoutView& view, QPoint anchor, TLayoutObject& object, short handle, bool proportional)
        : TLayoutTracker(cResizeObject, view, anchor, true), fObject(&object), fBefore(object.Bounds()),
          fAfter(fBefore), fHandle(handle), fProportional(proportional) {}

    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint, QPoint next, bool) override {
        TLayoutView* view = layoutView();
        if (!view || !view->HoldsObject(fObject))
            return nullptr;
        fAfter = boundsFor(*view, next - anchor);
        view->ShowInfo(fAfter, {fAfter.bottom - fBefore.bottom, fAfter.right - fBefore.right});
        // A click on a handle, or a size too small to keep, changes nothing.
        if (phase == trackRelease && (fAfter == fBefore || !largeEnough(*view, fAfter)))
            return nullptr;
        return this;
    }
    void TrackFeedback(QPainter& painter, TrackPhase, QPoint, QPoint, QPoint, bool mouseDidMove) override {
        if (TLayoutView* view = layoutView(); view && mouseDidMove)
            drawAntsFrame(painter, view->ViewRect(fAfter), marchingAnts().selection);
    }
    void DoIt() override { resizeTo(fAfter); }
    void UndoIt() override { resizeTo(fBefore); }

private:
    CLongRect_AC boundsFor(const TLayoutView& view, QPoint move) const {
        return clippedToPage(resizedBounds(fBefore, fHandle, realMove(view, move), fProportional), view.GetRealSize());
    }
    void resizeTo(const CLongRect_AC& bounds) const {
        if (TLayoutView* view = layoutView())
            view->ResizeObject(fObject, bounds);
    }

    TLayoutObject* fObject;
    const CLongRect_AC fBefore;
    CLongRect_AC fAfter;
    const short fHandle;
    const bool fProportional;
};

// Selects with a rectangle: each object wholly inside it changes its selection.
class TRubberBand : public TLayoutTracker {
public:
    TRubberBand(TLayoutView& view, QPoint anchor) : TLayoutTracker(cRubberBandSelect, view, anchor, false) {}

    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint, QPoint next, bool) override {
        fBand = QRect(anchor, next).normalized();
        if (TLayoutView* view = layoutView()) {
            const CLongPoint_AC from = realPoint(*view, fBand.topLeft());
            const CLongPoint_AC size = realMove(*view, QPoint(fBand.width(), fBand.height()));
            view->ShowInfo({from.v, from.h, from.v + size.v, from.h + size.h}, size);
        }
        return phase == trackRelease && next == anchor ? nullptr : this;
    }
    void TrackFeedback(QPainter& painter, TrackPhase, QPoint, QPoint, QPoint, bool mouseDidMove) override {
        if (mouseDidMove)
            drawAntsFrame(painter, fBand, marchingAnts().selection);
    }
    void DoIt() override {
        TLayoutView* view = layoutView();
        if (!view)
            return;
        for (TLayoutObject* object : view->ObjectOrder())
            if (fBand.contains(view->ViewRect(object->Bounds())))
                view->ToggleSelectObject(object);
    }

private:
    QRect fBand;
};

// A new object of one kind at bounds, made when done: it lies in front of the others; undo takes
// it away and keeps it, redo puts the same object back at the same depth.
class CNewObjectPlacing {
public:
    explicit CNewObjectPlacing(OSType kind) : fKind(kind) {}

    void Do(TLayoutView& view, TCommand& command, CLongRect_AC bounds) {
        const bool made = !fTakenBack;
        std::unique_ptr<TLayoutObject> object = made ? view.MakeDrawnObject(fKind, bounds) : std::move(fTakenBack);
        if (!object) {
            // Its kind's rules made nothing (or something else, undone on its own).
            command.SetCanUndo(false);
            return;
        }
        // A background colour lies behind everything; other objects on top.
        if (!fPlace)
            fPlace = fKind == fourCC("bkco") ? 0 : view.GetLayoutObjects().size();
        const bool wasChanged = view.IsChanged();
        fObject = view.InsertObject(*fPlace, std::move(object));
        view.SelectAll(false);
        view.SelectObject(fObject, true);
        if (made && !view.NewObjectPlaced(fObject)) {
            // Given nothing to show, the object goes again and leaves nothing to undo.
            view.DelObject(fObject);
            fObject = nullptr;
            view.SetChanged(wasChanged);
            command.SetCanUndo(false);
        }
        // One object per pick of the tool: the arrow is back for working on it.
        if (made)
            view.ChooseArrowTool();
    }
    void Undo(TLayoutView& view) {
        if (fObject)
            fTakenBack = view.DelObject(fObject);
    }

private:
    OSType fKind;
    TLayoutObject* fObject = nullptr;
    std::optional<size_t> fPlace;
    std::unique_ptr<TLayoutObject> fTakenBack;
};

// Draws a new object of one kind: the rectangle from the press to the release, on the page.
class TObjectDrawer : public TLayoutTracker {
public:
    TObjectDrawer(TLayoutView& view, QPoint anchor, OSType kind)
        : TLayoutTracker(cDrawObject, view, anchor, true), fPlacing(kind) {}

    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint, QPoint next, bool) override {
        TLayoutView* view = layoutView();
        if (!view)
            return nullptr;
        const CLongPoint_AC from = realPoint(*view, anchor), to = realPoint(*view, next);
        fBounds = clippedToPage(normalised({from.v, from.h, to.v, to.h}), view->GetRealSize());
        view->ShowInfo(fBounds, {fBounds.bottom - fBounds.top, fBounds.right - fBounds.left});
        if (phase == trackRelease && !largeEnough(*view, fBounds))
            return nullptr;
        return this;
    }
    void TrackFeedback(QPainter& painter, TrackPhase, QPoint, QPoint, QPoint, bool mouseDidMove) override {
        if (TLayoutView* view = layoutView(); view && mouseDidMove)
            drawAntsFrame(painter, view->ViewRect(fBounds), marchingAnts().selection);
    }
    void DoIt() override {
        if (TLayoutView* view = layoutView())
            fPlacing.Do(*view, *this, fBounds);
    }
    void UndoIt() override {
        if (TLayoutView* view = layoutView())
            fPlacing.Undo(*view);
    }

private:
    CLongRect_AC fBounds;
    CNewObjectPlacing fPlacing;
};

// A tool dropped from the palette: the object of its kind made at the drop point.
class TObjectDropCommand : public TCommand {
public:
    TObjectDropCommand(TLayoutView& view, OSType kind, const CLongRect_AC& bounds)
        : TCommand(cDrawObject, &view, true, true), fBounds(bounds), fPlacing(kind) {}
    void DoIt() override {
        if (auto* view = dynamic_cast<TLayoutView*>(GetContext()))
            fPlacing.Do(*view, *this, fBounds);
    }
    void UndoIt() override {
        if (auto* view = dynamic_cast<TLayoutView*>(GetContext()))
            fPlacing.Undo(*view);
    }

private:
    CLongRect_AC fBounds;
    CNewObjectPlacing fPlacing;
};

} // namespace

short handleAt(const QRect& viewRect, QPoint point) {
    const auto near = [point](QPoint corner) { return QRect(corner - QPoint(3, 3), QSize(7, 7)).contains(point); };
    if (near(viewRect.bottomRight()))
        return kBottomRightHandle;
    if (near(viewRect.topRight()))
        return kTopRightHandle;
    if (near(viewRect.topLeft()))
        return kTopLeftHandle;
    if (near(viewRect.bottomLeft()))
        return kBottomLeftHandle;
    return kNoHandle;
}

CLongRect_AC resizedBounds(const CLongRect_AC& start, short handle, const CLongPoint_AC& move, bool proportional) {
    CLongRect_AC r = start;
    const SInt32 dh = move.h;
    SInt32 dv = move.v;
    const double width = double(start.right) - start.left, height = double(start.bottom) - start.top;
    if (proportional && width > 0 && height > 0) {
        // Only the horizontal move counts; the height follows it. Dragging a left handle right
        // narrows the object, so its vertical edge moves against the way a right handle's would.
        const SInt32 follow = SInt32(std::trunc(dh * height / width));
        const bool left = handle == kTopLeftHandle || handle == kBottomLeftHandle;
        const bool top = handle == kTopLeftHandle || handle == kTopRightHandle;
        dv = (left == top) ? follow : -follow;
    }
    switch (handle) {
    case kTopLeftHandle:
        r.left += dh, r.top += dv;
        break;
    case kBottomLeftHandle:
        r.left += dh, r.bottom += dv;
        break;
    case kTopRightHandle:
        r.right += dh, r.top += dv;
        break;
    case kBottomRightHandle:
        r.right += dh, r.bottom += dv;
        break;
    default:
        break;
    }
    return normalised(r);
}

std::unique_ptr<TTracker> makeResizeTracker(TLayoutView& view, QPoint anchor, TLayoutObject& object, short handle,
                                            bool proportional) {
    return std::make_unique<TResizeTracker>(view, anchor, object, handle, proportional);
}

std::unique_ptr<TTracker> makeRubberBand(TLayoutView& view, QPoint anchor) {
    return std::make_unique<TRubberBand>(view, anchor);
}

std::unique_ptr<TTracker> makeObjectDrawer(TLayoutView& view, QPoint anchor, OSType kind) {
    return std::make_unique<TObjectDrawer>(view, anchor, kind);
}

std::unique_ptr<TCommand> makeObjectDrop(TLayoutView& view, OSType kind, QPoint where) {
    // A quarter of the page's shorter side, its top left at the drop point, kept on the page.
    const CLongPoint_AC page = view.GetRealSize();
    const SInt32 side = std::max<SInt32>(std::min(page.h, page.v) / 4, 1);
    const CLongPoint_AC at = realPoint(view, where);
    const SInt32 left = std::clamp<SInt32>(at.h, 0, std::max<SInt32>(page.h - side, 0));
    const SInt32 top = std::clamp<SInt32>(at.v, 0, std::max<SInt32>(page.v - side, 0));
    return std::make_unique<TObjectDropCommand>(view, kind,
                                                clippedToPage({top, left, top + side, left + side}, page));
}
