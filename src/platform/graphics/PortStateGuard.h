#pragma once
// The drawing state of a scope: the current port is given back when the scope ends, and with
// colours kept, the fore and back colours of the scope's port as well. Copies want black on
// white, as the old platform colourised a copy with the port's colours.

#include "platform/graphics/QuickDraw.h"

class CPortStateGuard {
public:
    enum class tColors {
        kUntouched,   // the colours are the scope's business
        kKept,        // the port's colours are put back when the scope ends
        kBlackOnWhite // kept, and foreground black and background white for the scope
    };

    // Keeps the current port; with colours, those of the current port.
    explicit CPortStateGuard(tColors colors = tColors::kUntouched);
    // Keeps the current port and makes `port` current for the scope.
    explicit CPortStateGuard(CGrafPtr port, tColors colors = tColors::kUntouched);
    ~CPortStateGuard();
    CPortStateGuard(const CPortStateGuard&) = delete;
    CPortStateGuard& operator=(const CPortStateGuard&) = delete;

private:
    void keepColors(tColors colors);

    CGrafPtr fSavedPort = nullptr;
    void* fSavedDevice = nullptr;
    CGrafPtr fColorPort = nullptr;
    bool fColorsKept = false;
    RGBColor fFore{}, fBack{};
};
