#pragma once
// The print request's host on screen with the review window: a print that does not name its
// image (a queued entry, a package item, a print started outside the window) takes the image the
// review window would print, by its mode, the image shown and the marked images. While session
// printing is on, a package print becomes an item of the open session queue.

#include "windows/printing/PrintRequestWindows.h"

class TReviewPrintRequestWindows : public TPrintRequestWindows {
public:
    // -1 without the review window.
    short ImageToPrintForPackage() override;
    short ImageToPrintForCanvas(const tNewCanvasSizesVersion14& canvas) override;
    // The review window's system print of the current canvas; false without the window.
    bool ReviewWindowPrintsThroughSystem() override;
    // The first image a node of the composed page (modes 5 and 6) shows; -1 for none.
    short ComposedPageFirstImage() override;
    // The predefined texts edited in their window; the drop page shows the confirmed ones.
    bool EditAllPredefinedTexts() override;
    // Package prints go to the open session queue window while session printing is on.
    bool IsSessionPrinting() override;
    void AddToSessionQueue(short imageNumber, short packageNumber) override;
};
