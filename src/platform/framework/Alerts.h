#pragma once
// The one question interface: every alert of the system runs through Alert() and the installed
// presenter (a window, or the headless presenter that answers from a script).

#include "platform/resources/AppResources.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <array>
#include <string>

// Sets the parameter texts ^0 to ^3 of the alerts that follow (length-prefixed, Mac OS Roman).
// A null text empties its parameter, so no text of an earlier alert is shown by mistake.
void ParamText(ConstStr255Param text0, ConstStr255Param text1, ConstStr255Param text2, ConstStr255Param text3);
// The same from UTF-8 texts of any length: a message longer than a length-prefixed string (a
// path in it) is shown whole.
void ParamTextUtf8(const std::array<std::string, 4>& texts);

// Runs the alert modally and returns the number of the item hit (item 1 is the first button);
// -1 when the application has no alert of that id. Alert() shows the template's icon, the
// others their own.
short Alert(short alertID);
short StopAlert(short alertID);
short NoteAlert(short alertID);
short CautionAlert(short alertID);

struct tAlertRequest {
    short alertID = 0;
    const tAlertTemplate* alertTemplate = nullptr; // never null
    AlertIcon icon = AlertIcon::note;
    std::array<std::string, 4> paramTexts; // UTF-8
};

class MAlertPresenter {
public:
    virtual ~MAlertPresenter() = default;
    // Shows the alert until the operator answers; returns the item hit.
    virtual short PresentAlert(const tAlertRequest& request) = 0;
};

// The presenter that shows alerts (borrowed), installed by each program's wiring. While there is
// none an alert takes its default item and a diagnostic says so.
extern vorn::Installed<MAlertPresenter*> gAlertPresenter;
