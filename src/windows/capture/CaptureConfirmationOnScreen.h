#pragma once
// The capture's confirmation on a display: window 1222 shows the picture just taken with its
// file's name, the folder and the number it will have; Keep (Return) keeps it, Keep and Print
// keeps and prints it, Discard (Escape) drops it. A kept picture goes to the extra displays with
// its file's name as its caption. vorn-x's wiring installs it.

#include "capture/CaptureConfirmation.h"

inline constexpr short kConfirmCaptureViewID = 1222;

class TCaptureConfirmationOnScreen final : public MCaptureConfirmation {
public:
    OSType ConfirmSave(const tCaptureConfirmRequest& request) override;
    void ShowOnExternalDisplays(const Str255& fileName, GWorldPtr preview) override;
};
