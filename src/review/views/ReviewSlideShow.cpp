// The review window's part of the slide show: stepping the shown image by the slide show's rules.

#include "review/views/PreviewImageWindow.h"

#include "preferences/general/SlideShowSettings.h"
#include "review/ReviewModes.h"
#include "review/SlideShowStepping.h"
#include "sittings/VORNFileHandler.h"

void TPreviewImageWindow::ShowNextSlide() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler || !isSingleImageReviewMode(fMode))
        return;
    const tSlideImages images = slideImagesOf(*handler);
    const bool markedOnly = slideShowMarkedOnly(getMySlideShowPrefs()->markedImagesOnly != 0, images);
    const short image = getNextImageFile(fSlideShowPosition, markedOnly, images);
    if (image <= images.count)
        AnnounceShown(image);
    ++fSlideShowPosition;
}

void TPreviewImageWindow::ShowPreviousSlide() {
    fSlideShowPosition = short(fSlideShowPosition - 2);
    ShowNextSlide();
}
