/*
 * Draws an order summary as page images and hands them to the system printer. summaryPageLayout
 * first decides, from heights alone, which part goes on which page and at what top; summaryPages
 * then makes one white offscreen page for each page of that layout and draws its parts there. The
 * drawing helpers paint into the current port and share its text and pen settings, so the page
 * must be the current port before they run, and a helper that changes face, size or pen thickness
 * resets it. A part's height in the layout and the baselines used to draw it have to change
 * together.
 */
#include "school/SummaryPage.h"
#include "utilities/operator/UserMessages.h"

#include "imaging/CropGeometry.h"
#include "imaging/ImageFileReading.h"
#include "imaging/Offscreen.h"
#include "platform/files/FileSpecs.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/QuickDraw.h"
#include "platform/graphics/TextMeasure.h"
#include "preferences/general/CustomerOrderSettings.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/output/SystemPrintCommand.h"
#include "school/CustomerBeside.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

constexpr short kRight = kSummaryPageWidth - kSummaryMargin;
constexpr short kThumbnailSide = 260;
constexpr short kOrderLeft = kSummaryMargin + kThumbnailSide + 30;
// Right edges of the quantity, price and amount columns; the package name starts at kOrderLeft.
constexpr short kQuantityRight = 770;
constexpr short kPriceRight = 930;
constexpr short kTotalsLabelRight = 900;
constexpr short kTextSize = 20;

// An order without packages still counts as one row, for its "(no order)" line. Up to 8 rows share
// the fixed 330 dots, which also leave room for the thumbnail; each further row adds 28, so 10
// packages take 330 + 2 * 28 = 386.
short orderHeight(const tImageSummary& image) {
    const size_t rows = std::max<size_t>(image.lines.size(), 1);
    return short(kSummaryOrderHeight + (rows > size_t(kSummaryRowsInOrder)
                                            ? short(rows - size_t(kSummaryRowsInOrder)) * kSummaryRowHeight
                                            : 0));
}

// The face is a setting of the port, so it goes back to normal here and plain text drawn next
// needs no reset of its own.
void drawText(const std::string& text, short left, short baseline, Style face = normal) {
    TextFace(face);
    MoveTo(left, baseline);
    DrawString(Str255::fromUtf8(text));
    TextFace(normal);
}

void drawRight(const std::string& text, short right, short baseline, Style face = normal) {
    // The face is set before the width is measured: bold text is wider, and a width taken in the
    // normal face would push it past the right edge.
    TextFace(face);
    const Str255 string = Str255::fromUtf8(text);
    MoveTo(short(right - StringWidth(string)), baseline);
    DrawString(string);
    TextFace(normal);
}

void rule(short top, short left, short right) {
    MoveTo(left, top);
    LineTo(right, top);
}

// The picture read no larger than the box shows it, fitted and centred in the box.
void drawPicture(const fs::path& file, const Rect& box) {
    const short boxWidth = short(box.right - box.left);
    const short boxHeight = short(box.bottom - box.top);
    const vorn::tTargetSize fit = [boxWidth, boxHeight](int width, int height) {
        // The limit of 1.0 keeps a small picture at its own size, and the lower bound of 1 avoids
        // a division by zero. A picture 1040 wide and 520 high in a 260 box gets the scale 0.25,
        // so 260 by 130; Point takes the height first.
        const double scale = std::min({1.0, boxWidth / double(std::max(width, 1)), boxHeight / double(std::max(height, 1))});
        return Point{SInt16(height * scale), SInt16(width * scale)};
    };
    short resolution = 0;
    Point size{};
    const vorn::tOwnedOffscreen picture(readPictureAtLeast(file, fit, resolution, size));
    // An unreadable picture leaves its box blank and the rest of the page is still drawn.
    if (!picture)
        return;
    Rect bounds;
    GetPortBounds(picture.get(), &bounds);
    const Rect target = ResizeToFit(box, bounds);
    // The target is whatever port is current, which summaryPages has set to the page being drawn.
    CGrafPtr port = nullptr;
    void* device = nullptr;
    GetGWorld(&port, &device);
    (void)myCopyBits(picture.get(), port, &bounds, &target, srcCopy, nullptr);
}

void drawHeading(const tOrderSummary& summary, short top) {
    TextSize(short(kTextSize + 8));
    // The student is taken from the first image alone; a summary without images gets the plain
    // title.
    const std::string student = summary.images.empty() ? std::string() : customerOfImage(summary.images.front().image);
    drawText(student.empty() ? "Order Summary" : "Order Summary: " + student, kSummaryMargin, short(top + 36), bold);
    TextSize(kTextSize);
    drawRight("Quantity", kQuantityRight, short(top + 62));
    drawRight("Price", kPriceRight, short(top + 62));
    drawRight("Amount", kRight, short(top + 62));
}

void drawOrder(const tImageSummary& image, short top, short height) {
    const Rect box{SInt16(top + 10), kSummaryMargin, SInt16(top + 10 + kThumbnailSide), SInt16(kSummaryMargin + kThumbnailSide)};
    drawPicture(image.image, box);
    FrameRect(&box);
    drawText(image.image.filename().string(), kOrderLeft, short(top + 36), bold);
    // The first row sits at top + 70 and the eighth at top + 266, clear of the subtotal, which is
    // placed from the bottom of the block (top + 310 in a block of 330).
    short baseline = short(top + 36 + kSummaryRowHeight + 6);
    if (image.lines.empty())
        drawText("(no order)", kOrderLeft, baseline);
    for (const tSummaryLine& line : image.lines) {
        drawText(line.name, kOrderLeft, baseline);
        drawRight(std::to_string(line.quantity), kQuantityRight, baseline);
        drawRight(formatCents(line.unitPrice), kPriceRight, baseline);
        drawRight(formatCents(line.amount), kRight, baseline);
        baseline = short(baseline + kSummaryRowHeight);
    }
    const short bottom = short(top + height - 20);
    drawRight("Subtotal:", kPriceRight, bottom, bold);
    drawRight(formatCents(image.subtotal), kRight, bottom, bold);
    rule(short(top + height - 4), kSummaryMargin, kRight);
}

void drawTotals(const tOrderSummary& summary, short top) {
    PenSize(3, 3);
    rule(short(top + 8), kPriceRight - 260, kRight);
    PenNormal();
    const std::pair<std::string, tCents> rows[] = {{"Subtotal:", summary.totals.subtotal},
                                                   {summary.taxLabel, summary.totals.tax},
                                                   {"Shipping and Handling:", summary.totals.shipping},
                                                   {"Total:", summary.totals.total}};
    // Four rows 38 apart put the baselines at top + 50, 88, 126 and 164, within the 190 dots the
    // layout reserves; a fifth row would need a larger kSummaryTotalsHeight.
    short baseline = short(top + 50);
    for (const auto& [label, amount] : rows) {
        const Style face = label == "Total:" ? Style(bold) : Style(normal);
        drawRight(label, kTotalsLabelRight, baseline, face);
        drawRight(formatCents(amount), kRight, baseline, face);
        baseline = short(baseline + 38);
    }
}

} // namespace

// There is at least one page, since the heading and the totals are placed even for a summary
// without images. On a full-size page parts may reach down to 1562 - 90 = 1472. Without a picture
// the heading ends at 160 and three orders of 330 end at 1150; a fourth would end at 1480, so it
// opens the next page at 90.
std::vector<std::vector<tSummaryPlacement>> summaryPageLayout(const tOrderSummary& summary, bool withPicture,
                                                               short pageHeight) {
    const short bottom = short(pageHeight - kSummaryMargin);
    std::vector<std::vector<tSummaryPlacement>> pages(1);
    short y = kSummaryMargin;
    const auto place = [&](SummaryPart part, size_t image, short height) {
        // A part that does not fit below what the page holds starts the next page.
        if (y + height > bottom && !pages.back().empty()) {
            pages.emplace_back();
            y = kSummaryMargin;
        }
        pages.back().push_back({part, image, y, height});
        y = short(y + height);
    };
    if (withPicture)
        place(SummaryPart::picture, 0, kSummaryPictureHeight);
    // The heading is placed once, so its column titles stand on the first page and are not
    // repeated on later ones.
    place(SummaryPart::heading, 0, kSummaryHeadingHeight);
    for (size_t i = 0; i < summary.images.size(); ++i)
        place(SummaryPart::order, i, orderHeight(summary.images[i]));
    place(SummaryPart::totals, 0, kSummaryTotalsHeight);
    return pages;
}

std::optional<fs::path> orderSummaryPicture() {
    const FSSpec spec = getMyCustomerOrderPrefs()->orderSummaryGraphic;
    fs::path path;
    std::error_code error;
    // An empty name means no graphic was chosen. The error argument makes a failed file check
    // count as no picture instead of throwing.
    if (spec.name.length() == 0 || pathFromFSSpec(&spec, &path) != noErr || !fs::is_regular_file(path, error))
        return std::nullopt;
    return path;
}

// Gives all pages or none: one page that cannot be made drops those already drawn, so a partial
// summary is never returned.
std::vector<vorn::tOwnedOffscreen> summaryPages(const tOrderSummary& summary, const std::optional<fs::path>& picture) {
    std::vector<vorn::tOwnedOffscreen> pages;
    const Rect bounds{0, 0, kSummaryPageHeight, kSummaryPageWidth};
    for (const std::vector<tSummaryPlacement>& parts : summaryPageLayout(summary, picture.has_value())) {
        vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
        if (!page)
            return {};
        // Saved after the page is known to exist, so the early return above leaves the caller's
        // port untouched.
        CGrafPtr savedPort = nullptr;
        void* savedDevice = nullptr;
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(page.get(), nullptr);
        // Font and size belong to the port, so they are set anew for each page.
        TextFont(kHelveticaFont);
        TextSize(kTextSize);
        for (const tSummaryPlacement& part : parts) {
            switch (part.part) {
            case SummaryPart::picture:
                // Dereferencing is valid because the layout contains this part only when a picture
                // was given. The box ends 20 dots short of the part, which leaves a gap above the
                // heading.
                drawPicture(*picture, Rect{part.top, kSummaryMargin, SInt16(part.top + part.height - 20), kRight});
                break;
            case SummaryPart::heading:
                drawHeading(summary, part.top);
                break;
            case SummaryPart::order:
                drawOrder(summary.images[part.image], part.top, part.height);
                break;
            case SummaryPart::totals:
                drawTotals(summary, part.top);
                break;
            }
        }
        SetGWorld(savedPort, savedDevice);
        pages.push_back(std::move(page));
    }
    return pages;
}

bool printSummaryPages(const tOrderSummary& summary) {
    const std::vector<vorn::tOwnedOffscreen> pages = summaryPages(summary, orderSummaryPicture());
    // A layout has at least one page, so an empty result can only mean that a page failed.
    if (pages.empty()) {
        DisplayFailureMessage("The order summary was not printed: its pages could not be made.");
        return false;
    }
    // Printing stops at the first page that fails, and pages already handed over are not taken
    // back. Without a printer function the result is false.
    const tSystemPagePrinter print = gSystemPagePrinter.get();
    for (const vorn::tOwnedOffscreen& page : pages)
        if (!print || !print(page.get(), SystemPrintKind::other))
            return false;
    return true;
}
