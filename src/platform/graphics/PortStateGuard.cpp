/*
 * Saves the current port on construction and restores it on destruction, optionally with the
 * colours of the port the scope starts in. Without a port the colour calls change nothing.
 */
#include "platform/graphics/PortStateGuard.h"

CPortStateGuard::CPortStateGuard(tColors colors) {
    GetGWorld(&fSavedPort, &fSavedDevice);
    keepColors(colors);
}

CPortStateGuard::CPortStateGuard(CGrafPtr port, tColors colors) {
    GetGWorld(&fSavedPort, &fSavedDevice);
    SetGWorld(port, nullptr);
    // Colours are read after the switch, so they belong to the new port while fSavedPort holds the
    // old one.
    keepColors(colors);
}

void CPortStateGuard::keepColors(tColors colors) {
    if (colors == tColors::kUntouched)
        return;
    GetGWorld(&fColorPort, nullptr);
    GetForeColor(&fFore);
    GetBackColor(&fBack);
    fColorsKept = true;
    if (colors == tColors::kBlackOnWhite) {
        const RGBColor black{0, 0, 0}, white{0xFFFF, 0xFFFF, 0xFFFF};
        RGBForeColor(&black);
        RGBBackColor(&white);
    }
}

CPortStateGuard::~CPortStateGuard() {
    if (fColorsKept) {
        // The colours go back to the port they were taken from, whichever port the scope left
        // current.
        SetGWorld(fColorPort, nullptr);
        RGBForeColor(&fFore);
        RGBBackColor(&fBack);
    }
    SetGWorld(fSavedPort, fSavedDevice);
}
