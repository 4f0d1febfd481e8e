/*
 * Builds a student's order summary from the order files beside the images. summarizeOrders chooses
 * the images, has summarizeImage price each one from the current package settings, and works out
 * tax and shipping once, on the sum of the image subtotals, so no tax is rounded per image.
 */
#include "school/OrderSummary.h"

#include "school/CustomerBeside.h"
#include "settings/Packages.h"

#include <algorithm>
#include <cctype>

namespace {

// The unsigned char parameter matters: std::toupper is undefined for the negative values a plain
// char can hold, as in accented names.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

} // namespace

bool belongsToStudent(const std::string& fileName, const std::string& shownImageName) {
    const std::string customer = upper(customerOfImage(shownImageName));
    return upper(fileName).starts_with(customer);
}

tImageSummary summarizeImage(const std::filesystem::path& image, short packageCount) {
    tImageSummary summary;
    summary.image = image;
    tStudentOrder order;
    if (readStudentOrderFile(image, &order) != OrderRead::read)
        return summary;
    // The count bounds the entries looked at, and a count of 0 or less leaves the loop without a
    // pass.
    const short count = std::clamp<short>(packageCount, 0, kOrderEntryCount);
    for (short n = 1; n <= count; ++n) {
        const SInt16 quantity = order.quantity(n);
        if (quantity <= 0)
            continue;
        // The price becomes whole cents before it is multiplied, so 3 of a package at 1250 cents
        // add exactly 3750.
        const tCents price = centsFromAmount(GetPackagePrice(n));
        summary.lines.push_back({n, GetMyPackageName(n).toUtf8(), quantity, price, price * quantity});
        summary.subtotal += price * quantity;
    }
    return summary;
}

tOrderSummary summarizeOrders(const tSummaryRequest& request) {
    tOrderSummary summary;
    const short packages = std::min<short>(GetNumberOfPackages(), kOrderEntryCount);
    tCents subtotal = 0;
    for (const std::filesystem::path& image : request.images) {
        if (!request.sittingStarted && !belongsToStudent(image.filename().string(), request.shownImageName))
            continue;
        tImageSummary one = summarizeImage(image, packages);
        // An order that could not be read also arrives here without lines, so showWithoutOrders
        // lists that image too, with a subtotal of 0.
        if (one.lines.empty() && !request.showWithoutOrders)
            continue;
        subtotal += one.subtotal;
        summary.images.push_back(std::move(one));
    }
    summary.totals = orderTotals(subtotal, request.salesTaxPercent, request.shippingAndHandling);
    summary.taxLabel = "Sales Tax " + formatPercent(request.salesTaxPercent) + "%:";
    return summary;
}
