/*
 * Keeps one graphic as an owned offscreen and shows it on one of two paths: copied into the page's
 * offscreen when the view belongs to a drop page, or painted through a cached image when it stands
 * alone. A new offscreen drops that cached image and has the frame drawn again. The graphic
 * changes by a drop or through the strip window; view and strip know each other while that window
 * is open, so the link is cut before the window goes. One shared reference names the overlay being
 * changed, and a new one makes the earlier resign first.
 */
#include "windows/droppage/OverlayView.h"

#include "droppage/OverlayPlacement.h"
#include "windows/droppage/DropPreviewImage.h"
#include "imaging/CropGeometry.h"
#include "imaging/Masks.h"
#include "imaging/Offscreen.h"
#include "layout/objects/OverlayObjects.h"
#include "windows/layout/OverlayWindows.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/framework/KeyEvents.h"
#include "platform/toolbox/FourCharCode.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace vorn {

namespace {

constexpr OSType kTextViewID = fourCC("text");
constexpr OSType kStripID = fourCC("smpc");

// The overlay whose strip window is open: one at a time.
CHandlerRef& changingOverlay() {
    static CHandlerRef overlay;
    return overlay;
}

} // namespace

QImage overlayPicture(GWorldPtr world, bool throughAlpha) {
    theGworldInfoStruct info;
    initializeMyGworldInfo(&info);
    info.gworld = world;
    if (!getMyGworldInfo(&info))
        return {};
    QImage picture(int(info.width), int(info.height), QImage::Format_ARGB32);
    bool anyAlpha = false;
    // With every first byte 0 the graphic would vanish if its alpha were used, so one nonzero byte
    // is looked for first. The search stops at the first hit; without one, all pixels get alpha
    // 255.
    for (SInt32 y = 0; y < info.height && throughAlpha && !anyAlpha; ++y)
        for (SInt32 x = 0; x < info.width && !anyAlpha; ++x)
            anyAlpha = info.baseAddr[size_t(y) * size_t(info.rowBytes) + size_t(x) * 4] != 0;
    for (SInt32 y = 0; y < info.height; ++y) {
        const auto* row = reinterpret_cast<const UInt8*>(info.baseAddr + size_t(y) * size_t(info.rowBytes));
        auto* out = reinterpret_cast<QRgb*>(picture.scanLine(int(y)));
        for (SInt32 x = 0; x < info.width; ++x) {
            const UInt8* p = row + size_t(x) * 4;
            // The four bytes are alpha, red, green and blue. Without throughAlpha only exact white
            // drops out: 255, 255, 255 gets alpha 0, while 254, 255, 255 stays at 255.
            int alpha = 255;
            if (throughAlpha && anyAlpha)
                alpha = p[0];
            else if (!throughAlpha && p[1] == 255 && p[2] == 255 && p[3] == 255)
                alpha = 0;
            out[x] = qRgba(p[1], p[2], p[3], alpha);
        }
    }
    // Puts back the pixel state kept in `info`, so it has to follow the last read through
    // baseAddr.
    mySetPixelsState(info.pixMap, info.pixState);
    return picture;
}

namespace {

Rect boundsOf(GWorldPtr world) {
    Rect bounds{};
    if (world)
        GetPortBounds(world, &bounds);
    return bounds;
}

QRect qRectOf(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

} // namespace

void TDoubleSizeFrameAdorner::Draw(QPainter& painter, const QRect& extent, const QRect& area) {
    if (!extent.intersects(area))
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its line, so the inset of 1 keeps the whole stroke inside:
    // an extent of 100 by 50 is outlined from (1, 1) to (99, 49).
    painter.drawRect(QRectF(extent).adjusted(1, 1, -1, -1));
    painter.restore();
}

TOverlayView::TOverlayView() = default;

TOverlayView::~TOverlayView() {
    // The strip's pointer to this view is cleared before the window is destroyed, so the strip
    // cannot reach back into a view that is already going.
    if (fSettingsWindow)
        if (auto* strip = findSubViewAs<TFolderOverlayList>(*fSettingsWindow, kStripID))
            strip->SetOverlayView(nullptr);
    fSettingsWindow.reset();
}

void TOverlayView::DoPostCreate() {
    TDrawnView::DoPostCreate();
    if (!fDragHandler)
        fDragHandler = NewSimpleDragHandler(this, HandleDropOverlay, kOverlayPackageType);
    fDrawMode = kOverlayCoverMode;
}

TFileOverlayObject* TOverlayView::GetFileOverlayObject() const { return dynamic_cast<TFileOverlayObject*>(GetObject()); }

void TOverlayView::pictureChanged() {
    // A null picture is the sign for Draw to build it again from the current offscreen.
    fPicture = QImage();
    fChanged = true;
    if (TDropView* page = GetDropView())
        page->MyInvalidate(GetFrame());
    Invalidate();
}

void TOverlayView::SetOffscreen(GWorldPtr offscreen, short drawMode) {
    // Frees the offscreen held before. The mode is stored ahead of pictureChanged, so a redraw it
    // sets off already finds both new values.
    fOffscreen.reset(offscreen);
    fDrawMode = drawMode;
    pictureChanged();
    // Keyed nodes of the page composite the overlays into their own pictures.
    if (TDropView* page = GetDropView())
        for (TDropSubview* view : page->GetDropSubviews())
            if (auto* node = dynamic_cast<TDropPreviewImage*>(view); node && node->GetPicture().IsComposite())
                node->NodeChanged();
}

void TOverlayView::SetNewOffscreen(GWorldPtr offscreen) {
    fOffscreen.reset(offscreen);
    pictureChanged();
}

void TOverlayView::Draw(QPainter& painter, const QRect&) {
    // The page shows what DrawIntoPage composed.
    if (!fOffscreen || GetDropView())
        return;
    const QSize size = GetSize();
    // Rect runs top, left, bottom, right: a view 200 wide and 100 high gives {0, 0, 100, 200}.
    const tOverlayPlacement placement =
        placeOverlay(fDrawMode, boundsOf(fOffscreen.get()), Rect{0, 0, SInt16(size.height()), SInt16(size.width())});
    // Only the modes that overlay the page need transparent pixels; the others take the offscreen
    // as a plain image. The result is kept, so later paints skip the pass over the pixels.
    if (fPicture.isNull())
        fPicture = overlaysThePage(fDrawMode) ? overlayPicture(fOffscreen.get(), fMaskCopy)
                                              : offscreenToImage(fOffscreen.get());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(qRectOf(placement.target), fPicture, qRectOf(placement.source));
}

void TOverlayView::DrawWithOffset(GWorldPtr destination, const Rect& frame, bool useMask) const {
    if (!fOffscreen || !destination)
        return;
    const Rect whole = boundsOf(fOffscreen.get());
    if (fDrawMode == kOverlayFitMode) {
        // The fitted rectangle is reckoned from the graphic's whole bounds, and the copy is plain:
        // neither alpha nor white is left out in this mode.
        const Rect fitted = ResizeToFit(frame, whole);
        (void)myCopyBits(fOffscreen.get(), destination, &whole, &fitted, 0, nullptr);
        return;
    }
    myCopyOverlayWithMask(useMask ? 1 : 0, fOffscreen.get(), destination, whole, frame);
}

void TOverlayView::DrawIntoPage(GWorldPtr page) {
    if (!fOffscreen || !page)
        return;
    const Rect& frame = GetFrame();
    if (overlaysThePage(fDrawMode)) {
        DrawWithOffset(page, frame, fMaskCopy);
        return;
    }
    const tOverlayPlacement placement =
        placeOverlay(fDrawMode, boundsOf(fOffscreen.get()), Rect{0, 0, SInt16(frame.height()), SInt16(frame.width())});
    Rect target = placement.target;
    // The placement was reckoned in a rectangle starting at (0, 0), so it is moved to page pixels:
    // a target beginning at (5, 0) in a frame at left 40, top 30 begins at (45, 30).
    OffsetRect(target, frame.left, frame.top);
    (void)myCopyBits(fOffscreen.get(), page, &placement.source, &target, 0, nullptr);
}

bool TOverlayView::HandleMouseDown(const tMouseDown& mouse) {
    if ((mouse.modifiers & optionKey) == 0)
        return false;
    // The click counts as taken even when BecomeTarget changes nothing, so the views beneath do
    // not get an Option-click too.
    DoMouseCommand(mouse);
    return true;
}

void TOverlayView::UpdateRelativeGraphics() {
    const TFileOverlayObject* object = GetFileOverlayObject();
    // Kind 1 keeps its own category, so a change of the current category must not reload it.
    if (object && object->fKind != 1)
        ShowObjectsGraphic();
}

void TOverlayView::ShowObjectsGraphic() {
    TFileOverlayObject* object = GetFileOverlayObject();
    if (!object)
        return;
    // The pointer is the one the object's fGraphic holds. It is released there before the view
    // takes it, else two owners would free the same offscreen. A null result goes through as well
    // and leaves the view without a graphic.
    GWorldPtr graphic = object->GetOverlayOffscreenFromRecordNumber();
    (void)object->fGraphic.release(); // the view owns it now
    SetOffscreen(graphic, kOverlayCoverMode);
}

void TOverlayView::DoMouseCommand(const tMouseDown& mouse) {
    if (mouse.modifiers & optionKey)
        BecomeTarget();
}

bool TOverlayView::IsFramed() const {
    for (TAdorner* adorner : GetAdorners(*this))
        if (adorner->GetIdentifier() == kOverlayFrameAdorner)
            return true;
    return false;
}

bool TOverlayView::BecomeTarget() {
    if (GetIdentifier() == kTextViewID)
        return false;
    TFileOverlayObject* object = GetFileOverlayObject();
    // True here only means that the click is dealt with: there is no file object, the strip window
    // is open already, or the overlay follows the current category.
    if (!object || fSettingsWindow || object->fKind != 1)
        return true;
    // The earlier overlay closes its window and loses its frame before this one opens its own,
    // which keeps the changing overlay single.
    if (auto* other = static_cast<TOverlayView*>(changingOverlay().get()); other && other != this)
        other->ResignTarget();
    fSettingsWindow = NewTemplateWindowOrNull(kOverlayStripWindowID);
    if (auto* strip = fSettingsWindow ? findSubViewAs<TFolderOverlayList>(*fSettingsWindow, kStripID) : nullptr) {
        strip->SetOverlayView(this);
        strip->SetCurrentFile(std::string(object->fGraphicFile.name.text()), std::string(object->fCategory.text()));
        strip->OpenOnCategory(std::string(object->fCategory.text()));
    }
    if (fSettingsWindow)
        fSettingsWindow->Show(true);
    // Reached also when the window could not be made, so the overlay is then framed and counts as
    // the changing one all the same. The check keeps a second frame off.
    if (!IsFramed())
        AddAdorner(*this, std::make_unique<TDoubleSizeFrameAdorner>());
    changingOverlay() = Reference();
    Invalidate();
    return true;
}

// On an overlay that is not being changed this only redraws the view.
void TOverlayView::ResignTarget() {
    if (fSettingsWindow) {
        if (auto* strip = findSubViewAs<TFolderOverlayList>(*fSettingsWindow, kStripID))
            strip->SetOverlayView(nullptr);
        fSettingsWindow.reset();
    }
    for (TAdorner* adorner : GetAdorners(*this))
        if (adorner->GetIdentifier() == kOverlayFrameAdorner)
            RemoveAdorner(*this, adorner);
    // Another overlay may hold the reference by now; only this view's own entry is cleared.
    if (changingOverlay().get() == this)
        changingOverlay() = CHandlerRef();
    Invalidate();
}

// Gives up the window without destroying it. The frame and the shared reference stay until
// ResignTarget.
void TOverlayView::ForgetSettingsWindow() { (void)fSettingsWindow.release(); }

void TOverlayView::SettingsWindowDone() {
    // The window is still handling its Done: let it go once that is over.
    QWidget* widget = widgetOf(*this);
    // Without a widget there is nothing to tie the timer to, so the overlay resigns at once.
    if (!widget) {
        ResignTarget();
        return;
    }
    // A delay of 0 runs the call on a later pass of the event loop. The timer is dropped if the
    // widget goes first, and the reference is asked again in case the view is gone.
    QTimer::singleShot(0, widget, [self = Reference()] {
        runAsEvent([&] {
            if (auto* view = static_cast<TOverlayView*>(self.get()))
                view->ResignTarget();
        });
    });
}

void HandleDropOverlay(TView& view, QPoint, TDataPackage& package) {
    auto* overlay = dynamic_cast<TOverlayView*>(&view);
    auto* dropped = dynamic_cast<TOverlayPackage*>(&package);
    auto* strip = dropped ? dynamic_cast<TFolderOverlayList*>(dropped->GetSourceView()) : nullptr;
    // Only a graphic dragged from a category strip is taken, since the strip itself has to load it
    // by its index.
    if (!overlay || !strip)
        return;
    // The graphic goes to the overlay it was dropped on, whichever overlay the strip serves.
    if (!strip->ApplyGraphicTo(*overlay, dropped->GetOverlayIndex()))
        return;
    // The strip marks the dropped file as current only if it serves this overlay; a drop on
    // another one leaves its mark alone.
    if (strip->GetOverlayView() == overlay)
        strip->SetCurrentFile(strip->GetFileName(dropped->GetOverlayIndex()), std::string(gLastCategory.text()));
}

} // namespace vorn
