/*
 * Lets the operator shift and zoom the picture of a one-up preview view, and shows the resulting
 * values. Buttons arrive in DoEvent and keys in DoKeyEvent; both are turned into a tPaletteStep,
 * which take applies to the owner view, and ShowValues then rewrites the text from the owner's
 * state. The palette keeps no shift or zoom of its own. It holds the owner through a handler
 * reference and looks it up at each use, so SetOwner comes first and the code also copes with
 * having no owner.
 */
#include "windows/review/ShiftZoomPalette.h"

#include "windows/framework/Controls.h"
#include "windows/framework/HoldButtons.h"
#include "windows/framework/KeyTranslation.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/ReviewKeys.h"
#include "windows/review/OneUpPreviewView.h"
#include "sittings/PerImageRecordFiles.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

#include <optional>
#include <string>

namespace {

constexpr OSType kValues = fourCC("valu");
constexpr OSType kReset = fourCC("rshz");
constexpr OSType kMakeDefault = fourCC("defa");
constexpr OSType kApplyToAll = fourCC("apsz");
constexpr OSType kColourToAll = fourCC("apac");
constexpr OSType kColourToMarked = fourCC("apmc");
constexpr OSType kDone = fourCC("done");
constexpr OSType kZoomIn = fourCC("zmin");
constexpr OSType kZoomOut = fourCC("zmot");
// Point lists the vertical part first, so one step up is {-3, 0} and one step right is {0, 3}.
constexpr SInt16 kStep = 3;

// One step of a control or key: a shift in points or a zoom.
struct tPaletteStep {
    Point shift;
    int zoom = 0; // 1 in, -1 out
};

// An empty result means that the control is no step, which lets DoEvent go on to the other
// buttons.
std::optional<tPaletteStep> stepOfControl(OSType control) {
    switch (control) {
    case fourCC("up  "):
        return tPaletteStep{Point{-kStep, 0}};
    case fourCC("down"):
        return tPaletteStep{Point{kStep, 0}};
    case fourCC("left"):
        return tPaletteStep{Point{0, -kStep}};
    case fourCC("righ"):
        return tPaletteStep{Point{0, kStep}};
    case kZoomIn:
        return tPaletteStep{Point{}, 1};
    case kZoomOut:
        return tPaletteStep{Point{}, -1};
    default:
        return std::nullopt;
    }
}

// Keys go through stepOfControl, so a key and its button move by the same amount. '=' counts as
// '+', which spares the Shift key where the two share one.
std::optional<tPaletteStep> stepOfKey(unsigned char character) {
    switch (character) {
    case kUpArrowCharacter:
        return stepOfControl(fourCC("up  "));
    case kDownArrowCharacter:
        return stepOfControl(fourCC("down"));
    case kLeftArrowCharacter:
        return stepOfControl(fourCC("left"));
    case kRightArrowCharacter:
        return stepOfControl(fourCC("righ"));
    case '+':
    case '=':
        return stepOfControl(kZoomIn);
    case '-':
        return stepOfControl(kZoomOut);
    default:
        return std::nullopt;
    }
}

// A step is either a zoom or a shift: when zoom is not 0, the shift is ignored.
void take(TOneUpPreviewView& view, const tPaletteStep& step) {
    if (step.zoom != 0)
        view.Zoom(step.zoom > 0);
    else
        view.OffsetRect(step.shift);
}

// The palette's keys, taken before a focused button moves the focus with them.
class CPaletteKeyFilter : public QObject {
public:
    // The button is the filter's parent, so Qt deletes the filter along with it. The palette is
    // held by reference and checked at each key instead of being assumed alive.
    CPaletteKeyFilter(TWindow& palette, QObject* parent) : QObject(parent), fPalette(palette.Reference()) {}

    // Returning true keeps the key from the button. Keys that are no step, Return and Escape among
    // them, return false and take their usual way.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const tKeyEvent key = keyEventOf(static_cast<QKeyEvent&>(*event));
        TWindow* palette = static_cast<TWindow*>(fPalette.get());
        if (!palette || !stepOfKey(key.character))
            return false;
        runAsEvent([&] { palette->HandleKeyEvent(key); });
        return true;
    }

private:
    CHandlerRef fPalette;
};

} // namespace

// Filters go only on buttons that exist at this point, at any depth in the window; a button added
// later would need its own.
void TShiftZoomPalette::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    if (QWidget* widget = widgetOf(*this))
        for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
            button->installEventFilter(new CPaletteKeyFilter(*this, button));
}

// A null owner is allowed: it clears the reference, and the text then reads "No image".
void TShiftZoomPalette::SetOwner(TOneUpPreviewView* owner) {
    fOwner = owner ? owner->Reference() : CHandlerRef();
    // Giving values to other images needs their records.
    for (OSType control : {kApplyToAll, kColourToAll, kColourToMarked})
        if (auto* button = findSubViewAs<TControl>(*this, control))
            button->SetEnabled(keepsImageProperties());
    ShowValues();
}

TOneUpPreviewView* TShiftZoomPalette::GetOwner() const { return dynamic_cast<TOneUpPreviewView*>(fOwner.get()); }

void TShiftZoomPalette::ShowValues() {
    auto* values = findSubViewAs<TStaticText>(*this, kValues);
    if (!values)
        return;
    const TOneUpPreviewView* owner = GetOwner();
    if (!owner) {
        values->SetText("No image");
        return;
    }
    // A shift of h 6 and v -3 reads "Across 6   Down -3".
    const tShiftAndZoom& edits = owner->GetShiftAndZoom();
    values->SetText("Across " + std::to_string(edits.shift.h) + "   Down " + std::to_string(edits.shift.v) +
                    "   Zoom " + std::to_string(edits.zoom));
}

void TShiftZoomPalette::Done() {
    if (TOneUpPreviewView* owner = GetOwner()) {
        // Dragging is ended here too, since the palette can be closed while an arrow is still
        // held.
        owner->SetDragging(false);
        (void)owner->SaveAllSettingsToImage();
    }
    Show(false);
}

void TShiftZoomPalette::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    const OSType identifier = view ? view->GetIdentifier() : 0;
    TOneUpPreviewView* owner = GetOwner();
    // Handled before the owner is needed, so the palette also closes when it has none.
    if (identifier == kDone) {
        Done();
        return;
    }
    const std::optional<tPaletteStep> step = stepOfControl(identifier);
    if (owner && step) {
        // A held arrow: one step at the press, more while held, plain copies until the release.
        if (eventNumber == mHoldPressed)
            owner->SetDragging(true);
        // The release only ends the drag. Every other event from a step control, the press
        // included, takes one step, so a press and release move the picture once.
        if (eventNumber == mHoldReleased)
            owner->SetDragging(false);
        else
            take(*owner, *step);
    } else if (owner && identifier == kReset) {
        owner->Reset();
    } else if (owner && identifier == kMakeDefault) {
        owner->SetSettingsAsDefault();
    } else if (owner && identifier == kApplyToAll) {
        owner->ApplyShiftAndZoomToAll();
    } else if (owner && (identifier == kColourToAll || identifier == kColourToMarked)) {
        owner->ApplyColourToMany(identifier == kColourToMarked);
    } else {
        // Unknown controls, and any owner command while there is no owner, go to the base class,
        // and the text is left alone.
        TAlignWindow::DoEvent(eventNumber, source);
        return;
    }
    ShowValues();
}

void TShiftZoomPalette::DoKeyEvent(const tKeyEvent& event) {
    // Escape closes the palette just as Return does: the edits are saved, not undone.
    if (event.character == kReturnCharacter || event.character == kEnterCharacter ||
        event.character == kEscapeCharacter) {
        Done();
        return;
    }
    TOneUpPreviewView* owner = GetOwner();
    const std::optional<tPaletteStep> step = stepOfKey(event.character);
    if (!owner || !step) {
        TAlignWindow::DoKeyEvent(event);
        return;
    }
    take(*owner, *step);
    ShowValues();
}

void registerShiftZoomPaletteClass() { registerViewClass<TShiftZoomPalette>("TShiftZoomPalette"); }
