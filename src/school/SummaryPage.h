#pragma once
// The order summary as printed pages ('summ' of the summary window, print view 2133): the
// summary's picture (the customer-order settings' graphic) across the top of the first page, the
// heading, then each image's order as a block (its picture, its file name, its ordered packages
// with quantity, unit price and amount, and its subtotal), and the totals with tax and shipping
// at the end, on letter pages at the system printer's 142 dots per inch. A block that would run
// over the bottom of a page starts the next one; the totals are never split.

#include "imaging/OwnedOffscreen.h"
#include "school/OrderSummary.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

inline constexpr short kSummaryPageWidth = 1207;  // 8.5 inches
inline constexpr short kSummaryPageHeight = 1562; // 11 inches
inline constexpr short kSummaryMargin = 90;
inline constexpr short kSummaryPictureHeight = 340;
inline constexpr short kSummaryHeadingHeight = 70;
inline constexpr short kSummaryRowHeight = 28;
inline constexpr short kSummaryOrderHeight = 330; // an order of up to 8 packages
inline constexpr short kSummaryRowsInOrder = 8;
inline constexpr short kSummaryTotalsHeight = 190;

enum class SummaryPart { picture, heading, order, totals };

// Where a part goes on its page: its top and height in page dots; `image` indexes the summary's
// images for an order.
struct tSummaryPlacement {
    SummaryPart part = SummaryPart::heading;
    size_t image = 0;
    short top = 0;
    short height = 0;
    bool operator==(const tSummaryPlacement&) const = default;
};

// The pages' parts, for pages `pageHeight` dots tall.
std::vector<std::vector<tSummaryPlacement>> summaryPageLayout(const tOrderSummary& summary, bool withPicture,
                                                               short pageHeight = kSummaryPageHeight);

// The graphic the customer-order settings print on the summary; none when unset or missing.
std::optional<std::filesystem::path> orderSummaryPicture();

// The pages drawn; none when a page could not be made.
std::vector<vorn::tOwnedOffscreen> summaryPages(const tOrderSummary& summary,
                                                const std::optional<std::filesystem::path>& picture);

// Prints the pages through the station's system printer; false when a page could not be made or
// printed. Pages that cannot be made are told here; a print that fails is told by the printer,
// and a print dialog cancelled tells nothing.
bool printSummaryPages(const tOrderSummary& summary);
