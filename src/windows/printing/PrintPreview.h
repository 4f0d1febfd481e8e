#pragma once
// Print previews on screen: a page rendered at print resolution, full screen, before or instead
// of printing. One page shows in the preview window (1027); two pages (the review window's side
// by side print) in the two-page window (1032). Pressing 'kill' cancels the print: the preview
// answers 102, which also keeps a CD or disk from being finished. While a preview is up the menu
// bar and the floating windows (but the extra displays' and the slide show's) are hidden.
//
// The preview owns the pages it is given and frees them when it is done with them.

#include "imaging/OwnedOffscreen.h"
#include "platform/toolbox/Installed.h"
#include "platform/toolbox/MacTypes.h"

#include <string>

class TImageFileObject;

inline constexpr short kPrintPreviewViewID = 1027;
inline constexpr short kTwoPagePreviewViewID = 1032;
inline constexpr short kPreviewCancelled = 102;
inline constexpr OSType kCancelPrintButton = 0x6B696C6C; // 'kill'

// What lies around a preview: the slide show, and the extra displays with their server. Their
// parts install the real answers; until then no slide show runs and no extra display is used.
class MPreviewSurroundings {
public:
    virtual ~MPreviewSurroundings() = default;
    virtual bool IsSlideShowActive() { return false; }
    // The extra displays are in use and their server is there to show pages.
    virtual bool ExternalDisplaysInUse() { return false; }
    // Shows the page (and the second one, when given) on the extra displays; the pages stay the
    // caller's.
    virtual void ShowOnExternalDisplays(GWorldPtr page, GWorldPtr second, TImageFileObject* image,
                                        TImageFileObject* secondImage) {
        (void)page, (void)second, (void)image, (void)secondImage;
    }
};

extern vorn::Installed<MPreviewSurroundings*> gPreviewSurroundings;
inline MPreviewSurroundings& previewSurroundings() { return *gPreviewSurroundings.get(); }

// One page in the window of `viewResource` (1027): 102 when dismissed with 'kill', else 0. A
// title that is not empty makes the window's title "Preview of " and the title.
short DoPrintPreview2(vorn::tOwnedOffscreen page, short viewResource, bool fitSmall, const std::string& title);

// The preview of one page (no second page), titled by the image's file name, or of two pages
// side by side in a grid of `rows` and `columns`; on the extra displays too when they are in
// use, and only there when their settings say so. While a slide show runs the preview is
// refused with a message. 0, or 102 when the one-page preview was dismissed with 'kill'.
short DoPrintPreviewWithSlideWindow(vorn::tOwnedOffscreen page, vorn::tOwnedOffscreen second, short rows, short columns,
                                    TImageFileObject* image, TImageFileObject* secondImage);

// One page without an image; always 0 (the callers that print go through the form above).
short DoPrintPreviewNew(vorn::tOwnedOffscreen page);
short DebugOutputToScreen(vorn::tOwnedOffscreen page);

// The view classes of the previews, registered by name; safe to call again.
void registerPrintPreviewClasses();
