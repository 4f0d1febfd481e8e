/*
 * Answers the print request's questions from the review window, its drop page and the session
 * queue. The window is looked up at each call and no pointer to it is kept, so it may open or
 * close between calls.
 */
#include "windows/review/ReviewPrintRequestWindows.h"

#include "droppage/DropPage.h"
#include "school/SessionQueue.h"
#include "windows/droppage/DropView.h"
#include "windows/preferences/PredefinedTextsWindows.h"
#include "windows/review/PreviewImageWindow.h"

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

// A missing window, a missing page and a first image of 0 all come out as -1, so a positive result
// is a usable image number.
short TReviewPrintRequestWindows::ComposedPageFirstImage() {
    TPreviewImageWindow* review = findPreviewImageWindow();
    TDropView* page = review ? review->GetDropPage() : nullptr;
    const short first = page ? page->GetPage().GetFirstImageFile() : short(0);
    return first > 0 ? first : short(-1);
}

// The result tells only whether the edit was confirmed: it is true even when no window or page is
// there to take the new texts.
bool TReviewPrintRequestWindows::EditAllPredefinedTexts() {
    const bool confirmed = editStoredPredefinedTexts(PredefinedSheetKind::texts);
    TPreviewImageWindow* review = findPreviewImageWindow();
    if (TDropView* page = confirmed && review ? review->GetDropPage() : nullptr)
        page->ResetEditText();
    return confirmed;
}
