/*
 * Shows one page of picture slots, overlays and texts in a view and handles the operator's work on
 * it. The page model holds the nodes and objects in page units; the view gives each a subview,
 * fits the page to its own size and turns page units into pixels with one factor. The subviews
 * draw in order into a shared offscreen, which Draw composes afresh only when something has marked
 * it stale. Clicks run the other way, from the topmost subview down. News from the sitting's image
 * list makes the nodes follow their images and can fill the page with new captures. A template has
 * to be loaded through DrawViews before there is anything to fit or draw.
 */
#include "windows/droppage/DropView.h"

#include "droppage/DropNodeRules.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropObjectView.h"
#include "windows/droppage/DropPageDrawing.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropToolWindows.h"
#include "windows/droppage/OverlayView.h"
#include "windows/droppage/RGBValuesWindow.h"
#include "imaging/CropGeometry.h"
#include "imaging/Offscreen.h"
#include "layout/objects/OverlayObjects.h"
#include "layout/objects/TextObjects.h"
#include "windows/layout/OverlayWindows.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/KeyEvents.h"
#include "windows/framework/ClearPlacement.h"
#include "windows/framework/KeyTranslation.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "windows/framework/WindowWidgets.h"
#include "platform/toolbox/Failure.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/ReviewPicture.h"
#include "settings/CanvasModel.h"
#include "settings/PredefinedTexts.h"
#include "sittings/ChangeCodes.h"
#include "sittings/HeldPicture.h"
#include "sittings/KeptImageAdjustments.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileExistence.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// A modal window blocks every window but its own: the palette of a page in a modal window becomes
// one of that window's own windows, so that it stands above it and takes clicks. (An order cell's
// Adjust editor, modal too, edits with its own tools and shows no palette.)
void keepOverModalPage(TWindow& palette, TWindow* page) {
    QWidget* paletteWidget = widgetOf(palette);
    QWidget* pageWidget = page ? widgetOf(*page) : nullptr;
    // Nothing to do once the palette belongs to the page's window, so this can be called on every
    // showing.
    if (!paletteWidget || !pageWidget || paletteWidget->parentWidget() == pageWidget)
        return;
    if (QApplication::activeModalWidget() != pageWidget)
        return;
    // Qt hides a window when it is given a new parent and may move it, so the place is noted first
    // and put back afterwards.
    const QRect place = paletteWidget->geometry();
    // The window flags are passed along because setParent without them would turn the palette into
    // a plain child widget inside the page.
    paletteWidget->setParent(pageWidget, paletteWidget->windowFlags());
    paletteWidget->setProperty(kOverModalProperty, true);
    paletteWidget->setGeometry(place);
    // The window comes to the front as its pose runs: the palette follows it there.
    QTimer::singleShot(0, paletteWidget, [kept = palette.Reference()] {
        // The timer fires after control returns to the event loop. By then the palette may be
        // closed or hidden, so it is looked up again through its reference.
        if (auto* shown = static_cast<TWindow*>(kept.get()); shown && shown->IsShown())
            shown->Select();
    });
}

constexpr OSType kReviewWindowId = fourCC("prev");
constexpr short kOneUpMode = 5;
constexpr short kChromaKeyTemplateMode = 6;
constexpr short kLayoutMessages = 4600;
constexpr short kLayoutFileMissing = 3;
constexpr size_t kTemplateNameBytes = 63;
// The item numbers that DoPageCommand answers to; other numbers are ignored there.
constexpr short kResetItem = 3;
constexpr short kFillAsDefaultItem = 4;
constexpr short kPreviousPageItem = 5;
constexpr short kNextPageItem = 6;
// The pictures the nodes show are decoded at least this large, so that a node can be zoomed a
// little before it looks soft.
constexpr Point kNodePictureRoom{1200, 1200};

const RGBColor kPageWhite{0xFFFF, 0xFFFF, 0xFFFF};

// The thumbnail size setting at which the image's own kept thumbnail is used for small slots.
constexpr short kLargestThumbnails = 3;

// The images of the current sitting, decoded for the page; thumbnail-size slots show the
// thumbnail where there is one.
class CSittingPictures : public vorn::MDropPictureSource {
public:
    // Gives null when there is no input handler or no image at the position, so callers must be
    // ready for an empty picture.
    vorn::tDropPicture LoadPicture(short position) override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        TImageFileObject* image = handler ? handler->GetImage(position) : nullptr;
        if (!image)
            return nullptr;
        vorn::tOwnedOffscreen decoded =
            loadAdjustedReviewPicture(image->GetFileSpec(), rotationOf(*image), kNodePictureRoom);
        // release hands the decoded pixels to the drop picture; keeping them in the local owner as
        // well would free them twice.
        return vorn::adoptDropPicture(decoded.release());
    }
    // Tries the thumbnail source that dropPictureFrom names. Whenever that source yields nothing,
    // it falls through to the full decode in LoadPicture, so a missing thumbnail costs time but
    // not the picture.
    vorn::tDropPicture LoadPictureOfSize(short position, short imageSize) override {
        TVORNFileHandler* handler = getCurrentInputHandler();
        TImageFileObject* image = handler ? handler->GetImage(position) : nullptr;
        if (!image)
            return nullptr;
        switch (dropPictureFrom(imageSize, getMyPreviewPrefs()->thumbnailSize, getMyInputPrefs()->inputType,
                                image->GetOffscreen() != nullptr)) {
        case eDropPictureFrom::kKeptThumbnail:
            // Made turned by the image's rotation, as the preview is.
            if (GWorldPtr copy = myDuplicateGWorld(image->GetOffscreen())) {
                (void)adjustAsImageKeeps(copy, image->GetFileSpec());
                // What is adjusted and adopted is a duplicate. The image's own offscreen stays as
                // it was and remains the image's to dispose of.
                return vorn::adoptDropPicture(copy);
            }
            break;
        case eDropPictureFrom::kHandlerThumbnail:
            // GetThumbnailImage takes no arguments: the file and the rotation must be set on the
            // handler before it is called, or the thumbnail would be that of whichever file was
            // current.
            handler->SetCurrentFile(position);
            handler->SetRotationFloat(rotationOf(*image));
            if (GWorldPtr thumbnail = handler->GetThumbnailImage()) {
                (void)adjustAsImageKeeps(thumbnail, image->GetFileSpec());
                return vorn::adoptDropPicture(thumbnail);
            }
            break;
        case eDropPictureFrom::kPreview:
            break;
        }
        return LoadPicture(position);
    }

private:
    // A static image counts as unturned, whatever rotation it carries.
    static float rotationOf(const TImageFileObject& image) { return image.IsStaticImage() ? 0 : image.GetRotation(); }
};

// Hands the page the mouse's moves over it (the colour read-out and the cursor) and whether its
// button is down.
class CMouseMoves : public QObject {
public:
    // The flag is held by reference and written on each press and release, so it must outlive this
    // filter.
    CMouseMoves(std::function<void(QPoint, UInt16, bool)> moved, bool& buttonDown)
        : fMoved(std::move(moved)), fButtonDown(buttonDown) {}
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto& move = static_cast<QMouseEvent&>(*event);
            // The last argument tells whether any button is held, which the page uses to leave the
            // cursor alone during a drag.
            fMoved(move.position().toPoint(), clickModifiersOf(move.modifiers()), move.buttons() != Qt::NoButton);
            break;
        }
        case QEvent::MouseButtonPress:
        // Qt sends a double click in place of the second press. Without this case the flag would
        // stay false while the button is down for the second time.
        case QEvent::MouseButtonDblClick:
            fButtonDown = true;
            break;
        case QEvent::MouseButtonRelease:
            fButtonDown = false;
            break;
        default:
            break;
        }
        // False lets the event go on to the widget; the filter only watches and takes nothing
        // away.
        return false;
    }

private:
    std::function<void(QPoint, UInt16, bool)> fMoved;
    bool& fButtonDown;
};

// A file overlay of its own category: the operator may give it another graphic.
vorn::TOverlayView* changeableOverlay(TDropSubview* view) {
    auto* overlay = dynamic_cast<vorn::TOverlayView*>(view);
    const TFileOverlayObject* object = overlay ? overlay->GetFileOverlayObject() : nullptr;
    // Only file overlays of kind 1 qualify. Other views, and overlays without a file object, give
    // null.
    return object && object->fKind == 1 ? overlay : nullptr;
}

// The one overlay, or the one the operator picks among several; null when cancelled.
vorn::TOverlayView* chooseOverlay(const std::vector<vorn::TOverlayView*>& overlays) {
    // The callers pass at least one overlay, having left early on an empty list. A single
    // candidate is taken without asking.
    if (overlays.size() == 1)
        return overlays.front();
    const std::vector<MOverlayTarget*> targets(overlays.begin(), overlays.end());
    // The cast back down holds because the targets offered were all made from TOverlayView
    // pointers just above.
    return static_cast<vorn::TOverlayView*>(pickOverlayToChange(targets));
}

// Turns 16.16 fixed-point points into screen pixels. For example 72 points are stored as 4718592;
// divided by 65536 and multiplied by a factor of 0.5 they give 36 pixels.
SInt32 pagePixels(SInt32 fixedPoints, float factor) { return SInt32(std::lround(fixedPoints / 65536.0 * factor)); }

bool isComposedPageMode(short mode) { return mode == kOneUpMode || mode == kChromaKeyTemplateMode; }

} // namespace

// --- TDropSubview ---

bool TDropSubview::HandleMouseDown(const tMouseDown& mouse) {
    // The default is to take every click, which ends the search in TDropView::DoMouseCommand. A
    // subview that should let clicks through to what lies under it has to override this and return
    // false.
    DoMouseCommand(mouse);
    return true;
}

// Null when the subview has no parent or sits in some other kind of view.
TDropView* TDropSubview::GetDropView() const { return dynamic_cast<TDropView*>(GetSuperView()); }

// The frame is kept relative to the page's top left corner, while the widget is placed relative to
// the view. A frame at left 50 on a page that starts at 20 puts the widget at 70. Without a page
// around it the origin is zero.
void TDropSubview::SetFrame(const Rect& frame) {
    fFrame = frame;
    if (QWidget* widget = widgetOf(*this)) {
        const TDropView* page = GetDropView();
        const QPoint origin = page ? page->GetPageFrame().topLeft() : QPoint();
        widget->setGeometry(origin.x() + frame.left, origin.y() + frame.top, frame.width(), frame.height());
    }
}

// --- TDropView ---

class TDropView::CListWatch : public MDependent_AC {
public:
    explicit CListWatch(TDropView& page) : fPage(page) {}
    // Passes the list's news on to the page. The watch is an object of its own so that the
    // destructor can end the watching first, before any other part of the page is taken down.
    void DoUpdate(long change, MDependable_AC*, void* object) override { fPage.ListChanged(change, object); }

private:
    TDropView& fPage;
};

// The page is built on the sitting and picture source that the two pointers name. C++ initialises
// members in the order the class declares them, so the owned objects, then the pointers, then the
// page must be declared in that order.
TDropView::TDropView()
    : fOwnSitting(std::make_unique<vorn::CCurrentDropSitting>()), fOwnPictures(std::make_unique<CSittingPictures>()),
      fSitting(fOwnSitting.get()), fPictures(fOwnPictures.get()),
      fPage(std::make_unique<vorn::TDropPage>(*fSitting, *fPictures)) {
    SetIdentifier(kDropViewId);
}

TDropView::~TDropView() {
    FollowSubJobSource(false);
    // The watch takes itself off the list if the list is still there (a sitting's list may have
    // gone before a page of a window that outlives it).
    fListWatch.reset();
    // The subviews point into the page's nodes and objects: they go first, while the tool
    // windows still say what a going node may save (no record in the all-tools setup mode).
    for (TView* view : GetSubViews())
        (void)RemoveSubView(view);
    if (fToolWindow)
        fToolWindow->Close();
    fToolWindow.reset();
    for (std::unique_ptr<TWindow>& window : fEditingWindows)
        window->Close();
    fEditingWindows.clear();
    // The offscreen goes last, when no subview is left that could still draw into it.
    fDrawOffscreen = myDisposeGWorld(fDrawOffscreen);
}

void TDropView::DoPostCreate() {
    TDrawnView::DoPostCreate();
    if (QWidget* widget = widgetOf(*this)) {
        widget->setMinimumSize(100, 100);
        // The page stays fitted into the view whatever its size.
        fResizeWatch = watchResize(*widget, [this] {
            FitPage();
            Invalidate();
        });
        // Without tracking, Qt reports moves only while a button is held, and the colour read-out
        // and cursor would not follow a free mouse.
        widget->setMouseTracking(true);
        auto moves = std::make_unique<CMouseMoves>(
            [this](QPoint where, UInt16 modifiers, bool held) {
                ShowColourAt(where);
                // A drag shows its own cursor.
                if (!held)
                    ShowCursorAt(where, modifiers);
            },
            fMouseDown);
        widget->installEventFilter(moves.get());
        // installEventFilter does not take ownership, so the view keeps the filter alive itself.
        fMouseWatch = std::move(moves);
    }
    // The nodes follow their images through the list's changes; the page hears the list's other
    // news (new captures to fill it with) only with the preview settings' auto-fill.
    fFillsWithCaptures = getMyPreviewPrefs()->dropPageAutoFill != 0;
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        if (TImageFileList* list = handler->GetFileList()) {
            fListWatch = std::make_unique<CListWatch>(*this);
            // The list is remembered beside the watch because later image positions are asked of
            // this same list, not of whichever handler is current by then.
            fWatchedList = list;
            list->AddDependent(fListWatch.get());
        }
}

// Replaces the page with an empty one on other sources. The subviews refer to nodes of the old
// page and the sub-job source may point at it, so both are let go before the old page is
// destroyed. The window mode carries over, but a template must be drawn again through DrawViews.
void TDropView::SetSources(vorn::MDropSitting& sitting, vorn::MDropPictureSource& pictures) {
    CleanUp();
    fSitting = &sitting;
    fPictures = &pictures;
    FollowSubJobSource(false);
    fPage = std::make_unique<vorn::TDropPage>(*fSitting, *fPictures);
    fPage->SetWindowMode(fWindowMode);
    FollowSubJobSource(isComposedPageMode(fWindowMode));
}

void TDropView::SetWindowMode(short mode) {
    fWindowMode = mode;
    fPage->SetWindowMode(mode);
    FollowSubJobSource(isComposedPageMode(mode));
}

// Puts this page in as the global sub-job source, or takes it out and restores the one before. It
// withdraws first in either case, so calling it twice with true does not record the page as its
// own predecessor. If something else has been installed since, that one is left in place.
void TDropView::FollowSubJobSource(bool known) {
    if (fKnownSubJob && gComposedSubJobSource.get() == fKnownSubJob)
        gComposedSubJobSource.install(fSubJobBefore);
    fKnownSubJob = nullptr;
    if (!known)
        return;
    fKnownSubJob = fPage.get();
    fSubJobBefore = gComposedSubJobSource.install(fKnownSubJob);
}

short TDropView::DrawViews(const FSSpec& templateFile, bool chromaKeyTemplate) {
    // The name comes from the settings and goes into a path: one plain file name only.
    if (!isSafeFileNameComponent(templateFile.name.text(), kTemplateNameBytes)) {
        DisplayFailureMessage(kLayoutMessages, kLayoutFileMissing);
        return fnfErr;
    }
    // Remembered before the page is drawn, because TemplateExists and SwitchTemplate build their
    // file specs from it by changing only the name.
    fTemplateSpec = templateFile;
    fChromaKeyTemplate = chromaKeyTemplate;
    const tNewCanvasSizesVersion14* canvas = getCurrentCanvas();
    // Without a current canvas the page keeps the canvas settings it already has.
    if (canvas)
        fPage->SetCanvas(vorn::tDropCanvas{canvas->imageSource, canvas->wrapAround != 0});
    const short result = fPage->DrawViews(templateFile, chromaKeyTemplate);
    if (result != noErr)
        return result;
    // The views must exist before FitPage, since it is FitPage that gives each of them its frame.
    BuildSubviewViews();
    FitPage();
    InvalidatePage();
    return noErr;
}

void TDropView::BuildSubviewViews() {
    QWidget* parent = widgetOf(*this);
    const std::vector<TDropSubview*> existing = GetDropSubviews();
    size_t index = 0;
    for (const vorn::tDropSubview& subview : fPage->Subviews()) {
        // The page only adds subviews: those made before keep their views.
        if (index++ < existing.size())
            continue;
        std::unique_ptr<TDropSubview> view = makeDropSubview(subview);
        if (!view)
            continue;
        view->SetObject(subview.object);
        // The view now owns the subview; the pointer kept here is only used to make its widget.
        TDropSubview* added = static_cast<TDropSubview*>(AddSubView(std::move(view)));
        if (parent) {
            QWidget* widget = added->MakeWidget(parent);
            // The page takes the mouse and hands it on; the subviews draw into its offscreen.
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
            widget->show();
        }
    }
}

void TDropView::CleanUp() {
    // The all-tools window edits one of the nodes that go now; it goes after them, so that a
    // going node still finds it in setup mode and saves no record.
    const bool nodes = !GetDropSubviews().empty();
    for (TView* view : GetSubViews())
        (void)RemoveSubView(view);
    if (nodes)
        FreeEditingWindow(kAllToolsWindowId);
    // The page drops its nodes only now, after the views that refer to them are gone.
    fPage->CleanUp();
    fDrawOffscreen = myDisposeGWorld(fDrawOffscreen);
    fComposed = false;
    fFactor = 0;
    // With an empty page frame Draw paints no page, and GetDrawOffscreen makes no new offscreen
    // until FitPage has run again.
    fPageFrame = QRect();
    Invalidate();
}

// Works out the factor and page frame for the current view size and gives every subview its place.
// The page size times 72 gives points, so a page 8 wide and 10 high is 576 by 720. If it fits into
// the view 400 pixels wide, the factor is 400 / 576, about 0.69.
void TDropView::FitPage() {
    const float width = fPage->fPageWidth, height = fPage->fPageHeight;
    const QSize size = GetSize();
    const Rect page{0, 0, SInt16(std::lround(height * 72)), SInt16(std::lround(width * 72))};
    // A page without a template, or a view without a size, leaves the factor at zero and the frame
    // empty, which also avoids dividing by a zero width below.
    if (page.width() < 1 || page.height() < 1 || size.isEmpty()) {
        fFactor = 0;
        fPageFrame = QRect();
        return;
    }
    // Rect holds 16-bit coordinates, so a larger view is capped at 32767 rather than wrapping to a
    // negative size.
    const Rect area{0, 0, SInt16(std::min(size.height(), 32767)), SInt16(std::min(size.width(), 32767))};
    const Rect target = CalculateMaximumRect(area, page, true);
    fFactor = float(target.width()) / float(page.width());
    fPageFrame = QRect(target.left, target.top, target.width(), target.height());
    // The old offscreen has the old page size; the next GetDrawOffscreen makes one that fits the
    // new frame.
    fDrawOffscreen = myDisposeGWorld(fDrawOffscreen);
    fComposed = false;
    for (TDropSubview* view : GetDropSubviews()) {
        // An image slot takes its bounds from its node and everything else from its layout object.
        // A view with neither gets an empty frame, which no click can hit.
        CLongRect_AC bounds{};
        if (auto* node = dynamic_cast<TDropPreviewImage*>(view))
            bounds = node->GetNode().Bounds();
        else if (view->GetObject())
            bounds = view->GetObject()->Bounds();
        // Each edge is rounded by itself instead of rounding a width. Two slots that share an edge
        // on the page therefore share it on screen too, with no gap or overlap from rounding.
        view->SetFrame(Rect{SInt16(pagePixels(bounds.top, fFactor)), SInt16(pagePixels(bounds.left, fFactor)),
                            SInt16(pagePixels(bounds.bottom, fFactor)), SInt16(pagePixels(bounds.right, fFactor))});
        view->FrameChanged();
    }
}

// Makes the offscreen when first asked for after a fit. A new one is blank, hence the cleared
// composed flag. The result is null while there is no page frame, and callers check for that.
GWorldPtr TDropView::GetDrawOffscreen() {
    if (!fDrawOffscreen && !fPageFrame.isEmpty()) {
        const Rect bounds{0, 0, SInt16(fPageFrame.height()), SInt16(fPageFrame.width())};
        fDrawOffscreen = myNewColoredGWorld(&bounds, kPageWhite);
        fComposed = false;
    }
    return fDrawOffscreen;
}

// The area is in page pixels and is shifted to view coordinates for the repaint. Only that area is
// painted again, but the whole page is composed anew, because overlapping objects cannot be
// redrawn singly.
void TDropView::MyInvalidate(const Rect& area) {
    fComposed = false;
    InvalidateRect(QRect(fPageFrame.left() + area.left, fPageFrame.top() + area.top, area.width(), area.height()));
}

void TDropView::InvalidatePage() {
    fComposed = false;
    Invalidate();
}

// To be called after the page model has changed what its nodes hold: each image view takes up its
// node's new state before the page is drawn again. InvalidatePage alone redraws the views as they
// are.
void TDropView::NodesChanged() {
    for (TDropSubview* view : GetDropSubviews())
        if (auto* node = dynamic_cast<TDropPreviewImage*>(view))
            node->NodeChanged();
    InvalidatePage();
}

void TDropView::Compose() {
    GWorldPtr page = GetDrawOffscreen();
    // Without an offscreen the composed flag stays false, so the next Draw tries again.
    if (!page)
        return;
    ComposeInto(page);
    fComposed = true;
}

// Draws the page from back to front. Given a subview in upTo it stops just before it, leaving what
// lies beneath that view; with null it draws everything.
void TDropView::ComposeInto(GWorldPtr page, const TDropSubview* upTo) {
    // The stamps name the images of their slots as the print names them; one renamed is drawn
    // again.
    if (fPage->NameStamps())
        forgetObjectDrawings();
    fillPixelMap(page, 0xFFFFFF);
    // The layout is drawn at 72 dots per inch times the factor, so a factor of 0.5 gives 36. The
    // lower bound of 1 keeps a tiny page from asking for resolution zero.
    const short resolution = short(std::max(1L, std::lround(72 * fFactor)));
    // One node object can have several image slots, each with its own view. Its texts and stamps
    // are drawn once, ahead of the first slot; drawn again for the second they would cover the
    // first slot's image. Only the last object is remembered, which relies on the slots of one
    // object following each other.
    const TLayoutObject* nodeDrawn = nullptr;
    for (TDropSubview* view : GetDropSubviews()) {
        if (view == upTo)
            return;
        // A node object's own texts and stamps lie under the images of its slots.
        TLayoutObject* object = view->GetObject();
        if (view->GetKind() == vorn::kDropNodeId && object && object->GetTypeCode() == fourCC("node") &&
            object != nodeDrawn) {
            fPage->DrawNodePreview(*object, page, resolution);
            nodeDrawn = object;
        }
        view->DrawIntoPage(page);
    }
}

void TDropView::Draw(QPainter& painter, const QRect&) {
    if (fPageFrame.isEmpty()) {
        painter.setPen(QColor(200, 200, 200));
        // The notice appears only when the page has no objects; a page that merely has no room
        // stays blank.
        painter.drawText(GetExtent(), Qt::AlignCenter, fPage->Objects().empty() ? "No page template" : "");
        return;
    }
    if (!fComposed || !fDrawOffscreen)
        Compose();
    // A soft shadow sets the page off from the window.
    painter.fillRect(fPageFrame.translated(3, 3), QColor(0, 0, 0, 90));
    const QImage shown = offscreenToImage(fDrawOffscreen);
    if (!shown.isNull())
        painter.drawImage(fPageFrame.topLeft(), shown);
}

// --- Subviews ---

std::vector<TDropSubview*> TDropView::GetDropSubviews() const {
    // The order is that of the view's children, which is also the drawing order: the last one lies
    // on top.
    std::vector<TDropSubview*> views;
    for (TView* view : GetSubViews())
        if (auto* subview = dynamic_cast<TDropSubview*>(view))
            views.push_back(subview);
    return views;
}

TDropSubview* TDropView::GetFirstViewOfType(OSType kind) const {
    for (TDropSubview* view : GetDropSubviews())
        if (view->GetKind() == kind)
            return view;
    return nullptr;
}

// Compares addresses, so it finds the view of this very node and not of one showing the same
// image. Null when the node has no view.
TDropSubview* TDropView::ViewOfNode(const vorn::TDropNode* node) const {
    for (TDropSubview* view : GetDropSubviews())
        if (auto* image = dynamic_cast<TDropPreviewImage*>(view); image && &image->GetNode() == node)
            return view;
    return nullptr;
}

TDropSubview* TDropView::SubviewAt(QPoint where) const {
    const std::vector<TDropSubview*> views = SubviewsAt(where);
    return views.empty() ? nullptr : views.front();
}

// Lists the subviews under a point given in view coordinates, topmost first, by walking the
// drawing order backwards.
std::vector<TDropSubview*> TDropView::SubviewsAt(QPoint where) const {
    const QPoint onPage = where - fPageFrame.topLeft();
    const std::vector<TDropSubview*> views = GetDropSubviews();
    std::vector<TDropSubview*> under;
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const Rect& frame = (*it)->GetFrame();
        // Left and top edges belong to the frame, right and bottom do not: a frame from 10 to 20
        // takes 10 through 19. A point on the border of two adjoining slots thus hits only one.
        if (onPage.x() >= frame.left && onPage.x() < frame.right && onPage.y() >= frame.top && onPage.y() < frame.bottom)
            under.push_back(*it);
    }
    return under;
}

// Leaves exactly the given node selected; null clears the selection.
void TDropView::SelectNode(vorn::TDropNode* selected) {
    for (vorn::TDropNode* node : fPage->Nodes())
        node->SetSelected(node == selected);
    InvalidatePage();
}

// --- Mouse ---

void TDropView::DoMouseCommand(const tMouseDown& mouse) {
    // The page looks at the click first, so its double-click zoom and option-click pick come
    // before anything a slot would do.
    if (HandleMouseDown(mouse))
        return;
    // Overlays and texts lie over the slots: the click goes on to the first view that takes it.
    for (TDropSubview* view : SubviewsAt(mouse.where)) {
        tMouseDown inView = mouse;
        // Moves the point into the subview's own coordinates. A click at x 130, with the page
        // starting at 20 and the frame at 50, arrives as 60.
        inView.where = mouse.where - fPageFrame.topLeft() - QPoint(view->GetFrame().left, view->GetFrame().top);
        if (view->HandleMouseDown(inView))
            return;
    }
    // A click beside the slots leaves no node selected.
    SelectNode(nullptr);
}

bool TDropView::HandleMouseDown(const tMouseDown& mouse) {
    if (mouse.clickCount == 2 && isComposedPageMode(fWindowMode)) {
        const short kind = getMyNewOneUpPrefs()->ckPreviewMode;
        if (kind == 1 || kind == 2) {
            // The zoom opens on the page's first image slot, wherever the click fell. The double
            // click counts as taken even if nothing opens, so it does not go on to the slots.
            if (!chromaKeyToolsShowFirstTab())
                if (auto* node = dynamic_cast<TDropPreviewImage*>(GetFirstViewOfType(vorn::kDropNodeId)))
                    node->ShowZoomed(kind);
            return true;
        }
    }
    if ((mouse.modifiers & optionKey) != 0)
        return PickOverlayAt(mouse.where);
    return false;
}

bool TDropView::PickOverlayAt(QPoint where) {
    std::vector<vorn::TOverlayView*> found;
    for (TDropSubview* view : SubviewsAt(where))
        if (vorn::TOverlayView* overlay = changeableOverlay(view))
            found.push_back(overlay);
    // With no changeable overlay under the mouse the click is not taken and goes on to the slots.
    // Once there is one, the click is used up even if the pick is cancelled.
    if (found.empty())
        return false;
    // Cancelling the pick leaves the overlay being changed as it was.
    if (vorn::TOverlayView* chosen = chooseOverlay(found))
        chosen->BecomeTarget();
    return true;
}

// The page answers with the objects it has given a graphic, and only the overlays of those objects
// load theirs again; the others keep what they show.
void TDropView::SetArrangement(const vorn::tDropArrangement& arrangement) {
    const std::vector<TLayoutObject*> given = fPage->SetArrangement(arrangement);
    for (TDropSubview* view : GetDropSubviews())
        if (auto* overlay = dynamic_cast<vorn::TOverlayView*>(view);
            overlay && std::find(given.begin(), given.end(), overlay->GetObject()) != given.end())
            overlay->ShowObjectsGraphic();
    NodesChanged();
}

void TDropView::UpdateRelativeGraphics() {
    for (TDropSubview* view : GetDropSubviews())
        if (auto* overlay = dynamic_cast<vorn::TOverlayView*>(view))
            overlay->UpdateRelativeGraphics();
    InvalidatePage();
}

vorn::TOverlayView* TDropView::GetTargetOverlay() const {
    for (TDropSubview* view : GetDropSubviews())
        if (auto* overlay = dynamic_cast<vorn::TOverlayView*>(view); overlay && overlay->IsFramed())
            return overlay;
    return nullptr;
}

void TDropView::GetGraphicToChange() {
    std::vector<vorn::TOverlayView*> found;
    for (TDropSubview* view : GetDropSubviews())
        if (vorn::TOverlayView* overlay = changeableOverlay(view))
            if (std::string_view(overlay->GetFileOverlayObject()->fCategory.text()) != kCutOutCategory)
                found.push_back(overlay);
    if (found.empty())
        return;
    if (vorn::TOverlayView* chosen = chooseOverlay(found))
        chosen->BecomeTarget();
}

// The topmost image slot under the mouse decides the cursor, even when an overlay or text lies
// over it.
void TDropView::ShowCursorAt(QPoint where, UInt16 modifiers) {
    short cursor = vorn::kDropCursorDefault;
    for (TDropSubview* view : SubviewsAt(where))
        if (auto* node = dynamic_cast<TDropPreviewImage*>(view)) {
            cursor = node->GetCursorID(modifiers);
            break;
        }
    if (cursor != vorn::kDropCursorDefault)
        mySetCursor(cursor);
    // The arrow is also the fallback when the slot's cursor could not be shown, which is seen by
    // asking which cursor is up after setting it.
    if (cursor == vorn::kDropCursorDefault || shownCursorID() != cursor)
        SetCursor(&standardArrowCursor());
}

// Reads the colour from the composed page, overlays and texts included, not from the image file.
// It does nothing while the colour window is closed, before the page has been composed, or where
// no colour can be read.
void TDropView::ShowColourAt(QPoint where) {
    auto* window = dynamic_cast<TRGBValuesWindow*>(findWindowByIdentifier(kRGBValuesWindowID));
    TRGBValuesView* values = window ? window->GetValuesView() : nullptr;
    RGBColor colour{};
    if (!values || !fDrawOffscreen ||
        !offscreenColourAt(fDrawOffscreen, where.x() - fPageFrame.left(), where.y() - fPageFrame.top(), colour))
        return;
    // Point takes the vertical coordinate first, and the position passed on is that in the view,
    // not on the page.
    values->SetRGBValues(Point{SInt16(where.y()), SInt16(where.x())}, rgbComponentShown(colour.red),
                         rgbComponentShown(colour.green), rgbComponentShown(colour.blue));
}

// --- Filling and paging ---

void TDropView::CheckFirstDrag(vorn::TDropNode* dragged) {
    // Here and in the methods that follow, the page model makes the change and NodesChanged then
    // brings the views into line; calling the model alone would leave the old pictures on screen.
    fPage->CheckFirstDrag(dragged);
    NodesChanged();
}

void TDropView::FillAsDefault() {
    fPage->FillAsDefault();
    NodesChanged();
}

void TDropView::LoadNextPage() {
    fPage->LoadNextPage();
    NodesChanged();
}

void TDropView::LoadPreviousPage() {
    fPage->LoadPreviousPage();
    NodesChanged();
}

void TDropView::ResetTemplate() {
    fPage->ResetTemplate();
    NodesChanged();
}

void TDropView::ClearTemplate() {
    fPage->ClearTemplate();
    NodesChanged();
}

void TDropView::DoPageCommand(short item) {
    switch (item) {
    case kResetItem:
        ResetTemplate();
        break;
    case kFillAsDefaultItem:
        FillAsDefault();
        break;
    case kPreviousPageItem:
        LoadPreviousPage();
        break;
    case kNextPageItem:
        LoadNextPage();
        break;
    default:
        break;
    }
}

void TDropView::ResetEditText() {
    fPage->ResetEditTexts();
    ObjectsChanged();
}

// For changes to texts and other layout objects. Their views keep finished drawings, so those must
// be dropped first or the page would be composed from the old ones.
void TDropView::ObjectsChanged() {
    forgetObjectDrawings();
    InvalidatePage();
}

void TDropView::forgetObjectDrawings() {
    for (TDropSubview* view : GetDropSubviews())
        if (auto* object = dynamic_cast<TDropObjectView*>(view))
            object->ForgetDrawing();
}

// --- New captures ---

vorn::tCaptureSituation TDropView::CaptureSituation() const {
    vorn::tCaptureSituation situation;
    const TMyProgressIndicator* progress = getTMyProgressIndicator();
    situation.progressVisible = progress && progress->IsVisible();
    // GetWindow is not const, hence the cast; it is only used to look the window up.
    TWindow* window = const_cast<TDropView*>(this)->GetWindow();
    situation.inReviewWindow = window && window->GetIdentifier() == kReviewWindowId;
    // These two settings are read anew for each change, whereas fFillsWithCaptures was settled
    // when the view was created.
    situation.autoFill = getMyPreviewPrefs()->dropPageAutoFill != 0;
    situation.skipFilled = getMyPreviewPrefs()->dropPageFillEmptyOnly != 0;
    situation.windowVisible = window && window->IsShown();
    const TVORNFileHandler* handler = getCurrentInputHandler();
    situation.sittingStarted = handler && handler->IsStartSitting();
    return situation;
}

// Sorts the news from the image list. Following moved images comes first and happens whatever the
// auto-fill setting; the rest is for pages that fill themselves. A capture is placed only when an
// added image directly follows the notice that one is being acquired.
void TDropView::ListChanged(long change, void* object) {
    // Each node shows, names and prints the image it was given wherever that image went, or
    // none once it left the sitting.
    if (vorn::mayMovePictures(change) && fPage->FollowImages()) {
        NodesChanged();
        UpdateToolWindow();
    }
    if (!fFillsWithCaptures)
        return;
    if (change == cNewColorAdjustment && fWatchedList) {
        // A node showing the image reads it again, through the adjustment it keeps now.
        const long position =
            static_cast<TImageFileList*>(fWatchedList)->GetIdentityItemNo(static_cast<TImageFileObject*>(object));
        for (vorn::TDropNode* node : fPage->Nodes())
            if (node->HasImage() && node->ImagePosition() == position)
                if (auto* view = dynamic_cast<TDropPreviewImage*>(ViewOfNode(node)))
                    view->PreviewImage(short(position));
    }
    const vorn::tCaptureSituation situation = CaptureSituation();
    // Every other change goes to the page. The value it leaves in fLastChange is what the test for
    // a new capture below depends on.
    if (change != cImageAdded) {
        fPage->DoUpdate(change, object, 0, situation);
        return;
    }
    // An image that was not announced by cAcquiringImage, or that arrives while a progress display
    // is up, is not placed.
    if (situation.progressVisible || fPage->fLastChange != cAcquiringImage)
        return;
    auto* image = static_cast<TImageFileObject*>(object);
    if (situation.inReviewWindow && situation.autoFill && image) {
        // A page switched to the image's orientation shows it already, or waits for the next.
        if (loadNewTemplateIfNecessary(*image, *this)) {
            fPage->fLastChange = change;
            return;
        }
        // List positions count from 1; zero means the image is not in the list, and nothing is
        // filled.
        const long position = fWatchedList ? static_cast<TImageFileList*>(fWatchedList)->GetIdentityItemNo(image) : 0;
        if (position > 0) {
            fPage->FillCapture(short(position), situation);
            NodesChanged();
        }
    }
    // Records the addition in place of the acquiring notice, so a second image added without a new
    // notice does not fill a slot.
    fPage->fLastChange = change;
}

// --- The orientation switch ---

bool TDropView::UsesOrientationTemplates() {
    return isComposedPageMode(fWindowMode) && getMyNewOneUpPrefs()->useOrientationTemplates != 0;
}

std::string TDropView::CurrentTemplateName() { return std::string(fTemplateSpec.name.text()); }

bool TDropView::TemplateExists(const std::string& name) {
    // Only the name is replaced, so the template is looked for beside the current one.
    FSSpec spec = fTemplateSpec;
    spec.name.assign(name);
    return IsExistingTemplateFile2(&spec);
}

void TDropView::SwitchTemplate(const std::string& name) {
    FSSpec spec = fTemplateSpec;
    spec.name.assign(name);
    // Taken before CleanUp empties the page, so that the same images can be put into the new
    // template's slots.
    const std::vector<long> shown = fPage->GetCurrentImagesUsed();
    CleanUp();
    // If the new template cannot be drawn, the page stays empty and the images are not put back.
    if (DrawViews(spec, fChromaKeyTemplate) == noErr) {
        fPage->SetCurrentImagesUsed(shown);
        NodesChanged();
    }
    // The listener is called in either case and is given the spec the page holds now.
    if (fTemplateSwitched)
        fTemplateSwitched(fTemplateSpec);
}

int TDropView::CountImageSlots() { return fPage->GetNumberOfCertainObject(fourCC("imag")); }

// Puts the image into the page's first slot. False means that the page has no slot or the image is
// not in the watched list, and nothing was announced or changed.
bool TDropView::ShowInImageView(TImageFileObject& image) {
    auto* node = dynamic_cast<TDropPreviewImage*>(GetFirstViewOfType(vorn::kDropNodeId));
    const long position = fWatchedList ? static_cast<TImageFileList*>(fWatchedList)->GetIdentityItemNo(&image) : 0;
    if (!node || position < 1)
        return false;
    // The page's own watch depends on this list too, so ListChanged also receives this change,
    // with a null object.
    if (fWatchedList)
        static_cast<TImageFileList*>(fWatchedList)->Changed(cImageChosenByHand, nullptr);
    node->PreviewImage(short(position));
    return true;
}

// --- Tools ---

OSType TDropView::GetCurrentTool() const { return currentDropTool(fToolWindow.get()); }

// The tool window is made on first use and kept, so later calls only bring it up again. If it
// cannot be made, the page carries on without it.
void TDropView::ShowToolWindow() {
    if (!fToolWindow) {
        try {
            fToolWindow = NewTemplateWindow(kDropToolWindowViewID);
        } catch (const TFailure&) {
            return;
        }
        if (!fToolWindow)
            return;
        if (auto* tools = dynamic_cast<MDropToolWindow*>(fToolWindow.get()))
            tools->SetDropView(this);
        if (auto* tools = dynamic_cast<TDragAndDropToolWindow*>(fToolWindow.get()))
            tools->SetDropView(fPage.get());
    }
    // Checked on every showing, since the page's window may have become modal after the palette
    // was made.
    keepOverModalPage(*fToolWindow, GetWindow());
    if (auto* tools = dynamic_cast<TDragAndDropToolWindow*>(fToolWindow.get()))
        tools->KeepOffSelectedNode();
    fToolWindow->Show(true);
    fToolWindow->Select();
    if (auto* tools = dynamic_cast<TDragAndDropToolWindow*>(fToolWindow.get()))
        tools->NodeSelected();
}

// Gives back any open window with this identifier, even one made elsewhere, before making a new
// one. The caller does not own the result and must expect null when there is no view resource or
// the window cannot be built.
TWindow* TDropView::GetEditingWindow(OSType identifier, short viewResourceID) {
    if (TWindow* open = findWindowByIdentifier(identifier))
        return open;
    if (!hasViewResource(viewResourceID))
        return nullptr;
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(viewResourceID);
    if (!made)
        return nullptr;
    fEditingWindows.push_back(std::move(made));
    return fEditingWindows.back().get();
}

// Closes only windows this page made; one that GetEditingWindow merely found open is not in the
// list and stays.
void TDropView::FreeEditingWindow(OSType identifier) {
    const auto made = std::find_if(fEditingWindows.begin(), fEditingWindows.end(),
                                   [identifier](const std::unique_ptr<TWindow>& window) {
                                       return window->GetIdentifier() == identifier;
                                   });
    if (made == fEditingWindows.end())
        return;
    (*made)->Close();
    fEditingWindows.erase(made);
}

void TDropView::UpdateToolWindow() {
    auto* tools = dynamic_cast<TDragAndDropToolWindow*>(fToolWindow.get());
    if (tools && tools->IsShown())
        tools->UpdateInfo();
}

// --- Pictures and printing ---

eDropPictureFrom dropPictureFrom(short imageSize, short thumbnailSize, short inputType, bool thumbnailKept) {
    // Only thumbnail-size slots may use a thumbnail; a larger slot always decodes the preview.
    if (imageSize != vorn::kDropThumbnailSize)
        return eDropPictureFrom::kPreview;
    // The kept thumbnail is preferred, but only at the largest setting and if it exists. With
    // thumbnail size 3 and none kept, the input type decides next.
    if (thumbnailSize == kLargestThumbnails && thumbnailKept)
        return eDropPictureFrom::kKeptThumbnail;
    if (inputType == kInputTypeAllReadableFiles || inputType == kInputTypeKodakTethered || inputType == kInputTypeKodakCard)
        return eDropPictureFrom::kHandlerThumbnail;
    return eDropPictureFrom::kPreview;
}

// --- Factory ---

std::unique_ptr<TDropSubview> makeDropSubview(const vorn::tDropSubview& subview) {
    // A node subview without a node gives null, and BuildSubviewViews then skips it. All other
    // kinds are built around their layout object.
    if (subview.id == vorn::kDropNodeId)
        return subview.node ? std::make_unique<TDropPreviewImage>(*subview.node) : nullptr;
    return makeDropObjectView(subview.id, subview.object);
}

// Finds the page by the identifier its constructor sets; null when there is none inside the given
// view.
TDropView* findDropView(TView& within) { return dynamic_cast<TDropView*>(within.FindSubView(kDropViewId)); }
