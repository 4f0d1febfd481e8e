/*
 * Adds a field number to the text settings and moves both as one value, so that a change and its
 * reversal each set everything together. Apply builds the new value from the controls, Revert from
 * the saved object; both take the earlier value from the live object just before ChangeObject.
 */
#include "windows/layout/DatabaseSettingsWindow.h"

#include "layout/objects/TextObjects.h"
#include "windows/framework/Controls.h"
#include "windows/framework/FieldValidation.h"
#include "windows/framework/ViewResources.h"

namespace {

constexpr OSType kFieldPopup = fourCC("prdf");
constexpr short kFieldCount = 20;

struct tDatabaseSettings {
    tTextSettings text;
    SInt16 fieldNumber;
};

void setFields(TDatabaseObject& object, const tDatabaseSettings& s) {
    setTextSettings(object, s.text);
    object.fFieldNumber = s.fieldNumber;
}

} // namespace

TDatabaseObject* TDatabaseSettingsWindow::Database() const { return dynamic_cast<TDatabaseObject*>(GetObject()); }

void TDatabaseSettingsWindow::FillControls() {
    const TDatabaseObject* object = Database();
    if (!object)
        return;
    TTextSettingsWindow::FillControls();
    ShowItem(kFieldPopup, object->fFieldNumber);
}

void TDatabaseSettingsWindow::Apply() {
    const TDatabaseObject* object = Database();
    // Validation comes before anything is read, so a refused field leaves the object untouched.
    if (!object || !validateWindowFields(*this))
        return;
    const auto* popup = findSubViewAs<TPopup>(*this, kFieldPopup);
    const short item = popup ? popup->GetChosenItem() : 0;
    const tDatabaseSettings before{textSettingsOf(*object), object->fFieldNumber};
    tDatabaseSettings after = before;
    after.text = {TypedText(before.text.text), WorkingStyle(), ChosenRotation(before.text.rotation)};
    // A missing popup counts as item 0, and an item outside 1 to 20 keeps the object's present
    // field number.
    if (item >= 1 && item <= kFieldCount)
        after.fieldNumber = item;
    ChangeObject([after](TLayoutObject& changed) { setFields(static_cast<TDatabaseObject&>(changed), after); },
                 [before](TLayoutObject& restored) { setFields(static_cast<TDatabaseObject&>(restored), before); });
}

void TDatabaseSettingsWindow::Revert() {
    const TDatabaseObject* object = Database();
    const auto* saved = dynamic_cast<const TDatabaseObject*>(Saved());
    if (!object || !saved)
        return;
    const tDatabaseSettings before{textSettingsOf(*object), object->fFieldNumber};
    // The rotation is the live object's, not the saved one's. With field 3 saved and 7 now, this
    // sets 3 and the second function below brings back 7.
    const tDatabaseSettings after{{saved->fText, saved->fStyle, before.text.rotation}, saved->fFieldNumber};
    ChangeObject([after](TLayoutObject& changed) { setFields(static_cast<TDatabaseObject&>(changed), after); },
                 [before](TLayoutObject& restored) { setFields(static_cast<TDatabaseObject&>(restored), before); });
}
