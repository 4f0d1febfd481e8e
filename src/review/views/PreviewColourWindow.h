#pragma once
// The camera view's colour window ('pclr', view resource 1225): six sliders (red, green, blue,
// dark, light, gamma; -32 to 32) that adjust the shown picture as they move, Reset back to
// neutral and Done. The view makes it, binds itself as it makes it, keeps it and frees it with
// itself; the sliders show the view's colour whenever the view shows a new image.

#include "platform/framework/windows/AlignWindow.h"
#include "settings/ColorAdjustRecords.h"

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

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoKeyEvent(const tKeyEvent& event) override;

private:
    void SlidersMoved();
    CHandlerRef fView;
};

void registerPreviewColourWindowClass();
