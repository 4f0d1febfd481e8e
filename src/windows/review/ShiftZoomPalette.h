#pragma once
// The shift-and-zoom palette ('shzo', view resource 1226): a floating window of arrows, zoom
// buttons and Reset, Make Default, Apply to All, Colour to All, Colour to Marked and Done for the
// one-up view it is bound to. The view makes it and binds itself at once (it keeps the palette and
// frees it with itself); the owner-dependent buttons do nothing while no owner is bound or once
// the owner went. The three that give values to other images need the per-image records.
//
// An arrow steps 3 points at the press and again every few ticks while held; while held, the
// view shows plain copies and resamples at the release. The keys do the same: the arrows shift,
// "+" and "-" zoom, Return and Escape are Done.
//
// Edit opens the chroma-key tool window ('ckto') in its place, so nothing in the station opens
// this palette any more; it stays because the tool windows look it up ('shzo' shown counts as the
// tool 'zmsh') and finishing the review's tool windows clicks its Done.

#include "windows/framework/AlignWindow.h"

class TOneUpPreviewView;

inline constexpr short kShiftZoomPaletteViewID = 1226;
inline constexpr OSType kShiftZoomPaletteID = 0x73687A6F; // 'shzo'

class TShiftZoomPalette : public TAlignWindow {
public:
    // Lets the arrows and "+"/"-" reach the palette from its buttons, which Qt would give them to
    // for moving the focus.
    void DoPostCreate() override;
    void SetOwner(TOneUpPreviewView* owner);
    TOneUpPreviewView* GetOwner() const;

    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
    void DoKeyEvent(const tKeyEvent& event) override;
    // Done: the owner's values go into its image's record, a held state ends, the palette hides.
    void Done();

    // Shows the owner's shift and zoom.
    void ShowValues();

private:
    CHandlerRef fOwner;
};

void registerShiftZoomPaletteClass();
