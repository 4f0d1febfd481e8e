#pragma once
// The editable text's settings window (view resource 1119, 'edtx'): which of the 20 predefined
// strings the object shows ('prdf'), its text ('txtf'), the 'load' flag, the rotation and the text
// window's style controls; 'edit' opens the window that edits all predefined strings (1223).
// Moving 'prdf' to another string keeps what was typed for the string left, in the window, and
// shows it again when the operator comes back. Only Apply writes: the object's text and string
// number, and its text as that predefined string, which every editable text using the string then
// prints; undo puts the predefined string back too. Closing without Apply leaves the predefined
// strings as they were. Revert puts back the text and string number of attach time.

#include "windows/layout/TextSettingsWindow.h"

#include <map>

class TEditTextObject;

inline constexpr short kEditTextSettingsViewID = 1119;

class TEditTextSettingsWindow : public TTextSettingsWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

protected:
    void FillControls() override;
    void Apply() override;
    void Revert() override;

private:
    TEditTextObject* EditText() const;
    void ChooseString(short number);
    void EditAllStrings();

    // The predefined string the text field belongs to.
    short fCurrentNumber = 1;
    // Texts typed for other strings, not yet applied.
    std::map<short, Str255> fTyped;
};
