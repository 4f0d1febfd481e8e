/*
 * Runs the modal mask dialogs and the picture in which their masks are drawn. poseMaskDialog hands
 * the image and masks to the picture, poses the window and reads the masks back only after OK. In
 * the picture a mouse press opens a drag in fSelection, a TSelectionTracker follows the mouse, and
 * its DoIt gives the final rectangle back through SetSelection. fSelection holds view coordinates
 * while callers use image coordinates, so the fit in fFit is brought up to date before masks are
 * loaded, read, drawn or begun.
 */
#include "windows/chromakey/MaskEditor.h"

#include "chromakey/KeyerManager.h"
#include "windows/chromakey/KeyScreenPicture.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/HiddenFloatWindows.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QPen>

#include <algorithm>

namespace {

// Without a 'view' subview poseMaskDialog gives up and returns false, whereas without a 'prim'
// cluster new masks simply become rectangles.
constexpr OSType kPictureID = fourCC("view");
constexpr OSType kShapeCluster = fourCC("prim");
constexpr OSType kClearMasks = fourCC("clma");
constexpr OSType kOK = fourCC("ok  ");

// Adds width and height because QRect::right() and bottom() lie one short of the exclusive edges a
// Rect has. A QRect at x 10, y 20, 30 wide and 40 high becomes top 20, left 10, bottom 60, right
// 40.
Rect toRect(const QRect& r) {
    return Rect{SInt16(r.top()), SInt16(r.left()), SInt16(r.top() + r.height()), SInt16(r.left() + r.width())};
}

QRect toQRect(const tJunkMaskStructure& m) { return QRect(m.left, m.top, m.right - m.left, m.bottom - m.top); }

// The marching-ants frame of a mask shape.
void frameShape(QPainter& painter, const QRect& area, OSType shape, int phase) {
    // The solid white line goes down first and the black dashes over it, four on and four off, so
    // the frame shows on dark and light images alike. In the other order white would cover the
    // dashes.
    QPen white(Qt::white, 1);
    QPen ants(Qt::black, 1, Qt::CustomDashLine);
    ants.setDashPattern({4, 4});
    ants.setDashOffset(phase);
    painter.setBrush(Qt::NoBrush);
    for (const QPen& pen : {white, ants}) {
        painter.setPen(pen);
        if (shape == kOvalMaskShape)
            painter.drawEllipse(area);
        else
            painter.drawRect(area);
    }
}

// Poses the dialog over the image with the masks; true and the masks after OK.
bool poseMaskDialog(short viewID, GWorldPtr image, tMaskSet& masks) {
    // Declared before the window, so it is destroyed after it on each way out.
    CHiddenFloatWindows hidden;
    hidden.HideUnderAWholeDisplayWindow();
    std::unique_ptr<TWindow> window = NewTemplateWindowOrNull(viewID);
    if (!window)
        return false;
    auto* picture = findSubViewAs<TCompositeMaskPicture>(*window, kPictureID);
    if (!picture)
        return false;
    // The image must be set before the masks, since its bounds decide the fit by which
    // SetSelection2 converts them.
    picture->SetOffscreen(image);
    picture->SetSelection2(masks);
    const bool ok = PoseModally(*window) == kOK;
    // Read while the image is still attached: SetOffscreen(nullptr) below changes the fit. After
    // any other answer the caller's masks stay untouched.
    if (ok)
        masks = picture->GetSelectionData();
    window->Show(false);
    picture->SetOffscreen(nullptr);
    return ok;
}

// Follows the mouse over the mask picture and Shift while it is there: the picture's cursor
// over it, the arrow again when it leaves.
class CMaskCursor : public QObject {
public:
    // The widget is the QObject parent and deletes this filter with itself. The picture is held by
    // reference and must still exist whenever an event arrives.
    CMaskCursor(const TCompositeMaskPicture& picture, QWidget& widget)
        : QObject(&widget), fPicture(picture), fWidget(widget) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on both the picture's widget and its window, so the mouse cases check
        // which of them the event was meant for.
        switch (event->type()) {
        case QEvent::Enter:
            if (watched == &fWidget) {
                Entered();
                // Shift may have gone down before the mouse came in, with no key event seen here,
                // so its present state is queried.
                fPicture.ShowCursor(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
            }
            break;
        case QEvent::MouseMove:
            if (watched == &fWidget) {
                Entered();
                fPicture.ShowCursor(static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier));
            }
            break;
        case QEvent::Leave:
            if (watched == &fWidget && fInside) {
                fInside = false;
                SetCursor(&standardArrowCursor());
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // These come by way of the window, hence the test that the mouse is over the picture.
            // Pressing Shift shows the add cursor and releasing it the plain one.
            if (fInside && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift)
                fPicture.ShowCursor(event->type() == QEvent::KeyPress);
            break;
        default:
            break;
        }
        // Events are only observed; returning true would keep them from the widget and the window.
        return false;
    }

private:
    // Shift reaches the window, not the picture (which does not take the keys).
    void Entered() {
        // Moves the key filter along when the widget turns up in another window. fWindow is a
        // QPointer, so a window already destroyed reads as null and is not called.
        fInside = true;
        if (QWidget* window = fWidget.window(); window && window != fWindow) {
            if (fWindow)
                fWindow->removeEventFilter(this);
            fWindow = window;
            window->installEventFilter(this);
        }
    }

    const TCompositeMaskPicture& fPicture;
    QWidget& fWidget;
    QPointer<QWidget> fWindow;
    bool fInside = false;
};

} // namespace

// Resets only the two mask cursors; a cursor set by someone else is left alone.
TCompositeMaskPicture::~TCompositeMaskPicture() {
    // The picture's cursor goes with it.
    if (shownCursorID() == kMaskCursor || shownCursorID() == kAddMaskCursor)
        SetCursor(&standardArrowCursor());
}

void TCompositeMaskPicture::DoPostCreate() {
    TDrawnView::DoPostCreate();
    if (QWidget* widget = widgetOf(*this)) {
        // Without tracking, Qt sends mouse moves only while a button is down, and the cursor would
        // not follow a plain hover.
        widget->setMouseTracking(true);
        widget->installEventFilter(new CMaskCursor(*this, *widget));
    }
}

void TCompositeMaskPicture::ShowCursor(bool shiftHeld) const { mySetCursor(GetCursorID(shiftHeld)); }

// fShown has to be dropped here because Draw remakes it only on a change of size, and a new image
// may fit to the same size. Clearing fFit makes UpdateFit start from a default fit instead of the
// former image's.
void TCompositeMaskPicture::SetOffscreen(GWorldPtr image) {
    fImage = image;
    fShown = QImage();
    fFit = {};
    UpdateFit();
    Invalidate();
}

void TCompositeMaskPicture::UpdateFit() {
    Rect bounds{};
    if (fImage)
        GetPortBounds(fImage, &bounds);
    const QSize size = GetSize();
    const tMaskFit fit = fitMaskImage(Rect{0, 0, SInt16(size.height()), SInt16(size.width())}, bounds);
    // Refit needs the old and the new fit together, so fFit is replaced only after it. An
    // unchanged fit leaves the masks as they are, which makes frequent calls harmless.
    if (fit.fitted != fFit.fitted || fit.scale != fFit.scale) {
        fSelection.Refit(fFit, fit);
        fFit = fit;
    }
}

const tMaskFit& TCompositeMaskPicture::Fit() {
    UpdateFit();
    return fFit;
}

void TCompositeMaskPicture::SetSelection2(const tMaskSet& masks) {
    UpdateFit();
    fSelection.Load(masks, fFit);
    TWindow* window = GetWindow();
    // A shape other than the oval, including an unset one, selects the rectangle button.
    if (auto* cluster = window ? findSubViewAs<TCluster>(*window, kShapeCluster) : nullptr)
        cluster->SetChosen(masks[1].shape == kOvalMaskShape ? kOvalMaskShape : kRectMaskShape);
    Invalidate();
}

tMaskSet TCompositeMaskPicture::GetSelectionData() {
    UpdateFit();
    return fSelection.Read(fFit);
}

// Called by the tracker at the end of a drag; it relies on BeginDrag having picked the slot.
void TCompositeMaskPicture::SetSelection(const Rect& area) {
    fSelection.SetSelection(area);
    Invalidate();
}

void TCompositeMaskPicture::ResetMasks() {
    fSelection.Reset();
    Invalidate();
}

OSType TCompositeMaskPicture::ChosenShape() {
    TWindow* window = GetWindow();
    auto* cluster = window ? findSubViewAs<TCluster>(*window, kShapeCluster) : nullptr;
    const OSType chosen = cluster ? cluster->GetChosen() : 0;
    return chosen ? chosen : kRectMaskShape;
}

void TCompositeMaskPicture::Draw(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::darkGray);
    UpdateFit();
    if (fImage) {
        // The trailing 0 fills the shape field, which toQRect ignores.
        const QRect fitted = toQRect({fFit.fitted.top, fFit.fitted.left, fFit.fitted.bottom, fFit.fitted.right, 0});
        if (fShown.size() != fitted.size())
            fShown = vorn::makeScreenPart(fImage, fitted.size(), QRect(QPoint(0, 0), fitted.size()));
        painter.drawImage(fitted.topLeft(), fShown);
    }
    // The masks are framed after the image so that it does not cover them.
    for (int slot : {1, 2}) {
        const tJunkMaskStructure& mask = fSelection.Slot(slot);
        if (!isEmptyMask(mask))
            frameShape(painter, toQRect(mask), mask.shape, 0);
    }
}

void TCompositeMaskPicture::DoMouseCommand(const tMouseDown& mouse) {
    // A press during a running drag is ignored, since assigning fTracker below would destroy the
    // tracker still at work.
    if (fTracker && fTracker->IsTracking())
        return;
    UpdateFit();
    const bool shift = (mouse.modifiers & shiftKey) != 0;
    // Must precede the tracker's creation: it settles the current slot, whose shape the tracker
    // then draws. Point takes the vertical coordinate first.
    fSelection.BeginDrag(Point{SInt16(mouse.where.y()), SInt16(mouse.where.x())}, shift, ChosenShape());
    Invalidate();
    // Tracked at once rather than posted: the dialogs pose inside the event that opened them,
    // where posted commands wait until the pose is over.
    fTracker = std::make_unique<TSelectionTracker>(this, mouse.where, fSelection.Slot(fSelection.CurrentSlot()).shape);
    fTracker->Process();
}

TSelectionTracker::TSelectionTracker(TCompositeMaskPicture* picture, QPoint anchor, OSType shape)
    : TTracker(cSelectMask, picture, false, false, picture, anchor), fPicture(picture), fShape(shape) {}

TTracker* TSelectionTracker::TrackMouse(TrackPhase, QPoint anchor, QPoint, QPoint next, bool mouseDidMove) {
    // Once set, it stays set, so a drag that returns to its start still counts as a drag.
    fMoved = fMoved || mouseDidMove;
    // A drag up or to the left gives a negative size until normalized() swaps the edges.
    fArea = QRect(anchor, next).normalized();
    // Clipped to the view, so the mask cannot leave the image's 16-bit range.
    fArea = fArea.intersected(fPicture->GetExtent());
    return this;
}

void TSelectionTracker::TrackFeedback(QPainter& painter, TrackPhase, QPoint, QPoint, QPoint, bool) {
    // The dash offset of 2 sets this frame half a dash apart from the finished masks, which use 0.
    if (fMoved)
        frameShape(painter, fArea, fShape, 2);
}

void TSelectionTracker::DoIt() {
    // fPicture is a plain pointer, so nothing is done with it once the tracker has no view.
    if (GetView() == nullptr)
        return;
    // A click without movement would leave an area of one pixel by one, because both corners
    // count; an all-zero rectangle is passed instead.
    fPicture->SetSelection(fMoved ? toRect(fArea) : Rect{});
}

void TExclusionMaskWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    // A source that is null or no view fails the cast and goes on to TWindow.
    if (view && view->GetIdentifier() == kClearMasks) {
        if (auto* picture = findSubViewAs<TCompositeMaskPicture>(*this, kPictureID))
            picture->ResetMasks();
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

bool runJunkMaskDialog(GWorldPtr image, tMaskSet& masks) { return poseMaskDialog(kJunkMaskViewID, image, masks); }

bool runExclusionMaskDialog(GWorldPtr image, tJunkMaskStructure& mask) {
    // Slot 1 carries the mask in and out; the other slots start zeroed and are not returned.
    tMaskSet masks{};
    masks[1] = mask;
    if (masks[1].shape != kOvalMaskShape)
        masks[1].shape = kRectMaskShape;
    if (!poseMaskDialog(kExclusionMaskViewID, image, masks))
        return false;
    mask = masks[1];
    return true;
}

bool editKeyViewJunkMask(TKeyerMgr2& manager, GWorldPtr output, tJunkMaskStructure& kept) {
    tMaskSet masks{};
    masks[1] = kept;
    if (!poseMaskDialog(kJunkMaskViewID, output, masks))
        return false;
    kept = masks[1];
    // Stays all zero when there is no output.
    Rect bounds{};
    if (output)
        GetPortBounds(output, &bounds);
    // The mask is built over the output, which the manager keys pixel for pixel.
    (void)manager.SetDoExclusionMask(kept, output, bounds, bounds, 0, true);
    // An empty mask is still passed to the manager above, but here it turns the external mask off.
    manager.SetDoExternalMask(isEmptyMask(kept) ? 0 : 1);
    manager.SetReshaped(1);
    return true;
}

void registerMaskEditorClasses() {
    registerViewClass<TCompositeMaskPicture>("TCompositeMaskPicture");
    registerViewClass<TExclusionMaskWindow>("TExclusionMaskWindow");
}
