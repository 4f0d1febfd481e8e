#pragma once
// The small controls of the preference panels, named by class in the view resources.
//
// TArrowsControl: an up arrow over a down arrow beside a number field. A press in the upper half
// (up to half the height, rounded down) sends mArrowsStepUp, below it mArrowsStepDown; held, it
// repeats the step about every five ticks while the mouse stays on the control. With the keys,
// the Up and Down arrows step once each. The panel pairs it with its field and steps the value.
//
// TPopupEditText: a name of up to 255 characters that refuses "(", ")" and "/" (the characters
// that would break the menus and file names the name goes into).
//
// TPrinterPopup: a popup that does not open while the field 'name' beside it (a view of the
// same superview) refuses its text; the refusal is shown to the operator and the field
// selected, so a name is corrected before another printer is chosen.

#include "windows/framework/Controls.h"
#include "windows/framework/DrawnView.h"

enum : EventNumber {
    mArrowsStepUp = 100,
    mArrowsStepDown = 101,
};

// Ticks between two steps of held arrows.
inline constexpr UInt32 kArrowsRepeatTicks = 5;

class TArrowsControl : public TDrawnView {
public:
    void DoPostCreate() override;
    void Draw(QPainter& painter, const QRect& area) override;
    void DoMouseCommand(const tMouseDown& mouse) override;
    void DoKeyEvent(const tKeyEvent& event) override;

    // The step a press at `point` (view coordinates) makes.
    EventNumber StepAt(QPoint point) const;
    // Whether the point lies on the control.
    bool Contains(QPoint point) const { return GetExtent().contains(point); }
    // The half drawn pressed (mArrowsStepUp or mArrowsStepDown), or 0 for none.
    void SetPressedStep(EventNumber step);

private:
    EventNumber fPressedStep = 0;
};

class TPopupEditText : public TEditText {
public:
    static constexpr short kForbiddenCharacter = 1;
    static constexpr int kMaximumLength = 255;

    void DoPostCreate() override;
    short GetValidationError() override;
    std::string GetValidationMessage(short code) override;
};

class TPrinterPopup : public TPopup {
public:
    // Whether the menu may open: false when the sibling 'name' refuses its text, which is then
    // reported to the operator. True without such a sibling.
    bool MayOpen();

protected:
    void ConnectWidget() override;
};

// The item a popup shows for `item`: the item itself when the popup has it enabled, else its
// first enabled item (0 when it has none), so that a stored value out of range or a record of
// zeros never leaves the popup blank.
short popupChoiceFor(const TPopup& popup, short item);
// Shows that item as chosen, without an event.
void showPopupChoice(TPopup& popup, short item);

// Registers the controls above; safe to call again.
void registerPreferenceControlClasses();
