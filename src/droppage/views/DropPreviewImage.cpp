/*
 * Draws one picture node into the drop page's offscreen and turns clicks, keys, menu commands and
 * dropped images into changes to that node. The node and its picture hold the lasting state; the
 * view sets the picture up from the slot and the view's frame, and has the page redraw when the
 * picture reports a change. Rule functions decide what a click or key means from a small struct
 * filled here, and the handlers carry out the answer. Selecting gives the node the keyboard focus,
 * and a focus watch lets it resign when the focus moves elsewhere in the window. Drags run as
 * posted commands, so they need the application object.
 */
#include "droppage/views/DropPreviewImage.h"

#include "droppage/DropNodeRules.h"
#include "droppage/views/DropPageDrawing.h"
#include "droppage/views/DropToolWindows.h"
#include "imaging/Offscreen.h"
#include "layout/drawing/RotatedDrawing.h"
#include "layout/objects/ImageObject.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/TickSource.h"
#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "printing/views/PrintPreview.h"
#include "sittings/ImageFileObject.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/naming/FileNameComponents.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace {

constexpr SInt16 kCropToFill = 1;
constexpr short kConfirmFirstItem = 1;
constexpr CommandNumber kRotateMenuFirst = 1150;
constexpr CommandNumber kRotateMenuLast = 1153;

// The frame's size moved to a zero origin: the node's own offscreen is copied from its top left
// corner, wherever the node lies on the page.
Rect extentOf(const Rect& frame) { return Rect{0, 0, SInt16(frame.height()), SInt16(frame.width())}; }

// An empty node: a light grey field with a picture sign in its middle, turned with the node, so
// the operator sees where a thumbnail can go and which way up it will stand.
void paintEmptyNode(QPainter& painter, const QRect& frame, float turn) {
    painter.fillRect(frame, QColor(0xE8, 0xE8, 0xE8));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(frame.center());
    painter.rotate(turn);
    const bool quarter = std::fmod(turn, 180.0f) != 0;
    const int across = quarter ? frame.height() : frame.width(), down = quarter ? frame.width() : frame.height();
    // A third of the shorter side, but at least 8 so that the sign stays visible in a tiny node. A
    // frame of 300 by 200 gives 66, and a sign 66 wide and 49 high around the origin, which now
    // lies at the frame's centre.
    const int side = std::max(8, std::min(across, down) / 3);
    const QRect sign(-side / 2, -side * 3 / 8, side, side * 3 / 4);
    painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), std::max(1, side / 16)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(sign, side / 10, side / 10);
    QPainterPath hills;
    hills.moveTo(sign.left() + side / 10, sign.bottom() - side / 10);
    hills.lineTo(sign.left() + side * 4 / 10, sign.top() + side * 3 / 10);
    hills.lineTo(sign.left() + side * 6 / 10, sign.bottom() - side * 2 / 10);
    hills.lineTo(sign.left() + side * 7 / 10, sign.top() + side * 4 / 10);
    hills.lineTo(sign.right() - side / 10, sign.bottom() - side / 10);
    hills.closeSubpath();
    painter.fillPath(hills, QColor(0xB8, 0xB8, 0xB8));
    painter.setBrush(QColor(0xB8, 0xB8, 0xB8));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(sign.right() - side / 4, sign.top() + side / 5), side / 12, side / 12);
    painter.restore();
    painter.setPen(QPen(QColor(0xC8, 0xC8, 0xC8), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn after the restore, so the outline follows the frame and not the turned sign. A one
    // pixel pen draws a QRect one pixel wider and higher than its size, hence the -1.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

// Toolbox colours have 16 bits a channel and QColor takes 8, so the high byte is kept: 0xFFFF
// becomes 0xFF.
QColor qColourOf(const RGBColor& c) { return QColor(c.red >> 8, c.green >> 8, c.blue >> 8); }

bool optionHeld() { return QGuiApplication::keyboardModifiers() & Qt::AltModifier; }

} // namespace

// --- TNodeImagePackage ---

TNodeImagePackage::TNodeImagePackage(TDropPreviewImage* source, QPoint localPoint, const QRect& localFrame)
    : TDataPackage(source, localPoint, kNodeImagePackageType),
      fGlobalFrame(source ? QRect(ViewToGlobalPt(*source, localFrame.topLeft()), localFrame.size()) : localFrame) {}

// Null when the source view is null or no picture node; the drop handler then leaves both nodes
// alone.
TDropPreviewImage* TNodeImagePackage::GetSourceNode() const { return dynamic_cast<TDropPreviewImage*>(GetSourceView()); }

void TNodeImagePackage::Draw(QPainter& painter) const {
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(fGlobalFrame.adjusted(0, 0, -1, -1));
}

// --- TDropPreviewImage ---

TDropPreviewImage::TDropPreviewImage(vorn::TDropNode& node) : fNode(node) {
    SetIdentifier(vorn::kDropNodeId);
    SetTakesKeys(true);
}


void TDropPreviewImage::DoPostCreate() {
    TDropSubview::DoPostCreate();
    fDragHandler = NewSimpleDragHandler(
        this,
        [this](TView&, QPoint, TDataPackage& package) {
            if (auto* image = dynamic_cast<TImagePackage*>(&package))
                PreviewImage(image->GetImageNumber());
        },
        kImagePackageType);
    // A node's picture dropped here comes from another node view, while the handler above takes
    // images by their number. Option counts at the drop as well as at the press, so holding it
    // late still turns the move into a copy.
    fNodeImageHandler = NewSimpleDragHandler(
        this,
        [this](TView&, QPoint, TDataPackage& package) {
            auto* image = dynamic_cast<TNodeImagePackage*>(&package);
            if (TDropPreviewImage* source = image ? image->GetSourceNode() : nullptr)
                TakeNodeImage(*source, image->IsCopy() || optionHeld());
        },
        kNodeImagePackageType);
    fNode.Image().SetChangedHandler([this] { PictureChanged(); });
    Configure();
    if (QWidget* widget = widgetOf(*this))
        fFocusWatch = std::make_unique<CFocusWatch>(*this, *widget);
}

// The node gives up the keys to another view of its window: it stops being the node worked on.
// Another window coming forward (a tool window) or a popup takes nothing from it, and another
// node of the page is selected through the page.
class TDropPreviewImage::CFocusWatch : public QObject {
public:
    CFocusWatch(TDropPreviewImage& node, QWidget& widget) : fNode(node.Reference()) { widget.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        const QWidget* next = QApplication::focusWidget();
        const auto* widget = static_cast<QWidget*>(watched);
        // Nothing to do when no widget has the focus or the node's widget still has it. A widget
        // with the same parent is taken for a neighbour on the page, whose own selection settles
        // what happens to this node.
        if (!next || next == widget || next->parentWidget() == widget->parentWidget())
            return false;
        // The reference is asked again because the view may be gone by now; resigning runs as an
        // event of its own through runAsEvent.
        if (auto* node = static_cast<TDropPreviewImage*>(fNode.get()))
            runAsEvent([node] { node->ResignTarget(); });
        // False lets Qt deliver the event as usual; this filter only watches.
        return false;
    }

private:
    CHandlerRef fNode;
};

// The picture's handler captures this view, so it is taken off before the view goes. The node must
// therefore outlive its view.
TDropPreviewImage::~TDropPreviewImage() { fNode.Image().SetChangedHandler(nullptr); }

bool TDropPreviewImage::ResignTarget() {
    // The modal preview keeps its node.
    const TWindow* window = GetWindow();
    if (window && window->GetIdentifier() == kModalPreviewWindowId)
        return false;
    if (fNode.IsSelected())
        Deselect();
    // The tool windows are hidden even if the node was not selected.
    for (OSType tools : {kChromaKeyToolWindowId, kAllToolsWindowId})
        if (TWindow* shown = findWindowByIdentifier(tools); shown && shown->IsShown())
            shown->Show(false);
    return true;
}

// The slot's resize mode, border and angle, once the page knows its scale.
void TDropPreviewImage::Configure() {
    vorn::TDropImagePicture& picture = fNode.Image();
    // Without a slot the picture keeps the resize mode, border and angle it had; only the frame
    // below is still set. Any resize mode other than 1 means fit.
    if (const TImageObject* slot = fNode.Slot()) {
        picture.SetResizeMode(slot->fResizeMode == kCropToFill ? vorn::kDropResizeFill : vorn::kDropResizeFit);
        picture.SetBorderSpecs(slot->fBorder, slot->fBorderWidth, slot->fBorderColor);
        picture.SetDoOtherAngle(slot->fFreeAngle, slot->fAngle, slot->fAngleDirection, false);
    }
    picture.SetFrame(GetFrame());
    const TDropView* page = GetDropView();
    fConfiguredFactor = page ? page->GetFactor() : 0;
}

void TDropPreviewImage::FrameChanged() {
    Configure();
    (void)fNode.Image().Prepare4Drawing();
}

// Prepares the picture only when it has no offscreen yet; an existing one is left as it is. A new
// frame goes through FrameChanged instead, which always prepares.
void TDropPreviewImage::NodeChanged() {
    if (!fNode.Image().ViewWorld())
        (void)fNode.Image().Prepare4Drawing();
}

void TDropPreviewImage::PictureChanged() {
    TDropView* page = GetDropView();
    if (!page)
        return;
    const vorn::TDropImagePicture& picture = fNode.Image();
    // A picture at a free angle reaches beyond the frame with its corners, so its rotated bounds
    // must be redrawn or remains of the old drawing would stay on the page.
    page->MyInvalidate(picture.UseAnyAngle() ? picture.RotatedBounds() : GetFrame());
}

void TDropPreviewImage::DrawIntoPage(GWorldPtr page) {
    const Rect& frame = GetFrame();
    if (frame.width() < 1 || frame.height() < 1 || !page)
        return;
    vorn::TDropImagePicture& picture = fNode.Image();
    // The picture must have the view's present frame before it is copied, since the copy below
    // takes an area of exactly that size from its offscreen.
    if (!(picture.Frame() == frame))
        FrameChanged();
    if (fNode.HasImage() && !picture.ViewWorld())
        (void)picture.Prepare4Drawing();
    const bool dragging = picture.IsDragging();
    // Tests the offscreen as well as the image: when preparing failed, the node is painted as
    // empty and not copied from a null world.
    if (fNode.HasImage() && picture.ViewWorld()) {
        const Rect from = extentOf(frame);
        // Whole turns, such as 0 or 360 degrees, need no rotated drawing and take the plain copy.
        if (picture.UseAnyAngle() && picture.DrawingAngle() % 360 != 0)
            DrawRotatedGWorld(picture.DrawingAngle(), page, picture.ViewWorld(), frame);
        else
            (void)copyGWorldToGWorld(picture.ViewWorld(), page, &from, &frame);
    } else {
        const float turn = picture.RotationStart();
        paintIntoOffscreen(page, frame, [&frame, turn](QPainter& painter) {
            paintEmptyNode(painter, QRect(frame.left, frame.top, frame.width(), frame.height()), turn);
        });
    }
    // The border and the selection frame wait until the operator lets go.
    if (dragging)
        return;
    if (picture.HasBorder() && picture.BorderPenWidth() > 0) {
        const TDropView* view = GetDropView();
        const float factor = view && view->GetFactor() > 0 ? view->GetFactor() : 1;
        // The border width grows and shrinks with the page's scale but never falls below one
        // pixel: a width of 3 at a factor of 0.5 gives 1.5, rounded to 2. Without a page, or with
        // a factor of 0, the width is used unscaled.
        const int pen = std::max(1, int(std::lround(picture.BorderPenWidth() * factor)));
        const QColor colour = qColourOf(picture.BorderColor());
        paintIntoOffscreen(page, frame, [&frame, pen, colour](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            const QRect r(frame.left, frame.top, frame.width(), frame.height());
            // Two nested rectangles in one path: QPainterPath fills odd-even by default, so only
            // the band between them is coloured and the picture inside stays untouched. With a pen
            // of 2, a frame of 200 by 100 keeps an inner area of 196 by 96.
            QPainterPath ring;
            ring.addRect(r);
            ring.addRect(r.adjusted(pen, pen, -pen, -pen));
            painter.drawPath(ring);
        });
    }
    if (fNode.IsSelected())
        paintIntoOffscreen(page, frame, [&frame](QPainter& painter) {
            painter.setPen(QPen(QColor(0x20, 0x70, 0xE0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            // The pen is 2 wide and centred on its line, so an inset of 1 on each side puts the
            // whole stroke on the frame's outermost two pixels and none of it outside.
            painter.drawRect(QRectF(frame.left + 1, frame.top + 1, frame.width() - 2, frame.height() - 2));
        });
}

// --- Filling ---

void TDropPreviewImage::PreviewImage(short position) {
    TDropView* page = GetDropView();
    if (!page)
        return;
    // With the page's tool window showing, its boxes say which of the editing the new image keeps.
    if (TWindow* tools = page->GetToolWindow(); tools && tools->IsShown()) {
        // A box the tool window does not have counts as on, so that setting is kept. The answers
        // must reach the picture before ShowImage puts the new image in.
        const auto kept = [tools](OSType box) {
            const auto* check = findSubViewAs<TCheckBox>(*tools, box);
            return !check || check->IsOn();
        };
        fNode.Image().KeepForNewImage(kept(fourCC("mtzo")), kept(fourCC("mtsh")), kept(fourCC("mtco")));
    }
    page->GetPage().ShowImage(fNode, position);
    page->MyInvalidate(GetFrame());
    if (fNode.HasImage())
        page->CheckFirstDrag(&fNode);
    if (fNode.IsSelected())
        page->UpdateToolWindow();
    // The editable texts take their predefined texts again (a new customer's image).
    page->ResetEditText();
}

void TDropPreviewImage::TakeNodeImage(TDropPreviewImage& source, bool copy) {
    TDropView* page = GetDropView();
    // The page carries out the move or copy and can refuse it; nothing on the screen is changed
    // then.
    if (!page || !page->GetPage().DropNodeImage(source.GetNode(), fNode, copy))
        return;
    // A copy leaves its source deselected; the tool window follows the selection.
    if (copy)
        if (TWindow* tools = page->GetToolWindow())
            tools->Show(false);
    page->NodesChanged();
}

// --- Selection ---

void TDropPreviewImage::Select() {
    TDropView* page = GetDropView();
    if (!page)
        return;
    // With a tool that allows one selected node, the page makes the selection and so can drop the
    // previous one. Otherwise this node simply joins those already selected, and the page is
    // redrawn here.
    if (vorn::dropSelectionIsSingle(page->GetCurrentTool()))
        page->SelectNode(&fNode);
    else {
        fNode.SetSelected(true);
        page->InvalidatePage();
    }
    // Taking the focus brings the keys to this node, and losing it later is what the focus watch
    // reacts to.
    if (QWidget* widget = widgetOf(*this))
        widget->setFocus(Qt::MouseFocusReason);
    const TWindow* shiftZoom = findWindowByIdentifier(kShiftZoomWindowId);
    vorn::tDropToolWindowSituation situation;
    situation.appMode = page->GetWindowMode();
    situation.reviewWindowMode3 = page->GetWindowMode() == 3;
    situation.shiftZoomVisible = shiftZoom && shiftZoom->IsShown();
    situation.imageObjects = page->GetNumberOfCertainObject(fourCC("imag"));
    situation.oneImageWithoutTools = getMyPreviewPrefs()->kioskMode != 0;
    // The rules may keep the tool window out of play in this situation; it is then only updated,
    // not brought up.
    if (!vorn::dropToolWindowOutOfPlay(situation))
        page->ShowToolWindow();
    else
        page->UpdateToolWindow();
}

void TDropPreviewImage::Deselect() {
    fNode.SetSelected(false);
    if (TDropView* page = GetDropView()) {
        if (TWindow* tools = page->GetToolWindow())
            tools->Show(false);
        page->InvalidatePage();
    }
}

// --- Mouse ---

void TDropPreviewImage::DoMouseCommand(const tMouseDown& mouse) {
    TDropView* page = GetDropView();
    if (!page)
        return;
    vorn::tDropNodeClick click;
    click.selected = fNode.IsSelected();
    click.shift = mouse.modifiers & shiftKey;
    click.option = mouse.modifiers & optionKey;
    click.command = mouse.modifiers & cmdKey;
    // Exactly two clicks: the third click of a quick series is treated as a single one again.
    click.doubleClick = mouse.clickCount == 2;
    click.hasImage = fNode.HasImage();
    click.tool = page->GetCurrentTool();
    vorn::TDropImagePicture& picture = fNode.Image();
    // The rule function sees only this struct, so a new condition for clicks has to be added there
    // and filled in here.
    const vorn::eDropNodeClick action = vorn::dropNodeClickAction(click);
    if (!gApplication && (action == vorn::eDropNodeClick::kDragImage || action == vorn::eDropNodeClick::kFrameDrag))
        return; // nothing runs posted commands
    switch (action) {
    case vorn::eDropNodeClick::kDragImage:
        DragImageAfterPause(mouse.where, click.option);
        break;
    case vorn::eDropNodeClick::kDeselect:
        Deselect();
        break;
    case vorn::eDropNodeClick::kSelect:
        Select();
        break;
    case vorn::eDropNodeClick::kZoomIn:
        picture.ZoomIn();
        break;
    case vorn::eDropNodeClick::kZoomOut:
        picture.ZoomOut();
        break;
    case vorn::eDropNodeClick::kFrameDrag:
        gApplication->PostCommand(std::make_unique<TFrameDragger>(mouse.where, this));
        break;
    case vorn::eDropNodeClick::kImageClick:
        // A double click in the page modes 5 and 6 shows the keyed page zoomed, unless the
        // keying tools show their first tab.
        if (click.doubleClick && (page->GetWindowMode() == kOneUpPageMode || page->GetWindowMode() == kChromaKeyTemplatePageMode) &&
            !chromaKeyToolsShowFirstTab())
            (void)ShowZoomed(getMyNewOneUpPrefs()->ckPreviewMode);
        break;
    case vorn::eDropNodeClick::kNothing:
        break;
    }
}

namespace {

// The page rendered for the chroma-key preview; null when it cannot be made.
vorn::tOwnedOffscreen chromaKeyPreview(TDropView& page, short kind) {
    const tNewOneUpPrefStruct& settings = *getMyNewOneUpPrefs();
    // A resolution of 0 or less in the settings falls back to 72 pixels to the inch.
    const short resolution = settings.ckPreviewResolution > 0 ? settings.ckPreviewResolution : 72;
    if (kind == kChromaKeyPreviewTemplate) {
        // The global spec supplies the folder and only the name is replaced. That name comes from
        // the settings, so it must pass as a plain file name of at most 63 characters before the
        // template is looked up.
        FSSpec preview = gTemplateFSSpec2;
        preview.name.assign(settings.ckPreviewTemplateName.text());
        if (isSafeFileNameComponent(preview.name.text(), 63) && IsExistingTemplateFile2(&preview)) {
            // The same images in the preview template, on a page of its own.
            vorn::TDropPage rebuilt(page.GetSitting(), page.GetPictureSource());
            // The mode is set before the views are drawn, and the images used are handed over only
            // once the template's views exist. The page lives just for this block; the offscreen
            // it draws is returned to the caller, who owns it.
            rebuilt.SetWindowMode(page.GetWindowMode());
            if (rebuilt.DrawViews(preview, true) == noErr) {
                rebuilt.SetCurrentImagesUsed(page.GetPage().GetCurrentImagesUsed());
                return vorn::tOwnedOffscreen(rebuilt.Draw4CKPrinting(resolution));
            }
        }
    }
    // Reached for the page kind, and also when the preview template has a bad name, is not found,
    // or fails to draw: the page as it stands is shown instead.
    return vorn::tOwnedOffscreen(page.GetPage().Draw4CKPrinting(resolution));
}

} // namespace

// False when there is no page, the kind is neither of the two known ones, or no picture could be
// made. The node's image is only looked up to accompany the preview and may be null.
bool TDropPreviewImage::ShowZoomed(short kind) {
    TDropView* page = GetDropView();
    if (!page || (kind != kChromaKeyPreviewPage && kind != kChromaKeyPreviewTemplate))
        return false;
    vorn::tOwnedOffscreen picture = chromaKeyPreview(*page, kind);
    if (!picture)
        return false;
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileObject* image = handler && fNode.ImagePosition() > 0 ? handler->GetImage(fNode.ImagePosition()) : nullptr;
    (void)DoPrintPreviewWithSlideWindow(std::move(picture), nullptr, 1, 1, image, nullptr);
    if (page->GetWindowMode() == kChromaKeyTemplatePageMode)
        Select();
    return true;
}

void TDropPreviewImage::DragImageAfterPause(QPoint where, bool copy) {
    // A short Command-click is no drag: the drag starts only while the button stays down.
    fDragPause = std::make_unique<CTickPulse>([this, where, copy, start = currentTicks()] {
        const TDropView* page = GetDropView();
        // Checked at each pulse: letting go of the button, or the view losing its page, ends the
        // wait without a drag.
        if (!page || !page->IsMouseDown()) {
            // The pulse is stopped but not destroyed, because it owns the lambda that is running
            // here. The object is replaced at the next press.
            fDragPause->Stop();
            return;
        }
        if (ticksSince(start, currentTicks()) < kDragPauseTicks)
            return;
        fDragPause->Stop();
        // Asked again because the image may have left the node during the pause.
        if (!fNode.HasImage() || !gApplication)
            return;
        // The package takes the frame in the view's own coordinates and converts it to global ones
        // itself, so GetExtent is right here and GetFrame would shift the outline.
        auto package = std::make_unique<TNodeImagePackage>(this, where, GetExtent());
        package->SetCopy(copy);
        gApplication->PostCommand(std::unique_ptr<TCommand>(NewDataDragger(std::move(package))));
    });
    fDragPause->Start();
}

short TDropPreviewImage::GetCursorID(UInt16 modifiers) const {
    const TDropView* page = GetDropView();
    return vorn::dropNodeCursor(fNode.IsSelected(), modifiers & cmdKey, modifiers & optionKey,
                                page ? page->GetCurrentTool() : 0);
}

void TDropPreviewImage::SetDragging(bool dragging) { fNode.Image().SetDragging(dragging); }

void TDropPreviewImage::OffsetRect(QPoint delta) {
    // A Point holds the vertical part first: a move of 5 to the right and 3 down, QPoint(5, 3),
    // becomes Point{3, 5}.
    fNode.Image().OffsetRect(Point{SInt16(delta.y()), SInt16(delta.x())});
}

// --- Keys and menus ---

void TDropPreviewImage::AskToEmpty() {
    // Any answer but the alert's first item leaves the node as it is.
    if (Alert(vorn::kEmptyNodeAlert) != kConfirmFirstItem)
        return;
    fNode.ResetView();
    if (TDropView* page = GetDropView())
        page->InvalidatePage();
}

void TDropPreviewImage::DoKeyEvent(const tKeyEvent& event) {
    // Command keys take their own path, so the struct filled below leaves `command` at its
    // default.
    if (event.modifiers & cmdKey) {
        DoCommandKeyEvent(event);
        return;
    }
    vorn::tDropNodeKey key;
    key.character = event.character;
    key.selected = fNode.IsSelected();
    key.hasImage = fNode.HasImage();
    switch (vorn::dropNodeKeyAction(key)) {
    case vorn::eDropNodeKey::kAskEmpty:
        AskToEmpty();
        return;
    case vorn::eDropNodeKey::kShiftZoom:
        // Quick copies while the key is held; the full-quality picture comes at its release.
        fNode.Image().SetDragging(true);
        (void)fNode.Image().DoShiftZoom(char(event.character));
        return;
    case vorn::eDropNodeKey::kNothing:
    case vorn::eDropNodeKey::kZoomChromaKey: // keyed nodes come with the keying tools
        return;
    // Moving an image to the trash is carried out only by DoCommandKeyEvent; without the Command
    // key the event goes on to the base class.
    case vorn::eDropNodeKey::kTrash:
    case vorn::eDropNodeKey::kPass:
        TDropSubview::DoKeyEvent(event);
        return;
    }
}

// Ends the quick drawing that DoKeyEvent switched on. These must cover the keys that shift and
// zoom: one left out would keep the picture in its dragging state, and DrawIntoPage would go on
// leaving out the border and the selection frame.
void TDropPreviewImage::DoKeyUp(const tKeyEvent& event) {
    switch (event.character) {
    case vorn::kDropKeyLeft:
    case vorn::kDropKeyRight:
    case vorn::kDropKeyUp:
    case vorn::kDropKeyDown:
    case '+':
    case '-':
        fNode.Image().SetDragging(false);
        break;
    default:
        break;
    }
}

void TDropPreviewImage::DoCommandKeyEvent(const tKeyEvent& event) {
    vorn::tDropNodeKey key;
    key.character = event.character;
    key.command = true;
    key.selected = fNode.IsSelected();
    key.hasImage = fNode.HasImage();
    const vorn::eDropNodeKey action = vorn::dropNodeKeyAction(key);
    if (action == vorn::eDropNodeKey::kPass) {
        TDropSubview::DoCommandKeyEvent(event);
        return;
    }
    // Only passed keys reach the base class; any other action is swallowed here without effect.
    if (action != vorn::eDropNodeKey::kTrash)
        return;
    const short position = fNode.ImagePosition();
    TVORNFileHandler* handler = getCurrentInputHandler();
    // The handler asks before the file goes; the node shows what the list holds afterwards.
    if (handler && position > 0 && handler->MoveImageToTrash(position, true)) {
        // The node is emptied only after the handler reports success, so a declined question
        // leaves it untouched. It is then marked selected again, ready for the next image.
        fNode.ResetView();
        fNode.SetSelected(true);
        if (TDropView* page = GetDropView())
            page->InvalidatePage();
    }
}

void TDropPreviewImage::DoSetupMenus() {
    TDropSubview::DoSetupMenus();
    // The selection alone decides, not whether the node holds an image: an empty node's sign is
    // drawn turned too.
    for (CommandNumber command = kRotateMenuFirst; command <= kRotateMenuLast; ++command)
        Enable(command, fNode.IsSelected());
}

void TDropPreviewImage::DoMenuCommand(CommandNumber command) {
    // A rotation command ends here even when the node is not selected; it is not offered to the
    // base class.
    if (command == cRotate90 || command == cRotate180 || command == cRotate270) {
        if (fNode.IsSelected())
            fNode.Image().Rotate(command);
        return;
    }
    TDropSubview::DoMenuCommand(command);
}
