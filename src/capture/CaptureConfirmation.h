#pragma once
// What a capture's confirmation asks of the windows around it: the confirm-save window 1222
// (the operator keeps, keeps and prints, or drops the capture) and the external displays that
// show each kept image. The windows install their own; until then a headless stand-in keeps
// every capture (nothing is lost without an operator to ask) and shows nothing.

#include "imaging/Offscreen.h"
#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"
#include "platform/toolbox/PascalString.h"

inline constexpr OSType kConfirmSave = fourCC("save");
inline constexpr OSType kConfirmPrint = fourCC("prnt");

// What window 1222 shows: the file's name ('name'), the folder's name ('fold'), the number the
// image will have ('imag') and the preview ('pict', borrowed).
struct tCaptureConfirmRequest {
    Str255 fileName;
    Str255 folderName;
    long imageNumber = 0;
    GWorldPtr preview = nullptr;
};

class MCaptureConfirmation {
public:
    virtual ~MCaptureConfirmation() = default;

    // Poses window 1222 modally; the command that closed it ('save', 'prnt' or another).
    virtual OSType ConfirmSave(const tCaptureConfirmRequest& request) = 0;
    // Shows a kept image on the external displays under the file's name (preview borrowed).
    virtual void ShowOnExternalDisplays(const Str255& fileName, GWorldPtr preview) = 0;
};

// The installed object, else a stand-in that keeps every capture.
extern vorn::Installed<MCaptureConfirmation*> gCaptureConfirmation;
inline MCaptureConfirmation& captureConfirmation() { return *gCaptureConfirmation.get(); }
