#pragma once
// The colour tuning window ('cotu', view resource 2123), opened by a fine-tune click on the key
// view: the swatch 'clor' shows the clicked colour keyed (a press picks another colour), the
// absolute sliders 'scr1' to 'scr3' (spill, transparency, detail; their values in 'valu'
// beside each), the relative sliders 'scr4' to 'scr6' ('num4' to 'num6'), and step buttons
// 'spup'/'spdo', 'maup'/'mado', 'deup'/'dedo' (counts in 'num1' to 'num3'). 'save' closes
// keeping the changes; 'rvrt', the close box or Escape close giving back the key the view had
// when the first colour was bound.

#include "chromakey/ColorTuning.h"
#include "platform/framework/Views.h"

#include <memory>
#include <optional>

class MKeyDialogTarget;
class TKeyerMgr2;

inline constexpr short kColorTuningViewID = 2123;
inline constexpr CommandNumber cCloseTuningWindow = 30;
inline constexpr EventNumber mTuningStep = 105;

class TColorTuningWindow : public TWindow {
public:
    ~TColorTuningWindow() override;

    // Binds the window to the 8-bit colour clicked at the image position of the view.
    void SetAttributes(const pixeli& pixel, MKeyDialogTarget& view, Point imagePosition);
    void ResetSliders();
    // Whether it closed (with 'save' or without); a closed window is only waiting to be freed.
    bool IsClosed() const { return fClosed; }
    const CColorTuning* Tuning() const { return fTuning.get(); }

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoMenuCommand(CommandNumber command) override;
    void Close() override;

    // Closing as the view goes: the key goes back, but the view is not refreshed.
    void CloseForView();

private:
    void ShowSwatch();
    void SetNumber(OSType identifier, long value);
    void Finish(bool save, bool refreshView);
    void ShowChange(bool compositeFirst);

    MKeyDialogTarget* fView = nullptr;
    std::unique_ptr<CColorTuning> fTuning;
    bool fSave = false;
    bool fClosed = false;
};

// The key view's one tuning window: made by the first fine-tune click, bound again by later
// ones while it stays open. The view keeps it after its manager, so that it goes first.
class CColorTuningSlot {
public:
    CColorTuningSlot() = default;
    ~CColorTuningSlot();
    CColorTuningSlot(const CColorTuningSlot&) = delete;
    CColorTuningSlot& operator=(const CColorTuningSlot&) = delete;

    // GotoFineTuneMode: the open window, or a new one, brought to the front and bound to the
    // colour; null when the window cannot be made.
    TColorTuningWindow* Open(MKeyDialogTarget& view, const pixeli& pixel, Point imagePosition);
    bool IsOpen() const;
    TColorTuningWindow* Window() const { return IsOpen() ? fWindow.get() : nullptr; }
    // Closes an open window as its view goes.
    void CloseForView();

private:
    std::unique_ptr<TColorTuningWindow> fWindow;
};

void registerColorTuningClasses();
