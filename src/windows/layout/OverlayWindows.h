#pragma once
// The windows that change a drop page overlay's graphic: the strip windows along the bottom
// (1127, 'ouol') or the top ('horo') of their display, with the category popup 'fold' (or 'cate'),
// the strip 'smpc' and Apply, Clear and Done; the drop page's own top bar strip; and the picker
// (1130) that chooses which overlay to change when the page holds several.

#include "windows/layout/SettingsWindow.h"
#include "platform/files/FileTypes.h"
#include "platform/framework/Displays.h"
#include "platform/toolbox/FourCharCode.h"
#include "windows/shared/SharedWindows.h"

#include <vector>

class MOverlayTarget;
class TFolderOverlayList;

inline constexpr short kOverlayStripWindowID = 1127;
inline constexpr short kPickOverlayWindowID = 1130;
// The strip windows, along the bottom (view 1127) and along the top of the display.
inline constexpr OSType kFolderOverlayWindowID = fourCC("ouol");
inline constexpr OSType kHorizontalOverlayWindowID = fourCC("horo");

// The settings an overlay window carries with it: a copy of the overlay's own fields, which the
// windows never read.
struct tNewOverlaySettings {
    UInt32 word = 0;
    FSSpec file{0, 0, {}};
    Str31 firstName;
    Str31 secondName;
    SInt16 firstWord = 0;
    SInt16 secondWord = 0;
    Rect frame{};
};

// Where a strip window docks on a display: 4 pixels in from the left, 3 from the right, its own
// height, 4 above the bottom or 15 below the top.
tGlobalRect dockedStripFrame(const tGlobalRect& display, const tGlobalRect& window, bool atBottom);

// The strip's buttons and popups, for the strip windows and the drop page's top bar: true when
// the event was one of them.
bool handleOverlayStripEvent(TWindow& window, TEventHandler* source);
// Takes the graphic off the strip's overlay and deselects every thumbnail.
void clearOverlayGraphic(TWindow& window);

class TOverlayWindow : public TSettingsWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // Closed by Done, its close box or Close Window alike: the overlay it changes lets it go.
    void Close() override;
    TFolderOverlayList* GetStrip();

    UInt32 fWord = 0;
    tNewOverlaySettings fSettings;

protected:
    void FillControls() override {}
    void Apply() override {}
    virtual bool DocksAtBottom() const { return true; }
};

class TFolderOverlayWindow : public TOverlayWindow {};

class THorizontalOverlayWindow : public TOverlayWindow {
protected:
    bool DocksAtBottom() const override { return false; }
};

// The strip along the top of the review window, for the drop page.
class TDropOverlayWindow : public TTopBarWindow {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void Close() override;
    void ClearGraphic() { clearOverlayGraphic(*this); }
};

// Chooses one of several overlays by its graphic's name, showing the graphic.
class TPickOverlayWindow : public TWindow {
public:
    void SetAttributes(const std::vector<MOverlayTarget*>& overlays);
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    // The overlay of the popup's item; null when there is none.
    MOverlayTarget* GetChosenOverlay() const;

private:
    void showChosen();
    std::vector<MOverlayTarget*> fOverlays;
};

// Poses the picker over the overlays; the one chosen, or null when cancelled or it cannot be
// made.
MOverlayTarget* pickOverlayToChange(const std::vector<MOverlayTarget*>& overlays);
