#pragma once
// The camera view's colour window ('pclr', view resource 1225): the colour panel 'clad'
// (TPreviewColorAdjustView: six sliders, red, green, blue, dark, light, gamma, -32 to 32, with
// Reset and Apply) over the view, and Done. The view makes it, binds itself as it makes it, keeps
// it and frees it with itself; the sliders show the view's colour whenever the view shows a new
// image.

#include "windows/framework/AlignWindow.h"
#include "settings/ColorAdjustRecords.h"

class TPreviewColorAdjustView;

class TPreviewImageView;

inline constexpr short kPreviewColourViewID = 1225;
inline constexpr OSType kPreviewColourWindowID = 0x70636C72; // 'pclr'

class TPreviewColourWindow : public TAlignWindow {
public:
    void DoPostCreate() override;
    void SetPreviewView(TPreviewImageView* view);
    TPreviewImageView* GetPreviewView() const;
    // The sliders take the view's colour (nothing is sent).
    void ShowViewsColour();
    // What the sliders say now.
    myImageColorAdjustInfo SlidersColour() const;
    // The window's colour panel; null when the resource has none.
    TPreviewColorAdjustView* GetColourPanel();

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoKeyEvent(const tKeyEvent& event) override;

private:
    CHandlerRef fView;
};

void registerPreviewColourWindowClass();
