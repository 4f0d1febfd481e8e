#include "windows/layout/LayoutView.h"

#include "imaging/OwnedOffscreen.h"
#include "layout/drawing/OverlayDrawing.h"
#include "layout/files/TemplateThumbnails.h"
#include "layout/objects/ImageObject.h"
#include "layout/objects/OverlayObjects.h"
#include "preferences/PreferencePanels.h"
#include "windows/layout/AntsDrawing.h"
#include "windows/layout/DesignWindow.h"
#include "windows/layout/LayoutCommands.h"
#include "windows/layout/LayoutSizeWindow.h"
#include "windows/layout/LayoutTrackers.h"
#include "windows/framework/DataDrag.h"
#include "windows/layout/MouseInfoWindow.h"
#include "windows/layout/ObjectListWindow.h"
#include "windows/layout/ObjectSizeWindow.h"
#include "windows/layout/OverlayFileSettingsWindows.h"
#include "windows/layout/SettingsWindow.h"
#include "windows/layout/ToolPalette.h"
#include "platform/framework/Application.h"
#include "platform/framework/CommandEnabling.h"
#include "platform/framework/Cursors.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/NumberFormats.h"
#include "platform/framework/PostedCommands.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/Tracker.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "utilities/operator/UserMessages.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr SInt32 kDuplicateOffset = 12;
constexpr short kLayoutMessages = 4600;
constexpr short kObjectOffThePage = 4;
// The guides' colour.
const QColor kGuideColour(46000 / 257, 39000 / 257, 65535 / 257);
constexpr int kHandleSide = 5;
// The ants step about every four ticks.
constexpr int kAntsStepMilliseconds = 67;
// The page pictures kept, in pixels: one enlarged page may take this many, and the pictures of
// other zoom levels are dropped to keep within it (a letter page at 400 % is 7.8 million).
constexpr double kPagePixelBudget = 40e6;

// The pixels to the inch the page is drawn at to be shown at that scale (view pixels per point
// times device pixels per view pixel): 72 when that is no more (a reduced page is drawn smooth),
// else that many, fewer when the page would pass the budget.
short pageResolution(double scale, double inchWidth, double inchHeight) {
    double resolution = std::max(72.0, std::round(72.0 * scale));
    const double area = inchWidth * inchHeight;
    if (area > 0 && resolution * resolution * area > kPagePixelBudget)
        resolution = std::max(72.0, std::floor(std::sqrt(kPagePixelBudget / area)));
    return short(std::min(resolution, 32767.0));
}

bool contains(const CLongRect_AC& outer, const CLongRect_AC& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

CLongRect_AC offsetRect(CLongRect_AC rect, const CLongPoint_AC& offset) {
    rect.left += offset.h, rect.right += offset.h;
    rect.top += offset.v, rect.bottom += offset.v;
    return rect;
}

// Follows a press on selected objects and moves them by the mouse's way at the release. The
// objects and the offset are taken once, so Redo moves the same objects by the same real amount.
class TObjectDragger : public TTracker {
public:
    TObjectDragger(TLayoutView& view, QPoint anchor)
        : TTracker(cMoveObjects, &view, true, true, &view, anchor), fMove{view.GetSelection(), {}} {}

    TTracker* TrackMouse(TrackPhase phase, QPoint anchor, QPoint, QPoint next, bool) override {
        TLayoutView* view = layoutView();
        // Released where it was pressed: a click, which moves nothing.
        if (!view || (phase == trackRelease && next == anchor))
            return nullptr;
        fMove.offset = realOffset(*view, next - anchor);
        view->ShowInfo(offsetRect(view->SelectionBounds(), fMove.offset), fMove.offset);
        return this;
    }
    void TrackFeedback(QPainter& painter, TrackPhase, QPoint, QPoint, QPoint, bool mouseDidMove) override {
        TLayoutView* view = layoutView();
        if (!view || !mouseDidMove)
            return;
        for (TLayoutObject* object : fMove.objects)
            drawAntsFrame(painter, view->ViewRect(offsetRect(object->Bounds(), fMove.offset)), marchingAnts().feedback);
    }
    void DoIt() override { apply(true); }
    void UndoIt() override { apply(false); }

private:
    TLayoutView* layoutView() const { return dynamic_cast<TLayoutView*>(GetView()); }
    void apply(bool forward) const {
        if (TLayoutView* view = layoutView())
            fMove.Apply(*view, forward);
    }
    // The mouse's way in real units, held so that the objects do not leave the page.
    static CLongPoint_AC realOffset(const TLayoutView& view, QPoint way) {
        CLongPoint_AC offset{way.y(), way.x()};
        view.Zoom().View2RealSize(offset);
        const CLongRect_AC bounds = view.SelectionBounds();
        const CLongPoint_AC page = view.GetRealSize();
        offset.h = std::clamp(offset.h, std::min(0, -bounds.left), std::max(0, page.h - bounds.right));
        offset.v = std::clamp(offset.v, std::min(0, -bounds.top), std::max(0, page.v - bounds.bottom));
        return offset;
    }

    tObjectMove fMove;
};

// Drags a guide: the line follows the mouse, the guide moves at the release.
class TGuideDragger : public TTracker {
public:
    TGuideDragger(TLayoutView& view, QPoint anchor, bool horizontal)
        : TTracker(cDragGuide, &view, false, false, &view, anchor), fHorizontal(horizontal) {}

    void TrackFeedback(QPainter& painter, TrackPhase, QPoint, QPoint, QPoint next, bool mouseDidMove) override {
        auto* view = dynamic_cast<TLayoutView*>(GetView());
        if (!view || !mouseDidMove)
            return;
        const QSize size = view->GetSize();
        const tAntsPattern& ants = marchingAnts().feedback;
        if (fHorizontal)
            drawAntsLine(painter, {0, next.y()}, {size.width(), next.y()}, ants);
        else
            drawAntsLine(painter, {next.x(), 0}, {next.x(), size.height()}, ants);
    }
    TTracker* TrackMouse(TrackPhase phase, QPoint, QPoint, QPoint next, bool) override {
        if (phase == trackRelease)
            fEnd = next;
        return this;
    }
    void DoIt() override {
        if (auto* view = dynamic_cast<TLayoutView*>(GetView()))
            view->OffsetGuides(fEnd - GetAnchor(), fHorizontal);
    }

private:
    bool fHorizontal;
    QPoint fEnd;
};

} // namespace

std::string layoutWindowTitle(OSType layoutType, const std::string& name, double zoom) {
    const char* prefix = layoutType == fourCC("ordx")   ? "Node Definition: "
                         : layoutType == fourCC("tmp2") ? "CK Template Definition: "
                                                        : "Template Definition: ";
    return prefix + name + " [" + std::to_string(std::lround(zoom * 100)) + "%]";
}

TLayoutView::TLayoutView() {
    fAntsTimer.setInterval(kAntsStepMilliseconds);
    QObject::connect(&fAntsTimer, &QTimer::timeout, [this] { MarchAnts(); });
}
TLayoutView::~TLayoutView() {
    // The windows go first: the list is a dependent of this view, the settings window edits one
    // of its objects.
    fObjectSettingsWindow.reset();
    fObjectListWindow.reset();
    fLayoutSizeWindow.reset();
}

namespace {

// Shows the layout view's cursor as the mouse moves over it, and the arrow once it leaves.
class CLayoutCursorWatch : public QObject {
public:
    CLayoutCursorWatch(TLayoutView& view, QWidget& widget) : fView(view.Reference()) {
        widget.setMouseTracking(true);
        widget.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Leave) {
            SetCursor(&standardArrowCursor());
        } else if (event->type() == QEvent::MouseMove) {
            auto* view = static_cast<TLayoutView*>(fView.get());
            if (!view || currentTracker())
                return false;
            const bool option = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
            const short cursor = view->GetCursorID(static_cast<QMouseEvent*>(event)->position().toPoint(), option);
            if (cursor == kArrowCursorID)
                SetCursor(&standardArrowCursor());
            else if (cursor != shownCursorID())
                mySetCursor(cursor);
        }
        return false;
    }

private:
    CHandlerRef fView;
};

} // namespace

void TLayoutView::DoPostCreate() {
    TScalableView::DoPostCreate();
    SetTakesKeys(true);
    RealSizeChanged();
    if (QWidget* widget = widgetOf(*this))
        fCursorWatch = std::make_unique<CLayoutCursorWatch>(*this, *widget);
    // A tool dropped from the palette makes its object where it lands, also over an object of
    // its kind that a press with the tool would take.
    fToolDrop = NewSimpleDragHandler(
        this,
        [](TView& view, QPoint where, TDataPackage& package) {
            auto* layout = dynamic_cast<TLayoutView*>(&view);
            auto* tool = dynamic_cast<TLayoutObjectPackage*>(&package);
            if (layout && tool && isObjectTool(tool->GetObjectKind()) && gApplication)
                gApplication->PostCommand(makeObjectDrop(*layout, tool->GetObjectKind(), where));
        },
        kLayoutObjectPackageType);
}

short TLayoutView::GetCursorID(QPoint where, bool optionDown) const {
    if (fGuidesShown) {
        if (ScaledGuide(fVerticalGuide).contains(where))
            return kVerticalGuideCursor;
        if (ScaledGuide(fHorizontalGuide).contains(where))
            return kHorizontalGuideCursor;
    }
    if (fTool == fourCC("resi"))
        return kResizeCursor;
    if (fTool == fourCC("node"))
        return kArrowCursorID;
    if (fTool == kArrowTool || isObjectTool(fTool))
        return HandleAt(where).first ? kResizeCursor : kArrowCursorID;
    return GetZoomCursorID(optionDown);
}

void TLayoutView::SetLayout(tTemplateLayout layout) {
    CloseObjectSettingsWindow();
    fSelection.clear();
    fLayout = std::move(layout);
    fChanged = false;
    fSaved = false;
    RealSizeChanged();
    PageChanged();
    SetWindowTitle();
    Announce(kObjectsReplaced, nullptr);
    ShowLayoutInfo();
}

short TLayoutView::SaveChangesOnClosing() { return Save(true, false); }

short TLayoutView::Save(bool ask, bool saveAs) {
    const short answer = SaveChanges(fLayout, fChanged, ask, saveAs, this);
    fSaved = fSaved || answer == kLayoutSaved;
    SetWindowTitle();
    return answer;
}

void TLayoutView::SetViewSize(const CLongPoint_AC& points) {
    fLayout.pageHeight = points.v;
    fLayout.pageWidth = points.h;
    fLayout.inchHeight = float(points.v / 72.0);
    fLayout.inchWidth = float(points.h / 72.0);
    RealSizeChanged();
    PageChanged();
}

CLongPoint_AC TLayoutView::GetRealSize() const {
    return {IntToFixed(fLayout.pageHeight), IntToFixed(fLayout.pageWidth)};
}

TLayoutObject* TLayoutView::AddObject(std::unique_ptr<TLayoutObject> object) {
    return InsertObject(fLayout.objects.size(), std::move(object));
}

TLayoutObject* TLayoutView::InsertObject(size_t place, std::unique_ptr<TLayoutObject> object) {
    TLayoutObject* added = object.get();
    if (!added)
        return nullptr;
    CloseObjectSettingsWindow();
    added->SetResolution(fLayout.resolution);
    fLayout.objects.insert(fLayout.objects.begin() + std::min(place, fLayout.objects.size()), std::move(object));
    fChanged = true;
    PageChanged();
    Announce(kObjectAdded, added);
    return added;
}

std::unique_ptr<TLayoutObject> TLayoutView::DelObject(TLayoutObject* object) {
    const size_t place = PlaceOf(object);
    if (place == fLayout.objects.size())
        return nullptr;
    // A window of the deleted object's kind goes, whichever object of that kind it shows.
    if (fObjectSettingsWindow && fObjectSettingsWindow->GetIdentifier() == object->GetTypeCode())
        CloseObjectSettingsWindow();
    SelectObject(object, false);
    std::unique_ptr<TLayoutObject> taken = std::move(fLayout.objects[place]);
    fLayout.objects.erase(fLayout.objects.begin() + place);
    fChanged = true;
    PageChanged();
    Announce(kObjectDeleted, taken.get());
    return taken;
}

bool TLayoutView::HoldsObject(const TLayoutObject* object) const { return PlaceOf(object) < fLayout.objects.size(); }

size_t TLayoutView::PlaceOf(const TLayoutObject* object) const {
    const auto found = std::find_if(fLayout.objects.begin(), fLayout.objects.end(),
                                    [object](const auto& held) { return held.get() == object; });
    return size_t(found - fLayout.objects.begin());
}

std::vector<TLayoutObject*> TLayoutView::ObjectOrder() const {
    std::vector<TLayoutObject*> order;
    for (const auto& object : fLayout.objects)
        order.push_back(object.get());
    return order;
}

void TLayoutView::SetObjectOrder(const std::vector<TLayoutObject*>& order) {
    if (order.size() != fLayout.objects.size())
        return;
    tLayoutObjectList reordered;
    for (TLayoutObject* object : order) {
        const size_t place = PlaceOf(object);
        if (place == fLayout.objects.size())
            return; // not the same objects: nothing is changed
        reordered.push_back(std::move(fLayout.objects[place]));
        fLayout.objects.erase(fLayout.objects.begin() + place);
    }
    fLayout.objects = std::move(reordered);
    fChanged = true;
    PageChanged();
    Announce(kObjectsReplaced, nullptr);
}

TLayoutObject* TLayoutView::ObjectAt(const CLongPoint_AC& real, OSType tool) const {
    for (auto object = fLayout.objects.rbegin(); object != fLayout.objects.rend(); ++object)
        if ((tool == kArrowTool || (*object)->GetTypeCode() == tool) && (*object)->ContainsPoint(real))
            return object->get();
    return nullptr;
}

bool TLayoutView::IsObjectSelected(const TLayoutObject* object) const {
    return std::find(fSelection.begin(), fSelection.end(), object) != fSelection.end();
}

std::vector<TLayoutObject*> TLayoutView::GetSelection() const {
    std::vector<TLayoutObject*> selection;
    for (const auto& object : fLayout.objects)
        if (IsObjectSelected(object.get()))
            selection.push_back(object.get());
    return selection;
}

void TLayoutView::SelectObject(TLayoutObject* object, bool select) {
    if (!HoldsObject(object) || IsObjectSelected(object) == select)
        return;
    if (select)
        fSelection.push_back(object);
    else
        fSelection.erase(std::find(fSelection.begin(), fSelection.end(), object));
    Invalidate();
    Announce(select ? kObjectSelected : kObjectDeselected, object);
}

void TLayoutView::ToggleSelectObject(TLayoutObject* object) { SelectObject(object, !IsObjectSelected(object)); }

void TLayoutView::SelectAll(bool select) {
    fSelection = select ? ObjectOrder() : std::vector<TLayoutObject*>{};
    Invalidate();
    Announce(select ? kAllSelected : kAllDeselected, nullptr);
}

CLongRect_AC TLayoutView::SelectionBounds() const {
    CLongRect_AC bounds;
    bool first = true;
    for (TLayoutObject* object : GetSelection()) {
        const CLongRect_AC& r = object->Bounds();
        bounds = first ? r
                       : CLongRect_AC{std::min(bounds.top, r.top), std::min(bounds.left, r.left),
                                      std::max(bounds.bottom, r.bottom), std::max(bounds.right, r.right)};
        first = false;
    }
    return bounds;
}

void TLayoutView::OffsetObjects(const std::vector<TLayoutObject*>& objects, const CLongPoint_AC& offset) {
    for (TLayoutObject* object : objects)
        if (HoldsObject(object))
            object->Offset(offset);
    fChanged = true;
    PageChanged();
    for (TLayoutObject* object : objects)
        if (HoldsObject(object))
            Announce(kObjectChanged, object);
}

void TLayoutView::ResizeObject(TLayoutObject* object, const CLongRect_AC& bounds) {
    if (!HoldsObject(object))
        return;
    object->SetBounds(bounds);
    fChanged = true;
    PageChanged();
    Announce(kObjectChanged, object);
}

void TLayoutView::NudgeSelection(int dh, int dv) {
    if (!IsAnyObjectSelected())
        return;
    CLongPoint_AC offset{dv, dh};
    Zoom().View2RealSize(offset);
    const CLongPoint_AC page = GetRealSize();
    if (!contains({0, 0, page.v, page.h}, offsetRect(SelectionBounds(), offset)))
        return;
    gApplication->PostCommand(
        std::make_unique<TOffsetObjectsCommand>(cNudgeObjects, *this, tObjectMove{GetSelection(), offset}));
}

void TLayoutView::ChooseArrowTool() {
    fTool = kArrowTool;
    if (auto* palette = dynamic_cast<TToolPaletteWindow*>(findWindowByIdentifier(fourCC("tpal"))))
        palette->SetCurrentTool(kArrowTool);
}

TLayoutObject* TLayoutView::FirstObjectOfKind(OSType kind) const {
    for (const auto& object : fLayout.objects)
        if (object->GetTypeCode() == kind)
            return object.get();
    return nullptr;
}

std::unique_ptr<TLayoutObject> TLayoutView::MakeDrawnObject(OSType kind, CLongRect_AC& bounds) {
    const bool single = kind == fourCC("attr") || (kind == fourCC("imag") && fLayout.layoutType == kNodeFileType);
    if (TLayoutObject* existing = single ? FirstObjectOfKind(kind) : nullptr) {
        SelectAll(false);
        SelectObject(existing, true);
        ChooseArrowTool();
        return nullptr;
    }
    if (kind == fourCC("node"))
        return nullptr;
    if (kind == fourCC("imag") && !FirstObjectOfKind(kind)) {
        ChooseArrowTool();
        DropImageObject();
        return nullptr;
    }
    if (kind == fourCC("bkco")) {
        const CLongPoint_AC page = GetRealSize();
        bounds = {0, 0, page.v, page.h};
    }
    return newObjectOfKind(kind, bounds);
}

void TLayoutView::ClearSelection() {
    if (IsAnyObjectSelected())
        gApplication->PostCommand(std::make_unique<TClearObjectsCommand>(*this, GetSelection()));
}

std::string TLayoutView::WindowTitle() const {
    const std::string name = fLayout.untitled ? "Untitled" : pascalToUtf8(fLayout.file.name);
    return layoutWindowTitle(fLayout.layoutType, name, Zoom().ScalingFactor());
}

void TLayoutView::SetWindowTitle() {
    if (TWindow* window = GetWindow())
        window->SetTitle(WindowTitle());
}

void TLayoutView::Announce(long change, void* object) {
    Changed(change, object);
    ShowSelectionInfo();
}

void TLayoutView::ShowInfo(const CLongRect_AC& rect, const CLongPoint_AC& change) const {
    if (TMouseInfoWindow* info = mouseInfoWindow(false))
        info->ShowCoordinates(rect, change, fUnits);
}

void TLayoutView::ShowSelectionInfo() const { ShowInfo(SelectionBounds(), {}); }

void TLayoutView::ShowObjectList() {
    if (!fObjectListWindow) {
        fObjectListWindow = NewTemplateWindowOrNull(kObjectListViewID);
        if (auto* list =
                fObjectListWindow ? findSubViewAs<TLayoutObjectListView>(*fObjectListWindow, kObjectListID) : nullptr)
            list->SetLayoutView(this);
    }
    if (fObjectListWindow) {
        fObjectListWindow->Show(true);
        fObjectListWindow->Select();
    }
}

void TLayoutView::ShowCompanionWindows(bool show) {
    // Hidden with the designer, they come back with it only when they were showing.
    if (!show) {
        fCompanionsToShow = fObjectListWindow && fObjectListWindow->IsShown();
        fSettingsToShow = fObjectSettingsWindow && fObjectSettingsWindow->IsShown();
        fLayoutSizeToShow = fLayoutSizeWindow && fLayoutSizeWindow->IsShown();
    }
    if (fObjectListWindow && (!show || fCompanionsToShow))
        fObjectListWindow->Show(show);
    if (fObjectSettingsWindow && (!show || fSettingsToShow))
        fObjectSettingsWindow->Show(show);
    if (fLayoutSizeWindow && (!show || fLayoutSizeToShow))
        fLayoutSizeWindow->Show(show);
}

namespace {

const char* unitLabel(short unit) {
    switch (unit) {
    case kUnitsPixels:
        return "Pixels";
    case kUnitsCentimetres:
        return "cm";
    default:
        return "Inches";
    }
}

} // namespace

void TLayoutView::ShowLayoutInfo(bool opening) {
    // A designer hidden behind its node designer shows its window again when it comes back.
    if (TWindow* window = GetWindow(); window && !window->IsShown() && !opening)
        return;
    if (!fLayoutSizeWindow)
        fLayoutSizeWindow = NewTemplateWindowOrNull(kLayoutSizeInfoViewID);
    if (!fLayoutSizeWindow)
        return;
    // Pixels at the layout's resolution; inches and centimetres with two decimals at most.
    const auto shown = [this](SInt32 points) {
        const double value = fUnits == kUnitsPixels ? points * double(fLayout.resolution) / 72.0
                                                    : pointsToUnit(points, fUnits);
        return Float2String(value, unitFormat(fUnits));
    };
    const auto show = [this](OSType field, const std::string& text) {
        if (auto* label = findSubViewAs<TStaticText>(*fLayoutSizeWindow, field))
            label->SetText(text);
    };
    show(fourCC("widt"), shown(fLayout.pageWidth));
    show(fourCC("heig"), shown(fLayout.pageHeight));
    show(fourCC("unt1"), unitLabel(fUnits));
    show(fourCC("unt2"), unitLabel(fUnits));
    fLayoutSizeWindow->Show(true);
}

void TLayoutView::OpenObjectSettings(TLayoutObject* object) {
    CloseObjectSettingsWindow();
    const short viewID = object && HoldsObject(object) ? objectSettingsViewID(object->GetTypeCode()) : 0;
    if (!viewID)
        return;
    std::unique_ptr<TWindow> made = NewTemplateWindow(viewID);
    auto* settings = dynamic_cast<TSettingsWindow*>(made.get());
    if (!settings)
        return;
    settings->SetOwnerView(this);
    settings->Attach(*object);
    settings->KeepObjectInSight();
    fObjectSettingsWindow = std::move(made);
    settings->Show(true);
}

void TLayoutView::CloseObjectSettingsWindow() { fObjectSettingsWindow.reset(); }

void TLayoutView::OpenOutputCanvasesPanel() {
    // The station opens its preferences window on the panel shown last; posted, so that the
    // save and its alert are over first.
    constexpr long kPreferencesWindowCommand = 1014;
    gLastSelectedPreference = getItemNumberFromConstant(kOutputCanvasesPanel);
    postMenuCommand(kPreferencesWindowCommand);
}

bool TLayoutView::NewObjectPlaced(TLayoutObject* object) {
    if (!object)
        return true;
    // The operator sets up what was just drawn at once.
    OpenObjectSettings(object);
    if (object->GetTypeCode() != fourCC("fovl"))
        return true;
    auto* window = dynamic_cast<TFileOverlaySettingsWindow*>(fObjectSettingsWindow.get());
    if (!window)
        return true;
    window->SetAppliesInPlace(true);
    const bool chosen = window->SelectOverlayFile();
    window->SetAppliesInPlace(false);
    return chosen;
}

void TLayoutView::ObjectSettingsChanged(TLayoutObject* object) {
    fChanged = true;
    PageChanged();
    Announce(kObjectChanged, object);
    if (auto* settings = dynamic_cast<TSettingsWindow*>(fObjectSettingsWindow.get());
        settings && settings->GetObject() == object)
        settings->Attach(*object);
}

void TLayoutView::PageChanged() {
    fPages.clear();
    Invalidate();
}

QRect TLayoutView::ViewRect(const CLongRect_AC& real) const {
    CLongRect_AC view = real;
    Zoom().Real2ViewRect(view);
    return QRect(QPoint(view.left, view.top), QPoint(view.right - 1, view.bottom - 1));
}

bool TLayoutView::DoZoom(bool zoomOut, QPoint where) {
    const bool zoomed = TScalableView::DoZoom(zoomOut, where);
    SetWindowTitle();
    return zoomed;
}

void TLayoutView::ZoomToFit(QSize room) {
    const QPoint origin(0, 0);
    for (int step = 0; step < 8; ++step) {
        const QSize size = ViewSize();
        if (size.width() <= room.width() && size.height() <= room.height())
            break;
        if (!DoZoom(true, origin))
            break;
    }
    // The outlines follow a click of the zoom tool; zoomed towards the corner they would stand
    // as a stray rectangle at the page's top left while the operator starts working.
    StopZoomOutlines();
}

void TLayoutView::Draw(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    const QImage& page = PagePicture();
    const QRect extent(QPoint(0, 0), ViewSize());
    if (!page.isNull()) {
        // Only the exposed part, taken from the same part of the picture.
        const QRectF shown = QRectF(area.intersected(extent));
        const double across = double(page.width()) / extent.width();
        const double down = double(page.height()) / extent.height();
        const QRectF from(shown.x() * across, shown.y() * down, shown.width() * across, shown.height() * down);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, page.size() != extent.size());
        painter.drawImage(shown, page, from);
    }
    DrawSlotsAndOutlines(painter);
    DrawSelection(painter);
    if (fGuidesShown)
        DrawGuides(painter);
    DrawZoomOutline(painter);
    // The ants march only while there is something to march around.
    if (IsAnyObjectSelected() || currentTracker())
        fAntsTimer.start();
    else
        fAntsTimer.stop();
}

const QImage& TLayoutView::PagePicture() {
    const QWidget* widget = widgetOf(*this);
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    const auto key = std::make_pair(Zoom().Level(), ratio);
    if (const auto found = fPages.find(key); found != fPages.end())
        return found->second;
    const short resolution =
        pageResolution(Zoom().ScalingFactor() * ratio, fLayout.pageWidth / 72.0, fLayout.pageHeight / 72.0);
    vorn::tOwnedOffscreen drawn(drawLayoutForDesigner(fLayout, resolution));
    QImage picture = drawn ? offscreenToImage(drawn.get()) : QImage();
    // Pictures of other zoom levels give way to the new one.
    double pixels = double(picture.width()) * picture.height();
    for (auto held = fPages.begin(); held != fPages.end();) {
        const double more = double(held->second.width()) * held->second.height();
        if (pixels + more > kPagePixelBudget)
            held = fPages.erase(held);
        else
            pixels += more, ++held;
    }
    return fPages[key] = std::move(picture);
}

void TLayoutView::MarchAnts() {
    marchingAnts().Rotate();
    TTracker* tracker = currentTracker();
    if (tracker && tracker->GetView() == this) {
        Invalidate();
        return;
    }
    // Only the frames and their handles are drawn again, not the page under them.
    const int margin = kHandleSide / 2 + 1;
    for (TLayoutObject* object : GetSelection()) {
        const QRect rect = ViewRect(object->Bounds()).adjusted(-margin, -margin, margin, margin);
        InvalidateRect(QRect(rect.topLeft(), QSize(rect.width(), 2 * margin + 1)));
        InvalidateRect(QRect(rect.bottomLeft() - QPoint(0, 2 * margin), QSize(rect.width(), 2 * margin + 1)));
        InvalidateRect(QRect(rect.topLeft(), QSize(2 * margin + 1, rect.height())));
        InvalidateRect(QRect(rect.topRight() - QPoint(2 * margin, 0), QSize(2 * margin + 1, rect.height())));
    }
}

void TLayoutView::DrawSlotsAndOutlines(QPainter& painter) const {
    // An image slot has no picture in the designer: a light shade, see-through so that what lies
    // over it still shows, with its number among the slots, the number the print fills it by.
    int slot = 0;
    QFont font = painter.font();
    font.setPixelSize(std::max(9, int(12 * Zoom().ScalingFactor())));
    painter.setFont(font);
    for (const auto& object : fLayout.objects) {
        const QRect rect = ViewRect(object->Bounds());
        if (object->GetTypeCode() == fourCC("imag")) {
            // A slot showing a sample picture is seen through no shade.
            if (!static_cast<const TImageObject&>(*object).GetSampleImage())
                painter.fillRect(rect, QColor(0, 40, 90, 28));
            painter.setPen(QColor(70, 80, 95));
            painter.drawText(rect.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("Image %1").arg(++slot));
        }
        // Every object's outline, so that a white text or an empty graphic still shows where it lies.
        painter.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
}

void TLayoutView::DrawSelection(QPainter& painter) const {
    for (TLayoutObject* object : GetSelection()) {
        const QRect rect = ViewRect(object->Bounds());
        drawAntsFrame(painter, rect, marchingAnts().selection);
        for (QPoint corner : {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
            painter.fillRect(QRect(corner - QPoint(kHandleSide / 2, kHandleSide / 2), QSize(kHandleSide, kHandleSide)),
                             Qt::black);
    }
}

QRect TLayoutView::ScaledGuide(const QRect& guide) const {
    const float scale = Zoom().ScalingFactor();
    return QRect(QPoint(int(guide.left() * scale), int(guide.top() * scale)),
                 QPoint(int((guide.left() + guide.width()) * scale), int((guide.top() + guide.height()) * scale)));
}

void TLayoutView::OffsetGuides(QPoint delta, bool horizontal) {
    const float scale = Zoom().ScalingFactor();
    if (horizontal)
        fHorizontalGuide.translate(0, int(delta.y() / scale));
    else
        fVerticalGuide.translate(int(delta.x() / scale), 0);
    Invalidate();
}

void TLayoutView::DrawGuides(QPainter& painter) const {
    painter.setPen(QPen(kGuideColour, 1));
    const QRect vertical = ScaledGuide(fVerticalGuide);
    const QRect horizontal = ScaledGuide(fHorizontalGuide);
    const int x = vertical.left() + vertical.width() / 2;
    const int y = horizontal.top() + horizontal.height() / 2;
    painter.drawLine(x, 0, x, GetSize().height());
    painter.drawLine(0, y, GetSize().width(), y);
}

void TLayoutView::DoMouseCommand(const tMouseDown& mouse) {
    // A guide is taken by a single click on its strip, whatever the tool; the click goes no
    // further, so dragging a guide never moves what lies under it.
    if (fGuidesShown && mouse.clickCount == 1) {
        for (const bool horizontal : {true, false})
            if (ScaledGuide(horizontal ? fHorizontalGuide : fVerticalGuide).contains(mouse.where)) {
                gApplication->PostCommand(std::make_unique<TGuideDragger>(*this, mouse.where, horizontal));
                return;
            }
    }
    if (fTool == kZoomTool) {
        TScalableView::DoMouseCommand(mouse);
        return;
    }
    CLongPoint_AC real{mouse.where.y(), mouse.where.x()};
    Zoom().View2RealPt(real);
    ClickWithTool(mouse, real);
}

std::pair<TLayoutObject*, short> TLayoutView::HandleAt(QPoint where) const {
    const auto selection = GetSelection();
    for (auto object = selection.rbegin(); object != selection.rend(); ++object) {
        // A node is resized only in its own designer.
        if ((*object)->GetTypeCode() == fourCC("node") || (fTool != kArrowTool && (*object)->GetTypeCode() != fTool))
            continue;
        if (const short handle = handleAt(ViewRect((*object)->Bounds()), where))
            return {*object, handle};
    }
    return {nullptr, kNoHandle};
}

void TLayoutView::ClickWithTool(const tMouseDown& mouse, const CLongPoint_AC& real) {
    const bool shift = (mouse.modifiers & shiftKey) != 0;
    // Shift keeps the proportions of any object; some objects always keep theirs.
    if (const auto [object, handle] = HandleAt(mouse.where); object) {
        gApplication->PostCommand(
            makeResizeTracker(*this, mouse.where, *object, handle, shift || object->IsProportional()));
        return;
    }
    TLayoutObject* clicked = ObjectAt(real, fTool);
    // A click on the selected object keeps its settings window (and what was typed there); any
    // other click closes it, and a click that selects an object opens that object's.
    const bool wasSelected = clicked && IsObjectSelected(clicked);
    if (!wasSelected)
        CloseObjectSettingsWindow();
    if (!clicked) {
        if (!shift)
            SelectAll(false);
        // On the bare page the arrow chooses with a rubber band, an object tool draws its kind.
        gApplication->PostCommand(fTool == kArrowTool ? makeRubberBand(*this, mouse.where)
                                                      : makeObjectDrawer(*this, mouse.where, fTool));
        return;
    }
    if (shift) {
        ToggleSelectObject(clicked);
    } else {
        if (!wasSelected) {
            SelectAll(false);
            SelectObject(clicked, true);
        }
        gApplication->PostCommand(std::make_unique<TObjectDragger>(*this, mouse.where));
    }
    // A settings window the operator closed (its close box, Close Window) is kept, hidden, until
    // another opens: it is open no more, and a click on its object opens one again.
    if (!(fObjectSettingsWindow && fObjectSettingsWindow->IsShown()) && IsObjectSelected(clicked))
        OpenObjectSettings(clicked);
}

void TLayoutView::DoKeyEvent(const tKeyEvent& event) {
    switch (event.character) {
    case 8:
    case 127:
        ClearSelection();
        break;
    case 28:
        NudgeSelection(-1, 0);
        break;
    case 29:
        NudgeSelection(1, 0);
        break;
    case 30:
        NudgeSelection(0, -1);
        break;
    case 31:
        NudgeSelection(0, 1);
        break;
    default:
        TScalableView::DoKeyEvent(event);
    }
}

void TLayoutView::Duplicate() {
    const auto selection = GetSelection();
    if (selection.size() != 1)
        return;
    TLayoutObject& object = *selection.front();
    const OSType type = object.GetTypeCode();
    if (type == fourCC("attr") || type == fourCC("bkco") || type == fourCC("grou"))
        return;
    const CLongRect_AC& r = object.Bounds();
    const CLongPoint_AC page = GetRealSize();
    const Fixed step = IntToFixed(kDuplicateOffset);
    CLongPoint_AC offset{step, step};
    if (r.bottom + step > page.v)
        offset.v = r.top >= step ? -step : 0;
    if (r.right + step > page.h)
        offset.h = r.left >= step ? -step : 0;
    if (!contains({0, 0, page.v, page.h}, offsetRect(r, offset)))
        return;
    // A clone never shares what its original holds (held offscreens start empty), so each frees
    // only its own.
    std::unique_ptr<TLayoutObject> copy = object.Clone();
    copy->Offset(offset);
    TLayoutObject* added = AddObject(std::move(copy));
    SelectAll(false);
    SelectObject(added, true);
}

void TLayoutView::FillPage() {
    const auto selection = GetSelection();
    if (selection.size() != 1)
        return;
    const CLongPoint_AC page = GetRealSize();
    // Undoable as the other changes of an object's bounds are: left out of the chain, an Undo
    // after it would take back the change before it on the filled object (a move back by its
    // offset would put the object off the page).
    TLayoutObject& object = *selection.front();
    gApplication->PostCommand(std::make_unique<TSetObjectBoundsCommand>(cFillPage, *this, object,
                                                                        CLongRect_AC{0, 0, page.v, page.h},
                                                                        object.IsProportional()));
}

void TLayoutView::GiveOverlayItsRealSize() {
    const auto selection = GetSelection();
    if (selection.size() != 1)
        return;
    // A plain overlay holds no graphic of its own: nothing to size it by.
    auto* overlay = dynamic_cast<TFileOverlayObject*>(selection.front());
    if (!overlay)
        return;
    // Without its graphic (not found, unreadable) there is no size to give.
    if (!overlay->GetOverlayOffscreenFromRecordNumber())
        return;
    // The graphic's own size is its graphic-size field, in points from the file's own resolution.
    // The designer holds a copy scaled for the screen, whose pixels say nothing of that size, and
    // points do not change with the layout's resolution: the field is taken at every resolution.
    const std::optional<CLongRect_AC> sized =
        overlayRealSizeBounds(overlay->Bounds(), overlay->fGraphicSize, overlay->fGraphicSize, 72, GetRealSize());
    if (!sized) {
        DisplayFailureMessage(kLayoutMessages, kObjectOffThePage);
        return;
    }
    gApplication->PostCommand(
        std::make_unique<TSetObjectBoundsCommand>(cRealSize, *this, *overlay, *sized, overlay->IsProportional()));
}

namespace {

bool oneSelectedOf(const std::vector<TLayoutObject*>& selection, std::initializer_list<const char*> types) {
    if (selection.size() != 1)
        return false;
    return std::any_of(types.begin(), types.end(),
                       [&](const char* type) { return selection.front()->GetTypeCode() == fourCCFromString(type); });
}

} // namespace

void TLayoutView::DoSetupMenus() {
    TScalableView::DoSetupMenus();
    const auto selection = GetSelection();
    const bool any = !selection.empty();
    Enable(cLayoutSave, fChanged);
    Enable(cLayoutSaveAs, !fLayout.untitled);
    Enable(cLayoutClear, any);
    Enable(cSelectAllObjects, !fLayout.objects.empty());
    Enable(cDeselectAllObjects, any);
    for (CommandNumber order : {cBringForward, cBringToFront, cSendBackward, cSendToBack})
        Enable(order, any);
    Enable(cFillPage, oneSelectedOf(selection, {"ovly", "imag", "fovl", "bkco"}));
    Enable(cRealSize, oneSelectedOf(selection, {"ovly", "fovl"}));
    Enable(cObjectSize, selection.size() == 1 && selection.front()->GetTypeCode() != fourCC("node"));
    EnableCheck(cUnitsPixels, true, fUnits == kUnitsPixels);
    EnableCheck(cUnitsInches, true, fUnits == kUnitsInches);
    EnableCheck(cUnitsCentimetres, true, fUnits == kUnitsCentimetres);
    const bool duplicable = selection.size() == 1 && (fLayout.layoutType != fourCC("ordx") ||
                                                      selection.front()->GetTypeCode() != fourCC("imag"));
    Enable(cDuplicateObject, duplicable);
    EnableCheck(cShowGuides, true, fGuidesShown);
    Enable(cChangePageSize, true);
    Enable(cShowLayoutSize, true);
    Enable(cZoomToFit, true);
    Enable(cShowObjectList, true);
    Enable(cShowInfo, true);
}

void TLayoutView::DoMenuCommand(CommandNumber command) {
    switch (command) {
    case cLayoutSave:
        (void)Save(false, false);
        break;
    case cLayoutSaveAs: {
        const bool changed = fChanged;
        fLayout.untitled = true;
        fChanged = true;
        if (Save(false, true) == kLayoutSaveCancelled) {
            fLayout.untitled = false;
            fChanged = changed;
            SetWindowTitle();
        }
        break;
    }
    case cLayoutClear:
        ClearSelection();
        break;
    case cSelectAllObjects:
        SelectAll(true);
        break;
    case cDeselectAllObjects:
        SelectAll(false);
        break;
    case cBringForward:
    case cBringToFront:
    case cSendBackward:
    case cSendToBack:
        if (IsAnyObjectSelected())
            gApplication->PostCommand(std::make_unique<TChangeOrderCommand>(command, *this, GetSelection()));
        break;
    case cFillPage:
        FillPage();
        break;
    case cRealSize:
        GiveOverlayItsRealSize();
        break;
    case cObjectSize:
        askObjectSize(*this);
        break;
    case cUnitsPixels:
    case cUnitsInches:
    case cUnitsCentimetres:
        fUnits = short(command - cUnitsPixels + kUnitsPixels);
        ShowSelectionInfo();
        if (fLayoutSizeWindow && fLayoutSizeWindow->IsShown())
            ShowLayoutInfo();
        if (TWindow* window = GetWindow())
            if (auto* units = findSubViewAs<TPopup>(*window, kUnitsPopupID))
                units->SetChosenItem(fUnits);
        break;
    case cShowLayoutSize:
        ShowLayoutInfo();
        break;
    case cShowInfo:
        if (TMouseInfoWindow* info = mouseInfoWindow(true)) {
            info->Show(true);
            ShowSelectionInfo();
        }
        break;
    case cDuplicateObject:
        Duplicate();
        break;
    case cShowGuides:
        fGuidesShown = !fGuidesShown;
        Invalidate();
        break;
    case cZoomToFit:
        ZoomToFit(ShowingRoom());
        break;
    case cChangePageSize:
        ChangePageSize();
        break;
    case cShowObjectList:
        ShowObjectList();
        break;
    case cQuit:
        // A quit with the designer in front closes the designer (its changes asked about) and
        // leaves the program running; its own window, not whatever palette is in front.
        postWindowMenuCommand(GetWindow(), cCloseDesignerWindow);
        break;
    default:
        TScalableView::DoMenuCommand(command);
    }
}
