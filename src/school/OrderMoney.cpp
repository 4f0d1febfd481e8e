#include "school/OrderMoney.h"

#include "platform/toolbox/Joined.h"

#include <algorithm>
#include <cmath>

namespace {

// Hundredths of the value, half away from zero; values far beyond any price are held at the
// limit so that no conversion overflows.
std::int64_t hundredths(float value) {
    if (!std::isfinite(value))
        return 0;
    const double scaled = std::clamp(double(value) * 100.0, -1e15, 1e15);
    return std::llround(scaled);
}

} // namespace

tCents centsFromAmount(float amount) { return hundredths(amount); }

std::int64_t basisPointsFromPercent(float percent) { return hundredths(percent); }

tOrderTotals orderTotals(tCents subtotal, float salesTaxPercent, float shippingAndHandling) {
    tOrderTotals totals;
    totals.subtotal = subtotal;
    // Held to ±10000 percent so that no product overflows.
    const std::int64_t scaled =
        subtotal * std::clamp<std::int64_t>(basisPointsFromPercent(salesTaxPercent), -1000000, 1000000);
    // Half up, away from zero for a negative subtotal (a credit).
    totals.tax = scaled >= 0 ? (scaled + 5000) / 10000 : -((-scaled + 5000) / 10000);
    totals.shipping = centsFromAmount(shippingAndHandling);
    totals.total = totals.subtotal + totals.tax + totals.shipping;
    return totals;
}

std::string formatCents(tCents cents) {
    const bool negative = cents < 0;
    const std::uint64_t magnitude = negative ? std::uint64_t(-(cents + 1)) + 1 : std::uint64_t(cents);
    std::string fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2)
        fraction.insert(0, 1, '0');
    return joined(negative ? "-" : "", std::to_string(magnitude / 100), ".", fraction);
}

std::string formatPercent(float percent) { return formatCents(basisPointsFromPercent(percent)); }
