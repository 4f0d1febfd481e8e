/*
 * Checks that order amounts are worked out in whole cents: the tax is a percentage of the subtotal
 * rounded half up, shipping is turned from a float into cents, and the total adds the rounded
 * parts. The other tests cover turning stored amounts into cents and writing cents as text.
 */
#include "school/OrderMoney.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderMoney, TotalsInWholeCents) {
    struct Case {
        const char* name;
        tCents subtotal;
        float taxPercent;
        float shipping;
        tCents tax;
        tCents total;
    };
    const Case cases[] = {
        {"the summary's example", 1000, 8.25f, 0.0f, 83, 1083},      // 82.5 cents, half up
        {"below half rounds down", 1001, 8.25f, 0.0f, 83, 1084},     // 82.58
        {"a half cent rounds up", 200, 0.25f, 0.0f, 1, 201},         // 0.5
        {"floats that miss the cent", 1999, 7.0f, 4.95f, 140, 2634}, // 139.93, shipping 4.95
        {"no tax", 12345, 0.0f, 5.0f, 0, 12845},
        {"nothing ordered", 0, 8.25f, 3.5f, 0, 350},
        {"a large order", 9999999, 10.0f, 0.0f, 1000000, 10999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tOrderTotals totals = orderTotals(c.subtotal, c.taxPercent, c.shipping);
        EXPECT_EQ(totals.tax, c.tax);
        EXPECT_EQ(totals.total, c.total);
        EXPECT_EQ(totals.total, totals.subtotal + totals.tax + totals.shipping);
    }
}

TEST(OrderMoney, StoredAmountsTakeTheNearestCent) {
    EXPECT_EQ(centsFromAmount(19.99f), 1999);
    EXPECT_EQ(centsFromAmount(0.1f), 10);
    EXPECT_EQ(centsFromAmount(999.99f), 99999);
    // Neither value has an integer counterpart, so both count as no money.
    EXPECT_EQ(centsFromAmount(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(centsFromAmount(std::numeric_limits<float>::infinity()), 0);
}

TEST(OrderMoney, AmountsAreFormattedWithTwoDecimals) {
    EXPECT_EQ(formatCents(0), "0.00");
    EXPECT_EQ(formatCents(5), "0.05");
    EXPECT_EQ(formatCents(123450), "1234.50");
    EXPECT_EQ(formatCents(-310), "-3.10");
    // The smallest value has no positive counterpart, so negating it would overflow. The sign
    // alone is checked here, not the digits.
    EXPECT_EQ(formatCents(std::numeric_limits<tCents>::min()).front(), '-');
    EXPECT_EQ(formatPercent(8.25f), "8.25");
}

} // namespace
