#pragma once
// The orders of the multi-image chroma-key order window, without the window: each cell orders
// up to five packages for one image of the sitting (slot j orders package j + 1), its
// quantities kept as the texts the operator typed. Printing them is one package request per
// image and package with a quantity above 0, in cell order and, within a cell, slot order.

#include "platform/files/FileTypes.h"
#include "printing/jobs/ComposedSubJob.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

inline constexpr int kCKOrderPackageSlots = 5;

// A quantity field's text as a count: a whole number above 0, else 0 ("abc" and "-2" order
// nothing).
long ckOrderQuantity(std::string_view text);
// The text a quantity field shows after a step up or down: the count plus one, or minus one
// while it is above 0 (never below 0).
std::string ckOrderQuantityStepped(std::string_view text, bool up);

struct tCKOrderCell {
    short imageNumber = 0; // the image's position in the sitting, from 1
    FSSpec ckTemplate;
    std::array<std::string, kCKOrderPackageSlots> quantities;
};

struct tCKPackageRequest {
    short imageNumber = 0;
    short packageNumber = 0; // from 1
    long quantity = 0;
    FSSpec ckTemplate;
};

// Some quantity of the cell is above 0.
bool ckCellHasPackages(const tCKOrderCell& cell);
// All quantities of all cells, summed.
long ckOrderTotal(const std::vector<tCKOrderCell>& cells);
// The package requests of the cells in the order they print.
std::vector<tCKPackageRequest> ckOrderRequests(const std::vector<tCKOrderCell>& cells);

class TDropPage;

// The page, read from a chroma-key template, as the sub-job of a job of image `imageNumber`:
// every slot and node of the template shows that image. Null when the page holds nothing.
std::unique_ptr<tComposedSubJob> ckTemplateSubJob(TDropPage& page, long imageNumber);

} // namespace vorn
