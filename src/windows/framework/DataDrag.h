#pragma once
// Dragging data between the program's own views: an image from the thumbnail strip to the print
// queue, an overlay onto a layout, a tool from the designer's palette onto the layout page.
//
// A drag source wraps what it drags in a data package and posts a data dragger made with it
// (gApplication->PostCommand(NewDataDragger(std::move(package)))). Drop targets register drag
// handlers on their views, in one list for the whole program. While the mouse moves, the dragger
// finds the handler under it that accepts the package (of the window under the mouse, the one
// registered last wins), highlights that view, and moves the package's outline with the mouse
// in a small window of its own; on release it hands the package to the handler, which calls the
// target's drop function with the drop point inside the view.
//
// Files dragged in from the file manager onto a view with a handler become a file package
// (kFilePackageType) and reach the same handlers, highlight and drop function.
//
// Points are the screen's unless said otherwise. Event thread only.

#include "windows/framework/Tracker.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;
class TAdorner;
class TView;
class TWindow;

enum : CommandNumber { cDataDrag = 1100 };
inline constexpr OSType kLayoutObjectPackageType = 0x6C61796F; // 'layo'
inline constexpr OSType kFilePackageType = 0x66696C65;         // 'file'
inline constexpr OSType kImagePackageType = 0x7072696D;        // 'prim'

QPoint ViewToGlobalPt(const TView& view, QPoint local);
QPoint GlobalToViewPt(const TView& view, QPoint global);

// What is dragged. The package holds no resources of its own beyond its fields.
class TDataPackage {
public:
    // At `localPoint` of the source view (the press).
    TDataPackage(TView* sourceView, QPoint localPoint, OSType type);
    virtual ~TDataPackage() = default;
    TDataPackage(const TDataPackage&) = delete;
    TDataPackage& operator=(const TDataPackage&) = delete;

    OSType GetType() const { return fType; }
    TView* GetSourceView() const;
    QPoint GetGlobalClickPoint() const { return fGlobalClickPoint; }
    // The window under the mouse at the last look for a handler; null before one.
    TWindow* GetCurrentWindow() const;
    void SetCurrentWindow(TWindow* window);

    // The mouse moved by `delta`; the base does nothing.
    virtual void Offset(QPoint delta);
    virtual bool ContainsType(OSType type) const { return type == fType; }
    // The outline that follows the mouse: where it lies (empty for none) and its drawing, on the
    // screen; the base has none.
    virtual QRect GetOutlineBounds() const { return {}; }
    virtual void Draw(QPainter& painter) const;

private:
    OSType fType;
    CHandlerRef fSourceView;
    QPoint fGlobalClickPoint;
    CHandlerRef fCurrentWindow;
};

// A tool dragged from the designer's palette: its frame follows the mouse as a grey outline.
class TLayoutObjectPackage : public TDataPackage {
public:
    // `localFrame` in the source view's coordinates; `objectKind` names the layout object to make.
    TLayoutObjectPackage(TView* sourceView, QPoint localPoint, OSType type, const QRect& localFrame, OSType objectKind);

    QRect GetGlobalFrame() const { return fGlobalFrame; }
    OSType GetObjectKind() const { return fObjectKind; }

    void Offset(QPoint delta) override { fGlobalFrame.translate(delta); }
    QRect GetOutlineBounds() const override { return fGlobalFrame; }
    void Draw(QPainter& painter) const override;

private:
    QRect fGlobalFrame;
    OSType fObjectKind;
};

// Files dragged in from the file manager; the source is the view they were dragged onto.
class TFilePackage : public TDataPackage {
public:
    TFilePackage(TView* view, QPoint localPoint, std::vector<std::filesystem::path> files);
    const std::vector<std::filesystem::path>& GetFiles() const { return fFiles; }

private:
    std::vector<std::filesystem::path> fFiles;
};

// An image of the current sitting, dragged by its position in the sitting's list (from its
// thumbnails onto the print queue).
class TImagePackage : public TDataPackage {
public:
    TImagePackage(TView* sourceView, QPoint localPoint, short imageNumber)
        : TDataPackage(sourceView, localPoint, kImagePackageType), fImageNumber(imageNumber) {}
    short GetImageNumber() const { return fImageNumber; }

private:
    short fImageNumber;
};

// The target's drop function: the view, the drop point in the view's coordinates (inside its
// visible extent) and the package.
using DropFunction = std::function<void(TView& view, QPoint where, TDataPackage& package)>;

// One drop target. Registered while it lives; its owner deletes it before its view goes (a
// handler whose view is gone is never found).
class TDragHandler {
public:
    TDragHandler(TView* view, DropFunction drop);
    virtual ~TDragHandler();
    TDragHandler(const TDragHandler&) = delete;
    TDragHandler& operator=(const TDragHandler&) = delete;

    TView* GetView() const;
    TWindow* GetWindow() const;
    bool IsHilited() const { return fHilited; }

    // The base accepts nothing.
    virtual bool AcceptsPackage(const TDataPackage& package) const;
    virtual void EnterHandler(TDataPackage& package);
    virtual void LeaveHandler(TDataPackage& package);
    // Drops the package at the screen point: the point is brought inside the view's visible
    // extent, the highlight goes and the drop function (when there is one) is called.
    virtual void HandleDrop(QPoint globalPoint, TDataPackage& package);

    // The part of the view that shows, in its coordinates; empty when it does not show.
    QRect GetDropBounds() const;
    bool ContainsMouse(QPoint globalPoint) const;
    static QColor GetHiliteColor();
    // Draws or takes away the highlight (nothing when it is so already).
    void HiliteFeedBack(bool on);

private:
    CHandlerRef fView;
    CHandlerRef fWindow;
    DropFunction fDrop;
    bool fHilited = false;
    TAdorner* fHilite = nullptr;
};

// A handler that accepts the packages of one type.
class TSimpleDragHandler : public TDragHandler {
public:
    TSimpleDragHandler(TView* view, DropFunction drop, OSType acceptedType)
        : TDragHandler(view, std::move(drop)), fAcceptedType(acceptedType) {}
    bool AcceptsPackage(const TDataPackage& package) const override { return package.ContainsType(fAcceptedType); }

private:
    OSType fAcceptedType;
};

std::unique_ptr<TSimpleDragHandler> NewSimpleDragHandler(TView* view, DropFunction drop, OSType type);

// The registered handlers, first registered first.
const std::vector<TDragHandler*>& dragHandlers();
// The handler that takes the package at the screen point: of the program's window under the
// point (its content), the last registered whose view shows the point and that accepts the
// package; null for none. The window found is recorded in the package.
TDragHandler* FindDragHandler(QPoint globalPoint, TDataPackage& package);

// One drag in progress, tracked in screen coordinates. It owns the package.
class TDataDragger : public TTracker {
public:
    explicit TDataDragger(std::unique_ptr<TDataPackage> package);
    ~TDataDragger() override;

    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint previous, QPoint next, bool mouseDidMove) override;
    void DoIt() override;

    TDataPackage* GetPackage() const { return fPackage.get(); }
    TDragHandler* GetCurrentHandler() const { return fCurrentHandler; }
    // The window that shows the outline while it moves; null when there is none.
    QWidget* GetOutlineWindow() const;

private:
    friend class TDragHandler;
    void SetCurrentHandler(TDragHandler* handler);
    void ShowOutline();

    std::unique_ptr<TDataPackage> fPackage;
    TDragHandler* fCurrentHandler = nullptr;
    bool fDragging = false;
    QPoint fDropPoint;
    std::unique_ptr<QWidget> fOutline;
};

// A dragger for the package, tracking from its click point, for the caller to post.
TDataDragger* NewDataDragger(std::unique_ptr<TDataPackage> package);
