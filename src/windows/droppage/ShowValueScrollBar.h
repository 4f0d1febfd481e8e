#pragma once
// The sliders of the tool windows (QSlider widgets of the view resources).
//
// TShowValueScrollBar, the slider of the colour panels: it shows its value in the number text
// 'valu' of its group (a sibling in its superview) and sends mValueSliderMoved at each change the
// operator makes. The colour panel 'clad' of its window applies the sliders once the operator lets
// go, and only when the value changed; with Command held while dragging it applies at every
// change instead (gLiveScrolling). A change from the keyboard is a whole move of its own.
//
// TRotateAnyAngleScrollBar, the free-rotation slider: while it is held its window's image redraws
// fast (MDragActionWindow).

#include "windows/framework/Controls.h"
#include "platform/toolbox/Installed.h"

inline constexpr EventNumber mValueSliderMoved = 14;

// Whether the operator holds a modifier now; the programs read the keyboard, tests install
// their own.
using ToolModifierSource = bool (*)();
extern vorn::Installed<ToolModifierSource> gToolCommandKeySource; // Command: Control here
extern vorn::Installed<ToolModifierSource> gToolOptionKeySource;  // Option: Alt here
inline bool toolCommandKeyHeld() { return gToolCommandKeySource.get()(); }
inline bool toolOptionKeyHeld() { return gToolOptionKeySource.get()(); }

// Set while a slider is dragged with Command held.
extern bool gLiveScrolling;

class TShowValueScrollBar : public TControl {
public:
    TShowValueScrollBar() : TControl(mValueSliderMoved) {}

    long GetValue() const;
    // Shows the value (limited to the range) in the slider and its 'valu' text, sending nothing
    // and applying nothing: what code sets is what its caller applies.
    void SetValue(long value, bool redraw = true);
    void SetRange(long minimum, long maximum);
    // The value last shown and applied.
    long GetLastValue() const { return fLastValue; }

protected:
    void ConnectWidget() override;

private:
    void OperatorMoved(bool held);
    void Released();
    void ShowValue(long value);
    // Applies the window's colour panel when the value moved since it was last applied.
    void ApplyIfChanged();

    long fLastValue = 0;
};

// A window whose image view has a fast state while a control is dragged (the chroma-key tool
// window).
class MDragActionWindow {
public:
    virtual ~MDragActionWindow() = default;
    virtual void DragAction(bool starts) = 0;
};

class TRotateAnyAngleScrollBar : public TControl {
public:
    TRotateAnyAngleScrollBar() : TControl(mValueSliderMoved) {}
    long GetValue() const;

protected:
    void ConnectWidget() override;

private:
    void TellWindow(bool starts);
};
