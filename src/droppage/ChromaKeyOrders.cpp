/*
 * Turns the quantity texts of the order cells into counts, totals and package requests, and builds
 * the sub-job that prints a chroma-key template for one image. All quantities are read through
 * ckOrderQuantity, so the package check, the total, the steps and the requests agree on what a
 * text is worth. The order functions keep nothing between calls; ckTemplateSubJob also reads the
 * shared one-up preferences.
 */
#include "droppage/ChromaKeyOrders.h"

#include "droppage/DropPage.h"
#include "layout/drawing/ChromaKeyPreview.h"
#include "layout/objects/ImageObject.h"
#include "preferences/general/ChromaKeyModeSettings.h"
#include "printing/request/GeneralPrintHandler.h"
#include "settings/CanvasModel.h"
#include "settings/ReviewWindowModes.h"

#include <algorithm>
#include <charconv>

namespace vorn {

// The whole text must be a number once its outer spaces are gone: " 12 " gives 12, while "3x"
// stops at the x and gives 0. An empty text, a leading plus sign or a number too large for a long
// also gives 0.
long ckOrderQuantity(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return 0;
    return std::max(value, 0L);
}

// A text that is no number steps from 0, so "abc" becomes "1" going up and "0" going down.
std::string ckOrderQuantityStepped(std::string_view text, bool up) {
    const long value = ckOrderQuantity(text);
    if (up)
        return std::to_string(value + 1);
    return std::to_string(value > 0 ? value - 1 : 0);
}

bool ckCellHasPackages(const tCKOrderCell& cell) {
    return std::any_of(cell.quantities.begin(), cell.quantities.end(),
                       [](const std::string& text) { return ckOrderQuantity(text) > 0; });
}

long ckOrderTotal(const std::vector<tCKOrderCell>& cells) {
    long total = 0;
    for (const tCKOrderCell& cell : cells)
        for (const std::string& text : cell.quantities)
            total += ckOrderQuantity(text);
    return total;
}

// Quantities of "2", "", "0", "1" and "" in one cell give two requests: two of package 1 and one
// of package 4.
std::vector<tCKPackageRequest> ckOrderRequests(const std::vector<tCKOrderCell>& cells) {
    std::vector<tCKPackageRequest> requests;
    for (const tCKOrderCell& cell : cells)
        for (int slot = 0; slot < kCKOrderPackageSlots; ++slot) {
            const long quantity = ckOrderQuantity(cell.quantities[size_t(slot)]);
            if (quantity <= 0)
                continue;
            tCKPackageRequest request;
            request.imageNumber = cell.imageNumber;
            request.packageNumber = short(slot + 1);
            request.quantity = quantity;
            request.ckTemplate = cell.ckTemplate;
            requests.push_back(request);
        }
    return requests;
}

// An image number below 1 is refused like an empty page, since positions count from 1.
std::unique_ptr<tComposedSubJob> ckTemplateSubJob(TDropPage& page, long imageNumber) {
    if (page.Objects().empty() || imageNumber < 1)
        return nullptr;
    // One order of a run over the orders carries the request's image into every object.
    tDropJobChoice choice;
    choice.printKind = cPrint_Package;
    choice.windowMode = kChromaKeyTemplateReviewMode;
    choice.fillMode = kFillChosenImage;
    choice.printAllOrders = true;
    choice.requestImage = imageNumber;
    const tNewOneUpPrefStruct& chromaKey = *getMyNewOneUpPrefs();
    auto job = std::make_unique<tComposedSubJob>();
    // The page is measured in points and the block in inches.
    job->block.width = float(page.fPageWidthPoints) / 72;
    job->block.height = float(page.fPageHeightPoints) / 72;
    job->block.oneUpFlag = UInt8(chromaKey.ckMatchOrientation & 0xFF);
    job->block.oneUpWord = chromaKey.ckMatchRotation;
    job->block.resizeMode = chromaKey.ckResizeMode;
    tJobPage objects = page.JobPage(choice, imageNumber);
    job->objects.objects = objects.objects;
    job->objects.nextImage = objects.nextImage;
    job->objects.nodeObjects = objects.nodeObjects;
    job->objects.stampsFollowImages = objects.stampsFollowImages;
    // The template's nodes hold no image here: each slot takes its image's look (the framing the
    // Adjust editor stored with it, else the image's own turn and colour), as the cell shows it.
    job->objects.slotLook = [](const TImageObject&, long image, TImageObject& written) {
        return giveSlotTheKeyedImageLook(written, image);
    };
    return job;
}

} // namespace vorn
