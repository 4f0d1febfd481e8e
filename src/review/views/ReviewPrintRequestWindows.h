#pragma once
// The print request's host on screen with the review window: a print that does not name its
// image (a queued entry, a package item, a print started outside the window) takes the image the
// review window would print, by its mode, the image shown and the marked images.

#include "printing/views/PrintRequestWindows.h"

class TReviewPrintRequestWindows : public TPrintRequestWindows {
public:
    // -1 without the review window.
    short ImageToPrintForPackage() override;
    short ImageToPrintForCanvas(const tNewCanvasSizesVersion14& canvas) override;
    // The review window's system print of the current canvas; false without the window.
    bool ReviewWindowPrintsThroughSystem() override;
};
