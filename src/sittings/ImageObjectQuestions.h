#pragma once
// The two questions an image object asks the operator: a group photo number (the group photo
// window) and a new file name (the rename window). vorn-x's windows answer them
// (windows/sittings/ImageQuestionsOnScreen.h); tests install scripted answers. With nothing
// installed every question is cancelled.

#include "platform/toolbox/Installed.h"
#include "platform/toolbox/PascalString.h"

class MImageObjectQuestions {
public:
    virtual ~MImageObjectQuestions() = default;
    // False when the operator cancelled; otherwise the number entered.
    virtual bool AskGroupNumber(long* number) = 0;
    // Shows the current long name and asks for a new one (Mac OS Roman); false when cancelled.
    // Asked again after a failed rename.
    virtual bool AskNewFileName(const Str255& currentName, Str255* newName) = 0;
};

// The installed questions, or the cancelling stand-in.
extern vorn::Installed<MImageObjectQuestions*> gImageObjectQuestions;
inline MImageObjectQuestions* getImageObjectQuestions() { return gImageObjectQuestions.get(); }
