/*
 * Checks the price summary of a student's orders and the rule that tells which images belong to
 * that student. Packages go into an in-memory store and order files are written for images of the
 * sitting; summarizeOrders then combines the two, so both must be in place before it is called.
 * Amounts are compared as whole cents, which keeps float rounding out of the expected values.
 */
#include "school/OrderSummary.h"
#include "PackagesOnHand.h"
#include "SchoolFixture.h"

#include <gtest/gtest.h>

namespace {

class OrderSummaryTest : public SchoolFixture {
protected:
    void SetUp() override {
        SchoolFixture::SetUp();
        fPackages.package(1, "Single", 9.99f, {{1, 1}});
        fPackages.package(2, "Family", 29.95f, {{1, 1}, {2, 2}});
        // Binary floating point cannot hold 0.1 exactly, yet this price must come out as exactly
        // 10 cents.
        fPackages.package(3, "Wallets", 0.1f, {{3, 8}});
    }
    PackagesOnHand fPackages;
};

TEST_F(OrderSummaryTest, TheStudentsOrderedImagesWithAmountsAndTotalsInCents) {
    const auto first = image("SMITH_0001.jpg");
    const auto second = image("smith_0002.jpg");
    const auto none = image("SMITH_0003.jpg");
    const auto other = image("JONES_0001.jpg");
    ASSERT_EQ(writeStudentOrderFile(first, orderOf({{1, 2}, {3, 3}})), noErr);
    ASSERT_EQ(writeStudentOrderFile(second, orderOf({{2, 1}})), noErr);
    ASSERT_EQ(writeStudentOrderFile(other, orderOf({{2, 5}})), noErr);

    tSummaryRequest request;
    request.images = {first, second, none, other};
    request.shownImageName = "SMITH_0003.jpg";
    request.salesTaxPercent = 8.25f;
    request.shippingAndHandling = 4.95f;
    const tOrderSummary summary = summarizeOrders(request);

    // SMITH_0003 is left out for want of an order, and JONES_0001 because it is another
    // customer's, so its five Family packages never reach the totals.
    ASSERT_EQ(summary.images.size(), 2u);
    EXPECT_EQ(summary.images[0].image, first);
    // A line holds package number, name, quantity, unit cents and line cents: 2 x 999 = 1998 and 3
    // x 10 = 30 make the subtotal 2028.
    EXPECT_EQ(summary.images[0].lines,
              (std::vector<tSummaryLine>{{1, "Single", 2, 999, 1998}, {3, "Wallets", 3, 10, 30}}));
    EXPECT_EQ(summary.images[0].subtotal, 2028);
    EXPECT_EQ(summary.images[1].lines, (std::vector<tSummaryLine>{{2, "Family", 1, 2995, 2995}}));
    // 50.23 in all; the tax 4.143975 is 4.14; with 4.95 shipping 59.32.
    EXPECT_EQ(summary.totals.subtotal, 5023);
    EXPECT_EQ(summary.totals.tax, 414);
    EXPECT_EQ(summary.totals.total, 5932);
    EXPECT_EQ(formatCents(summary.totals.total), "59.32");
    EXPECT_EQ(summary.taxLabel, "Sales Tax 8.25%:");

    request.showWithoutOrders = true;
    EXPECT_EQ(summarizeOrders(request).images.size(), 3u);
    // The JONES image joins as the fourth, although the shown image is still a SMITH one.
    request.sittingStarted = true;
    EXPECT_EQ(summarizeOrders(request).images.size(), 4u) << "a started sitting is all the student's";
}

TEST_F(OrderSummaryTest, PackagesBeyondTheDefinedOnesAndUnreadableOrdersCountNothing) {
    const auto photo = image("LEE_0001.jpg");
    // The order names package 4 while the count passed below is 3, so it yields no line.
    ASSERT_EQ(writeStudentOrderFile(photo, orderOf({{4, 1}})), noErr);
    EXPECT_TRUE(summarizeImage(photo, 3).lines.empty());
    writeFile(fSitting / "LEE_0002.jpg.i", "short");
    const tImageSummary unreadable = summarizeImage(image("LEE_0002.jpg"), 3);
    EXPECT_TRUE(unreadable.lines.empty());
    EXPECT_EQ(unreadable.subtotal, 0);
}

TEST(OrderSummaryStudents, AnImageBelongsByItsCustomerNameIgnoringCase) {
    EXPECT_TRUE(belongsToStudent("smith_0002.jpg", "SMITH_0001.jpg"));
    EXPECT_TRUE(belongsToStudent("SMITHSON_0001.jpg", "SMITH_0001.jpg")); // the name's beginning, as it was
    EXPECT_FALSE(belongsToStudent("JONES_0001.jpg", "SMITH_0001.jpg"));
    // Nothing stands before the underscore here, and an empty customer name is the beginning of
    // any name.
    EXPECT_TRUE(belongsToStudent("ANY.jpg", "_0001.jpg"));
}

} // namespace
