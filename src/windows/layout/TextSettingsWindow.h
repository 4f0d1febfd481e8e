#pragma once
// The fixed text's settings window (view resource 1111, 'text'): the text ('txtf'), its style in
// the style view 'frmt' (font 'PUFN', size 'Size' and 'PUSZ', faces 'Styl', justification 'jlft',
// 'jcen', 'jrgt', colour 'clor') and the rotation ('rota': 0, 90, 180, 270 degrees). The style
// being edited lives in the style view until Apply. Revert puts back the text and style the
// object had when the window was first attached to it; the rotation stays as applied.
// The stamp, editable-text and database windows build on it with the same style controls.

#include "layout/records/TextInfo.h"
#include "windows/layout/SettingsWindow.h"
#include "platform/toolbox/PascalString.h"

#include <memory>

class TBaseTextObject;

inline constexpr short kTextSettingsViewID = 1111;

class TTextSettingsWindow : public TSettingsWindow {
protected:
    void FillControls() override;
    void Apply() override;
    void Revert() override;

    TBaseTextObject* TextObject() const;
    // The object as it was when the window was first attached to it.
    const TBaseTextObject* Saved() const;

    // The style the style view shows and edits.
    void ShowStyle(const tTextInfo& style);
    tTextInfo WorkingStyle();
    // The text of 'txtf', or `otherwise` when the window has none.
    Str255 TypedText(const Str255& otherwise);
    void ShowText(const Str255& text);
    // The rotation of 'rota' items 1 to 4; `otherwise` for any other item.
    SInt16 ChosenRotation(SInt16 otherwise);

private:
    std::unique_ptr<TLayoutObject> fSaved;
    const TLayoutObject* fSavedFor = nullptr;
};

// Text, style and rotation of a text object, as the text windows write them.
struct tTextSettings {
    Str255 text;
    tTextInfo style;
    SInt16 rotation;
};
tTextSettings textSettingsOf(const TBaseTextObject& object);
// Sets them and drops the text's cached drawing, so that it is drawn again.
void setTextSettings(TBaseTextObject& object, const tTextSettings& settings);
