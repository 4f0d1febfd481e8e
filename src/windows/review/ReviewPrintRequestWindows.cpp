#include "windows/review/ReviewPrintRequestWindows.h"

#include "windows/review/PreviewImageWindow.h"
#include "school/SessionQueue.h"

short TReviewPrintRequestWindows::ImageToPrintForPackage() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    return review ? review->GetImageToPrint(true) : short(-1);
}

short TReviewPrintRequestWindows::ImageToPrintForCanvas(const tNewCanvasSizesVersion14& canvas) {
    TPreviewImageWindow* review = findPreviewImageWindow();
    return review ? review->GetImageToPrint(canvas) : short(-1);
}

bool TReviewPrintRequestWindows::ReviewWindowPrintsThroughSystem() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    return review && review->DoChooserPrint(false, false);
}

bool TReviewPrintRequestWindows::IsSessionPrinting() { return sessionPrinting().Diverts(); }

void TReviewPrintRequestWindows::AddToSessionQueue(short imageNumber, short packageNumber) {
    (void)sessionPrinting().Divert(imageNumber, packageNumber);
}
