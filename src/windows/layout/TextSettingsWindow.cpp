/*
 * Shows a text object's words, style and rotation in the window's controls and writes them back.
 * Apply and Revert both take the object's settings as they are for undo, build the new ones beside
 * them, and pass the pair to ChangeObject. The small readers fall back on a given or present value
 * when a control is missing, so windows derived from this one can leave controls out.
 */
#include "windows/layout/TextSettingsWindow.h"

#include "layout/objects/TextObjects.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ViewResources.h"
#include "windows/preferences/canvas/FontStyleView.h"

#include <array>

namespace {

constexpr OSType kTextField = fourCC("txtf");
constexpr OSType kStyleView = fourCC("frmt");
constexpr OSType kRotation = fourCC("rota");
// Indexed by pop-up item less one, so the order must match the items of 'rota'.
constexpr std::array<SInt16, 4> kItemAngles{0, 90, 180, 270};

} // namespace

tTextSettings textSettingsOf(const TBaseTextObject& object) { return {object.fText, object.fStyle, object.fRotation}; }

void setTextSettings(TBaseTextObject& object, const tTextSettings& settings) {
    object.fText = settings.text;
    object.fStyle = settings.style;
    object.fRotation = settings.rotation;
    // Drops the text image already drawn, which would otherwise still show the old settings.
    object.fTextOffscreen.reset();
}

TBaseTextObject* TTextSettingsWindow::TextObject() const { return dynamic_cast<TBaseTextObject*>(GetObject()); }

const TBaseTextObject* TTextSettingsWindow::Saved() const { return dynamic_cast<const TBaseTextObject*>(fSaved.get()); }

void TTextSettingsWindow::FillControls() {
    const TBaseTextObject* object = TextObject();
    if (!object)
        return;
    if (fSavedFor != object) {
        fSavedFor = object;
        // A full clone, taken only the first time this object is shown, so Revert still goes back
        // to the attach-time state after several Applies.
        fSaved = object->Clone();
    }
    ShowStyle(object->fStyle);
    ShowText(object->fText);
    ShowItem(kRotation, rotationItemOf(object->fRotation));
}

void TTextSettingsWindow::ShowStyle(const tTextInfo& style) {
    if (auto* view = findSubViewAs<TNewFontStyleSettingsView>(*this, kStyleView))
        view->SetStyleInfo(style);
}

tTextInfo TTextSettingsWindow::WorkingStyle() {
    auto* view = findSubViewAs<TNewFontStyleSettingsView>(*this, kStyleView);
    const TBaseTextObject* object = TextObject();
    // The style view comes first, since it holds changes not yet applied; then the object's own
    // style, and a default one when no text object is attached.
    return view ? view->GetStyleInfo() : object ? object->fStyle : tTextInfo{};
}

Str255 TTextSettingsWindow::TypedText(const Str255& otherwise) {
    const auto* field = findSubViewAs<TEditText>(*this, kTextField);
    return field ? Str255::fromUtf8(field->GetText()) : otherwise;
}

void TTextSettingsWindow::ShowText(const Str255& text) {
    if (auto* field = findSubViewAs<TEditText>(*this, kTextField))
        field->SetText(text.toUtf8());
}

SInt16 TTextSettingsWindow::ChosenRotation(SInt16 otherwise) {
    const auto* popup = findSubViewAs<TPopup>(*this, kRotation);
    const short item = popup ? popup->GetChosenItem() : 0;
    // Item 3 gives index 2, so 180 degrees. No pop-up counts as item 0, which like any item
    // outside 1 to 4 keeps the rotation passed in.
    return item >= 1 && item <= 4 ? kItemAngles[size_t(item - 1)] : otherwise;
}

void TTextSettingsWindow::Apply() {
    const TBaseTextObject* object = TextObject();
    if (!object || !validateWindowFields(*this))
        return;
    const tTextSettings before = textSettingsOf(*object);
    // Each reader gets the present value as its fallback, so a field without a control is written
    // back unchanged.
    const tTextSettings after{TypedText(before.text), WorkingStyle(), ChosenRotation(before.rotation)};
    ChangeObject(
        [after](TLayoutObject& changed) { setTextSettings(static_cast<TBaseTextObject&>(changed), after); },
        [before](TLayoutObject& restored) { setTextSettings(static_cast<TBaseTextObject&>(restored), before); });
}

void TTextSettingsWindow::Revert() {
    const TBaseTextObject* object = TextObject();
    const TBaseTextObject* saved = Saved();
    if (!object || !saved)
        return;
    const tTextSettings before = textSettingsOf(*object);
    // Text and style come from the clone, but the rotation stays as it is now: an object turned to
    // 90 degrees since it was attached remains at 90.
    const tTextSettings after{saved->fText, saved->fStyle, before.rotation};
    ChangeObject(
        [after](TLayoutObject& changed) { setTextSettings(static_cast<TBaseTextObject&>(changed), after); },
        [before](TLayoutObject& restored) { setTextSettings(static_cast<TBaseTextObject&>(restored), before); });
}
