/*
 * Writes a point and a colour as decimal numbers into the view's texts, and sets the window's
 * offset from the strip's height.
 */
#include "windows/droppage/RGBValuesWindow.h"

#include "windows/framework/Controls.h"
#include "windows/framework/ViewResources.h"
#include "platform/toolbox/FourCharCode.h"
#include "review/ReviewPlacement.h"
#include "preferences/general/PreviewWindowSettings.h"

#include <string>

void TRGBValuesView::SetRGBValues(Point point, long red, long green, long blue) {
    const auto show = [this](OSType identifier, long value) {
        // A text the view lacks is skipped, and the others still get their values.
        if (auto* text = findSubViewAs<TStaticText>(*this, identifier))
            text->SetText(std::to_string(value));
    };
    show(fourCC("red "), red);
    show(fourCC("gree"), green);
    show(fourCC("blue"), blue);
    show(fourCC("horz"), point.h);
    show(fourCC("vert"), point.v);
}

tFrameOffset TRGBValuesWindow::GetOffset() const {
    // Reckoned anew at each call from the current thumbnail size: a strip 100 high gives {3, 141}.
    return {3, thumbnailStripHeight(getMyPreviewPrefs()->thumbnailSize) + 41};
}

TRGBValuesView* TRGBValuesWindow::GetValuesView() {
    return findSubViewAs<TRGBValuesView>(*this, kRGBValuesViewIdentifier);
}
