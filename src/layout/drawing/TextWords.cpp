// Which words each text kind draws in each situation.
#include "layout/drawing/PrintSituation.h"
#include "layout/objects/TextObjects.h"
#include "settings/PredefinedTexts.h"

#include <string>

// The flag is ignored: plain text has the same words in print and in the designer.
void TTextObject::GetStringToDraw(Str255& text, bool) { text = fText; }

void TTextObject::GetStringToDraw4Preview(Str255& text, bool) { text = fText; }

void TEditTextObject::GetStringToDraw(Str255& text, bool forPrint) {
    text = forPrint ? getPredefinedString(fStringNumber) : fText;
}

// With the flag set the preview shows the label of the predefined string, where printing takes the
// string itself.
void TEditTextObject::GetStringToDraw4Preview(Str255& text, bool flag) {
    if (flag)
        getPredefinedLabel(fStringNumber, text);
    else
        text = fText;
}

void TDatabaseObject::GetStringToDraw(Str255& text, bool forPrint) {
    if (!forPrint) {
        // Outside print there is no image to look up, so field 3 shows as "Database Field 3".
        text.assign("Database Field " + std::to_string(fFieldNumber));
        return;
    }
    const MPrintSituation& situation = printSituation();
    const Str255 fileName = situation.CurrentImageFileName();
    // A field found nowhere leaves the text empty.
    text = Str255();
    // The customer order is asked only when the database has no such field, so the database wins
    // where both have it.
    if (!situation.DatabaseField(fileName, fFieldNumber, text))
        situation.CustomerOrderField(fileName, fFieldNumber, text);
}
