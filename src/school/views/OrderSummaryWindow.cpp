/*
 * Shows the orders of a set of images in a grid with their totals, and lets the operator edit an
 * order or print. SetRequest keeps the request and Fill turns it into the summary, the grid rows
 * and the total labels; after an edit Fill runs again from the same request. fRowImages runs
 * parallel to the grid rows and is how a selected cell leads back to its image. The buttons arrive
 * in DoEvent, which works on the selected image, on all images or on the summary last filled in.
 */
#include "school/views/OrderSummaryWindow.h"

#include "platform/framework/windows/Controls.h"
#include "platform/framework/windows/Grids.h"
#include "platform/framework/windows/ViewResources.h"
#include "platform/framework/windows/WindowWidgets.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "school/CustomerBeside.h"
#include "school/OrderPrinting.h"
#include "school/SummaryPage.h"
#include "school/SchoolQuestions.h"
#include "utilities/operator/UserMessages.h"

namespace {

constexpr OSType kGrid = fourCC("grid");
constexpr OSType kEdit = fourCC("edit");
constexpr OSType kPrintOne = fourCC("prnt");
constexpr OSType kPrintAll = fourCC("pral");
constexpr OSType kPrintSummary = fourCC("summ");
constexpr short kRowHeight = 24;

// A template without this label is accepted; the text is then simply not shown.
void show(TWindow& window, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(window, identifier))
        label->SetText(text);
}

} // namespace

void TOrderSummaryWindow::SetRequest(tSummaryRequest request) {
    fRequest = std::move(request);
    Fill();
}

void TOrderSummaryWindow::Fill() {
    fSummary = summarizeOrders(fRequest);
    // Cleared together with the grid's rows, since the two must stay in step for ImageOfRow.
    fRowImages.clear();
    auto* grid = findSubViewAs<TTextGridView>(*this, kGrid);
    if (grid) {
        grid->DelAllRows();
        // The columns are made on the first fill only; later fills would otherwise add four more
        // each time.
        if (grid->GetNumberOfColumns() == 0) {
            grid->InsColLast(1, 300);
            grid->InsColLast(3, 90);
            grid->SetColumnTitles({"Image / Package", "Quantity", "Price", "Amount"});
            for (short column : {2, 3, 4})
                grid->SetColumnFlushRight(column, true);
        }
    }
    // Every row, package lines included, records its image, so selecting any line of an order
    // finds it. With two packages in the first image, rows 1 to 3 belong to it and row 4 starts
    // the second image. Rows must be added through this helper alone.
    const auto row = [&](const std::filesystem::path& image, std::vector<std::string> cells) {
        fRowImages.push_back(image);
        if (!grid)
            return;
        grid->InsRowLast(1, kRowHeight);
        for (short c = 0; c < short(cells.size()); ++c)
            grid->SetText(grid->GetNumberOfRows(), short(c + 1), cells[c]);
    };
    for (const tImageSummary& image : fSummary.images) {
        row(image.image, {image.image.filename().string(), "", "", formatCents(image.subtotal)});
        if (image.lines.empty())
            row(image.image, {"    (no order)", "", "", ""});
        for (const tSummaryLine& line : image.lines)
            row(image.image, {"    " + line.name, std::to_string(line.quantity), formatCents(line.unitPrice),
                              formatCents(line.amount)});
    }
    if (grid)
        grid->RefreshCells();
    show(*this, fourCC("ttlp"), formatCents(fSummary.totals.subtotal));
    show(*this, fourCC("taxs"), fSummary.taxLabel);
    show(*this, fourCC("stax"), formatCents(fSummary.totals.tax));
    show(*this, fourCC("shah"), formatCents(fSummary.totals.shipping));
    show(*this, fourCC("tota"), formatCents(fSummary.totals.total));
}

// Grid rows count from 1 and the vector from 0. A row out of range gives an empty path, which
// callers treat as no image.
std::filesystem::path TOrderSummaryWindow::ImageOfRow(short row) const {
    return row >= 1 && row <= short(fRowImages.size()) ? fRowImages[row - 1] : std::filesystem::path();
}

// Returns true only when a new order was written. An empty path, no question function to ask with,
// or a cancelled question returns false before anything is written or refilled.
bool TOrderSummaryWindow::ChangeOrder(const std::filesystem::path& image) {
    const tPackageQuantityQuestion ask = gPackageQuantityQuestion.get();
    if (image.empty() || !ask)
        return false;
    tQuantityQuestion question;
    question.student = customerOfImage(image);
    question.fileName = image.filename().string();
    question.image = image;
    (void)readStudentOrderFile(image, &question.order); // a damaged file shows empty and is reported
    const std::optional<tStudentOrder> answer = ask(question);
    if (!answer)
        return false;
    // Fill runs even when the write failed, so the grid and totals are summarized afresh in either
    // case. It also rebuilds fRowImages, which is why a row number from before the edit must not
    // be used after it.
    const bool written = writeStudentOrderFile(image, *answer) == noErr;
    Fill();
    return written;
}

std::filesystem::path TOrderSummaryWindow::SelectedImage() {
    auto* grid = findSubViewAs<TTextGridView>(*this, kGrid);
    const tGridCell cell = grid ? grid->FirstSelectedCell() : tGridCell{};
    if (!cell)
        DisplayNormalMessage("Please select an image's order first…");
    return cell ? ImageOfRow(cell.row) : std::filesystem::path();
}

// Without `all` the selected image alone is printed; when nothing is selected, SelectedImage has
// already told the operator and an empty result is returned.
tOrdersPrinted TOrderSummaryWindow::PrintOrders(bool all) {
    std::vector<std::filesystem::path> images;
    if (all) {
        for (const tImageSummary& image : fSummary.images)
            images.push_back(image.image);
    } else if (std::filesystem::path image = SelectedImage(); !image.empty()) {
        images.push_back(std::move(image));
    }
    if (images.empty())
        return {};
    return printOrdersOfSummary(images, getMyPrintServerPrefs()->backgroundPrinting != 0);
}

void TOrderSummaryWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    // A source that is not a view gets the identifier 0, matches none of the buttons and falls
    // through to TWindow.
    const OSType identifier = view ? view->GetIdentifier() : 0;
    if (identifier == kEdit) {
        if (const std::filesystem::path image = SelectedImage(); !image.empty())
            ChangeOrder(image);
        return;
    }
    if (identifier == kPrintOne || identifier == kPrintAll) {
        (void)PrintOrders(identifier == kPrintAll);
        return;
    }
    if (identifier == kPrintSummary) {
        if (!printSummaryPages(fSummary))
            DisplayNormalMessage("The order summary was not printed.");
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

void showOrderSummary(const tSummaryRequest& request) {
    // `made` keeps ownership while the cast pointer is used, so the window lives until the modal
    // run is over. A template that is absent or of another class shows nothing.
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kOrderSummaryViewID);
    auto* window = dynamic_cast<TOrderSummaryWindow*>(made.get());
    if (!window)
        return;
    // The request is set before the window is posed, so it opens already filled.
    window->SetRequest(request);
    (void)PoseModally(*window);
}
