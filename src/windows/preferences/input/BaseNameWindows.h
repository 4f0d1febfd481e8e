#pragma once
// The two small windows in which the operator confirms, at the start of a sitting, the name of
// the new sitting folder (view resource 1017, TCreateSittingFolderWindow: 'ctnm', 'defa' puts
// the composed default in, 'resm' resumes a sitting) and the base name and first image number of
// its copies (1091, TBaseNameWindow: 'bsnm', 'stno', 'defa' the composed base name, 'defb' the
// number proposed). The sittings' questions (sittings/SittingHooks.h) pose them through the
// functions below.

#include "platform/framework/Views.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"
#include "sittings/SittingHooks.h"

enum : short {
    kSittingFolderNameViewID = 1017,
    kBaseNameViewID = 1091,
};

class TBaseNameWindow : public TWindow {
public:
    // Keeps the number 'defb' shows: negative numbers become 1, those above 999999 999999.
    SInt32 SetStartingNumber(SInt32 number);
    SInt32 GetStartingNumber() const { return fStartingNumber; }
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;

private:
    SInt32 fStartingNumber = 1;
};

class TCreateSittingFolderWindow : public TWindow {
public:
    void DoEvent(EventNumber eventNumber, TEventHandler* source) override;
};

// Window 1091 on the proposed name and number (Mac OS Roman); false when cancelled.
bool askBaseNameOnScreen(Str255& baseName, long& startNumber);
// Window 1017 on the proposed folder name (Mac OS Roman).
tFolderNameAnswer askSittingFolderNameOnScreen(Str255& name);
