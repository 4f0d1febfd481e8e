// The layout view's page: its size asked again, the objects kept on it, and the image slot of an
// automatic node.

#include "imaging/CropGeometry.h"
#include "layout/views/LayoutSizeWindow.h"
#include "layout/views/LayoutView.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <string>

namespace {

bool onPage(const CLongRect_AC& rect, const CLongPoint_AC& page) {
    return rect.left >= 0 && rect.top >= 0 && rect.right <= page.h && rect.bottom <= page.v;
}

// Slides [low, high) into [0, limit) keeping its length where it can: past the far edge it moves
// back, never below 0 (cut at the limit when longer); past the near one it moves forward, so a
// span longer than the limit then sticks out past the far edge.
void slideInto(SInt32& low, SInt32& high, SInt32 limit) {
    if (high > limit) {
        const SInt32 over = high - limit;
        high = limit;
        low = std::max(0, low - over);
    }
    if (low < 0) {
        high -= low;
        low = 0;
    }
}

} // namespace

void TLayoutView::ChangePageSize() {
    const CLongPoint_AC page{GetLayout().pageHeight, GetLayout().pageWidth};
    const auto size = askLayoutSize(page);
    if (!size || *size == page)
        return;
    const CLongPoint_AC real{IntToFixed(size->v), IntToFixed(size->h)};
    const auto& objects = GetLayoutObjects();
    if (!std::all_of(objects.begin(), objects.end(),
                     [&](const auto& object) { return onPage(object->Bounds(), real); })) {
        DisplayNormalMessage("Not all object fit within the new bounds!");
        return;
    }
    SetViewSize(*size);
    SetChanged(true);
}

void TLayoutView::ResizeObjectRelativeToNodeSize(bool leaveStampStrip) {
    const auto selection = GetSelection();
    if (selection.empty())
        return;
    const CLongPoint_AC page{GetLayout().pageHeight, GetLayout().pageWidth};
    const SInt16 height = SInt16(std::clamp(page.v - (leaveStampStrip ? 20 : 0), 0, 32767));
    const Rect room{0, 0, height, SInt16(std::min(page.h, 32767))};
    const Rect shape = page.h > page.v ? Rect{0, 0, 250, 350} : Rect{0, 0, 350, 250};
    const Rect fitted = ResizeToFit(room, shape);
    ResizeObject(selection.front(), {IntToFixed(fitted.top), IntToFixed(fitted.left), IntToFixed(fitted.bottom),
                                     IntToFixed(fitted.right)});
}

int TLayoutView::ValidateLayoutObjectCoordinates() {
    const CLongPoint_AC page = GetRealSize();
    std::vector<TLayoutObject*> tooLarge;
    for (TLayoutObject* object : ObjectOrder()) {
        CLongRect_AC bounds = object->Bounds();
        if (onPage(bounds, page))
            continue;
        slideInto(bounds.left, bounds.right, page.h);
        slideInto(bounds.top, bounds.bottom, page.v);
        if (onPage(bounds, page))
            ResizeObject(object, bounds);
        else
            tooLarge.push_back(object);
    }
    if (tooLarge.empty())
        return 0;
    // The settings window may show one of them: it goes before they do.
    CloseObjectSettingsWindow();
    for (TLayoutObject* object : tooLarge)
        DelObject(object);
    const std::string told =
        tooLarge.size() == 1 ? "A Node object was deleted because the boundaries did not fit within the layout!"
                             : std::to_string(tooLarge.size()) +
                                   " Node objects were deleted because the boundaries did not fit within the layout!";
    DisplayNormalMessage(told.c_str());
    return int(tooLarge.size());
}
