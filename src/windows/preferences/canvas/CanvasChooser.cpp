/*
 * Runs two linked popups, one for the printer and one for its canvases, and a thumbnail of the
 * chosen canvas. Choosing a printer refills the canvas popup and picks a canvas; choosing a canvas
 * makes it current and redraws the thumbnail. fPrinterTypes and fCanvasSeparator run parallel to
 * the popup items, so item n is found at index n - 1, and the canvas popup has to be filled before
 * an item is chosen in it. The last items handled are kept so that a repeated hit does nothing.
 */
#include "windows/preferences/canvas/CanvasChooser.h"

#include "imaging/Offscreen.h"
#include "imaging/OwnedOffscreen.h"
#include "layout/files/TemplateThumbnails.h"
#include "platform/framework/Alerts.h"
#include "windows/framework/Controls.h"
#include "windows/framework/OffscreenPicture.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/Widgets.h"
#include "platform/graphics/Pictures.h"
#include "settings/CanvasModel.h"
#include "settings/PrinterTypes.h"
#include "windows/preferences/canvas/CanvasPopups.h"
#include "windows/preferences/canvas/CanvasValueViews.h"

#include <algorithm>

namespace {

constexpr OSType kPrinterPopup = fourCC("prtr");
constexpr OSType kCanvasPopup = fourCC("size");
constexpr OSType kThumbnailArea = fourCC("tnpv");
constexpr OSType kThumbnail = fourCC("pict");
constexpr short kNoUsedCanvasAlertID = 3005;

} // namespace

void TOldLayoutView::SetupPrinterMenu() {
    auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup);
    MenuRef offered = offeredPrinterMenu();
    std::vector<std::string> items;
    fPrinterTypes.clear();
    // Starting as true drops a leading separator, and separators in a row become one. For A, -, a
    // skipped B, -, C the popup gets A, -, C.
    bool afterSeparator = true;
    for (SInt16 item = 1; item <= CountMenuItems(offered); ++item) {
        const tMenuItem& entry = offered->item(item);
        // An entry without text ends the menu.
        if (entry.fText.empty())
            break;
        if (entry.fText == "-") {
            if (!items.empty() && !afterSeparator) {
                items.push_back("-");
                fPrinterTypes.push_back(kNoPrinterChosen);
            }
            afterSeparator = true;
            continue;
        }
        const SInt16 type = GetPrinterTypeFromMenu(Str255(entry.fText));
        // kNoPrinterChosen marks separators in fPrinterTypes, so a real entry with that type has
        // to be left out, as do disabled printers and those not in use.
        if (!isPrinterTypeNumber(type) || type == kNoPrinterChosen || !entry.fEnabled || getUsePrinter(type) == 0)
            continue;
        items.push_back(Str255(entry.fText).toUtf8());
        fPrinterTypes.push_back(type);
        afterSeparator = false;
    }
    // A separator last would lead to nothing.
    if (!fPrinterTypes.empty() && fPrinterTypes.back() == kNoPrinterChosen) {
        items.pop_back();
        fPrinterTypes.pop_back();
    }
    if (printers)
        setPopupItemsWithSeparators(*printers, items);
    if (items.empty())
        setMyPrinterType(kNoPrinterChosen);
}

// Gives the item number counted from 1, so a match at index 2 returns 3; 0 means not found. Of
// equal names the first wins.
SInt16 TOldLayoutView::FindStringInPrinterMenu(const std::string& name) {
    auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup);
    if (!printers || name.empty())
        return 0;
    const std::vector<std::string> texts = printers->GetItemTexts();
    const auto found = std::find(texts.begin(), texts.end(), name);
    return found == texts.end() ? 0 : SInt16(found - texts.begin() + 1);
}

void TOldLayoutView::SetupCanvasMenu(SInt16 printerType) {
    auto* canvases = findSubViewAs<TPopup>(*this, kCanvasPopup);
    if (!canvases || !findSubViewAs<TPopup>(*this, kPrinterPopup))
        return;
    // The old position is carried over and clamped after refilling: item 5 becomes item 3 when the
    // new printer has three canvases.
    const SInt16 kept = canvases->CountItems() > 0 ? std::max<SInt16>(canvases->GetChosenItem(), 1) : 1;
    // With no printer offered there is nothing to choose from.
    const tNewCanvasSizesVersion14* table =
        fPrinterTypes.empty() && printerType == kNoPrinterChosen ? nullptr : canvasTableOf(printerType);
    // A printer without a table leaves the popup untouched. Only kNoPrinterChosen goes on without
    // one, which empties the popup and raises no alert.
    if (!table && printerType != kNoPrinterChosen)
        return;
    std::vector<std::string> items;
    fCanvasSeparator.clear();
    for (int slot = 0; table && slot < kCanvasSlotCount; ++slot) {
        // Unused slots get no item, so with slots 1, 3 and 4 in use the items are 1, 2 and 3.
        if (table[slot].inUse == 0)
            continue;
        const bool separator = isSeparatorCanvasName(table[slot].name);
        items.push_back(separator ? "-" : table[slot].name.toUtf8());
        fCanvasSeparator.push_back(separator);
    }
    setPopupItemsWithSeparators(*canvases, items);
    if (!items.empty())
        canvases->SetChosenItem(std::clamp<SInt16>(kept, 1, SInt16(items.size())));
    else if (printerType != kNoPrinterChosen)
        Alert(kNoUsedCanvasAlertID);
}

// Finds an item that is not a separator, looking back first and then ahead. With -, A, -, B item 3
// gives 2, item 1 gives 2 and item 9 is clamped to 4. The result is 0 when the popup is empty or
// holds only separators.
SInt16 TOldLayoutView::NearestCanvasItem(SInt16 item) {
    const SInt16 count = SInt16(fCanvasSeparator.size());
    if (count == 0)
        return 0;
    item = std::clamp<SInt16>(item, 1, count);
    for (SInt16 earlier = item; earlier >= 1; --earlier)
        if (!fCanvasSeparator[size_t(earlier - 1)])
            return earlier;
    for (SInt16 later = SInt16(item + 1); later <= count; ++later)
        if (!fCanvasSeparator[size_t(later - 1)])
            return later;
    return 0;
}

void TOldLayoutView::CalculateCanvasSize(SInt16 printerType, SInt16 item, bool force) {
    // The popup's items are the used canvases in slot order, so the item is the canvas number;
    // looking the item up by its name would take an earlier (even unused) slot of the same name.
    const SInt16 slot = slotOfCanvasNumber(printerType, item);
    tNewCanvasSizesVersion14* table = getThePrinterCanvas(printerType);
    // Without a slot or table the current canvas, gCanvasSize and the thumbnail stay as they were.
    if (slot == 0 || !table)
        return;
    // Slots count from 1. The canvas is made current before the thumbnail is drawn, because the
    // drawing reads the current canvas.
    SetCurrentCanvas(&table[slot - 1]);
    gCanvasSize = item;
    fLastCanvasItem = item;
    DrawTemplateThumbnail(force);
    setCurrentCanvasNumber(item);
}

void TOldLayoutView::DrawTemplateThumbnail(bool force) {
    TView* area = FindSubView(kThumbnailArea);
    QWidget* areaWidget = area ? widgetOf(*area) : nullptr;
    const bool shown = areaWidget && !areaWidget->isHidden();
    auto* picture = findSubViewAs<TOffscreenPicture>(*this, kThumbnail);
    // A hidden area is not worth loading a template for, unless the caller forces it, as
    // DoPostCreate does.
    if ((!shown && !force) || !picture)
        return;
    PicHandle thumbnail = nullptr;
    if (const tNewCanvasSizesVersion14* canvas = getCurrentCanvas())
        thumbnail = getThumbnailFromTemplateFile(canvasTemplateSpec(*canvas));
    if (thumbnail) {
        // The offscreen is made from the picture before the picture is freed. With no canvas or
        // thumbnail the old offscreen is disposed of, so the previous canvas's image does not
        // linger.
        picture->SetOffscreen(vorn::tOwnedOffscreen(PicHandleToOffscreen(thumbnail)));
        KillPicture(thumbnail);
    } else {
        picture->DisposeOffscreen();
    }
    picture->Invalidate();
}

// The popup is moved to the corrected item, so a click on a separator lands on a real canvas. An
// item of 0 is remembered but changes no canvas.
void TOldLayoutView::ChooseCanvasItem(SInt16 printerType, SInt16 item, bool force) {
    item = NearestCanvasItem(item);
    if (auto* canvases = findSubViewAs<TPopup>(*this, kCanvasPopup); canvases && item > 0)
        canvases->SetChosenItem(item);
    fLastCanvasItem = item;
    if (item > 0)
        CalculateCanvasSize(printerType, item, force);
}

void TOldLayoutView::DoPostCreate() {
    TView::DoPostCreate();
    SetupPrinterMenu();
    Str255 currentName;
    GetStringFromPrinterType(getMyPrinterType(), currentName);
    // The stored printer is matched by name against the popup. If it is no longer offered, the
    // choice is reset and the first printer taken, which cannot be a separator because
    // SetupPrinterMenu drops leading ones.
    SInt16 printerItem = FindStringInPrinterMenu(currentName.toUtf8());
    if (printerItem == 0)
        setMyPrinterType(kNoPrinterChosen);
    if (getMyPrinterType() == kNoPrinterChosen && !fPrinterTypes.empty()) {
        setMyPrinterType(fPrinterTypes.front());
        printerItem = 1;
    }
    const SInt16 printerType = getMyPrinterType();
    SetupCanvasMenu(printerType);
    if (auto* printers = findSubViewAs<TPopup>(*this, kPrinterPopup); printers && printerItem > 0)
        printers->SetChosenItem(printerItem);
    fLastPrinterItem = printerItem;
    ChooseCanvasItem(printerType, gCanvasSize, true);
    // Covers the case where CalculateCanvasSize returned early and did not set gCanvasSize itself.
    if (fLastCanvasItem > 0)
        gCanvasSize = fLastCanvasItem;
}

void TOldLayoutView::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    auto* popup = dynamic_cast<TPopup*>(source);
    const OSType from = popup ? popup->GetIdentifier() : 0;
    if (eventNumber != mPopupHit || (from != kPrinterPopup && from != kCanvasPopup)) {
        TView::DoEvent(eventNumber, source);
        return;
    }
    const SInt16 item = popup->GetChosenItem();
    // A repeated choice ends here and is not passed on to the base class either.
    if ((from == kPrinterPopup && item == fLastPrinterItem) || (from == kCanvasPopup && item == fLastCanvasItem))
        return;
    if (from == kCanvasPopup) {
        ChooseCanvasItem(getMyPrinterType(), item, false);
    } else {
        // A separator or an item out of range changes nothing and sends no event.
        if (item < 1 || item > SInt16(fPrinterTypes.size()) || fPrinterTypes[size_t(item - 1)] == kNoPrinterChosen)
            return;
        const SInt16 printerType = fPrinterTypes[size_t(item - 1)];
        setMyPrinterType(printerType);
        SetupCanvasMenu(printerType);
        fLastCanvasItem = 0;
        // A new printer starts at its first real canvas, whatever position SetupCanvasMenu carried
        // over.
        ChooseCanvasItem(printerType, 1, false);
        fLastPrinterItem = item;
    }
    // Sent once printer, canvas and popups agree, and ahead of the popup's own event.
    TView::DoEvent(mCanvasChanged, this);
    TView::DoEvent(eventNumber, source);
}
