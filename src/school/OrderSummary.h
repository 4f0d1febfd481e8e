#pragma once
// The order summary of a student: every image of the student with an order (or every one, when
// the settings list images without orders too), its ordered packages with quantities, unit
// prices and amounts, and the totals with tax and shipping, all in whole cents.

#include "imaging/OwnedOffscreen.h"
#include "school/OrderMoney.h"
#include "school/StudentOrderFiles.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct tSummaryLine {
    short package = 0;
    std::string name;
    SInt16 quantity = 0;
    tCents unitPrice = 0;
    tCents amount = 0;
    bool operator==(const tSummaryLine&) const = default;
};

struct tImageSummary {
    std::filesystem::path image;
    std::vector<tSummaryLine> lines;
    tCents subtotal = 0;
};

struct tOrderSummary {
    std::vector<tImageSummary> images;
    tOrderTotals totals;
    std::string taxLabel; // "Sales Tax 8.25%:"
};

// Whether an image belongs to the student whose image is shown: its name begins with that
// image's customer name, letter case ignored (an empty customer name takes every name).
bool belongsToStudent(const std::string& fileName, const std::string& shownImageName);

// One image's ordered packages among the first `packageCount` (at most 50); an image whose order
// cannot be read has none.
tImageSummary summarizeImage(const std::filesystem::path& image, short packageCount);

struct tSummaryRequest {
    std::vector<std::filesystem::path> images; // the sitting's list, in order
    bool sittingStarted = false;               // every image is the student's
    std::string shownImageName;                // else those of this image's customer
    bool showWithoutOrders = false;
    float salesTaxPercent = 0;
    float shippingAndHandling = 0;
    // The sitting's own small picture of an image, when it keeps one (asked on the event thread;
    // null for none). The others are read from their files' stored thumbnails off that thread.
    std::function<vorn::tOwnedOffscreen(const std::filesystem::path&)> keptThumbnail;
};

tOrderSummary summarizeOrders(const tSummaryRequest& request);
