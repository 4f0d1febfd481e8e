/*
 * Drives the palette that edits a drop page's selected node: it switches panels, turns button and
 * popup events into changes of the node's picture, and shows the node's facts. Events enter at
 * DoEvent, which sends panel choices to ChoosePanel, picture controls to NodeAction and the apply
 * buttons to ApplyToAll. Once the window exists, fCurrentPanel changes through ChoosePanel or
 * Done, because those two also end the colour session. The node is looked up anew through
 * fDropView, while its on-screen view is searched for through fPageView, so both SetDropView
 * overloads must have been called for everything to work.
 */
#include "windows/droppage/DragAndDropToolWindow.h"

#include "windows/chromakey/ChromaKeyViewClasses.h"
#include "droppage/ColorSettingsFile.h"
#include "droppage/DropNodeCopying.h"
#include "droppage/DropPage.h"
#include "windows/droppage/DropNodeSettings.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/ShowValueScrollBar.h"
#include "imaging/Offscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/framework/FileDialogs.h"
#include "windows/framework/Controls.h"
#include "windows/framework/HoldButtons.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/general/PreviewWindowSettings.h"
#include "review/PrintToolbar.h"
#include "review/ReviewPlacement.h"
#include "sittings/ImageFileList.h"
#include "sittings/ImageFileObject.h"
#include "sittings/InputHandlerShell.h"
#include "sittings/VORNFileHandler.h"
#include "utilities/files/FolderGlobals.h"
#include "utilities/operator/MenuItems.h"
#include "utilities/operator/ProgressIndicator.h"

#include <QAbstractButton>
#include <QEvent>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace {

using vorn::TDropNode;

constexpr OSType kPanelPopup = fourCC("opti");
// The order is that of the panel popup's items: entry i belongs to item i + 1, and ShowPanel
// relies on this. A new panel needs its place here and the matching number in the panel enum.
constexpr std::array<OSType, 7> kPanels = {fourCC("ndin"), fourCC("zmsh"), fourCC("shft"), fourCC("zoom"),
                                           fourCC("clad"), fourCC("rota"), fourCC("tool")};
constexpr OSType kResizePopup = fourCC("resi");
constexpr OSType kRotatePopup = fourCC("rtte");
constexpr OSType kZoomIn = fourCC("zmin");
constexpr OSType kZoomOut = fourCC("zmot");
constexpr OSType kUp = fourCC("up  ");
constexpr OSType kDown = fourCC("down");
constexpr OSType kLeft = fourCC("left");
constexpr OSType kRight = fourCC("righ");
constexpr OSType kApplyAlike = fourCC("apsm");
constexpr OSType kApplyAll = fourCC("apal");
constexpr OSType kLoad = fourCC("load");
constexpr OSType kSave = fourCC("save");
constexpr OSType kDone = fourCC("done");
constexpr OSType kImageSlot = fourCC("imag");
constexpr OSType kReviewWindowId = fourCC("prev");
constexpr OSType kZoomedKeying = fourCC("zmzm");
constexpr short kShiftProgressWindowID = 9003;
constexpr short kChromaKeyMode = 5;
constexpr short kPathMenu = 2017;
constexpr short kOpenColourPrompt = 16;

// With no handler, no list, a position of 0 or less, or nothing at the position, the facts come
// back empty with a scaling factor of 0.
tDropImageFacts listImageFacts(short position) {
    TVORNFileHandler* handler = getCurrentInputHandler();
    TImageFileList* list = handler ? handler->GetFileList() : nullptr;
    const TImageFileObject* image = list && position > 0 ? list->At(position) : nullptr;
    if (!image)
        return {};
    tDropImageFacts facts;
    const FSSpec spec = image->GetFileSpec();
    std::filesystem::path path;
    // If the spec gives no path, both names stay empty but the scaling factor below is still
    // filled in, so callers must allow for an empty folder on a real image.
    if (pathFromFSSpec(&spec, &path) == noErr) {
        facts.fileName = path.filename().string();
        facts.folder = path.parent_path().string();
    }
    facts.scalingFactor = image->GetScalingFactor();
    return facts;
}

// A node without an image gets empty facts without the installed source being asked, so a source
// is not called for empty nodes.
tDropImageFacts factsOf(const TDropNode& node) {
    return node.HasImage() ? gDropImageFactsSource.get()(node.ImagePosition()) : tDropImageFacts{};
}

// The step a button gives the node: a shift in pixels (h, v) or a zoom.
std::optional<Point> shiftOf(OSType control) {
    switch (control) {
    case kUp:
        // The vertical part of a Point comes first: {-3, 0} moves up and {0, -3} moves left.
        return Point{-3, 0};
    case kDown:
        return Point{3, 0};
    case kLeft:
        return Point{0, -3};
    case kRight:
        return Point{0, 3};
    default:
        return std::nullopt;
    }
}

// These are the controls that may be held down. DoEvent puts the picture in its dragging state for
// them alone, and so the reset buttons are not among them.
bool holdsTheNode(OSType control) { return control == kZoomIn || control == kZoomOut || shiftOf(control).has_value(); }

// The rotation popup shows the turn the operator gave the node's picture: items 1 to 4 are no
// turn, 90, 180 and 270 degrees beyond the node's own.
short rotationItemOf(const vorn::TDropImagePicture& picture) { return short(1 + picture.TurnGiven() / 90); }

// Turns the node's picture to the popup's item: by the quarter turns from the shown one to it
// (the commands 1151, 1152, 1153 turn by 90, 180 and 270 degrees), as the node's menu turns it:
// where the turn is the image's own, the node gives none beyond it and the popup goes back to 1.
void turnToRotationItem(TDropPreviewImage* view, vorn::TDropImagePicture& picture, short item) {
    // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
    // again to land in 0 to 3. Going from item 4 to item 1 gives -3, then 1: a single quarter
    // turn, command 1151, and not three turns back.
    const short quarters = short(((item - rotationItemOf(picture)) % 4 + 4) % 4);
    if (quarters == 0)
        return;
    const auto command = CommandNumber(1150 + quarters);
    // When a view shows the node, the turn goes through it; the picture is turned directly only
    // when there is no such view.
    if (view)
        view->Turn(command);
    else
        picture.Rotate(command);
}

// The window takes the shown panel's size. The folder's wrapped line is as tall as the width the
// window had (the last panel's, maybe narrower): once to the panel's width, once more for the
// height at that width, or the window keeps a blank band that may leave it no room below the
// review window's bar.
void fitToShownPanel(QWidget& window) {
    window.adjustSize();
    window.adjustSize();
}

// The window's reactions to its widget: hiding runs Done, coming forward runs Activate.
class CToolWindowWatcher final : public QObject {
public:
    // Keeps a reference to the window instead of a plain pointer; when it yields null, eventFilter
    // lets the event pass without acting.
    explicit CToolWindowWatcher(TDragAndDropToolWindow& window) : fWindow(window.Reference()) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = static_cast<TDragAndDropToolWindow*>(fWindow.get());
        if (!window)
            return false;
        // A show event first fits the size here and then also runs Activate below, whereas a mere
        // activation leaves the size alone.
        if (event->type() == QEvent::Show)
            fitToShownPanel(*static_cast<QWidget*>(watched));
        if (event->type() == QEvent::Hide)
            runAsEvent([window] { window->Hidden(); });
        else if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
            runAsEvent([window] { window->Activate(true); });
        // False lets Qt deliver the event to the widget as usual; the watcher only listens.
        return false;
    }

private:
    CHandlerRef fWindow;
};

// Turns a slash path into a colon path that ends in a colon: "/Volumes/Jobs/Day1" becomes
// ":Volumes:Jobs:Day1", loses its first colon and ends as "Volumes:Jobs:Day1:". An empty folder
// would give just ":", which UpdateInfo avoids by testing the folder first.
std::string colonPath(const std::string& folder) {
    std::string path = folder;
    std::replace(path.begin(), path.end(), '/', ':');
    if (!path.empty() && path.front() == ':')
        path.erase(path.begin());
    return path + ":";
}

} // namespace

// Not a question: the stand-in lists the image's own facts, the answer in the program; tests install their own.
constinit vorn::Installed<DropImageFactsSource> gDropImageFactsSource{listImageFacts};

// --- The colour panel ---

TDropNode* TDragDropColorAdjustView::SelectedNode() {
    // The cast gives null while the panel is not inside a tool window; there is then no node, and
    // TargetPicture gives null too.
    auto* window = dynamic_cast<TDragAndDropToolWindow*>(GetWindow());
    return window ? window->GetSelectedView() : nullptr;
}

// Worked out at each call and not stored, so the target follows the page's selection.
vorn::TDropImagePicture* TDragDropColorAdjustView::TargetPicture() {
    TDropNode* node = SelectedNode();
    return node ? &node->Image() : nullptr;
}

// Only 'apsm' is taken here, and the base class does not see it; other events go on to the base.
// The window's own DoEvent applies nothing for this button while the colour panel is up.
void TDragDropColorAdjustView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    if (view && view->GetIdentifier() == kApplyAlike) {
        ApplyColorSettingsToAll(false);
        return;
    }
    TColorAdjustView::DoEvent(eventNumber, source);
}

void TDragDropColorAdjustView::ApplyColorSettingsToAll(bool all) {
    auto* window = dynamic_cast<TDragAndDropToolWindow*>(GetWindow());
    TDropNode* model = SelectedNode();
    // Leaving here, before the progress indicator starts, keeps its Start and Stop paired.
    if (!window || !model || !window->GetDropView())
        return;
    // Holding Option widens the command even when the caller asked for alike nodes only.
    all = all || toolOptionKeyHeld();
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->Start(-1, kShiftProgressWindowID, Str255("Applying Color Adjustment"), 0);
    progress->SetText1(Str255::fromUtf8(factsOf(*model).fileName));
    // Colour goes by image alone, whatever the node's size.
    for (TDropNode* node : vorn::dropCopyCandidates(*window->GetDropView(), *model, true)) {
        // Say the model shows image 4 and the candidates show 4, 7 and nothing: normally only the
        // first is recoloured, with all set the first two are, and the empty node is skipped in
        // both cases.
        if (!node->HasImage() || (!all && node->ImagePosition() != model->ImagePosition()))
            continue;
        progress->SetText1(Str255::fromUtf8(factsOf(*node).fileName));
        progress->Continue(0);
        node->Image().RedrawImageWithNewColorSettings(fColorValues, true);
    }
    progress->Stop();
}

// --- The window ---

TDragAndDropToolWindow::TDragAndDropToolWindow() = default;

// The filter comes off while the watcher still exists, so that a hide event sent as the widget
// goes away does not run Hidden on a window that is being destroyed.
TDragAndDropToolWindow::~TDragAndDropToolWindow() {
    if (QWidget* widget = widgetOf(*this); widget && fWatcher)
        widget->removeEventFilter(fWatcher.get());
}

void TDragAndDropToolWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    fDropView = nullptr;
    QWidget* widget = widgetOf(*this);
    // The triangle shows and hides the details below it.
    TView* disclosure = FindSubView(fourCC("disc"));
    TView* details = FindSubView(fourCC("incl"));
    auto* triangle = disclosure ? qobject_cast<QToolButton*>(disclosure->GetWidgetObject()) : nullptr;
    QWidget* shown = details ? widgetOf(*details) : nullptr;
    if (triangle && shown) {
        triangle->setCheckable(true);
        // Set before the connection is made, so this first check does not run the handler below.
        triangle->setChecked(true);
        // Giving the details widget as context ends the connection when that widget is destroyed.
        // The triangle is the sender, so it exists whenever the handler runs.
        QObject::connect(triangle, &QAbstractButton::toggled, shown, [shown, triangle](bool on) {
            shown->setVisible(on);
            triangle->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        });
    }
    // ChoosePanel returns early for a panel that is already current, unless it is the node
    // information. Starting from that one makes the call below reach ShowPanel, which hides the
    // other panels.
    fCurrentPanel = kNodeInfoPanel;
    SetPopupItem(kPanelPopup, kShiftAndZoomPanel);
    ChoosePanel(kShiftAndZoomPanel);
    EnableColourFiles();
    if (widget) {
        // The watcher is installed last, so events caused by the set-up above do not reach Hidden
        // or Activate.
        fWatcher = std::make_unique<CToolWindowWatcher>(*this);
        widget->installEventFilter(fWatcher.get());
    }
}

tFrameOffset TDragAndDropToolWindow::GetOffset() const {
    const tPreviewPrefStruct& prefs = *getMyPreviewPrefs();
    // The two heights are added and 3 taken off: a strip of 80 and a toolbar of 30 give an offset
    // of 107.
    return {0, thumbnailStripHeight(prefs.thumbnailSize) + printToolbarHeight(prefs.printToolbarKind) - 3};
}

// Stores the page's data, from which the selection is read; the overload below stores the page's
// view. The resize popup is set at once if a node is already selected, and otherwise keeps its
// item.
void TDragAndDropToolWindow::SetDropView(vorn::TDropPage* page) {
    fDropView = page;
    if (const TDropNode* node = GetSelectedView())
        SetPopupItem(kResizePopup, node->Image().ResizeMode());
}

void TDragAndDropToolWindow::SetDropView(TDropView* page) {
    // A null page leaves an empty reference. The tools are bound again in either case, because the
    // view of the selected node is found through this reference.
    fPageView = page ? page->Reference() : CHandlerRef();
    BindKeyingTools();
}

OSType TDragAndDropToolWindow::CurrentTool() const {
    // The cast is there because the search wants a window that is not const; the popup is only
    // read. Without a popup, item 0 is passed on.
    const auto* popup = findSubViewAs<TPopup>(*const_cast<TDragAndDropToolWindow*>(this), kPanelPopup);
    return dropToolOfItem(popup ? popup->GetChosenItem() : 0);
}

TDropPreviewImage* TDragAndDropToolWindow::GetSelectedNodeView() const {
    auto* page = static_cast<TDropView*>(fPageView.get());
    const TDropNode* selected = GetSelectedView();
    if (!page || !selected)
        return nullptr;
    // The selected node comes from the page's data and is matched by address against the nodes
    // behind the page's views. If the view belongs to another page, nothing matches and the answer
    // is null.
    for (TDropSubview* view : page->GetDropSubviews())
        if (auto* node = dynamic_cast<TDropPreviewImage*>(view); node && &node->GetNode() == selected)
            return node;
    return nullptr;
}

void TDragAndDropToolWindow::BindKeyingTools() {
    // Also runs with no selected node, with null passed as the view. The one answer decides both
    // the popup item and the button, so the two agree.
    const bool keyed = bindKeyingTools(*this, GetSelectedNodeView());
    if (auto* popup = findSubViewAs<TPopup>(*this, kPanelPopup))
        popup->SetItemEnabled(kKeyingPanel, keyed);
    if (auto* zoomed = findSubViewAs<TControl>(*this, kZoomedKeying))
        zoomed->SetEnabled(keyed);
}

TDropNode* TDragAndDropToolWindow::GetSelectedView() const {
    return fDropView ? fDropView->GetSelectedView() : nullptr;
}

TDragDropColorAdjustView* TDragAndDropToolWindow::GetColourPanel() {
    // Popup items count from 1 and the array from 0, so item 5 reads entry 4, 'clad'.
    return findSubViewAs<TDragDropColorAdjustView>(*this, kPanels[kColourPanel - 1]);
}

// Callers that want the panel itself to change call ChoosePanel as well; here only the popup's
// choice is set, and a missing popup is ignored.
void TDragAndDropToolWindow::SetPopupItem(OSType popup, short item) {
    if (auto* control = findSubViewAs<TPopup>(*this, popup))
        control->SetChosenItem(item);
}

void TDragAndDropToolWindow::EnableColourFiles() {
    // Loading and saving work on the colour panel's scroll bars, so both buttons depend on
    // fCurrentPanel. This has to be called again after anything that may change the panel.
    for (OSType button : {kLoad, kSave})
        if (auto* control = findSubViewAs<TControl>(*this, button))
            control->SetEnabled(fCurrentPanel == kColourPanel);
}

void TDragAndDropToolWindow::ShowPanel(short item) {
    // A panel that is missing or has no widget is passed over. Visibility must be settled before
    // the window is fitted, since the fit depends on which panel is showing.
    for (size_t i = 0; i < kPanels.size(); ++i)
        if (TView* panel = FindSubView(kPanels[i]))
            if (QWidget* widget = widgetOf(*panel))
                widget->setVisible(short(i + 1) == item);
    // The window takes the shown panel's height, not the tallest panel's, and a place where
    // the whole of it is on the screen.
    if (QWidget* window = widgetOf(*this))
        fitToShownPanel(*window);
    // Comes last because the place that keeps clear of the node depends on the size just set.
    KeepOffSelectedNode();
}

void TDragAndDropToolWindow::KeepOffSelectedNode() { keepToolWindowOffNode(*this, GetSelectedNodeView()); }

void TDragAndDropToolWindow::ChoosePanel(short item) {
    const TDropNode* node = GetSelectedView();
    // A node without an image can show only the node information. The popup is put back to it and
    // nothing else changes, so callers that must leave another panel ask for kNodeInfoPanel
    // itself.
    if (node && !node->HasImage() && item > kNodeInfoPanel) {
        SetPopupItem(kPanelPopup, kNodeInfoPanel);
        return;
    }
    // Choosing the current panel again does nothing, which keeps a running colour session from
    // being restarted. The node information is the exception and is laid out again.
    if (item == fCurrentPanel && fCurrentPanel != kNodeInfoPanel)
        return;
    TDragDropColorAdjustView* colour = GetColourPanel();
    // The old session ends before the panel changes, and a new one starts only after ShowPanel has
    // made the colour panel visible.
    if (fCurrentPanel == kColourPanel && colour)
        colour->EndColorAdjustSession();
    fCurrentPanel = item;
    ShowPanel(item);
    if (item == kColourPanel && colour)
        colour->StartColorAdjustSession();
}

void TDragAndDropToolWindow::Hidden() {
    // Must be noted before Done, which sets fCurrentPanel back to the node information.
    fKeyingWhenHidden = fCurrentPanel == kKeyingPanel ? GetSelectedView() : nullptr;
    Done();
}

void TDragAndDropToolWindow::Activate(bool active) {
    if (!active)
        return;
    // Shown again over the keyed node it was keying (a mask dialog hid it meanwhile): back to keying.
    const TDropNode* keying = std::exchange(fKeyingWhenHidden, nullptr);
    // The remembered pointer is compared with the present selection and not followed, since its
    // node may be gone by now. The exchange above has already cleared it, so it serves for one
    // activation only.
    if (const TDropNode* node = GetSelectedView(); node && node == keying && node->Image().IsComposite()) {
        SetPopupItem(kPanelPopup, kKeyingPanel);
        ChoosePanel(kKeyingPanel);
    }
    if (const TDropNode* node = GetSelectedView()) {
        // The keyed page's own choice is the review window's: over the Adjust editor's page the
        // window keeps the panel the operator chose (Done there stays done).
        auto* page = static_cast<TDropView*>(fPageView.get());
        const TWindow* pageWindow = page ? page->GetWindow() : nullptr;
        // A page view that is missing or not in a window counts as the review page.
        const bool reviewPage = !pageWindow || pageWindow->GetIdentifier() == kReviewWindowId;
        std::optional<short> item;
        if (!node->HasImage())
            item = kNodeInfoPanel;
        else if (reviewPage && inputHandlerShell().GetAppMode() == kChromaKeyMode && fDropView)
            item = fDropView->GetNumberOfCertainObject(kImageSlot) == 1 ? kKeyingPanel : kNodeInfoPanel;
        // With no item chosen the panel stays as it is. In mode 5 on the review page, one image
        // slot leads to item 7 and two slots to item 1, and this choice overrides the return to
        // keying above.
        if (item) {
            SetPopupItem(kPanelPopup, *item);
            ChoosePanel(*item);
        }
    }
    EnableColourFiles();
    UpdateInfo();
}

void TDragAndDropToolWindow::NodeSelected() {
    // Done before the test for a node, so that losing the selection also updates the keying tools.
    // Without a node, the panel and the texts are left as they were.
    BindKeyingTools();
    const TDropNode* node = GetSelectedView();
    if (!node)
        return;
    // An operator's panel is kept where it fits the new node: the zoom panel stays at 4, but the
    // keying panel gives way to 2 when the node's picture is not composite.
    short item = fCurrentPanel;
    if (!node->HasImage())
        item = kNodeInfoPanel;
    else if (fCurrentPanel == kNodeInfoPanel || (fCurrentPanel == kKeyingPanel && !node->Image().IsComposite()))
        item = kShiftAndZoomPanel;
    SetPopupItem(kPanelPopup, item);
    ChoosePanel(item);
    // Needed besides the call in ShowPanel: when the panel is unchanged ChoosePanel returns early,
    // yet the newly selected node may lie under the window.
    KeepOffSelectedNode();
    EnableColourFiles();
    UpdateInfo();
}

void TDragAndDropToolWindow::NodeImageChanged() {
    // The session is started directly, because ChoosePanel would return early for a panel that is
    // already up.
    if (fCurrentPanel == kColourPanel)
        if (TDragDropColorAdjustView* colour = GetColourPanel())
            colour->StartColorAdjustSession();
    UpdateInfo();
}

void TDragAndDropToolWindow::UpdateInfo() {
    const TDropNode* node = GetSelectedView();
    const auto show = [this](OSType identifier, const std::string& text) {
        if (auto* label = findSubViewAs<TStaticText>(*this, identifier))
            label->SetText(text);
    };
    auto* thumbnail = findSubViewAs<TOffscreenPicture>(*this, fourCC("ofsc"));
    if (!node) {
        for (OSType text : {fourCC("ndfl"), fourCC("imfl"), fourCC("path"), fourCC("widt"), fourCC("heig")})
            show(text, "");
        if (thumbnail)
            thumbnail->DisposeOffscreen();
        return;
    }
    const tDropImageFacts facts = factsOf(*node);
    const std::vector<TDropNode*> nodes = fDropView->Nodes();
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    // Nodes are numbered from 1 in the page's order: the third one is at index 2 and reads "Node
    // 3".
    show(fourCC("ndfl"), "Node " + std::to_string(at - nodes.begin() + 1));
    show(fourCC("imfl"), node->HasImage() ? facts.fileName : "No image");
    show(fourCC("path"), facts.folder);
    const CLongRect_AC& bounds = node->Bounds();
    // The edges are fixed-point numbers, subtracted before the conversion so that their fractions
    // count: 20.5 to 100.5 gives exactly 80.
    show(fourCC("widt"), std::to_string(FixedToInt(bounds.right - bounds.left)));
    show(fourCC("heig"), std::to_string(FixedToInt(bounds.bottom - bounds.top)));
    if (node->HasImage() && !facts.folder.empty())
        PathToMenu(Str255::fromUtf8(colonPath(facts.folder)), kPathMenu);
    if (thumbnail) {
        // The thumbnail is given a duplicate to own, so the picture keeps its own preview. Without
        // a preview the old thumbnail is removed, or it would show the node selected before.
        GWorldPtr preview = node->Image().Preview();
        if (preview)
            thumbnail->SetOffscreen(vorn::tOwnedOffscreen(myDuplicateGWorld(preview)));
        else
            thumbnail->DisposeOffscreen();
    }
    // Both popups are read back from the picture, so they show the state it really has, even where
    // a requested turn was not kept as one of the node's own.
    SetPopupItem(kResizePopup, node->Image().ResizeMode());
    SetPopupItem(kRotatePopup, rotationItemOf(node->Image()));
}

// True means that the control belongs to the picture, not that anything changed. Releasing a zoom
// button takes no step but still returns true, and DoEvent relies on this to end the dragging
// state.
bool TDragAndDropToolWindow::NodeAction(OSType control, EventNumber eventNumber, TDropNode& node) {
    vorn::TDropImagePicture& image = node.Image();
    // The press steps at once, the held button again at each repeat; the zoom buttons repeat as
    // push buttons do.
    const bool step = eventNumber == mHoldPressed || eventNumber == mHoldRepeat || eventNumber == mButtonHit;
    if (control == kZoomIn || control == kZoomOut) {
        if (step)
            image.Zoom(control == kZoomIn);
        return true;
    }
    if (const std::optional<Point> shift = shiftOf(control)) {
        if (step)
            image.Offset(*shift);
        return true;
    }
    switch (control) {
    case fourCC("ress"):
        image.ResetShift();
        return true;
    case fourCC("resz"):
        image.ResetZoom();
        return true;
    case fourCC("rshz"):
        image.ResetZoom();
        image.ResetShift();
        return true;
    case kResizePopup:
        if (auto* popup = findSubViewAs<TPopup>(*this, kResizePopup)) {
            // The mode is set first so that the picture is prepared for drawing with the new one.
            image.SetResizeMode(popup->GetChosenItem());
            image.Prepare4Drawing();
        }
        return true;
    default:
        return false;
    }
}

void TDragAndDropToolWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    // A source that is not a view gives 0, which matches none of the controls below, so its event
    // goes on to the base class.
    const OSType control = view ? view->GetIdentifier() : 0;
    if (control == kPanelPopup) {
        if (auto* popup = findSubViewAs<TPopup>(*this, kPanelPopup))
            ChoosePanel(popup->GetChosenItem());
        EnableColourFiles();
        return;
    }
    TDropNode* node = GetSelectedView();
    bool handled = true;
    // Set before NodeAction, so that the very first step is already made in the dragging state.
    if (node && eventNumber == mHoldPressed && holdsTheNode(control))
        node->Image().SetDragging(true);
    if (node && NodeAction(control, eventNumber, *node)) {
        if (eventNumber == mHoldReleased)
            node->Image().SetDragging(false);
    } else if (control == kRotatePopup) {
        auto* popup = findSubViewAs<TPopup>(*this, kRotatePopup);
        // Without a popup the item counts as 1, no turn beyond the node's own.
        const short item = popup ? popup->GetChosenItem() : 1;
        // Only a picture turns; the popup says the turn it now has (none without one), and the
        // small picture shows it.
        const bool turnable = node && node->HasImage();
        if (turnable && item >= 1 && item <= 4)
            turnToRotationItem(GetSelectedNodeView(), node->Image(), item);
        if (turnable)
            UpdateInfo();
        else
            SetPopupItem(kRotatePopup, 1);
    } else if (control == kApplyAlike || control == kApplyAll) {
        const bool all = control == kApplyAll;
        // Which settings are copied depends on the panel that is up; on the remaining panels the
        // apply buttons do nothing here.
        if (fCurrentPanel == kShiftAndZoomPanel)
            ApplyShiftAndZoomOptionsToAll(all);
        else if (fCurrentPanel == kShiftPanel)
            ApplyShiftOptionsToAll(all);
        else if (fCurrentPanel == kZoomPanel)
            ApplyZoomOptionsToAll(all);
    } else if (control == kZoomedKeying) {
        if (TDropPreviewImage* keyed = GetSelectedNodeView())
            (void)keyed->GoToZoomChromaKeyMode();
    } else if (control == kDone) {
        Done();
    } else if (control == kLoad) {
        LoadColorAdjustSetting();
    } else if (control == kSave) {
        SaveColorAdjustSetting();
    } else {
        handled = false;
    }
    EnableColourFiles();
    // Without a selected node NodeAction is not called, and the picture controls arrive here
    // unhandled. They are still this window's own, so they are dropped and not passed to the base
    // class.
    if (!handled && !(holdsTheNode(control) || control == fourCC("ress") || control == fourCC("resz") ||
                      control == fourCC("rshz") || control == kResizePopup))
        TAlignWindow::DoEvent(eventNumber, source);
}

// Does not go through ChoosePanel, so it works for any node and any current panel. The colour
// session is ended even when another panel is up, so EndColorAdjustSession has to cope with none
// running.
void TDragAndDropToolWindow::Done() {
    SetPopupItem(kPanelPopup, kNodeInfoPanel);
    if (TDragDropColorAdjustView* colour = GetColourPanel())
        colour->EndColorAdjustSession();
    fCurrentPanel = kNodeInfoPanel;
    ShowPanel(kNodeInfoPanel);
    EnableColourFiles();
}

void TDragAndDropToolWindow::ApplyToAll(int kind, bool all) {
    TDropNode* model = GetSelectedView();
    if (!model || !fDropView)
        return;
    // The kind travels as an int, so callers must pass a value of vorn::tDropCopyKind, as the
    // three functions below do.
    const auto copyKind = vorn::tDropCopyKind(kind);
    TMyProgressIndicator* progress = getTMyProgressIndicator();
    progress->Start(-1, kShiftProgressWindowID,
                    Str255(copyKind == vorn::tDropCopyKind::zoom ? "Applying Zoom Options" : "Applying Shift Options"),
                    0);
    progress->SetText1(Str255::fromUtf8(factsOf(*model).fileName));
    // Looks up an image's scaling factor by its list position for the copying, through the same
    // installed source as the names.
    const auto factorOf = [](short position) { return gDropImageFactsSource.get()(position).scalingFactor; };
    for (size_t i = 0; i < vorn::copyDropNodeSettings(*fDropView, *model, copyKind, all, factorOf).size(); ++i)
        progress->Continue(0);
    progress->Stop();
}

void TDragAndDropToolWindow::ApplyShiftOptionsToAll(bool all) { ApplyToAll(int(vorn::tDropCopyKind::shift), all); }
void TDragAndDropToolWindow::ApplyZoomOptionsToAll(bool all) { ApplyToAll(int(vorn::tDropCopyKind::zoom), all); }
void TDragAndDropToolWindow::ApplyShiftAndZoomOptionsToAll(bool all) {
    ApplyToAll(int(vorn::tDropCopyKind::shiftAndZoom), all);
}

void TDragAndDropToolWindow::SaveColorAdjustSetting() {
    TDragDropColorAdjustView* colour = GetColourPanel();
    if (!colour)
        return;
    tSaveFileRequest request;
    request.title = "Save";
    request.proposedName = "Untitled";
    std::filesystem::path misc;
    // If the folder has no path, startFolder is left unset and the dialog still opens.
    if (pathForFolder(gMiscellaneousFolder.vRefNum, gMiscellaneousFolder.parID, &misc) == noErr)
        request.startFolder = misc;
    const tFileDialogAnswer chosen = chooseWhereToSave(request);
    if (!chosen)
        return;
    // A file that cannot be written ends the command, as a cancel does.
    (void)vorn::writeColorSettingsFile(*chosen, colour->GetScrollbarValues());
}

void TDragAndDropToolWindow::LoadColorAdjustSetting() {
    TDragDropColorAdjustView* colour = GetColourPanel();
    if (!colour)
        return;
    tOpenFileRequest request;
    request.prompt = fileDialogPrompt(kOpenColourPrompt);
    request.fileTypes = {vorn::kColorSettingsFileType};
    const tFileDialogAnswer chosen = chooseFileToOpen(request);
    if (!chosen)
        return;
    // A file that cannot be read as colour settings ends the command here, before any scroll bar
    // is touched.
    const std::optional<std::vector<SInt16>> values = vorn::readColorSettingsFile(*chosen);
    if (!values)
        return;
    // The file's values are combined with those the scroll bars show now. CalculateNewValues has
    // to come afterwards, so that it works from the loaded values and not the former ones.
    colour->SetAllScrollbarValues(vorn::withColorSettingsValues(colour->GetScrollbarValues(), *values));
    colour->CalculateNewValues(true);
}

void registerDragAndDropToolWindowClasses() {
    // The keying tools in the tool view, and the dialogs they open.
    registerChromaKeyViewClasses();
    // Registration has to come before the window is built from its view resource, which names its
    // classes by these strings.
    registerViewClass<TDragAndDropToolWindow>("TDragAndDropToolWindow");
    registerViewClass<TDragDropColorAdjustView>("TDragDropColorAdjustView");
}
