/*
 * Edits one editable text object together with the predefined string it is tied to. FillControls
 * loads the object into the controls; ChooseString then keeps fCurrentNumber in step with the text
 * field and parks unapplied wording in fTyped. Apply and Revert hand ChangeObject a pair of
 * functions, one to make the change and one to undo it, each holding its own copy of the values.
 * EditAllStrings works outside that undo path.
 */
#include "windows/layout/EditTextSettingsWindow.h"

#include "layout/objects/TextObjects.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ViewResources.h"
#include "windows/preferences/PredefinedTextsWindows.h"
#include "settings/PredefinedTexts.h"

namespace {

constexpr OSType kStringPopup = fourCC("prdf");
constexpr OSType kLoadBox = fourCC("load");
constexpr OSType kEditButton = fourCC("edit");

// What the window writes on Apply: the object's fields and the predefined string it names.
struct tEditTextSettings {
    tTextSettings text;
    SInt16 stringNumber;
    SInt16 loadFlag;
    Str255 predefined;
};

void setFields(TEditTextObject& object, const tEditTextSettings& s) {
    setTextSettings(object, s.text);
    object.fStringNumber = s.stringNumber;
    object.fLoadFlag = s.loadFlag;
}

} // namespace

TEditTextObject* TEditTextSettingsWindow::EditText() const { return dynamic_cast<TEditTextObject*>(GetObject()); }

void TEditTextSettingsWindow::FillControls() {
    const TEditTextObject* object = EditText();
    if (!object)
        return;
    TTextSettingsWindow::FillControls();
    fCurrentNumber = object->fStringNumber;
    // The field now shows the object's own text, so wording parked for this number is dropped.
    fTyped.erase(fCurrentNumber);
    ShowItem(kStringPopup, fCurrentNumber);
    ShowOn(kLoadBox, object->fLoadFlag != 0);
}

void TEditTextSettingsWindow::ChooseString(short number) {
    // Choosing the current string again must not reload the field, which would lose what is being
    // typed.
    if (number == fCurrentNumber || number < 1 || number > kNumberOfPredefinedStrings)
        return;
    // Park the text before fCurrentNumber moves, or it would be filed under the wrong string.
    // Going from 3 to 7 stores the field in fTyped[3], then shows fTyped[7] if there is one, else
    // predefined string 7.
    fTyped[fCurrentNumber] = TypedText(Str255());
    fCurrentNumber = number;
    const auto typed = fTyped.find(number);
    ShowText(typed != fTyped.end() ? typed->second : getPredefinedString(number));
}

void TEditTextSettingsWindow::EditAllStrings() {
    bool confirmed = false;
    {
        // The handler stores the confirmed strings as it goes.
        TPredefinedStringHandler handler;
        // The inner block ends the handler's life before the strings are read back below, so its
        // save choice has to be set inside it.
        confirmed = editPredefinedTexts(PredefinedSheetKind::texts, handler);
        handler.SetSaveOnDelete(confirmed);
    }
    if (!confirmed)
        return;
    // What was typed before is overtaken by the strings as they now read.
    fTyped.clear();
    ShowText(getPredefinedString(fCurrentNumber));
}

void TEditTextSettingsWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<TView*>(source);
    const bool attached = EditText() != nullptr;
    if (view && attached && eventNumber == mPopupHit && view->GetIdentifier() == kStringPopup) {
        ChooseString(static_cast<const TPopup*>(view)->GetChosenItem());
        return;
    }
    if (view && attached && view->GetIdentifier() == kEditButton) {
        EditAllStrings();
        return;
    }
    TTextSettingsWindow::DoEvent(eventNumber, source);
}

void TEditTextSettingsWindow::Apply() {
    const TEditTextObject* object = EditText();
    if (!object || !validateWindowFields(*this))
        return;
    const auto* load = findSubViewAs<TCheckBox>(*this, kLoadBox);
    // Undo needs the old wording of the string about to be overwritten, which need not be the
    // object's own. With the object on 3 and the window on 7, undo returns the object to 3 and
    // string 7 to its old words.
    const tEditTextSettings before{textSettingsOf(*object), object->fStringNumber, object->fLoadFlag,
                                   getPredefinedString(fCurrentNumber)};
    tEditTextSettings after = before;
    after.text = {TypedText(before.text.text), WorkingStyle(), ChosenRotation(before.text.rotation)};
    after.stringNumber = fCurrentNumber;
    after.loadFlag = load ? (load->IsOn() ? 1 : 0) : before.loadFlag;
    after.predefined = after.text.text;
    const short number = fCurrentNumber;
    ChangeObject(
        [after, number](TLayoutObject& changed) {
            setFields(static_cast<TEditTextObject&>(changed), after);
            setPredefinedString(number, after.predefined);
        },
        [before, number](TLayoutObject& restored) {
            setFields(static_cast<TEditTextObject&>(restored), before);
            setPredefinedString(number, before.predefined);
        });
}

void TEditTextSettingsWindow::Revert() {
    const TEditTextObject* object = EditText();
    const auto* saved = dynamic_cast<const TEditTextObject*>(Saved());
    if (!object || !saved)
        return;
    const tEditTextSettings before{textSettingsOf(*object), object->fStringNumber, object->fLoadFlag, {}};
    // Starting from the present values leaves rotation and load flag alone; text, style and string
    // number come from the saved object. The predefined text stays empty because neither function
    // below writes it.
    tEditTextSettings after = before;
    after.text.text = saved->fText;
    after.text.style = saved->fStyle;
    after.stringNumber = saved->fStringNumber;
    ChangeObject([after](TLayoutObject& changed) { setFields(static_cast<TEditTextObject&>(changed), after); },
                 [before](TLayoutObject& restored) { setFields(static_cast<TEditTextObject&>(restored), before); });
}
