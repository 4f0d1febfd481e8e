#pragma once
// Money of the orders in whole cents. Package prices and the shipping amount are stored as
// floats in the settings; each is taken to the nearest cent once, and every sum after that is
// exact. The sales tax is the subtotal times the percent (kept to hundredths of a percent),
// rounded half up to the cent.

#include <cstdint>
#include <string>

using tCents = std::int64_t;

// A stored amount to the nearest cent (half away from zero); 0 for a value that is no number.
tCents centsFromAmount(float amount);
// A percent such as 8.25 in hundredths of a percent (825), to the nearest.
std::int64_t basisPointsFromPercent(float percent);

struct tOrderTotals {
    tCents subtotal = 0;
    tCents tax = 0;
    tCents shipping = 0;
    tCents total = 0;
};

tOrderTotals orderTotals(tCents subtotal, float salesTaxPercent, float shippingAndHandling);

// "###0.00": at least one digit before the point, two after, no grouping ("1234.50", "0.05",
// "-3.10").
std::string formatCents(tCents cents);
// The percent as the summary labels it: "8.25".
std::string formatPercent(float percent);
