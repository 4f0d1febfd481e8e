/*
 * Carries the step arrows, the restricted name field and the printer popup of the preference
 * panels, and picks the popup item that can stand for a stored value. A mouse press on the arrows
 * sends its first step directly, then posts a tracker that repeats the step and clears the pressed
 * half on release. The printer popup is guarded from outside: an event filter on its widget asks
 * MayOpen before the combo box sees an event that would open or step it.
 */
#include "windows/preferences/PreferenceControls.h"

#include "platform/framework/Application.h"
#include "platform/framework/KeyEvents.h"
#include "platform/framework/TickSource.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/HoldButtons.h"
#include "windows/framework/ViewClasses.h"
#include "windows/framework/Widgets.h"
#include "platform/toolbox/FourCharCode.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace {

constexpr unsigned char kUpArrowKey = 30;
constexpr unsigned char kDownArrowKey = 31;
constexpr OSType kNameField = fourCC("name");

// The held press of the arrows: the step repeats while the mouse stays on the control.
class TArrowsTracker : public THeldTracker {
public:
    TArrowsTracker(QPoint pressPoint, TArrowsControl* arrows) : THeldTracker(pressPoint, arrows) {}

protected:
    void Track(TrackPhase phase) override {
        TArrowsControl* arrows = Arrows();
        if (!arrows)
            return;
        switch (phase) {
        case trackPress:
            // DoMouseCommand has already sent the first step, so the press only starts the
            // interval; stepping here too would count one click twice.
            fLastStepTicks = currentTicks();
            break;
        case trackMove:
            StepIfDue();
            break;
        case trackRelease:
            arrows->SetPressedStep(0);
            break;
        }
    }
    // Shares the path and the clock of trackMove, so moves and holds together never step faster
    // than one interval.
    void Held() override { StepIfDue(); }

private:
    // Looked up afresh on each call; null when GetView yields no TArrowsControl, and both callers
    // then do nothing.
    TArrowsControl* Arrows() const { return dynamic_cast<TArrowsControl*>(GetView()); }

    void StepIfDue() {
        TArrowsControl* arrows = Arrows();
        if (!arrows)
            return;
        const bool inside = arrows->Contains(GetMouse());
        // The pressed half follows the mouse: sliding from the upper to the lower half turns the
        // steps around, and sliding off the control shows neither half pressed.
        arrows->SetPressedStep(inside ? arrows->StepAt(GetMouse()) : 0);
        const UInt32 now = currentTicks();
        // With the last step at tick 100, calls at 103 and 104 end here and a call at 105 steps.
        if (ticksSince(fLastStepTicks, now) < kArrowsRepeatTicks)
            return;
        // The clock restarts even while the mouse is off the control, so coming back does not
        // release a step saved up meanwhile. It is set before DoEvent, so time spent in the step's
        // handler counts towards the next interval.
        fLastStepTicks = now;
        if (inside)
            arrows->DoEvent(arrows->StepAt(GetMouse()), arrows);
    }

    UInt32 fLastStepTicks = 0;
};

// Keeps a printer popup's menu closed while its name is refused: every way the operator opens it
// or steps its choice passes here first.
class CPrinterPopupGate : public QObject {
public:
    // The parent owns the filter. The popup is held by reference rather than by pointer, so
    // eventFilter can tell when it is gone.
    CPrinterPopupGate(TPrinterPopup& popup, QObject* parent) : QObject(parent), fPopup(popup.Reference()) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (!OpensOrSteps(*event))
            return false;
        auto* popup = static_cast<TPrinterPopup*>(fPopup.get());
        // Stays true when the popup is gone, so the event then passes through.
        bool mayOpen = true;
        if (popup)
            runAsEvent([&] { mayOpen = popup->MayOpen(); });
        // True tells Qt to stop the event here, so the combo box neither opens nor changes its
        // choice.
        return !mayOpen;
    }

private:
    static bool OpensOrSteps(const QEvent& event) {
        switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            switch (static_cast<const QKeyEvent&>(event).key()) {
            case Qt::Key_Space:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_F4:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                return true;
            default: {
                // A letter jumps to the item it begins.
                const QString text = static_cast<const QKeyEvent&>(event).text();
                // Keys such as Tab and Escape carry no printable text and pass, so a refused name
                // does not trap the keyboard in the popup.
                return !text.isEmpty() && text.at(0).isPrint();
            }
            }
        }
        default:
            return false;
        }
    }

    CHandlerRef fPopup;
};

void drawArrowHalf(QWidget& widget, QPainter& painter, const QRect& half, bool pressed,
                   QStyle::PrimitiveElement arrow) {
    QStyleOptionButton face;
    face.initFrom(&widget);
    face.rect = half;
    face.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    widget.style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &face, &painter, &widget);
    QStyleOption glyph = face;
    // Leaves a margin of three pixels on each side of the glyph but never goes below four: a half
    // of 20 by 12 gives 6, one of 20 by 8 would give 2 and gets 4.
    const int side = std::max(4, std::min(half.width(), half.height()) - 6);
    glyph.rect = QRect(0, 0, side, side);
    glyph.rect.moveCenter(half.center() + (pressed ? QPoint(1, 1) : QPoint()));
    widget.style()->drawPrimitive(arrow, &glyph, &painter, &widget);
}

} // namespace

// --- arrows ---

void TArrowsControl::DoPostCreate() {
    TDrawnView::DoPostCreate();
    SetTakesKeys(true);
}

// Answers a step for points outside the control as well, so a caller following the mouse must test
// Contains itself. At height 25 the limit is 12: y 12 steps up, y 13 steps down.
EventNumber TArrowsControl::StepAt(QPoint point) const {
    return point.y() <= GetSize().height() / 2 ? mArrowsStepUp : mArrowsStepDown;
}

void TArrowsControl::SetPressedStep(EventNumber step) {
    // The tracker calls this on every move and hold; without this test each call would repaint the
    // control.
    if (step == fPressedStep)
        return;
    fPressedStep = step;
    Invalidate();
}

void TArrowsControl::Draw(QPainter& painter, const QRect&) {
    QWidget* widget = widgetOf(*this);
    if (!widget)
        return;
    const QRect all = GetExtent();
    const int middle = all.height() / 2;
    const QRect upper(all.left(), all.top(), all.width(), middle);
    // The lower half takes the odd row, so no gap is left: height 25 splits into 12 and 13.
    const QRect lower(all.left(), all.top() + middle, all.width(), all.height() - middle);
    drawArrowHalf(*widget, painter, upper, fPressedStep == mArrowsStepUp, QStyle::PE_IndicatorArrowUp);
    drawArrowHalf(*widget, painter, lower, fPressedStep == mArrowsStepDown, QStyle::PE_IndicatorArrowDown);
    if (widget->hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(widget);
        focus.rect = all.adjusted(2, 2, -2, -2);
        widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
    }
}

void TArrowsControl::DoMouseCommand(const tMouseDown& mouse) {
    // Taken before DoEvent because the step's handler may destroy this control; after the event,
    // no member may be touched until the reference is found to be still set.
    const CHandlerRef self = Reference();
    const EventNumber step = StepAt(mouse.where);
    SetPressedStep(step);
    DoEvent(step, this);
    if (!self.get())
        return;
    // The tracker's release phase is what lifts the pressed half again; with no application to run
    // a tracker, it is lifted at once.
    if (gApplication)
        gApplication->PostCommand(new TArrowsTracker(mouse.where, this));
    else
        SetPressedStep(0);
}

void TArrowsControl::DoKeyEvent(const tKeyEvent& event) {
    if (event.character == kUpArrowKey)
        DoEvent(mArrowsStepUp, this);
    else if (event.character == kDownArrowKey)
        DoEvent(mArrowsStepDown, this);
    else
        TDrawnView::DoKeyEvent(event);
}

// --- a name for a popup ---

void TPopupEditText::DoPostCreate() {
    TEditText::DoPostCreate();
    // A view resource may hold the name shorter still (a canvas name is at most 31).
    if (auto* edit = widgetOf<QLineEdit>(*this))
        edit->setMaxLength(std::min(edit->maxLength(), kMaximumLength));
}

short TPopupEditText::GetValidationError() {
    // Checked before the base's rules, so "A/B" answers kForbiddenCharacter whatever else the base
    // would refuse in it. Zero means the text is accepted.
    if (GetText().find_first_of("()/") != std::string::npos)
        return kForbiddenCharacter;
    return TEditText::GetValidationError();
}

std::string TPopupEditText::GetValidationMessage(short code) {
    if (code == kForbiddenCharacter)
        return "A name cannot contain “(”, “)” or “/”.";
    return TEditText::GetValidationMessage(code);
}

// --- the printer popup ---

bool TPrinterPopup::MayOpen() {
    TView* superView = GetSuperView();
    auto* name = superView ? dynamic_cast<TEditText*>(superView->FindSubView(kNameField)) : nullptr;
    if (!name)
        return true;
    const short code = name->GetValidationError();
    if (code == 0)
        return true;
    // Asking has a visible effect: the refusal is reported during the call, so call this only when
    // the operator is about to open or step the popup.
    reportValidationError(*name, code);
    return false;
}

void TPrinterPopup::ConnectWidget() {
    TPopup::ConnectWidget();
    // The filter is a child of the widget it watches, so Qt deletes it together with the widget.
    if (QWidget* widget = widgetOf(*this))
        widget->installEventFilter(new CPrinterPopupGate(*this, widget));
}

// --- popup choices ---

short popupChoiceFor(const TPopup& popup, short item) {
    auto* combo = widgetOf<QComboBox>(popup);
    // Without a combo box there is nothing to check against, and the item goes back unchanged.
    if (!combo)
        return item;
    const auto* model = qobject_cast<const QStandardItemModel*>(combo->model());
    const auto enabled = [&](short candidate) {
        if (candidate < 1 || candidate > combo->count())
            return false;
        // Items count from 1 and model rows from 0, so item 3 is row 2. A row without a standard
        // item counts as enabled.
        const QStandardItem* entry = model ? model->item(candidate - 1) : nullptr;
        return !entry || entry->isEnabled();
    };
    if (enabled(item))
        return item;
    // In a popup of three items whose first is disabled, a stored 0, 1 or 7 all end up as 2.
    for (short candidate = 1; candidate <= combo->count(); ++candidate)
        if (enabled(candidate))
            return candidate;
    return 0;
}

void showPopupChoice(TPopup& popup, short item) { popup.SetChosenItem(popupChoiceFor(popup, item)); }

void registerPreferenceControlClasses() {
    registerViewClass<TArrowsControl>("TArrowsControl");
    registerViewClass<TPopupEditText>("TPopupEditText");
    registerViewClass<TPrinterPopup>("TPrinterPopup");
}
