// The stamp's print words and its drawing for print and previews.
#include "imaging/Offscreen.h"
#include "layout/drawing/PrintRects.h"
#include "layout/drawing/PrintSituation.h"
#include "layout/drawing/TextDrawing.h"
#include "layout/objects/StampObject.h"
#include "utilities/text/DateTimeTexts.h"

#include <string>

namespace {

inline constexpr size_t kDateTimeCapacity = 31;

Str255 cut(std::string_view text, size_t capacity) { return Str255(text.substr(0, capacity)); }

std::string withoutExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

} // namespace

Str255 TStampObject::GetStringToDraw4Printing() {
    const MPrintSituation& situation = printSituation();
    const Str255 fileName = fFileNameGiven ? fStampText : situation.CurrentImageFileName();
    switch (fKind) {
    case 1:
    case 2: {
        Str255 date, time;
        situation.SittingDateAndTime(date, time);
        // The long and abbreviated styles are today's date; the others the sitting's date as the
        // settings window's sample writes it.
        if (fDateStyle == 1 || fDateStyle == 2)
            date = getCurrentDateString(fDateStyle);
        else
            date = restyledDateString(date, fDateStyle);
        return cut(fKind == 1 ? date.text() : time.text(), kDateTimeCapacity);
    }
    case 3:
        return GetFileNameStampString(fileName);
    case 4: {
        const Str255 folder = situation.CurrentFolderName();
        return Str255(stampNamePart(folder.text(), fFolderPart, folder.text()));
    }
    case 5:
        return situation.PackageName();
    case 6:
        return Str255(std::to_string(situation.PackageQuantity()));
    case 7:
        return Str255(std::to_string(situation.PackageItemCount()));
    case 8:
        return Str255(std::to_string(situation.TotalNumberOfSheets()));
    case 9: {
        const std::string base = withoutExtension(fileName.text());
        return Str255(stampNamePart(base, fFilePart, base));
    }
    default:
        return Str255();
    }
}

bool TStampObject::Draw4Printing(GWorld* page, short resolution, TPrintView*) {
    if (!page)
        return false;
    const Rect rect = nearestPrintRect(*this, resolution);
    const Str255 text = GetStringToDraw4Printing();
    if (!IsRotated()) {
        drawStyledText(page, text.text(), rect, fStyle, textSizeAt(fStyle.size, resolution));
        return true;
    }
    fTextOffscreen.reset();
    DrawTextOnOffscreen(text, rect, turnedTextScale(resolution), resolution);
    GWorldPtr rendered = fTextOffscreen.get();
    if (!rendered)
        return true;
    Rect from;
    GetPortBounds(rendered, &from);
    // A page without its stamp is not the page ordered.
    return myCopyBits(rendered, page, &from, &rect, transparent, nullptr);
}

void TStampObject::Draw4DropPageAt(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    // The package's words are known only as the package prints.
    if (fKind >= 5 && fKind <= 8)
        Draw4PreviewAt(port, resolution);
    else
        (void)Draw4Printing(port, resolution, nullptr); // a page that cannot be reached shows nothing anyway
}

void TStampObject::Draw4PreviewAt(GWorld* port, short resolution) {
    if (!port || resolution <= 0)
        return;
    // Dates and times have no sample of their own: the preview shows today's.
    const Str255 text = fKind == 1 || fKind == 2 ? GetStringToDraw4Printing() : GetStringToDrawForPreview();
    drawPreviewText(*this, port, text, resolution);
}
