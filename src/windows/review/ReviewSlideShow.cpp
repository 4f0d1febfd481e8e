// The review window's part of the slide show: stepping the shown image by the slide show's rules.

#include "windows/review/PreviewImageWindow.h"

#include "preferences/general/SlideShowSettings.h"
#include "review/ReviewModes.h"
#include "review/SlideShowStepping.h"
#include "sittings/VORNFileHandler.h"

void TPreviewImageWindow::ShowNextSlide() {
    const TVORNFileHandler* handler = getCurrentInputHandler();
    if (!handler)
        return;
    const tSlideImages images = slideImagesOf(*handler);
    const bool settingsMarkedOnly = getMySlideShowPrefs()->markedImagesOnly != 0;
    if (isSingleImageReviewMode(fMode)) {
        const short image =
            getNextImageFile(fSlideShowPosition, slideShowMarkedOnly(settingsMarkedOnly, images), images);
        if (image <= images.count)
            AnnounceShown(image);
    } else if (fMode == kTwoImagesReviewMode) {
        // Side by side the show steps one image at a time: the right image moves to the left.
        const bool markedOnly = slideShowMarkedOnly(settingsMarkedOnly, images, 2);
        const short first = getNextImageFile(fSlideShowPosition, markedOnly, images);
        short after = short(fSlideShowPosition + 1);
        const short second = getNextImageFile(after, markedOnly, images);
        if (first <= images.count) {
            fSlidePair = {first, second <= images.count ? second : short(0)};
            LoadPictures();
        }
    } else {
        return;
    }
    ++fSlideShowPosition;
}

void TPreviewImageWindow::ShowPreviousSlide() {
    fSlideShowPosition = short(fSlideShowPosition - 2);
    ShowNextSlide();
}
