/*
 * Turns a released order into print requests and empties the queue as they succeed.
 * releaseSessionQueue normally works from the front, printing an item and only then removing it.
 * When returns are allowed and some quantity is negative, it hands over to releaseGrouped, which
 * prints the totals per image and canvas built by printDataListOf and clears the queue at the end.
 * Both paths print through MSessionPrinter and stop at the first result other than kPrintDone.
 */
#include "school/SessionRelease.h"

#include "printing/request/GeneralPrintHandler.h"
#include "settings/CanvasModel.h"
#include "settings/Packages.h"

#include <algorithm>
#include <cstdio>

namespace {

class CSpooledSessionPrinter final : public MSessionPrinter {
public:
    short PrintPackage(SInt32 image, SInt16 package, SInt16 quantity) override {
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_SessionPackage, true, false);
        request.SetPackageQuantity(quantity);
        request.SetPackageNumberToPrint(package);
        request.SetImageNumberToPrint(short(image));
        return request.Print();
    }
    short PrintCanvas(SInt32 image, SInt16 printerType, SInt16 canvasSlot, SInt16 quantity) override {
        // Slots count from 1, so slot 1 is table[0]. A missing table or a slot out of range
        // answers as a failed print, which makes releaseGrouped stop and keep the queue.
        tNewCanvasSizesVersion14* table = canvasTableOf(printerType);
        if (!table || canvasSlot < 1 || canvasSlot > kCanvasSlotCount)
            return kPrintFailed;
        TGeneralPrintHandler request;
        request.PrintWhat(cPrint_SessionCanvas, true, false);
        request.SetCanvasToPrint(&table[canvasSlot - 1], printerType);
        request.SetCanvasQuantity(quantity);
        request.SetImageNumberToPrint(short(image));
        return request.Print();
    }
};

// The sizes are compared first because std::equal reads as many characters of b as a has. Only a
// to z are folded; other bytes must match exactly.
bool sameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
               return upper(x) == upper(y);
           });
}

// Padding to three digits keeps pairs apart: type 1 with slot 12 gives "001012", type 11 with slot
// 2 gives "011002". Two 16-bit numbers take at most 12 characters, so the buffer holds them.
std::string groupKey(const std::string& name, SInt16 printerType, SInt16 slot) {
    char numbers[16];
    std::snprintf(numbers, sizeof numbers, "%03i%03i", int(printerType), int(slot));
    return name + numbers;
}

tReleaseRun releaseGrouped(CSessionQueue& queue, const MSessionImages& images, MSessionPrinter& printer) {
    tReleaseRun run;
    const std::vector<tPrintDataObject> groups = printDataListOf(queue.Items(), images);
    for (const tPrintDataObject& group : groups) {
        // Returns have cancelled every print of this group, or more, so there is nothing to
        // request.
        if (group.quantity <= 0)
            continue;
        // The total is a long; it is capped before the cast, since a larger value would not fit in
        // SInt16.
        const SInt16 quantity = SInt16(std::min<long>(group.quantity, 32767));
        if (printer.PrintCanvas(group.imageNumber, group.printerType, group.canvasSlot, quantity) != kPrintDone) {
            // The groups mix items, so none can be said printed: the queue stays whole.
            run.failed = true;
            run.message = "Printing the order stopped at " + group.key + " after " + std::to_string(run.printed) +
                          " of its prints; the queue is kept.";
            return run;
        }
        ++run.printed;
    }
    queue.RemoveAll();
    return run;
}

} // namespace

MSessionPrinter& spooledSessionPrinter() {
    static CSpooledSessionPrinter printer;
    return printer;
}

std::vector<tPrintDataObject> printDataListOf(const std::vector<tSessionPrintStruct>& items,
                                              const MSessionImages& images) {
    std::vector<tPrintDataObject> groups;
    for (const tSessionPrintStruct& item : items) {
        tPrintPackage package;
        const long picture = pictureNumberOf(item, images);
        // Items without a package, a picture in the list or a readable package add nothing to the
        // groups.
        if (item.packageNumber <= 0 || picture < 1 || !GetPackage(item.packageNumber, &package))
            continue;
        const std::string name = images.ImageFileName(picture);
        // The count stored in the package is capped at the size of its item array, so the loop
        // cannot run past it.
        for (SInt16 n = 0; n < std::min<SInt16>(package.itemCount, kMaxPackageItems); ++n) {
            const tPrintPackageItem& part = package.items[n];
            const std::string key = groupKey(name, part.printerType, part.canvasSlot);
            // The sign carries through: a part of 2 prints in a package ordered 3 times adds 6,
            // and the same package at quantity -1 takes 2 off, leaving 4.
            const long amount = long(part.quantity) * item.quantity;
            const auto found = std::find_if(groups.begin(), groups.end(),
                                            [&key](const tPrintDataObject& group) { return sameKey(group.key, key); });
            if (found != groups.end())
                found->quantity += amount;
            else
                groups.push_back({key, SInt32(picture), part.printerType, part.canvasSlot, amount});
        }
    }
    return groups;
}

tReleaseRun releaseSessionQueue(CSessionQueue& queue, const MSessionImages& images, MSessionPrinter& printer,
                                bool negativeQuantities) {
    const std::vector<tSessionPrintStruct>& items = queue.Items();
    if (negativeQuantities &&
        std::any_of(items.begin(), items.end(), [](const tSessionPrintStruct& item) { return item.quantity < 0; }))
        return releaseGrouped(queue, images, printer);
    tReleaseRun run;
    while (queue.Count() > 0) {
        const tSessionPrintStruct item = queue.Items().front();
        // Items without a package or with a quantity of 0 or less print nothing and are simply
        // removed below; with the option off, that includes negative quantities.
        if (item.packageNumber > 0 && item.quantity > 0) {
            const long picture = pictureNumberOf(item, images);
            if (picture < 1) {
                // A product without its photo in the sitting: nothing of it can be printed.
                ++run.notPrintable;
            } else if (printer.PrintPackage(SInt32(picture), item.packageNumber, item.quantity) != kPrintDone) {
                run.failed = true;
                run.message = "Printing the order stopped at item " + std::to_string(run.printed + run.notPrintable + 1) +
                              " (" + item.packageName + "); it and the items after it stay in the queue.";
                return run;
            } else {
                ++run.printed;
            }
        }
        // Reached only when the item printed or had nothing to print; a failed print returns
        // earlier, so its item is still at the front.
        queue.RemoveRows({0});
    }
    if (run.notPrintable > 0)
        run.message = std::to_string(run.notPrintable) +
                      " item(s) of the order name no image of this sitting and were not printed.";
    return run;
}
