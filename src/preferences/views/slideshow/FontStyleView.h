#pragma once
// The font style view: edits one text style (tTextInfo) inside any window whose resource holds
// it. Its controls: 'PUFN' the font (item 1 the system font, item 2 the application font, a
// separator, then the named fonts), 'Size' the size typed and 'PUSZ' a size chosen from a list,
// 'Styl' the face check boxes, the justification cluster 'just' ('jlft', 'jcen', 'jrgt'), 'clor'
// the colour (the colour picker) and 'smpl' a sample drawn in the style. The popups are filled
// here, so every resource that holds the view offers the same fonts and sizes.

#include "platform/framework/Views.h"
#include "platform/graphics/TextMeasure.h"
#include "settings/PredefinedTexts.h"

#include <string>
#include <vector>

// The face check boxes: each of 'bold', 'ital', 'undl', 'outl', 'shad', 'cond' and 'extd' that
// the cluster holds stands for its face bit.
class TStyleCluster : public TView {
public:
    Style GetStyle();
    void SetStyle(Style face);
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

// The named fonts offered from item 4 of 'PUFN' on, and the sizes of 'PUSZ'.
const std::vector<std::string>& fontStyleFontNames();
const std::vector<SInt16>& fontStyleSizes();
