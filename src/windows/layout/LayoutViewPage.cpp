// The layout view's page: its size asked again, the objects kept on it, the first image slots
// laid out in a grid, and the image slot of an automatic node.

#include "imaging/CropGeometry.h"
#include "layout/objects/ImageObject.h"
#include "windows/layout/LayoutSizeWindow.h"
#include "windows/layout/LayoutView.h"
#include "windows/layout/ObjectSizeWindow.h"
#include "windows/framework/Controls.h"
#include "windows/framework/ValidatedFields.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "utilities/operator/UserMessages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The rows and columns of a grid, the window of the node page's.
constexpr short kDuplicateImageViewID = 1115;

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
        DisplayFailureMessage("Not all object fit within the new bounds!");
        return;
    }
    SetViewSize(*size);
    SetChanged(true);
    ShowLayoutInfo();
}

std::vector<TLayoutObject*> TLayoutView::DropImageObject() {
    const CLongPoint_AC page = GetRealSize();
    const CLongRect_AC start{0, 0, std::min(IntToFixed(200), page.v), std::min(IntToFixed(200), page.h)};
    const auto asked = askBoundsOnPage(*this, start, false);
    if (!asked)
        return {};
    int rows = 1, columns = 1;
    if (GetLayoutType() != kNodeFileType) {
        std::unique_ptr<TWindow> window = NewTemplateWindow(kDuplicateImageViewID);
        if (!window)
            return {};
        window->SetTitle("Duplicate Image Object");
        // The grid's own dialog: no image number and no copy order here.
        for (OSType unused : {fourCC("prmi"), fourCC("rad1"), fourCC("rad2")})
            if (auto* control = findSubViewAs<TControl>(*window, unused))
                control->SetEnabled(false);
        if (PoseModally(*window) != fourCC("ok  "))
            return {};
        const auto number = [&](OSType id) {
            auto* field = findSubViewAs<TCheckNumberText>(*window, id);
            return field ? int(field->GetValue()) : 0;
        };
        rows = number(fourCC("rows"));
        columns = number(fourCC("cols"));
    }
    const std::vector<CLongRect_AC> grid = imageSlotGrid(page, asked->first, rows, columns);
    if (grid.empty()) {
        DisplayFailureMessage("Does not fit!");
        return {};
    }
    std::vector<TLayoutObject*> made;
    for (const CLongRect_AC& place : grid) {
        auto slot = TImageObject::New(place);
        slot->SetProportional(asked->second);
        made.push_back(AddObject(std::move(slot)));
    }
    SelectAll(false);
    if (made.size() == 1) {
        SelectObject(made.front(), true);
        OpenObjectSettings(made.front());
    }
    return made;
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
    DisplayFailureMessage(told.c_str());
    return int(tooLarge.size());
}
