#include "windows/droppage/DropPreviewImage.h"

#include "chromakey/KeyerManager.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/chromakey/ChromaKeyView.h"
#include "windows/chromakey/ChromaKeyWindow.h"
#include "droppage/DropNodeRules.h"
#include "windows/droppage/AllToolsWindow.h"
#include "windows/droppage/ChromaKeyToolWindow.h"
#include "windows/droppage/DragAndDropToolWindow.h"
#include "windows/droppage/DropKeyingClicks.h"
#include "windows/droppage/DropNodeSettings.h"
#include "windows/droppage/DropPageDrawing.h"
#include "windows/droppage/DropToolWindows.h"
#include "imaging/Offscreen.h"
#include "layout/drawing/RotatedDrawing.h"
#include "layout/objects/ImageObject.h"
#include "platform/framework/Alerts.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/EventThread.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "preferences/general/InputSettings.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "preferences/general/OutputFileSettings.h"
#include "utilities/naming/FileTypeExtension.h"
#include "platform/framework/FileDialogs.h"
#include "preferences/general/WindowAndImageRecords.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "printing/request/GeneralPrintHandler.h"
#include "windows/printing/PrintPreview.h"
#include "review/ExternalDisplayServer.h"
#include "review/ReviewModes.h"
#include "review/ReviewPicture.h"
#include "sittings/ChangeCodes.h"
#include "platform/files/FileSpecs.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/SettingsToMany.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FileExistence.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/naming/FileNameComponents.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

constexpr short kLoadingProgressWindow = 9003;
constexpr OSType kReviewWindowId = 0x70726576; // 'prev'

constexpr const char* kChromaKeyPreviewCanvasName = "Chromakey Preview";
constexpr SInt16 kCropToFill = 1;
constexpr short kConfirmFirstItem = 1;
constexpr CommandNumber kRotateMenuFirst = 1150;
constexpr CommandNumber kRotateMenuLast = 1153;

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
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}

QColor qColourOf(const RGBColor& c) { return QColor(c.red >> 8, c.green >> 8, c.blue >> 8); }

bool optionHeld() { return QGuiApplication::keyboardModifiers() & Qt::AltModifier; }

} // namespace

namespace {

// The page rendered for the chroma-key preview; null when it cannot be made.
vorn::tOwnedOffscreen chromaKeyPreview(TDropView& page, short kind) {
    const tNewOneUpPrefStruct& settings = *getMyNewOneUpPrefs();
    const short resolution = settings.ckPreviewResolution > 0 ? settings.ckPreviewResolution : 72;
    if (kind == kChromaKeyPreviewTemplate) {
        FSSpec preview = gTemplateFSSpec2;
        preview.name.assign(settings.ckPreviewTemplateName.text());
        if (isSafeFileNameComponent(preview.name.text(), 63) && IsExistingTemplateFile2(&preview)) {
            // The same images in the preview template, on a page of its own.
            vorn::TDropPage rebuilt(page.GetSitting(), page.GetPictureSource());
            rebuilt.SetWindowMode(page.GetWindowMode());
            if (rebuilt.DrawViews(preview, true) == noErr) {
                rebuilt.SetCurrentImagesUsed(page.GetPage().GetCurrentImagesUsed());
                return vorn::tOwnedOffscreen(rebuilt.Draw4CKPrinting(resolution));
            }
        }
    }
    return vorn::tOwnedOffscreen(page.GetPage().Draw4CKPrinting(resolution));
}

// The settings' preview template printed as a preview canvas of its own, the page as its drop
// page: the print request shows the preview.
short printChromaKeyPreview(TDropView& page) {
    const tNewOneUpPrefStruct& settings = *getMyNewOneUpPrefs();
    tNewCanvasSizesVersion14 canvas;
    InitializeCanvasStructVersion14(&canvas, settings.ckPreviewResolution > 0 ? settings.ckPreviewResolution : 72);
    canvas.inUse = 1;
    canvas.name.assign(kChromaKeyPreviewCanvasName);
    canvas.layoutCode = 1;
    canvas.mirror = 0;
    canvas.color = 1;
    canvas.imageSource = kFillChosenImage;
    canvas.templateVolume = gTemplateFSSpec.vRefNum;
    canvas.templateFolderID = gTemplateFSSpec.parID;
    canvas.templateFileName.assign(settings.ckPreviewTemplateName.text());
    TDropPagePrinter printer(page.GetPage());
    TGeneralPrintHandler request;
    request.PrintWhat(cPrint_Canvas, false, true);
    request.SetCanvasToPrint(&canvas, kPrintToFilePrinterType);
    request.SetSaveToFile(false);
    request.SetPrintPreview(true);
    request.SetDragAndDropView(&printer);
    return request.Print();
}

} // namespace

// --- TNodeImagePackage ---

TNodeImagePackage::TNodeImagePackage(TDropPreviewImage* source, QPoint localPoint, const QRect& localFrame)
    : TDataPackage(source, localPoint, kNodeImagePackageType),
      fGlobalFrame(source ? QRect(ViewToGlobalPt(*source, localFrame.topLeft()), localFrame.size()) : localFrame) {}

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
    GetKeying().SetHost(this);
}


class TDropPreviewImage::CListWatch : public MDependent_AC {
public:
    explicit CListWatch(TDropPreviewImage& node) : fNode(node) {}
    void DoUpdate(long change, MDependable_AC*, void* object) override { fNode.ListChanged(change, object); }

private:
    TDropPreviewImage& fNode;
};

void TDropPreviewImage::DoPostCreate() {
    TDropSubview::DoPostCreate();
    fDragHandler = NewSimpleDragHandler(
        this,
        [this](TView&, QPoint, TDataPackage& package) {
            if (auto* image = dynamic_cast<TImagePackage*>(&package))
                PreviewImage(image->GetImageNumber());
        },
        kImagePackageType);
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
    if (TVORNFileHandler* handler = getCurrentInputHandler())
        if (TImageFileList* list = handler->GetFileList()) {
            fListWatch = std::make_unique<CListWatch>(*this);
            fWatchedList = list;
            list->AddDependent(fListWatch.get());
        }
}

// The node gives up the keys to another view of its window: it stops being the node worked on.
// Another window coming forward (a tool window) or a popup takes nothing from it, and another
// node of the page is selected through the page; a click on the page or the window around it (a
// keying click on the node, which the page hands on) leaves it worked on, its tool window up.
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
        if (!next || next == widget || next->isAncestorOf(widget) || next->parentWidget() == widget->parentWidget())
            return false;
        // Another window by any reason: the tools' popup pressed before the window manager's
        // activation reaches us opens its list, which takes the keys as an ordinary focus change.
        if (next->window() != widget->window())
            return false;
        if (auto* node = static_cast<TDropPreviewImage*>(fNode.get()))
            runAsEvent([node] { node->ResignTarget(); });
        return false;
    }

private:
    CHandlerRef fNode;
};

namespace {
// Whether 'natw' is open and in setup mode, as it is at this moment.
void allToolsStateNow(vorn::tDropKeyingPlace* place) {
    place->allToolsOpen = place->allToolsSetup = false;
    if (TWindow* allTools = findWindowByIdentifier(kAllToolsWindowId)) {
        place->allToolsOpen = true;
        const auto* editing = dynamic_cast<const MNodeEditingWindow*>(allTools);
        place->allToolsSetup = editing && editing->IsInSetupMode();
    }
}
} // namespace

TDropPreviewImage::~TDropPreviewImage() {
    // A sample taken on the node has nothing left to undo.
    forgetKeyCommandsOf(this);
    // The page may be gone already: the node saves where it last was, but setup mode may have
    // begun since, whose template defaults must not go into the image's record.
    if (fNode.HasImage()) {
        vorn::tDropKeyingPlace now;
        allToolsStateNow(&now);
        (void)GetKeying().SaveCKPropertiesWhereLast(now.allToolsOpen, now.allToolsSetup);
    }
    GetKeying().SetHost(nullptr);
    // The all-tools window lets go of its node with the node.
    if (auto* allTools = dynamic_cast<TNewAllToolsWindow*>(findWindowByIdentifier(kAllToolsWindowId));
        allTools && allTools->GetViewToAdjust() == this) {
        allTools->OwnerGoing();
        allTools->Close();
    }
    if (fWatchedList && fListWatch)
        fWatchedList->RemoveDependent(fListWatch.get());
    fNode.Image().SetChangedHandler(nullptr);
}

bool TDropPreviewImage::InAdjustEditor() const {
    const TWindow* window = const_cast<TDropPreviewImage*>(this)->GetWindow();
    return window && window->GetIdentifier() == kModalPreviewWindowId;
}

bool TDropPreviewImage::ResignTarget() {
    // The modal preview keeps its node.
    if (InAdjustEditor())
        return false;
    if (fNode.IsSelected())
        Deselect();
    for (OSType tools : {kChromaKeyToolWindowId, kAllToolsWindowId})
        if (TWindow* shown = findWindowByIdentifier(tools); shown && shown->IsShown())
            shown->Show(false);
    return true;
}

// The slot's resize mode, border and angle, once the page knows its scale.
void TDropPreviewImage::Configure() {
    vorn::TDropImagePicture& picture = fNode.Image();
    if (const TImageObject* slot = fNode.Slot()) {
        picture.SetResizeMode(slot->fResizeMode == kCropToFill ? vorn::kDropResizeFill : vorn::kDropResizeFit);
        picture.SetBorderSpecs(slot->fBorder, slot->fBorderWidth, slot->fBorderColor);
        picture.SetDoOtherAngle(slot->fFreeAngle, slot->fAngle, slot->fAngleDirection, false);
        if (slot->fComposite != picture.IsComposite())
            picture.SetDoComposite(slot->fComposite);
    }
    picture.SetFrame(GetFrame());
    const TDropView* page = GetDropView();
    fConfiguredFactor = page ? page->GetFactor() : 0;
    // The page shows the template's points at this many pixels each: the key is made at that scale.
    picture.Keying().SetShownResolution(72.0 * fConfiguredFactor);
}

void TDropPreviewImage::FrameChanged() {
    Configure();
    (void)fNode.Image().Prepare4Drawing();
}

void TDropPreviewImage::NodeChanged() {
    // What lies beneath may have changed: the background is taken again.
    fNode.Image().Keying().InvalidateComposite();
    if (!fNode.Image().ViewWorld())
        (void)fNode.Image().Prepare4Drawing();
}

void TDropPreviewImage::PictureChanged() {
    TDropView* page = GetDropView();
    if (!page)
        return;
    const vorn::TDropImagePicture& picture = fNode.Image();
    page->MyInvalidate(picture.UseAnyAngle() ? picture.RotatedBounds() : GetFrame());
}

void TDropPreviewImage::KeyViewsShowModes() {
    for (OSType id : {kChromaKeyToolWindowId, kAllToolsWindowId, kDropToolWindowId})
        if (TWindow* window = findWindowByIdentifier(id))
            if (TChromaKeyTools* tools = keyingToolsOf(*window); tools && tools->GetOwnerImage() == this)
                tools->InitializeModes();
}

void TDropPreviewImage::DrawIntoPage(GWorldPtr page) {
    const Rect& frame = GetFrame();
    if (frame.width() < 1 || frame.height() < 1 || !page)
        return;
    vorn::TDropImagePicture& picture = fNode.Image();
    if (!(picture.Frame() == frame))
        FrameChanged();
    if (fNode.HasImage() && !picture.ViewWorld())
        (void)picture.Prepare4Drawing();
    const bool dragging = picture.IsDragging();
    if (fNode.HasImage() && picture.ViewWorld()) {
        const Rect from = extentOf(frame);
        // A keyed node shows its picture keyed over what the page drew beneath it so far; while
        // dragging, the plain picture keeps up with the mouse.
        GWorldPtr shown = picture.ViewWorld();
        if (picture.IsComposite() && !dragging) {
            // Keyed afresh (not over a ready composite): the keying reset the manager's modes.
            const bool wasReady = picture.Keying().IsCompositeReady() && picture.CompositeWorld();
            if (GWorldPtr composite = picture.KeyOverPage(page, frame)) {
                shown = composite;
                if (!wasReady)
                    KeyViewsShowModes();
            }
        }
        if (picture.UseAnyAngle() && picture.DrawingAngle() % 360 != 0)
            DrawRotatedGWorld(picture.DrawingAngle(), page, shown, frame);
        else
            (void)copyGWorldToGWorld(shown, page, &from, &frame);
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
        const int pen = std::max(1, int(std::lround(picture.BorderPenWidth() * factor)));
        const QColor colour = qColourOf(picture.BorderColor());
        paintIntoOffscreen(page, frame, [&frame, pen, colour](QPainter& painter) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            const QRect r(frame.left, frame.top, frame.width(), frame.height());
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
            painter.drawRect(QRectF(frame.left + 1, frame.top + 1, frame.width() - 2, frame.height() - 2));
        });
}

// --- Filling ---

void TDropPreviewImage::PreviewImage(short position) {
    TDropView* page = GetDropView();
    if (!page)
        return;
    // The page saves the leaving image's settings and loads the new one's, as for every fill.
    page->GetPage().ShowImage(fNode, position, [this, page] { BeforeNewImage(*page); });
    page->MyInvalidate(GetFrame());
    if (fNode.HasImage())
        page->CheckFirstDrag(&fNode);
    AfterNewImage(*page);
}

void TDropPreviewImage::BeforeNewImage(TDropView& page) {
    // With the page's tool window showing, its boxes say which of the editing the new image keeps.
    if (TWindow* tools = page.GetToolWindow(); tools && tools->IsShown()) {
        const auto kept = [tools](OSType box) {
            const auto* check = findSubViewAs<TCheckBox>(*tools, box);
            return !check || check->IsOn();
        };
        fNode.Image().KeepForNewImage(kept(fourCC("mtzo")), kept(fourCC("mtsh")), kept(fourCC("mtco")));
    }
}

void TDropPreviewImage::AfterNewImage(TDropView& page) {
    // The tool window tells of the new image; its colour panel reads the colour the image kept.
    auto* tools = dynamic_cast<TDragAndDropToolWindow*>(page.GetToolWindow());
    if (fNode.IsSelected() && tools && tools->IsShown())
        tools->NodeImageChanged();
    // On the chroma-key template page the node taking an image is the one edited, under the
    // package buttons.
    if (fNode.HasImage() && page.GetWindowMode() == kChromaKeyTemplatePageMode) {
        if (TWindow* packages = findWindowByIdentifier(kPackageButtonsWindowId); packages && packages->IsShown())
            packages->Select();
        Select();
        StartEdit();
    }
    // The editable texts take their predefined texts again (a new customer's image).
    page.ResetEditText();
}

namespace {

void dim(TWindow& window, OSType id) {
    if (TView* view = window.FindSubView(id))
        if (QWidget* widget = widgetOf(*view))
            widget->setEnabled(false);
}

} // namespace

void TDropPreviewImage::StartEdit() {
    TDropView* page = GetDropView();
    if (!page || InAdjustEditor())
        return;
    if (!fNode.HasImage()) {
        DisplayFailureMessage(kSelectImageToEditMessage);
        return;
    }
    const short mode = page->GetWindowMode();
    TWindow* tools = mode == kChromaKeyTemplatePageMode
                         ? page->GetEditingWindow(kAllToolsWindowId, kAllToolsWindowViewID)
                         : page->GetEditingWindow(kChromaKeyToolWindowId, kChromaKeyToolWindowViewID);
    if (tools) {
        // Applying to other images belongs to the single-image modes.
        for (OSType button : {fourCC("apac"), fourCC("apmc"), fourCC("apsz")})
            dim(*tools, button);
        if (auto* editing = dynamic_cast<MNodeEditingWindow*>(tools)) {
            editing->SetOwnerView(this);
            editing->SetDropView(page, fNode.Image().IsComposite());
        }
        if (auto* file = findSubViewAs<TStaticText>(*tools, fourCC("file")))
            file->SetText(page->GetSitting().FileName(fNode.ImagePosition()).toUtf8());
        // A review preview edited in the same window last hid the angle group.
        if (TView* angle = tools->FindSubView(fourCC("anvw")))
            if (QWidget* widget = widgetOf(*angle))
                widget->setVisible(true);
        if (!fNode.Image().UseAnyAngle())
            dim(*tools, fourCC("anvw"));
        showKeyingRefinements(*this, *tools);
        if (auto* keying = dynamic_cast<TNewCKToolWindow*>(tools))
            keying->PrepareForChromaKey();
        tools->Show(true);
        tools->Select();
    }
    fEditing = true;
    // The review window's page mode popup stays out of the way while the node is edited.
    if (mode == kOneUpPageMode)
        if (TWindow* window = GetWindow())
            if (TView* pageMode = window->FindSubView(fourCC("pmod")))
                if (QWidget* widget = widgetOf(*pageMode))
                    widget->setVisible(false);
}

void TDropPreviewImage::UpdateToolWindowSettings() {
    const vorn::TDropImagePicture& picture = fNode.Image();
    Point shift{0, 0};
    picture.GetOffset(shift);
    const short zoom = picture.Zoom();
    const auto bar = [](TWindow& window, OSType id, long value) {
        if (auto* slider = findSubViewAs<TShowValueScrollBar>(window, id))
            slider->SetValue(value);
    };
    if (TWindow* shiftZoom = findWindowByIdentifier(kShiftZoomWindowId)) {
        bar(*shiftZoom, fourCC("hshi"), shift.h);
        bar(*shiftZoom, fourCC("vshi"), shift.v);
    }
    for (OSType id : {kChromaKeyToolWindowId, kAllToolsWindowId})
        if (TWindow* tools = findWindowByIdentifier(id))
            showToolWindowValues(*tools, shift, zoom, picture.ColorAdjust(), id == kChromaKeyToolWindowId);
}

void TDropPreviewImage::TakeNodeImage(TDropPreviewImage& source, bool copy) {
    TDropView* page = GetDropView();
    if (!page || &source == this)
        return;
    // The image arrives as a dropped thumbnail does; the page saves the settings of the one it
    // replaces and, on a move, of the one leaving the source.
    if (!page->GetPage().DropNodeImage(source.GetNode(), fNode, copy, [this, page] { BeforeNewImage(*page); }))
        return;
    // A copy leaves its source deselected; the tool window follows the selection.
    if (copy)
        if (TWindow* tools = page->GetToolWindow())
            tools->Show(false);
    page->NodesChanged();
    if (fNode.HasImage())
        AfterNewImage(*page);
}

// --- Selection ---

void TDropPreviewImage::Select() {
    TDropView* page = GetDropView();
    if (!page)
        return;
    if (vorn::dropSelectionIsSingle(page->GetCurrentTool()))
        page->SelectNode(&fNode);
    else {
        fNode.SetSelected(true);
        page->InvalidatePage();
    }
    if (QWidget* widget = widgetOf(*this))
        widget->setFocus(Qt::MouseFocusReason);
    const TWindow* shiftZoom = findWindowByIdentifier(kShiftZoomWindowId);
    vorn::tDropToolWindowSituation situation;
    situation.appMode = page->GetWindowMode();
    situation.reviewWindowMode3 = page->GetWindowMode() == 3;
    situation.shiftZoomVisible = shiftZoom && shiftZoom->IsShown();
    situation.imageObjects = page->GetNumberOfCertainObject(fourCC("imag"));
    situation.oneImageWithoutTools = getMyPreviewPrefs()->kioskMode != 0;
    situation.adjustEditor = InAdjustEditor();
    if (!vorn::dropToolWindowOutOfPlay(situation))
        page->ShowToolWindow();
    else
        page->UpdateToolWindow();
}

void TDropPreviewImage::Deselect() {
    fNode.SetSelected(false);
    // A keyed node left showing its matte goes back to its composite.
    vorn::TDropImagePicture& picture = fNode.Image();
    if (TKeyerMgr2* manager = picture.IsComposite() ? picture.Keying().ExistingManager() : nullptr;
        manager && manager->GetDisplayMode() == 1) {
        manager->SetDisplayMode(0);
        (void)manager->DisplayImage();
        RedrawKeyed();
    }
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
    click.doubleClick = mouse.clickCount == 2;
    click.hasImage = fNode.HasImage();
    click.tool = page->GetCurrentTool();
    vorn::TDropImagePicture& picture = fNode.Image();
    // On the chroma-key template page a click on a picture edits it, unless the all-tools window
    // is shown already.
    if (page->GetWindowMode() == kChromaKeyTemplatePageMode && click.hasImage) {
        const TWindow* allTools = findWindowByIdentifier(kAllToolsWindowId);
        if (!allTools || !allTools->IsShown()) {
            Select();
            StartEdit();
            return;
        }
    }
    // A keyed node samples its key under the keying tool; the click then selects as any other.
    (void)doKeyingClick(*this, mouse);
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

bool TDropPreviewImage::ShowZoomed(short kind) {
    TDropView* page = GetDropView();
    if (!page)
        return false;
    const CHandlerRef self = Reference();
    bool shown = false;
    switch (kind) {
    case kChromaKeyPreviewZoomed:
        shown = fNode.HasImage();
        DoZoomImage(getMyPreviewPrefs()->zoomToFullResolution != 0);
        break;
    case kChromaKeyPreviewPage:
    case kChromaKeyPreviewTemplate: {
        // Rendering the page takes a while: the operator sees what is being prepared.
        TMyProgressIndicator& progress = *getTMyProgressIndicator();
        progress.Start(-1, kLoadingProgressWindow, Str255("Please Wait - Preparing CK Template For Preview"), 0);
        progress.SetText1(kind == kChromaKeyPreviewTemplate ? Str255(getMyNewOneUpPrefs()->ckPreviewTemplateName.text())
                                                            : Str255(page->GetTemplateSpec().name.text()));
        vorn::tOwnedOffscreen picture = chromaKeyPreview(*page, kind);
        progress.Stop();
        if (picture) {
            (void)DoPrintPreviewWithSlideWindow(std::move(picture), nullptr, 1, 1, ShownImage(), nullptr);
            shown = true;
        }
        break;
    }
    case kChromaKeyPreviewPrint:
        shown = printChromaKeyPreview(*page) == kPrintDone;
        break;
    default:
        return false;
    }
    // The page may have gone while the preview was shown.
    page = self ? GetDropView() : nullptr;
    if (page && page->GetWindowMode() == kChromaKeyTemplatePageMode) {
        Select();
        StartEdit();
    }
    return shown;
}

void TDropPreviewImage::DoZoomImage(bool highRes) {
    TImageFileObject* image = ShownImage();
    if (!fNode.HasImage())
        return;
    const bool fileOnly = fNode.ImageSize() == vorn::kDropThumbnailSize;
    vorn::tOwnedOffscreen picture;
    if ((highRes || fileOnly) && image) {
        const FSSpec file = image->GetFileSpec();
        const float rotation = image->IsStaticImage() ? 0 : image->GetRotation();
        Point room{};
        if (!highRes)
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QSize size = screen->size() * screen->devicePixelRatio();
                room = Point{SInt16(std::min(size.height(), 32767)), SInt16(std::min(size.width(), 32767))};
            }
        TMyProgressIndicator& progress = *getTMyProgressIndicator();
        if (highRes) {
            progress.Start(-1, kLoadingProgressWindow, Str255("Loading High Res Image\xC9"), 0);
            progress.SetText1(file.name);
        }
        vorn::tOwnedOffscreen read;
        const CHandlerRef self = Reference();
        vorn::runOffEventThread([&] { read = loadAdjustedReviewPicture(file, rotation, room); });
        if (highRes)
            progress.Stop();
        // The node may have gone while the file was read.
        if (!self)
            return;
        picture = fileOnly || !read ? std::move(read) : fNode.Image().MadeLikeThis(read.get());
    } else if (fNode.Image().Preview()) {
        picture.reset(myDuplicateGWorld(fNode.Image().Preview()));
    }
    if (!picture) {
        DisplayFailureMessage("The image could not be read.");
        return;
    }
    (void)DoPrintPreviewWithSlideWindow(std::move(picture), nullptr, 1, 1, image, nullptr);
}

// --- The image list ---

TImageFileObject* TDropPreviewImage::ShownImage() const {
    TVORNFileHandler* handler = getCurrentInputHandler();
    return handler && fNode.ImagePosition() > 0 ? handler->GetImage(fNode.ImagePosition()) : nullptr;
}

void TDropPreviewImage::ListChanged(long change, void* object) {
    switch (change) {
    case cNewFileSaved:
        ShowOnExternalDisplays();
        break;
    case cImageSettingsChanged:
        // Another window wrote the record of the image shown (the Adjust editor of an order
        // cell): the node takes it up, so that its next save keeps what the operator set there.
        if (object && object == ShownImage() && LoadCKPropertiesFromFile() && IsSelected())
            UpdateToolWindowSettings();
        break;
    case cImageRotationChanged:
        // The image was turned (here, on another node, or in the review): the node shows it
        // turned, its framing kept, and keeps the turned masks with the image.
        if (TImageFileObject* image = ShownImage(); image && object == image)
            if (TDropView* page = GetDropView()) {
                fNode.TakeImageTurn(image->IsStaticImage() ? 0 : image->GetRotation(), page->GetPictureSource());
                (void)SaveAllSettingsToImage();
                PictureChanged();
                // The tool window's small picture of the selected node is a copy: made again.
                if (IsSelected())
                    page->UpdateToolWindow();
            }
        break;
    case cToneSettingsChanged: {
        const short tone = fNode.Look().conversion;
        if (tone == vorn::kDropConversionSepia || tone == vorn::kDropConversionOldTime)
            fNode.ReloadImage();
        break;
    }
    default:
        break;
    }
}

QRect TDropPreviewImage::AreaOnScreen() const {
    const TDropView* page = GetDropView();
    const QWidget* pageWidget = page ? widgetOf(*page) : nullptr;
    if (!pageWidget)
        return {};
    const Rect frame = GetFrame();
    return QRect(pageWidget->mapToGlobal(page->GetPageFrame().topLeft() + QPoint(frame.left, frame.top)),
                 QSize(frame.right - frame.left, frame.bottom - frame.top));
}

void TDropPreviewImage::ShowOnExternalDisplays() {
    TExternalVideoWindowServer* server = getTExternalVideoWindowServer();
    TDropView* page = GetDropView();
    if (getMyInputPrefs()->showOnExternalDisplays == 0 || !server || !page)
        return;
    const short mode = page->GetWindowMode();
    const short kind = getMyNewOneUpPrefs()->ckPreviewMode;
    if ((mode == kOneUpPageMode || mode == kChromaKeyTemplatePageMode) &&
        (kind == kChromaKeyPreviewPage || kind == kChromaKeyPreviewPrint)) {
        // Every node would send the same page: the first one does. The print preview makes no
        // picture for the displays, and is not opened at every capture.
        if (page->GetFirstViewOfType(vorn::kDropNodeId) != this || kind != kChromaKeyPreviewPage)
            return;
        fCKPreviewWorld = chromaKeyPreview(*page, kind);
        if (tOwnedWindowInfo info = CreateDisplayImageInfo(fCKPreviewWorld.get(), ShownImage()))
            (void)server->DisplayImage(std::move(info));
        return;
    }
    // The node's picture as it shows it; an empty node sends nothing.
    if (tOwnedWindowInfo info = CreateDisplayImageInfo(fNode.Image().Preview(), ShownImage()))
        (void)server->DisplayImage(std::move(info));
}

void TDropPreviewImage::DragImageAfterPause(QPoint where, bool copy) {
    // A short Command-click is no drag: the drag starts only while the button stays down.
    fDragPause = std::make_unique<CTickPulse>([this, where, copy, start = currentTicks()] {
        const TDropView* page = GetDropView();
        if (!page || !page->IsMouseDown()) {
            fDragPause->Stop();
            return;
        }
        if (ticksSince(start, currentTicks()) < kDragPauseTicks)
            return;
        fDragPause->Stop();
        if (!fNode.HasImage() || !gApplication)
            return;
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
    fNode.Image().OffsetRect(Point{SInt16(delta.y()), SInt16(delta.x())});
    UpdateToolWindowSettings();
}

// --- Keys and menus ---

void TDropPreviewImage::AskToEmpty() {
    if (Alert(vorn::kEmptyNodeAlert) != kConfirmFirstItem)
        return;
    SaveLeavingImage();
    fNode.ResetView();
    if (TDropView* page = GetDropView()) {
        // The emptied node is no longer selected: the tool window goes with the selection.
        if (TWindow* tools = page->GetToolWindow())
            tools->Show(false);
        page->InvalidatePage();
    }
}

void TDropPreviewImage::DoKeyEvent(const tKeyEvent& event) {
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
        return;
    case vorn::eDropNodeKey::kZoomChromaKey:
        (void)GoToZoomChromaKeyMode();
        return;
    case vorn::eDropNodeKey::kTrash:
    case vorn::eDropNodeKey::kPass:
        TDropSubview::DoKeyEvent(event);
        return;
    }
}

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
    if (action != vorn::eDropNodeKey::kTrash)
        return;
    const short position = fNode.ImagePosition();
    TVORNFileHandler* handler = getCurrentInputHandler();
    // The handler asks before the file goes; the node shows what the list holds afterwards.
    if (handler && position > 0 && handler->MoveImageToTrash(position, true)) {
        fNode.ResetView();
        fNode.SetSelected(true);
        if (TDropView* page = GetDropView())
            page->InvalidatePage();
    }
}

void TDropPreviewImage::DoSetupMenus() {
    TDropSubview::DoSetupMenus();
    for (CommandNumber command = kRotateMenuFirst; command <= kRotateMenuLast; ++command)
        Enable(command, fNode.IsSelected());
    // Only ever enabled here: the review window's page modes offer them for the page's keyed
    // image even when it is not selected.
    if (fNode.IsSelected() && IsKeyed())
        for (long command : {vorn::kSaveMaskOnlyCommand, vorn::kSaveImageWithMaskCommand, vorn::kSaveCKImageWithMaskCommand})
            Enable(CommandNumber(command), true);
}

bool TDropPreviewImage::IsKeyed() const {
    const vorn::TDropImagePicture& picture = fNode.Image();
    return fNode.HasImage() && picture.IsComposite() && picture.CompositeWorld();
}

void TDropPreviewImage::DoMenuCommand(CommandNumber command) {
    if (command == cRotate90 || command == cRotate180 || command == cRotate270) {
        if (fNode.IsSelected())
            Turn(command);
        return;
    }
    if (command >= vorn::kSaveMaskOnlyCommand && command <= vorn::kSaveCKImageWithMaskCommand) {
        (void)SaveMask(command);
        return;
    }
    TDropSubview::DoMenuCommand(command);
}

void TDropPreviewImage::Turn(CommandNumber command) {
    if (TurnsTheImage())
        TurnTheImage(command);
    else
        fNode.Image().Rotate(command);
}

bool TDropPreviewImage::TurnsTheImage() const {
    const vorn::tDropKeyingPlace place = KeyingPlace();
    const TImageFileObject* image = ShownImage();
    return image && !image->IsStaticImage() && place.reviewWindow && !place.modalPreview &&
           isPageReviewMode(place.reviewMode);
}

void TDropPreviewImage::TurnTheImage(CommandNumber command) {
    TImageFileObject* image = ShownImage();
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    if (!image || !list)
        return;
    image->Rotate(command);
    // Every view of the image takes the turn, this node too (ListChanged).
    list->Changed(cImageRotationChanged, image);
}

// --- Keying records ---

vorn::tDropKeyingPlace TDropPreviewImage::KeyingPlace() const {
    vorn::tDropKeyingPlace place;
    const TWindow* window = const_cast<TDropPreviewImage*>(this)->GetWindow();
    place.modalPreview = InAdjustEditor();
    place.reviewWindow = window && window->GetIdentifier() == kReviewWindowId;
    const TDropView* page = GetDropView();
    place.reviewMode = page ? page->GetWindowMode() : 0;
    if (page && place.reviewMode == kChromaKeyTemplatePageMode)
        // The template as found in its folder: its side file lies beside it, wherever the
        // process runs from.
        place.templateFile = page->GetPage().TemplateFile();
    allToolsStateNow(&place);
    if (const TImageFileObject* image = fNode.HasImage() ? ShownImage() : nullptr) {
        place.hasImage = true;
        place.imageFile = image->GetFileSpec();
        place.imageRotation = image->GetRotation();
    }
    return place;
}

bool TDropPreviewImage::LoadCKPropertiesFromFile() { return GetKeying().LoadCKPropertiesHere(); }

void TDropPreviewImage::KeyingLoaded(const vorn::tDropKeyingPlace& place) {
    if (place.reviewWindow && place.reviewMode == kChromaKeyTemplatePageMode)
        if (auto* editing = dynamic_cast<MNodeEditingWindow*>(findWindowByIdentifier(kAllToolsWindowId)))
            editing->SetOwnerView(this);
}

bool TDropPreviewImage::LoadCKPropertiesFromTemplateFile(bool sayWhenNone) {
    // With nothing to load the node stays as it is.
    return GetKeying().LoadCKPropertiesFromTemplateFile(KeyingPlace(), false, sayWhenNone);
}

bool TDropPreviewImage::SaveAllSettingsToImage() { return GetKeying().SaveCKPropertiesHere(); }

bool TDropPreviewImage::SaveCKPropertiesWithCKFile(bool askIfChanged) {
    return GetKeying().SaveCKPropertiesWithCKFile(KeyingPlace(), askIfChanged);
}

void TDropPreviewImage::SaveLeavingImage() {
    if (fNode.HasImage())
        (void)SaveAllSettingsToImage();
}

void TDropPreviewImage::RedrawKeyed() {
    fNode.Image().Keying().SetCompositeReady(fNode.Image().CompositeWorld() != nullptr);
    if (TDropView* page = GetDropView())
        page->MyInvalidate(GetFrame());
}

long TDropPreviewImage::ApplyCKPropertiesToAllFiles() {
    TVORNFileHandler* handler = getCurrentInputHandler();
    auto record = std::make_unique<tCKImageProperties>();
    if (!handler || !GetKeying().ReadImageRecord(KeyingPlace(), record.get()))
        return 0;
    return ApplyCKSettingsToAllImages(*handler, *record);
}

bool TDropPreviewImage::SetSettingsAsDefault() {
    if (Alert(vorn::kCKDefaultsAlert) != vorn::kCKDefaultsAccept)
        return false;
    tNewOneUpPrefStruct& settings = *getMyNewOneUpPrefs();
    const vorn::TDropImagePicture& picture = fNode.Image();
    settings.defaultCKOffset = picture.Shift();
    settings.defaultCKZoom = picture.Zoom();
    settings.defaultCKColorAdjust = picture.ColorAdjust();
    myWriteChromaKeyPrefs(true);
    return true;
}

bool TDropPreviewImage::SaveMask(long command) {
    const CHandlerRef self = Reference();
    // Beside the keyed image, in its sitting's folder, as the composites of the marked images are.
    std::filesystem::path imageFile;
    if (const TImageFileObject* image = ShownImage()) {
        const FSSpec file = image->GetFileSpec();
        if (pathFromFSSpec(&file, &imageFile) != noErr)
            imageFile.clear();
    }
    const auto choose = [&imageFile](const std::string& name, short typeCode) -> std::optional<std::filesystem::path> {
        tSaveFileRequest request;
        request.title = "Save Mask";
        request.prompt = "Save the mask as:";
        request.startFolder = imageFile.parent_path();
        request.proposedName = name;
        const std::string_view extension = fileTypeExtension(typeCode);
        request.requiredExtension = std::string(extension.empty() ? extension : extension.substr(1));
        return chooseWhereToSave(request);
    };
    const bool saved = fNode.Image().SaveMask(command, choose, getCurrentSaveAsType());
    // The matte was shown while the dialog was up: the page shows the composite again.
    if (self)
        if (TDropView* page = GetDropView())
            page->MyInvalidate(GetFrame());
    return saved;
}

bool TDropPreviewImage::GoToZoomChromaKeyMode() { return zoomChromaKey(false); }

bool TDropPreviewImage::GoToZoomChromaKeyMode2() { return zoomChromaKey(true); }

bool TDropPreviewImage::zoomChromaKey(bool fromKeyingToolWindow) {
    TDropView* page = GetDropView();
    TMyProgressIndicator& progress = *getTMyProgressIndicator();
    if (!page || page->GetCurrentTool() != kKeyingTool || progress.IsVisible() || !fNode.HasImage())
        return false;
    vorn::TDropImagePicture& picture = fNode.Image();
    TKeyerMgr2* manager = picture.GetChromaKeyMgr();
    if (!manager)
        return false;
    if (fromKeyingToolWindow) {
        for (OSType hidden : {kDropToolWindowId, kAllToolsWindowId})
            if (TWindow* window = findWindowByIdentifier(hidden))
                window->Show(false);
    } else {
        Deselect();
        if (TWindow* tools = findWindowByIdentifier(kDropToolWindowId))
            tools->Show(false);
    }
    if (TWindow* tuning = findWindowByIdentifier(kColorTuningWindowID))
        tuning->Close();
    // The operation mode of the keying view of the window the request came from, 0 with none:
    // on the chroma-key template page the all-tools window's.
    const OSType source = !fromKeyingToolWindow                                ? kDropToolWindowId
                          : page->GetWindowMode() == kChromaKeyTemplatePageMode ? kAllToolsWindowId
                                                                                : kChromaKeyToolWindowId;
    short operationMode = 0;
    if (TWindow* tools = findWindowByIdentifier(source))
        if (auto* keyView = findSubViewAs<TChromaKeyView>(*tools, fourCC("tool")); keyView && keyView->GetManager())
            operationMode = keyView->GetManager()->GetOperationMode();
    TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return false;
    handler->SetCurrentFile(fNode.ImagePosition());
    const CHandlerRef self = Reference();
    progress.Start(-1, kLoadingProgressWindow, Str255("Loading Image"), 0);
    progress.SetText1(page->GetSitting().FileName(fNode.ImagePosition()));
    const vorn::tOwnedOffscreen background = NewPrepareOverlayOffscreen2();
    GWorldPtr full = handler->GetFullSizeImage();
    progress.Stop();
    if (!self || !full || !background) {
        myDisposeGWorld(full);
        return false;
    }
    return TestChromaKey2(full, background.get(), manager, this, operationMode) != nullptr;
}

vorn::tOwnedOffscreen TDropPreviewImage::NewPrepareOverlayOffscreen2() {
    TDropView* page = GetDropView();
    GWorldPtr drawn = page ? page->GetDrawOffscreen() : nullptr;
    if (!drawn)
        return {};
    Rect bounds;
    GetPortBounds(drawn, &bounds);
    const vorn::tOwnedOffscreen overlays(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
    if (!overlays)
        return {};
    // The pictures of lower nodes are not the background the operator keys against.
    for (TDropSubview* view : page->GetDropSubviews()) {
        if (view == this)
            break;
        if (view->GetKind() == vorn::kDropOverlayId)
            view->DrawIntoPage(overlays.get());
    }
    return fNode.Image().ReadBeneath(overlays.get(), GetFrame());
}
