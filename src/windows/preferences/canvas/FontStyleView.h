#pragma once
// The font style view: edits one text style (tTextInfo) inside any window whose resource holds
// it. Its controls: 'PUFN' the font (item 1 the system font, item 2 the application font, a
// separator, then the font families installed on the system), 'Size' the size typed and 'PUSZ' a
// size chosen from a list, 'Styl' the face check boxes, the justification cluster of 'jlft',
// 'jcen' and 'jrgt', 'clor' the colour (the colour picker) and 'smpl' a sample drawn in the style.
// The popups are filled here, so every resource that holds the view offers the same fonts and
// sizes. Events the view does not take (Apply, Revert) climb on to its window.

#include "platform/framework/Views.h"
#include "windows/framework/Controls.h"
#include "platform/graphics/TextMeasure.h"
#include "settings/PredefinedTexts.h"

#include <string>
#include <vector>

// Events that turn a check box on or off from code, as a click would leave it.
enum : EventNumber { mTurnOn = 31, mTurnOff = 32 };

// A check box that also obeys mTurnOn and mTurnOff (the style cluster's Plain).
class TRadioCheckBox : public TCheckBox {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// The face check boxes: each of 'Bold', 'Ital', 'Ulin', 'Olin', 'Shad', 'Cond' and 'Xten' that
// the cluster holds stands for its face bit, and 'Plai' is on exactly when none of them is.
class TStyleCluster : public TView {
public:
    // 0 when Plain is on, else the bits of the boxes that are on.
    Style GetStyle();
    // Shows the face: each box on exactly when its bit is set, Plain when none is.
    void SetStyle(Style face);
    // Keeps Plain and the face boxes apart: a face turned on turns Plain off, the last face
    // turned off turns Plain on, and Plain turned on turns every face off.
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

class TNewFontStyleSettingsView : public TView {
public:
    void DoPostCreate() override;
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

    void SetStyleInfo(const tTextInfo& style);
    // The style with the face and size the controls show now.
    tTextInfo GetStyleInfo();

    // The font number of a 'PUFN' item: 1 the system font, 2 the application font, a named
    // font by its name; -1 for the separator or an item that is not there.
    SInt16 GetFontNum(short item);

private:
    void ShowFont();
    void ShowSize();
    void TakeTypedSize();
    void DrawSample();

    tTextInfo fStyle;
};

// The named fonts offered from item 4 of 'PUFN' on (the system's font families, read once), and
// the sizes of 'PUSZ'.
const std::vector<std::string>& fontStyleFontNames();
const std::vector<SInt16>& fontStyleSizes();

// Registers the style cluster, its check box and the style view; safe to call again.
void registerTextStyleViewClasses();
