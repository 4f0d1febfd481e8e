/*
 * Carries a data package from a source view to a drop function, for drags inside the program and
 * for files from the file manager. Handlers join one shared registry when built and leave it when
 * destroyed. TDataDragger and CFileDropFilter both ask FindDragHandler for the target under the
 * mouse, let the old handler leave before the new one enters, and finish through HandleDrop. For
 * the dragger, TrackMouse settles the target and the drop point, and DoIt makes the drop
 * afterwards.
 */
#include "windows/framework/DataDrag.h"

#include "platform/framework/Cursors.h"
#include "platform/framework/Views.h"
#include "windows/framework/Adorners.h"
#include "windows/framework/ChildObjects.h"
#include "windows/framework/PortFunctions.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowStacking.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {

// The pointers are borrowed: a handler adds itself in its constructor and erases itself in its
// destructor. The order of registration matters, because FindDragHandler searches from the back.
std::vector<TDragHandler*>& registry() {
    static auto* handlers = new std::vector<TDragHandler*>; // kept for the life of the process
    return *handlers;
}

// The dragger built last, or null. A handler's destructor uses it to clear the dragger's pointer
// to that handler.
TDataDragger* gDragging = nullptr;

// A three-pixel frame in the highlight colour along the inside of the target's edge.
class THiliteAdorner : public TAdorner {
public:
    THiliteAdorner() : TAdorner(0x68696C69) {} // 'hili'
    void Draw(QPainter& painter, const QRect& extent, const QRect& area) override {
        if (!extent.intersects(area))
            return;
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(TDragHandler::GetHiliteColor());
        // The side bars take their height from inner so the corners are painted once. For an
        // extent of 100 by 50 at (0, 0), the top bar covers rows 0 to 2, the bottom bar 47 to 49
        // and the sides 3 to 46.
        const QRect inner = extent.adjusted(3, 3, -3, -3);
        painter.drawRect(QRect(extent.left(), extent.top(), extent.width(), 3));
        painter.drawRect(QRect(extent.left(), extent.bottom() - 2, extent.width(), 3));
        painter.drawRect(QRect(extent.left(), inner.top(), 3, inner.height()));
        painter.drawRect(QRect(extent.right() - 2, inner.top(), 3, inner.height()));
        painter.restore();
    }
};

// The package's outline on the screen: a small window of its own over everything, which takes
// no input and never the focus.
class COutlineWindow : public QWidget {
public:
    explicit COutlineWindow(const TDataPackage& package)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                               Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus),
          fPackage(package) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("vornDragOutline"));
    }

    void follow() {
        const QRect bounds = fPackage.GetOutlineBounds();
        if (bounds.isEmpty()) {
            hide();
            return;
        }
        setGeometry(bounds);
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The package draws in screen coordinates, so the painter is shifted by the window's
        // position: with the window at (200, 100), screen point (210, 120) lands at (10, 20).
        painter.translate(-pos());
        fPackage.Draw(painter);
    }

private:
    // Borrowed from the dragger, which declares fPackage before fOutline, so this window is
    // destroyed before the package it refers to.
    const TDataPackage& fPackage;
};

// The front-most window under the point as the display stacks them, not as they were last
// activated: a floating window shown again over the window holding the keys is in front of it.
TWindow* windowAt(QPoint global) {
    for (TWindow* window : shownWindowsFrontToBack()) {
        const QWidget* widget = widgetOf(*window);
        if (widget && widget->isVisible() && widget->geometry().contains(global))
            return window;
    }
    return nullptr;
}

// Null data, or data without a local file URL, gives an empty list, from which makePackage makes
// no package.
std::vector<std::filesystem::path> localFilesOf(const QMimeData* data) {
    std::vector<std::filesystem::path> files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files.emplace_back(url.toLocalFile().toStdString());
    return files;
}

// Files from the file manager onto a view with a handler: the same handlers, highlight and drop
// as a drag inside the program, for a file package made when the drag enters.
class CFileDropFilter : public QObject {
public:
    static void watch(TView& view, QWidget& widget) {
        // Several handlers may sit on one view; they share a single filter, since a second one
        // would handle the same events again. The widget is the filter's parent and deletes it.
        if (findOwnChild<CFileDropFilter>(widget))
            return;
        widget.setAcceptDrops(true);
        new CFileDropFilter(view, widget);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* view = static_cast<TView*>(fView.get());
        if (!widget || !view)
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto& drag = static_cast<QDropEvent&>(*event);
            const QPoint local = drag.position().toPoint();
            // The mime data is read on entering and the package kept for the moves that follow.
            // Without local files fPackage becomes null, no handler is looked for and the drag is
            // ignored.
            if (event->type() == QEvent::DragEnter)
                fPackage = makePackage(*view, local, drag.mimeData());
            follow(fPackage ? FindDragHandler(widget->mapToGlobal(local), *fPackage) : nullptr);
            if (fHandler)
                drag.acceptProposedAction();
            else
                drag.ignore();
            return true;
        }
        case QEvent::DragLeave:
            // The handler leaves before the package is reset, because LeaveHandler is given the
            // package.
            follow(nullptr);
            fPackage.reset();
            return true;
        case QEvent::Drop: {
            auto& drop = static_cast<QDropEvent&>(*event);
            const QPoint global = widget->mapToGlobal(drop.position().toPoint());
            if (!fPackage)
                fPackage = makePackage(*view, drop.position().toPoint(), drop.mimeData());
            // Looked up afresh at the drop point and held in a local variable, since the next call
            // clears fHandler and takes the highlight away.
            TDragHandler* handler = fPackage ? FindDragHandler(global, *fPackage) : nullptr;
            follow(nullptr);
            if (!handler) {
                drop.ignore();
                fPackage.reset();
                return true;
            }
            drop.acceptProposedAction();
            // Last: the drop may close the window, and this filter with its widget.
            std::unique_ptr<TDataPackage> package = std::move(fPackage);
            // The package now belongs to this function, so it stays alive for the handler even if
            // the filter is deleted during the call. No member may be used after this.
            runAsEvent([&] { handler->HandleDrop(global, *package); });
            return true;
        }
        default:
            return false;
        }
    }

    // A handler going away while files hover over it.
    void forget(TDragHandler* handler) {
        // The pointer is just cleared, without LeaveHandler: the caller is the handler's
        // destructor, which has already removed the highlight.
        if (fHandler == handler)
            fHandler = nullptr;
    }

private:
    CFileDropFilter(TView& view, QWidget& widget) : QObject(&widget), fView(view.Reference()) {
        widget.installEventFilter(this);
    }

    static std::unique_ptr<TDataPackage> makePackage(TView& view, QPoint local, const QMimeData* data) {
        std::vector<std::filesystem::path> files = localFilesOf(data);
        if (files.empty())
            return nullptr;
        return std::make_unique<TFilePackage>(&view, local, std::move(files));
    }

    void follow(TDragHandler* handler) {
        if (handler == fHandler)
            return;
        // There may be a handler but no package when a new drag without local files enters before
        // the old one has left. LeaveHandler needs a package, so then the highlight alone is
        // switched off.
        if (fHandler && fPackage)
            fHandler->LeaveHandler(*fPackage);
        else if (fHandler)
            fHandler->HiliteFeedBack(false);
        fHandler = handler;
        if (fHandler && fPackage)
            fHandler->EnterHandler(*fPackage);
    }

    CHandlerRef fView;
    std::unique_ptr<TDataPackage> fPackage;
    TDragHandler* fHandler = nullptr;
};

} // namespace

QPoint ViewToGlobalPt(const TView& view, QPoint local) {
    // Without a widget the point passes through unchanged, here and in GlobalToViewPt, so the two
    // stay inverse to each other.
    const QWidget* widget = widgetOf(view);
    return widget ? widget->mapToGlobal(local) : local;
}

QPoint GlobalToViewPt(const TView& view, QPoint global) {
    const QWidget* widget = widgetOf(view);
    return widget ? widget->mapFromGlobal(global) : global;
}

// --- packages ---

TDataPackage::TDataPackage(TView* sourceView, QPoint localPoint, OSType type)
    : fType(type), fSourceView(sourceView ? sourceView->Reference() : CHandlerRef()),
      fGlobalClickPoint(sourceView ? ViewToGlobalPt(*sourceView, localPoint) : localPoint) {}

TView* TDataPackage::GetSourceView() const { return static_cast<TView*>(fSourceView.get()); }

TWindow* TDataPackage::GetCurrentWindow() const { return static_cast<TWindow*>(fCurrentWindow.get()); }

void TDataPackage::SetCurrentWindow(TWindow* window) { fCurrentWindow = window ? window->Reference() : CHandlerRef(); }

void TDataPackage::Offset(QPoint) {}

void TDataPackage::Draw(QPainter&) const {}

TLayoutObjectPackage::TLayoutObjectPackage(TView* sourceView, QPoint localPoint, OSType type, const QRect& localFrame,
                                           OSType objectKind)
    : TDataPackage(sourceView, localPoint, type),
      fGlobalFrame(sourceView ? QRect(ViewToGlobalPt(*sourceView, localFrame.topLeft()), localFrame.size())
                              : localFrame),
      fObjectKind(objectKind) {}

void TLayoutObjectPackage::Draw(QPainter& painter) const {
    painter.setPen(QPen(Qt::black, 1));
    myGrayPattern(painter);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and height.
    // Taking one off keeps the right and bottom lines inside the outline window, which is exactly
    // as large as the frame.
    painter.drawRect(fGlobalFrame.adjusted(0, 0, -1, -1));
}

TFilePackage::TFilePackage(TView* view, QPoint localPoint, std::vector<std::filesystem::path> files)
    : TDataPackage(view, localPoint, kFilePackageType), fFiles(std::move(files)) {}

// --- handlers ---

TDragHandler::TDragHandler(TView* view, DropFunction drop)
    : fView(view ? view->Reference() : CHandlerRef()), fWindow(), fDrop(std::move(drop)) {
    // The window is looked up once, here, so the view must already be in its window:
    // FindDragHandler compares this reference and never finds a handler without one.
    if (TWindow* window = view ? view->GetWindow() : nullptr)
        fWindow = window->Reference();
    registry().push_back(this);
    // A drag starts with a press: the buttons must be watched before it comes.
    watchMouseButtons();
    // File drops are watched only if the view already has its widget at this point.
    if (QWidget* widget = view ? widgetOf(*view) : nullptr)
        CFileDropFilter::watch(*view, *widget);
}

TDragHandler::~TDragHandler() {
    // The highlight goes first, while the view can still be reached. The steps after it remove the
    // pointers to this handler from the registry, the dragger and the file filter, which would
    // otherwise call a destroyed object.
    HiliteFeedBack(false);
    auto& handlers = registry();
    handlers.erase(std::remove(handlers.begin(), handlers.end(), this), handlers.end());
    if (gDragging && gDragging->fCurrentHandler == this)
        gDragging->fCurrentHandler = nullptr;
    if (TView* view = GetView())
        if (QWidget* widget = widgetOf(*view))
            if (auto* filter = findOwnChild<CFileDropFilter>(*widget))
                filter->forget(this);
}

TView* TDragHandler::GetView() const { return static_cast<TView*>(fView.get()); }

TWindow* TDragHandler::GetWindow() const { return static_cast<TWindow*>(fWindow.get()); }

bool TDragHandler::AcceptsPackage(const TDataPackage&) const { return false; }

void TDragHandler::EnterHandler(TDataPackage&) { HiliteFeedBack(true); }

void TDragHandler::LeaveHandler(TDataPackage&) { HiliteFeedBack(false); }

QRect TDragHandler::GetDropBounds() const {
    const TView* view = GetView();
    const QWidget* widget = view ? widgetOf(*view) : nullptr;
    if (!widget || !widget->isVisible())
        return {};
    // The bounding box of what the parents leave unclipped. The empty rectangle returned for a
    // hidden view contains no point, so ContainsMouse is then false.
    return widget->visibleRegion().boundingRect();
}

bool TDragHandler::ContainsMouse(QPoint globalPoint) const {
    const TView* view = GetView();
    return view && GetDropBounds().contains(GlobalToViewPt(*view, globalPoint));
}

// Channels run from 0 to 65535, so this is about (179, 152, 255) in eight-bit terms, fully opaque.
QColor TDragHandler::GetHiliteColor() { return QColor(QRgba64::fromRgba64(46000, 39000, 65535, 65535)); }

void TDragHandler::HiliteFeedBack(bool on) {
    if (on == fHilited)
        return;
    fHilited = on;
    TView* view = GetView();
    if (!view)
        return;
    // AddAdorner takes the adorner over; fHilite is kept just to name it for removal and is
    // emptied as it is handed back.
    if (on)
        fHilite = AddAdorner(*view, std::make_unique<THiliteAdorner>());
    else if (fHilite)
        RemoveAdorner(*view, std::exchange(fHilite, nullptr));
}

void TDragHandler::HandleDrop(QPoint globalPoint, TDataPackage& package) {
    TView* view = GetView();
    if (!view)
        return;
    const QRect bounds = GetDropBounds();
    QPoint where = GlobalToViewPt(*view, globalPoint);
    // right() and bottom() are the last pixels inside: with bounds of 100 by 50 at (0, 0), the
    // point (120, -5) becomes (99, 0). Empty bounds are left out because std::clamp needs a lower
    // limit no greater than the upper.
    if (!bounds.isEmpty())
        where = QPoint(std::clamp(where.x(), bounds.left(), bounds.right()),
                       std::clamp(where.y(), bounds.top(), bounds.bottom()));
    HiliteFeedBack(false);
    if (fDrop)
        fDrop(*view, where, package);
}

std::unique_ptr<TSimpleDragHandler> NewSimpleDragHandler(TView* view, DropFunction drop, OSType type) {
    return std::make_unique<TSimpleDragHandler>(view, std::move(drop), type);
}

const std::vector<TDragHandler*>& dragHandlers() { return registry(); }

TDragHandler* FindDragHandler(QPoint globalPoint, TDataPackage& package) {
    TWindow* window = windowAt(globalPoint);
    if (!window)
        return nullptr;
    package.SetCurrentWindow(window);
    const auto& handlers = registry();
    // Backwards, so the latest registered handler wins where views overlap. AcceptsPackage is
    // asked last, when the package already knows its current window.
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if ((*it)->GetWindow() == window && (*it)->GetView() && (*it)->ContainsMouse(globalPoint) &&
            (*it)->AcceptsPackage(package))
            return *it;
    return nullptr;
}

// --- the dragger ---

TDataDragger::TDataDragger(std::unique_ptr<TDataPackage> package)
    : TTracker(cDataDrag, nullptr, false, false, nullptr, package ? package->GetGlobalClickPoint() : QPoint()),
      fPackage(std::move(package)) {
    // The base class is built before fPackage takes the package over, which is why its click point
    // can still be read there. A null package starts at (0, 0), and TrackMouse then returns null.
    gDragging = this;
    // The package's cursor shows for as long as the drag lasts.
    mySetCursor(kDragPackageCursorID);
}

TDataDragger::~TDataDragger() {
    if (gDragging == this)
        gDragging = nullptr;
    // The package is still alive here, so a handler left highlighted by an unfinished drag gets
    // its LeaveHandler. After DoIt there is no current handler and nothing is called.
    SetCurrentHandler(nullptr);
    // If another cursor has been set meanwhile, it is left alone.
    if (shownCursorID() == kDragPackageCursorID)
        SetCursor(&standardArrowCursor());
}

QWidget* TDataDragger::GetOutlineWindow() const { return fOutline.get(); }

void TDataDragger::SetCurrentHandler(TDragHandler* handler) {
    // Moves within one target stop here, so its highlight is not removed and drawn again.
    if (handler == fCurrentHandler)
        return;
    if (fCurrentHandler && fPackage)
        fCurrentHandler->LeaveHandler(*fPackage);
    fCurrentHandler = handler;
    if (fCurrentHandler && fPackage)
        fCurrentHandler->EnterHandler(*fPackage);
}

void TDataDragger::ShowOutline() {
    if (!fPackage || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    // Made at the first real move, so a plain click never creates a window.
    if (!fOutline)
        fOutline = std::make_unique<COutlineWindow>(*fPackage);
    static_cast<COutlineWindow&>(*fOutline).follow();
}

TTracker* TDataDragger::TrackMouse(TrackPhase phase, QPoint, QPoint previous, QPoint next, bool mouseDidMove) {
    if (!fPackage)
        return nullptr;
    // A press resets the state, moves choose the target and shift the package, and the release
    // settles the result. Returning this at the release means a drop is due; null means there is
    // none.
    switch (phase) {
    case trackPress:
        fDragging = false;
        return this;
    case trackMove:
        if (!mouseDidMove)
            return this;
        SetCurrentHandler(FindDragHandler(next, *fPackage));
        // Set by a real move alone, so a press and release on the spot drops nothing, even over a
        // handler.
        fDragging = true;
        // The package gets steps, not positions: moving from (10, 10) to (15, 12) passes (5, 2).
        // Each step must be passed once or the outline drifts from the mouse.
        fPackage->Offset(next - previous);
        ShowOutline();
        return this;
    case trackRelease:
        // Covers the last stretch when the mouse is released away from the last move. If the
        // points are equal, the handler already found stands.
        if (fDragging && next != previous) {
            SetCurrentHandler(FindDragHandler(next, *fPackage));
            fPackage->Offset(next - previous);
        }
        // Kept for DoIt, which is given no point.
        fDropPoint = next;
        if (fOutline)
            fOutline->hide();
        if (!fDragging || !fCurrentHandler) {
            SetCurrentHandler(nullptr);
            return nullptr;
        }
        return this;
    }
    return this;
}

void TDataDragger::DoIt() {
    // The pointer is emptied before the drop, so the destructor does not call LeaveHandler on a
    // handler that has had its drop and may be gone. HandleDrop removes the highlight itself.
    if (TDragHandler* handler = std::exchange(fCurrentHandler, nullptr); handler && fPackage)
        handler->HandleDrop(fDropPoint, *fPackage);
}

TDataDragger* NewDataDragger(std::unique_ptr<TDataPackage> package) { return new TDataDragger(std::move(package)); }
