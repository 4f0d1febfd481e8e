#include "school/SummaryPage.h"

#include "imaging/Offscreen.h"
#include "platform/graphics/Drawing.h"
#include "printing/host/PrintRequestHost.h"
#include "printing/output/SystemPrintCommand.h"

namespace {

using tLine = std::vector<std::string>;

constexpr short kMargin = 100;
constexpr short kLineHeight = 30;
constexpr short kTextSize = 20;
// Right edges of the quantity, price and amount columns; the name starts at the margin.
constexpr short kColumnRights[] = {780, 930, kSummaryPageWidth - kMargin};

size_t linesPerPage() { return size_t((kSummaryPageHeight - 2 * kMargin) / kLineHeight); }

void drawLine(const tLine& line, short baseline) {
    for (size_t c = 0; c < line.size(); ++c) {
        const Str255 text = Str255::fromUtf8(line[c]);
        const short left = c == 0 ? kMargin : short(kColumnRights[c - 1] - StringWidth(text));
        MoveTo(left, baseline);
        DrawString(text);
    }
}

} // namespace

std::vector<std::vector<tLine>> summaryPageLines(const tOrderSummary& summary, size_t perPage) {
    std::vector<tLine> lines{{"Order Summary", "Quantity", "Price", "Amount"}, {}};
    for (const tImageSummary& image : summary.images) {
        lines.push_back({image.image.filename().string(), "", "", formatCents(image.subtotal)});
        if (image.lines.empty())
            lines.push_back({"    (no order)"});
        for (const tSummaryLine& line : image.lines)
            lines.push_back({"    " + line.name, std::to_string(line.quantity), formatCents(line.unitPrice),
                             formatCents(line.amount)});
        lines.emplace_back();
    }
    const std::vector<tLine> totals{{"Subtotal:", "", "", formatCents(summary.totals.subtotal)},
                                    {summary.taxLabel, "", "", formatCents(summary.totals.tax)},
                                    {"Shipping and Handling:", "", "", formatCents(summary.totals.shipping)},
                                    {"Total:", "", "", formatCents(summary.totals.total)}};
    perPage = std::max(perPage, totals.size());
    std::vector<std::vector<tLine>> pages(1);
    for (const tLine& line : lines) {
        if (pages.back().size() == perPage)
            pages.emplace_back();
        pages.back().push_back(line);
    }
    if (pages.back().size() + totals.size() > perPage)
        pages.emplace_back();
    pages.back().insert(pages.back().end(), totals.begin(), totals.end());
    return pages;
}

std::vector<vorn::tOwnedOffscreen> summaryPages(const tOrderSummary& summary) {
    std::vector<vorn::tOwnedOffscreen> pages;
    const Rect bounds{0, 0, kSummaryPageHeight, kSummaryPageWidth};
    for (const std::vector<tLine>& lines : summaryPageLines(summary, linesPerPage())) {
        vorn::tOwnedOffscreen page(myNewColoredGWorld(&bounds, RGBColor{0xFFFF, 0xFFFF, 0xFFFF}));
        if (!page)
            return {};
        CGrafPtr savedPort = nullptr;
        void* savedDevice = nullptr;
        GetGWorld(&savedPort, &savedDevice);
        SetGWorld(page.get(), nullptr);
        TextFont(kHelveticaFont);
        TextSize(kTextSize);
        short baseline = kMargin;
        for (const tLine& line : lines) {
            drawLine(line, baseline);
            baseline += kLineHeight;
        }
        SetGWorld(savedPort, savedDevice);
        pages.push_back(std::move(page));
    }
    return pages;
}

bool printSummaryPages(const tOrderSummary& summary) {
    const std::vector<vorn::tOwnedOffscreen> pages = summaryPages(summary);
    if (pages.empty())
        return false;
    const tSystemPagePrinter print = gSystemPagePrinter.get();
    for (const vorn::tOwnedOffscreen& page : pages)
        if (!print || !print(page.get(), SystemPrintKind::other))
            return false;
    return true;
}
