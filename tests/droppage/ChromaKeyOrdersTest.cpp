// The orders of the chroma-key order window without its window: the quantity texts as counts,
// the steps, the total and the package requests in the order they print.

#include "droppage/ChromaKeyOrders.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using vorn::tCKOrderCell;

// The quantities are texts in slot order: index 0 belongs to package 1 and index 4 to package 5.
tCKOrderCell cell(short image, std::array<std::string, 5> quantities) {
    tCKOrderCell made;
    made.imageNumber = image;
    made.ckTemplate.name.assign("Green");
    made.quantities = std::move(quantities);
    return made;
}

TEST(CKOrderQuantities, ATextCountsOnlyAsAWholeNumberAboveZero) {
    struct tCase {
        const char* text;
        long count;
        const char* up;
        const char* down;
    };
    // Blanks around a number are ignored, so " 7 " counts 7, but trailing letters void the whole
    // text: "12abc" counts 0, not 12. Stepping starts from that count, so "abc" goes up to "1",
    // and stepping down stops at "0".
    const tCase cases[] = {
        {"3", 3, "4", "2"},     {"0", 0, "1", "0"},   {"", 0, "1", "0"},     {"abc", 0, "1", "0"},
        {" 7 ", 7, "8", "6"},   {"12abc", 0, "1", "0"}, {"-2", 0, "1", "0"}, {"99999", 99999, "100000", "99998"},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vorn::ckOrderQuantity(c.text), c.count);
        EXPECT_EQ(vorn::ckOrderQuantityStepped(c.text, true), c.up);
        EXPECT_EQ(vorn::ckOrderQuantityStepped(c.text, false), c.down);
    }
}

TEST(CKOrderQuantities, RequestsGoInCellOrderThenSlotOrderAndTheTotalSumsEveryQuantity) {
    const std::vector<tCKOrderCell> cells = {
        cell(1, {"2", "0", "0", "0", "1"}),
        cell(2, {"0", "", "abc", "0", "0"}),
        cell(3, {"0", "3", "0", "0", "0"}),
    };
    // Cell 1 gives 2 + 1, cell 2 nothing, as its empty and "abc" texts count 0, and cell 3 gives
    // 3: together 6.
    EXPECT_EQ(vorn::ckOrderTotal(cells), 6);
    EXPECT_TRUE(vorn::ckCellHasPackages(cells[0]));
    EXPECT_FALSE(vorn::ckCellHasPackages(cells[1]));

    std::vector<std::tuple<short, short, long>> requests; // image, package, quantity
    for (const vorn::tCKPackageRequest& request : vorn::ckOrderRequests(cells)) {
        requests.emplace_back(request.imageNumber, request.packageNumber, request.quantity);
        EXPECT_EQ(request.ckTemplate.name, Str63("Green"));
    }
    // A request is made only for a count above zero. Cell 1's fifth text "1" becomes image 1,
    // package 5, quantity 1, while cell 2 leaves no entry.
    EXPECT_EQ(requests, (std::vector<std::tuple<short, short, long>>{{1, 1, 2}, {1, 5, 1}, {3, 2, 3}}));
}

} // namespace
