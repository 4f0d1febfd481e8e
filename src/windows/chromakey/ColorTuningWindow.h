#pragma once
// The colour tuning window ('cotu', view resource 2123), opened by a fine-tune click on the key
// view: the swatch 'clor' shows the clicked colour keyed (a press picks another colour), the
// absolute sliders 'scr1' to 'scr3' (spill, transparency, detail; their values in 'valu'
// beside each), the relative sliders 'scr4' to 'scr6' ('num4' to 'num6'), and step buttons
// 'spup'/'spdo', 'maup'/'mado', 'deup'/'dedo' (counts in 'num1' to 'num3'). 'save' closes
// keeping the changes; 'rvrt', the close box or Escape close giving back the key the view had
// when the first colour was bound. A floating window: it opens at its aligned place, clear of the
// bars and tool windows, in front of the page it tunes, and is placed again where it was last.

#include "chromakey/ColorTuning.h"
#include "platform/framework/Views.h"
#include "windows/framework/AlignWindow.h"

#include <functional>
#include <memory>
#include <optional>

class MKeyDialogTarget;
class TKeyerMgr2;

inline constexpr short kColorTuningViewID = 2123;
inline constexpr CommandNumber cCloseTuningWindow = 30;
inline constexpr EventNumber mTuningStep = 105;
// A step button or a slider let go: one undoable change of the key.
inline constexpr CommandNumber cTuneKey = 4447;

class TColorTuningWindow : public TAlignWindow {
public:
    ~TColorTuningWindow() override;

    // Binds the window to the 8-bit colour clicked at the image position of the view (the window
    // keeps the view's target from now on).
    void SetAttributes(const pixeli& pixel, std::unique_ptr<MKeyDialogTarget> view, Point imagePosition);
    void ResetSliders();
    // Whether it closed (with 'save' or without); a closed window is only waiting to be freed and
    // no longer answers to 'cotu'.
    bool IsClosed() const { return fClosed; }
    const CColorTuning* Tuning() const { return fTuning.get(); }

    // Escape closes it as 'rvrt' does.
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoMenuCommand(CommandNumber command) override;
    // The close box, 'save', 'rvrt' and the key view going all close it: without 'save' the key
    // goes back to the block kept at the first binding.
    void Close() override;

private:
    void ShowSwatch();
    void SetNumber(OSType identifier, long value);
    void ShowChange(bool compositeFirst);
    // Makes the change of the key and posts it as an undoable command.
    void Tune(const std::function<void()>& change);
    void ForgetTuningCommand();
    void ShowCounts(const tTuningCounts& counts);

    std::unique_ptr<MKeyDialogTarget> fView;
    std::unique_ptr<CColorTuning> fTuning;
    bool fSave = false;
    bool fClosed = false;
};

// GotoFineTuneMode: the open tuning window, or a new one, brought to the front and bound to the
// colour; null when the window cannot be made. There is one at a time; a closed one is freed
// once the event that closed it is over.
TColorTuningWindow* openColorTuningWindow(std::unique_ptr<MKeyDialogTarget> view, const pixeli& pixel,
                                          Point imagePosition);
// The open tuning window; null when there is none.
TColorTuningWindow* openedColorTuningWindow();

void registerColorTuningClasses();
