#pragma once
// Controls with a second function: a press held on one (about half a second, the mouse within
// three pixels of where it was pressed) opens its popup menu under the mouse through a popup
// command (PopupCommands.h); a press released sooner is the ordinary click. The hold is watched
// by a tick pulse (TickPulse.h), so the event loop goes on meanwhile.
//
// Without a mouse: the context-menu key or Shift+F10 on the focused control opens the same
// popup under it, as does a click of the right button; Tab reaches each of them.

#include "windows/framework/Controls.h"
#include "windows/framework/TargetControls.h"

#include <QPoint>

#include <filesystem>

// How long a press must be held, in ticks.
inline constexpr UInt32 kControlHoldTicks = 43;
inline constexpr UInt32 kButtonHoldTicks = 33;
inline constexpr UInt32 kLabelHoldTicks = 30;

// A view that opens a popup when a press on it is held.
class MHeldPopup {
public:
    virtual ~MHeldPopup() = default;
    virtual UInt32 HoldTicks() const = 0;
    // The press was held, or the keyboard asked: opens the popup at `where` (screen coordinates).
    virtual void PopupHeld(QPoint where) = 0;
};

// Only the held press: opens the popup, never performs a click.
class TPopupControl : public TControl, public MHeldPopup {
public:
    TPopupControl() : TControl(0) {}
    UInt32 HoldTicks() const override { return kControlHoldTicks; }
    void PopupHeld(QPoint where) override;

protected:
    void ConnectWidget() override;
};

// A target control (TargetControls.h): held, the popup instead of the click.
class TPopupTargetControl : public TTargetControl, public MHeldPopup {
public:
    UInt32 HoldTicks() const override { return kControlHoldTicks; }
    void PopupHeld(QPoint where) override;

protected:
    void ConnectWidget() override;
};

// A stays-target control: held, the click and then the popup.
class TPopupStaysTargetControl : public TStaysTargetControl, public MHeldPopup {
public:
    UInt32 HoldTicks() const override { return kControlHoldTicks; }
    void PopupHeld(QPoint where) override;

protected:
    void ConnectWidget() override;
};

// A push or tool button: held, the popup instead of the click.
class TPopupButton : public TButton, public MHeldPopup {
public:
    UInt32 HoldTicks() const override { return kButtonHoldTicks; }
    void PopupHeld(QPoint where) override;

protected:
    void ConnectWidget() override;
};

class TIconPopupButton : public TPopupButton {};

// A label: held, the popup that carries the label's own identifier (reset to item 1 afterwards
// for 'clic').
class TClickStaticText : public TStaticText, public MHeldPopup {
public:
    UInt32 HoldTicks() const override { return kLabelHoldTicks; }
    void PopupHeld(QPoint where) override;

protected:
    void ConnectWidget() override;
};

// A label showing where a file is: held, the 'path' popup listing the file's name and folders.
// A label reading "---" opens nothing; without a file the popup keeps what it listed before.
class TPathClickStaticText : public TStaticText, public MHeldPopup {
public:
    UInt32 HoldTicks() const override { return kLabelHoldTicks; }
    void PopupHeld(QPoint where) override;
    void SetFile(const std::filesystem::path& file) { fFile = file; }
    const std::filesystem::path& GetFile() const { return fFile; }

protected:
    void ConnectWidget() override;

private:
    std::filesystem::path fFile;
};

// A popup that goes out of sight (hides) once an item was chosen from it.
class TFloatingPopup : public TPopup {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// A popup whose menu shows in the 12-point system font (the popup's own text keeps its style).
class TIncreaseFontSizePopup : public TPopup {
protected:
    void ConnectWidget() override;
};

// Starts watching the view's widget for held presses and the keys that open its popup.
void watchHeldPresses(TView& view);
// The framework's classes of held popups, popup variants, target controls, hold buttons and
// icon choices, registered by name; called by registerFrameworkViewClasses.
void registerControlClasses();
