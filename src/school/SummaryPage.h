#pragma once
// The order summary as printed pages ('summ' of the summary window): a heading, each image's
// ordered packages with quantity, unit price and amount, the image's subtotal, and the totals
// with tax and shipping at the end, on letter pages at the system printer's 142 dots per inch.
// A summary longer than a page goes on over as many pages as it needs.

#include "imaging/OwnedOffscreen.h"
#include "school/OrderSummary.h"

#include <string>
#include <vector>

inline constexpr short kSummaryPageWidth = 1207;  // 8.5 inches
inline constexpr short kSummaryPageHeight = 1562; // 11 inches

// The lines of the pages, each line its columns (name, quantity, price, amount); an empty line
// between images. Pages hold `linesPerPage` lines, the totals never split from each other.
std::vector<std::vector<std::vector<std::string>>> summaryPageLines(const tOrderSummary& summary, size_t linesPerPage);

std::vector<vorn::tOwnedOffscreen> summaryPages(const tOrderSummary& summary);

// Prints the pages through the station's system printer; false when a page could not be made or
// printed.
bool printSummaryPages(const tOrderSummary& summary);
