/*
 * Runs a tool window that edits one picture view at a time, its owner. Clicks and held buttons
 * arrive through DoEvent and the arrow, plus and minus keys through an event filter; both reach
 * the owner by calls on MToolWindowOwner, after which the owner refills the readouts. Binding
 * takes SetOwnerView and then SetDropView, which keep handler references, so the owner is looked
 * up afresh when needed and may be null. Qt's hide event leads to WillHide, which ends the editing
 * and clears the owner, while gLastTab outlives the binding and helps choose the tab for the next
 * one.
 */
#include "windows/droppage/ChromaKeyToolWindow.h"

#include "windows/chromakey/ChromaKeyViewClasses.h"
#include "windows/chromakey/ChromaKeyTools.h"
#include "windows/droppage/AllToolsWindow.h"
#include "windows/droppage/DropNodeSettings.h"
#include "windows/droppage/DropPreviewImage.h"
#include "windows/droppage/DropView.h"
#include "platform/framework/Application.h"
#include "platform/framework/Command.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/Grids.h"
#include "windows/framework/HoldButtons.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "sittings/ImageFileList.h"
#include "sittings/SettingsToMany.h"
#include "sittings/VORNFileHandler.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

// Shared by the whole process and not tied to one window: DoEvent writes it on events from the tab
// view, and SetDropView reads it when a page is bound.
SInt16 gLastTab = kShiftZoomTab;

namespace {

constexpr OSType kTabs = fourCC("stab");
constexpr OSType kAngle = fourCC("angl");
constexpr OSType kAngleValue = fourCC("anva");
constexpr OSType kAngleGroup = fourCC("anvw");
constexpr OSType kColourView = fourCC("clad");
constexpr OSType kDragAndDropTools = fourCC("ddtw");
constexpr OSType kPageModeView = fourCC("pmod");
constexpr SInt32 kAngleLimit = 180;

// Turns Qt's hide event into a callback, so hiding is noticed whichever call caused it. The filter
// returns false, and the widget still handles the event itself.
class CHideWatch final : public QObject {
public:
    explicit CHideWatch(std::function<void()> hiding) : fHiding(std::move(hiding)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide)
            fHiding();
        return false;
    }

private:
    std::function<void()> fHiding;
};

// The shift-and-zoom tab's keys: the arrows nudge the owner's picture as its arrow buttons do, "+"
// and "-" zoom it, before a focused button or the tab bar moves the focus or the tab with them.
class CShiftZoomKeys final : public QObject {
public:
    // Keeps a reference and not a pointer, so a key that arrives after the window has gone finds
    // null in eventFilter and is passed on.
    explicit CShiftZoomKeys(TNewCKToolWindow& window) : fWindow(window.Reference()) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& press = static_cast<const QKeyEvent&>(*event);
        auto* window = static_cast<TNewCKToolWindow*>(fWindow.get());
        const OSType control = controlOfKey(press);
        // The key is swallowed only when it is a step key, the shift-and-zoom tab is in front and
        // an owner is bound. In the other cases it goes on to the button or tab bar, which keeps
        // its normal keyboard behaviour.
        if (!window || control == 0 || window->GetCurrentTool() != kShiftZoomTool || !window->GetOwner())
            return false;
        runAsEvent([&] { window->StepOwner(control); });
        return true;
    }

private:
    // Translates a key into the identifier of the button that does the same, so StepOwner needs no
    // separate path for keys; 0 means the key is not one of these. Shift is not among the
    // modifiers refused, because many keyboards need it to type a plus.
    static OSType controlOfKey(const QKeyEvent& press) {
        if (press.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return 0;
        switch (press.key()) {
        case Qt::Key_Left:
            return fourCC("left");
        case Qt::Key_Right:
            return fourCC("righ");
        case Qt::Key_Up:
            return fourCC("up  ");
        case Qt::Key_Down:
            return fourCC("down");
        default:
            break;
        }
        // Compared by the text typed and not by key code, so the main keyboard and the number pad
        // both match, wherever the layout puts the sign.
        if (press.text() == QStringLiteral("+"))
            return fourCC("zmin");
        if (press.text() == QStringLiteral("-"))
            return fourCC("zmot");
        return 0;
    }

    CHandlerRef fWindow;
};

// Closes the window once the event that asked for it is over.
class TCloseWindowCommand final : public TCommand {
public:
    explicit TCloseWindowCommand(TWindow& window) : TCommand(0, &window) {}
    void DoIt() override {
        if (auto* window = static_cast<TWindow*>(GetContext()))
            window->Close();
    }
};

// A control that the window lacks is skipped silently, so callers may name readouts without
// checking that the window has them.
void setText(TWindow& window, OSType id, const std::string& text) {
    if (auto* field = findSubViewAs<TStaticText>(window, id))
        field->SetText(text);
}

void setBar(TWindow& window, OSType id, long value) {
    if (auto* bar = findSubViewAs<TShowValueScrollBar>(window, id))
        bar->SetValue(value);
}

// Accepts null, so the result of FindSubView can be passed straight in.
void showWidget(TView* view, bool shown) {
    if (QWidget* widget = view ? widgetOf(*view) : nullptr)
        widget->setVisible(shown);
}

} // namespace

// --- The colour view ---

MToolWindowOwner* TNewCKColorAdjustView::Target() const {
    // Gives null when the panel sits in some other kind of window; the four hooks below then do
    // nothing or return null, and CalculateNewValues stops early. The const_cast is there only
    // because the window is looked up through a non-const view.
    auto* window = dynamic_cast<TNewCKToolWindow*>(const_cast<TNewCKColorAdjustView*>(this)->GetWindow());
    return window ? window->GetOwner() : nullptr;
}

GWorldPtr TNewCKColorAdjustView::GetOffscreenAndColorSettings(myImageColorAdjustInfo* out) {
    MToolWindowOwner* owner = Target();
    return owner ? owner->ColourPicture(out) : nullptr;
}

GWorldPtr TNewCKColorAdjustView::GetOriginalImage() {
    MToolWindowOwner* owner = Target();
    return owner ? owner->NewUnadjustedPicture() : nullptr;
}

void TNewCKColorAdjustView::DrawWithNewSettings() {
    if (MToolWindowOwner* owner = Target())
        owner->TakeColour(fColorValues);
}

void TNewCKColorAdjustView::ResetValuesForOffscreen() {
    // Passes an empty record and leaves fColorValues alone; the panel's own record is cleared by
    // ResetAllScrollbars.
    if (MToolWindowOwner* owner = Target())
        owner->TakeColour({});
}

// --- The chroma-key tool window ---

TNewCKToolWindow::TNewCKToolWindow() = default;

// The watch goes before the widget the base frees: a widget hidden on its way out calls back
// into no half-destroyed window.
TNewCKToolWindow::~TNewCKToolWindow() = default;

// The base class goes first, since SetUpTools looks for subviews and widgets that must exist by
// then.
void TNewCKToolWindow::DoPostCreate() {
    TTopBarWindow::DoPostCreate();
    SetUpTools();
}

void TNewCKToolWindow::SetUpTools() {
    if (auto* angle = FindSubView(kAngle))
        if (auto* slider = widgetOf<QSlider>(*angle)) {
            // Setting the range can move the slider's value and emit a change, which would look
            // like the user turning the picture; the blocker keeps that quiet.
            const QSignalBlocker quiet(slider);
            slider->setRange(-kAngleLimit, kAngleLimit);
        }
    if (QWidget* widget = widgetOf(*this)) {
        fHideWatch = std::make_unique<CHideWatch>([this] { WillHide(); });
        // Qt does not take ownership of an event filter, so the two unique_ptr members keep the
        // filters alive as long as the window.
        widget->installEventFilter(fHideWatch.get());
        fShiftZoomKeys = std::make_unique<CShiftZoomKeys>(*this);
        // Only buttons and tab bars get the key filter, so a text field keeps its arrows and can
        // still take a typed minus. The search runs once, and a button added later would not have
        // the step keys.
        for (QWidget* child : widget->findChildren<QWidget*>())
            if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QTabBar*>(child))
                child->installEventFilter(fShiftZoomKeys.get());
    }
}

// Expects one of the six step identifiers: a code without a nudge counts as zoom, and anything but
// 'zmin' then zooms out. It refreshes the readouts itself because the key filter calls it without
// passing through DoEvent.
void TNewCKToolWindow::StepOwner(OSType control) {
    MToolWindowOwner* owner = GetOwner();
    if (!owner)
        return;
    if (const std::optional<QPoint> nudge = dropNudgeOf(control))
        owner->NudgePicture(*nudge);
    else
        owner->ZoomPicture(control == fourCC("zmin"));
    owner->UpdateToolWindowSettings();
}

// A cross-cast from the handler to the owner interface, which yields null for an empty reference.
MToolWindowOwner* TNewCKToolWindow::GetOwner() const { return dynamic_cast<MToolWindowOwner*>(fOwnerView.get()); }

TDropPreviewImage* TNewCKToolWindow::GetViewToAdjust() const {
    return dynamic_cast<TDropPreviewImage*>(fOwnerView.get());
}

// The static cast holds because SetDropView stores nothing but a TDropView here; fOwnerView can
// refer to different kinds of view and needs the dynamic casts above.
TDropView* TNewCKToolWindow::GetDropView() const { return static_cast<TDropView*>(fDropView.get()); }

TDropPreviewImage* TNewCKToolWindow::GetSelectedView() const {
    TDropView* page = GetDropView();
    if (!page)
        return nullptr;
    // The page may hold subviews of other kinds; the cast passes over them, and the first selected
    // image node in page order wins.
    for (TDropSubview* view : page->GetDropSubviews())
        if (auto* node = dynamic_cast<TDropPreviewImage*>(view); node && node->IsSelected())
            return node;
    return nullptr;
}

void TNewCKToolWindow::SetOwnerView(MToolWindowOwner* owner) {
    // The reference must be stored before the colour session starts, because the colour view finds
    // its target through GetOwner. Passing null only unbinds and leaves the controls showing their
    // last values.
    fOwnerView = owner ? owner->EditedView().Reference() : CHandlerRef();
    if (!owner)
        return;
    if (auto* colour = findSubViewAs<TColorAdjustView>(*this, kColourView))
        colour->StartColorAdjustSession();
    owner->UpdateToolWindowSettings();
    if (TDropPreviewImage* node = GetViewToAdjust(); node && FindSubView(kAngleGroup) && node->GetPicture().UseAnyAngle())
        ShowAngleOf(*node);
    KeepOffOwner();
}

void TNewCKToolWindow::KeepOffOwner() {
    // A bar along the top in every mode, over the strip's band: while it edits a picture the
    // picture stays whatever the strip is clicked, and the picture below it stays in sight.
    keepToolWindowOffNode(*this, GetViewToAdjust());
}

// Shows the node's angle without turning the picture: the slider's signal is blocked, and
// fLastAngle takes the slider's value so that AngleMoved sees no change. The picture stores a size
// and a direction, direction 1 being the negative side, so 30 with direction 1 shows as -30.
void TNewCKToolWindow::ShowAngleOf(TDropPreviewImage& node) {
    short direction = 0;
    const short angle = node.GetPicture().GetAngle(direction);
    const SInt32 value = direction == 1 ? -angle : angle;
    if (auto* view = FindSubView(kAngle))
        if (auto* slider = widgetOf<QSlider>(*view)) {
            const QSignalBlocker quiet(slider);
            slider->setValue(int(value));
            // Read back from the slider and not copied from the node, so it is the value after Qt
            // has held it within -180 to 180.
            fLastAngle = slider->value();
        }
    setText(*this, kAngleValue, std::to_string(fLastAngle));
}

TTabbedView* TNewCKToolWindow::Tabs() const {
    return findSubViewAs<TTabbedView>(*const_cast<TNewCKToolWindow*>(this), kTabs);
}

void TNewCKToolWindow::SetTabEnabled(short tab, bool enabled) {
    TTabbedView* tabs = Tabs();
    // The tab constants count from 1 and Qt counts from 0, so the keying tab, number 1, is index
    // 0.
    if (auto* widget = tabs ? widgetOf<QTabWidget>(*tabs) : nullptr)
        widget->setTabEnabled(tab - 1, enabled);
}

void TNewCKToolWindow::SwitchTab(short from, short to) {
    TTabbedView* tabs = Tabs();
    // Does nothing unless `from` is in front, so a caller can ask to leave the keying tab without
    // first checking which tab is shown.
    if (!tabs || tabs->GetCurrentTab() != from || from == to)
        return;
    // A field of the tab left that refuses its value keeps the tab.
    if (!validateWindowFields(*this))
        return;
    tabs->SetCurrentTab(to);
}

void TNewCKToolWindow::SetDropView(TDropView* page, bool composite) {
    fDropView = page ? page->Reference() : CHandlerRef();
    fDropIsComposite = composite;
    // The order differs between the branches. A keyed page enables the keying tab before any
    // switch; an unkeyed page leaves that tab before disabling it, since Qt would otherwise choose
    // a new current tab by itself.
    if (composite) {
        SetTabEnabled(kKeyingTab, true);
        if (gLastTab == kShiftZoomTab || gLastTab == kColourTab)
            SwitchTab(kKeyingTab, gLastTab);
    } else {
        // The keying tab is no choice here, so anything but colour falls back to shift and zoom: a
        // remembered tab of 1 or 2 leads to tab 2, and 3 leads to tab 3.
        SwitchTab(kKeyingTab, gLastTab == kColourTab ? kColourTab : kShiftZoomTab);
        SetTabEnabled(kKeyingTab, false);
    }
    if (TTabbedView* tabs = Tabs())
        if (QWidget* widget = widgetOf(*tabs))
            widget->update();
}

void TNewCKToolWindow::PrepareForChromaKey() {
    // On an unkeyed page, or with no node selected, the keying tools are handed null in place of a
    // node.
    TDropPreviewImage* node = fDropIsComposite ? GetSelectedView() : nullptr;
    if (bindKeyingTools(*this, node))
        keyingToolsOf(*this)->Refresh(false);
}

OSType TNewCKToolWindow::GetCurrentTool() const {
    const TTabbedView* tabs = Tabs();
    // A window without a tab view counts as tab 0 and falls to the default.
    switch (tabs ? tabs->GetCurrentTab() : 0) {
    case kKeyingTab:
        return kKeyingTool;
    case kShiftZoomTab:
        return kShiftZoomTool;
    case kColourTab:
        return kColourAdjustTool;
    default:
        return fourCC("????");
    }
}

void TNewCKToolWindow::SaveSettings() {
    MToolWindowOwner* owner = GetOwner();
    if (!owner)
        return;
    (void)owner->SaveAllSettingsToImage();
    // The keying tools are restarted only after the owner has saved, and only when the page was
    // bound as keyed.
    if (fDropIsComposite)
        if (TChromaKeyTools* tools = keyingToolsOf(*this)) {
            tools->InitializeModes();
            tools->Refresh(true);
        }
}

void TNewCKToolWindow::DragAction(bool starts) {
    if (MToolWindowOwner* owner = GetOwner())
        owner->SetDragging(starts);
}

// The number text follows the slider on each event, but the picture is turned only when the value
// differs from fLastAngle, so repeated events for one position cost no redraw.
void TNewCKToolWindow::AngleMoved() {
    TDropPreviewImage* owner = GetViewToAdjust();
    const auto* bar = findSubViewAs<TRotateAnyAngleScrollBar>(*this, kAngle);
    if (!owner || !bar)
        return;
    const SInt32 value = SInt32(bar->GetValue());
    setText(*this, kAngleValue, std::to_string(value));
    if (value == fLastAngle)
        return;
    vorn::TDropImagePicture& picture = owner->GetPicture();
    // The sign moves into the third argument and the size stays positive: -30 becomes
    // SetDoOtherAngle(1, 30, 1, true) and 30 becomes SetDoOtherAngle(1, 30, 2, true). Zero passes
    // 0 as the first argument.
    if (value == 0)
        picture.SetDoOtherAngle(0, 0, 2, true);
    else if (value < 0)
        picture.SetDoOtherAngle(1, short(-value), 1, true);
    else
        picture.SetDoOtherAngle(1, short(value), 2, true);
    fLastAngle = value;
}

// Also works without an owner: the bars and sliders still go to zero, and CalculateNewValues stops
// because the colour view has no target.
void TNewCKToolWindow::ResetAll(MToolWindowOwner* owner) {
    if (owner)
        owner->ResetPicture();
    for (OSType bar : {fourCC("hshi"), fourCC("vshi"), fourCC("zmvl")})
        setBar(*this, bar, 0);
    if (auto* colour = findSubViewAs<TColorAdjustView>(*this, kColourView)) {
        // The sliders must be zeroed before CalculateNewValues, which reads them back as the new
        // colour; in the other order the old colour would be applied again.
        colour->ResetAllScrollbars();
        colour->ResetValuesForOffscreen();
        colour->CalculateNewValues(false);
    }
}

void TNewCKToolWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    // A source that is not a view gets identifier 0, matches no branch and goes to the base class.
    const OSType control = view ? view->GetIdentifier() : 0;
    MToolWindowOwner* owner = GetOwner();
    TDropPreviewImage* node = GetViewToAdjust();

    // A held button keeps the owner quick from its press to its release.
    if (owner && eventNumber == mHoldPressed)
        owner->SetDragging(true);
    else if (owner && eventNumber == mHoldReleased)
        owner->SetDragging(false);
    if (control == kTabs)
        if (const TTabbedView* tabs = Tabs())
            gLastTab = tabs->GetCurrentTab();

    // The press steps at once and the held button at each repeat, as the page's own tool window
    // does, so that a short click moves the picture too.
    const bool step = eventNumber == mHoldPressed || eventNumber == mHoldRepeat || eventNumber == mButtonHit;
    // Stays true for the branches that may change the owner, so the readouts are refreshed at the
    // end. The last branch clears it, and there a tab event is kept from the base class.
    bool touchedOwner = true;
    if (dropNudgeOf(control) || control == fourCC("zmin") || control == fourCC("zmot")) {
        // A release reaches this branch too but moves nothing; it has already ended the owner's
        // quick state above.
        if (step)
            StepOwner(control);
    } else if (control == fourCC("zmzm")) {
        if (TDropPreviewImage* selected = GetSelectedView())
            goToZoomChromaKeyMode(*selected);
    } else if (control == fourCC("apsz")) {
        // The owner's settings are saved into its own image before they are given to others; the
        // colour branch below keeps the same order.
        if (owner) {
            (void)owner->SaveAllSettingsToImage();
            owner->ApplyShiftAndZoomToAll();
        }
    } else if (control == fourCC("apac") || control == fourCC("apmc")) {
        if (owner) {
            (void)owner->SaveAllSettingsToImage();
            owner->ApplyColourToMany(control == fourCC("apmc"));
        }
    } else if (control == kAngle) {
        AngleMoved();
    } else if (control == fourCC("done")) {
        SaveSettings();
        // The button that sent this event belongs to the window, so closing is left to a posted
        // command; without an application there is no queue and the window closes directly. The
        // return keeps the refresh below from running after that.
        if (gApplication)
            gApplication->PostCommand(std::make_unique<TCloseWindowCommand>(*this));
        else
            Close();
        return;
    } else if (control == fourCC("defa")) {
        if (owner)
            owner->MakeSettingsDefault();
    } else if (control == fourCC("zero")) {
        ResetAll(owner);
    } else if (control == fourCC("rshz")) {
        if (owner) {
            owner->ResetPicture();
            for (OSType text : {fourCC("shho"), fourCC("shve"), fourCC("zoom")})
                setText(*this, text, "0");
        }
    } else if (control == fourCC("shri") || control == fourCC("inwa") || control == fourCC("defo")) {
        if (node)
            takeKeyingRefinements(*node, *this);
    } else {
        touchedOwner = false;
        if (control != kTabs)
            TTopBarWindow::DoEvent(eventNumber, source);
    }
    // The readouts follow what the owner now shows.
    if (touchedOwner)
        if (MToolWindowOwner* bound = GetOwner())
            bound->UpdateToolWindowSettings();
}

void TNewCKToolWindow::ShowOwnerShiftAndZoom() {
    if (MToolWindowOwner* owner = GetOwner())
        owner->UpdateToolWindowSettings();
}

void TNewCKToolWindow::LetOwnerGo(const MToolWindowOwner& owner) {
    // A call from a view that is not the present owner is ignored, so a late goodbye cannot close
    // the window on the view now being edited.
    if (GetOwner() != &owner)
        return;
    // Cleared before hiding: the hide event runs WillHide, which would call StopEdit on an owner
    // that is on its way out. With the reference empty it returns at once.
    fOwnerView = CHandlerRef();
    Show(false);
}

// Does its work while the owner is still bound and drops the reference last. A second hide event
// then finds no owner and does nothing.
void TNewCKToolWindow::WillHide() {
    MToolWindowOwner* owner = GetOwner();
    if (!owner)
        return;
    owner->StopEdit();
    if (TWindow* ownerWindow = owner->EditedView().GetWindow())
        showWidget(ownerWindow->FindSubView(kPageModeView), true);
    const TWindow* pageTools = findWindowByIdentifier(kDragAndDropTools);
    // The node stays selected while the 'ddtw' window is shown and is deselected otherwise.
    if (TDropPreviewImage* node = GetViewToAdjust(); node && node->IsSelected() && !(pageTools && pageTools->IsShown()))
        node->Deselect();
    fOwnerView = CHandlerRef();
}

void showToolWindowValues(TWindow& tools, Point shift, long zoom, const myImageColorAdjustInfo& colour, bool bars) {
    // With `bars` false the three scroll bars keep their positions, and only the texts and colour
    // sliders change.
    if (bars) {
        setBar(tools, fourCC("hshi"), shift.h);
        setBar(tools, fourCC("vshi"), shift.v);
        setBar(tools, fourCC("zmvl"), zoom);
    }
    setText(tools, fourCC("shho"), std::to_string(shift.h));
    setText(tools, fourCC("shve"), std::to_string(shift.v));
    setText(tools, fourCC("zoom"), std::to_string(zoom));
    if (auto* panel = findSubViewAs<TColorAdjustView>(tools, kColourView))
        panel->SetAllScrollbarValues(colour);
}

void registerChromaKeyToolWindowClasses() {
    // The keying tools in the tool view, and the dialogs they open.
    registerChromaKeyViewClasses();
    registerViewClass<TNewCKToolWindow>("TNewCKToolWindow");
    // Registered here although this file does not define it, so one call covers both tool windows
    // and their colour view.
    registerViewClass<TNewAllToolsWindow>("TNewAllToolsWindow");
    registerViewClass<TNewCKColorAdjustView>("TNewCKColorAdjustView");
}
