/*
 * Shows a student's ordered images with their packages, prices and totals, and lets the operator
 * change or print the orders. SetRequest summarizes the request into the grid and then loads the
 * thumbnails, which stay in a map by image path. fRowImages ties the grid rows to their images and
 * is rebuilt together with them, so selection, editing and pictures all depend on the two staying
 * in step. Changing an order writes its file and fills the grid again, reusing the thumbnails
 * already loaded. Files without a kept picture are read off the event thread, while the progress
 * bar is driven on it.
 */
#include "windows/school/OrderSummaryWindow.h"

#include "platform/framework/EventThread.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/Grids.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/ViewResources.h"
#include "windows/framework/WindowWidgets.h"
#include "imaging/ImageFileReading.h"
#include "imaging/OffscreenDecoding.h"
#include "platform/toolbox/FourCharCode.h"
#include "preferences/printers/SpoolFolderSettings.h"
#include "school/BarcodeThumbnailList.h"
#include "school/CustomerBeside.h"
#include "school/OrderPrinting.h"
#include "school/SummaryPage.h"
#include "school/SchoolQuestions.h"
#include "utilities/operator/ProgressIndicator.h"
#include "utilities/operator/UserMessages.h"

#include <QPainter>
#include <QPalette>
#include <QTableView>

#include <algorithm>

namespace {

constexpr OSType kGrid = fourCC("grid");
constexpr OSType kEdit = fourCC("edit");
constexpr OSType kPrintOne = fourCC("prnt");
constexpr OSType kPrintAll = fourCC("pral");
constexpr OSType kPrintSummary = fourCC("summ");
constexpr OSType kUpload = fourCC("uplo");
constexpr short kRowHeight = 24;
constexpr short kImageRowHeight = 68; // room for the thumbnail
constexpr short kGettingOrdersWindow = 9007;

// The image's stored thumbnail, else the file decoded no larger than the slot needs; null when
// neither can be read. Safe off the event thread.
vorn::tOwnedOffscreen readThumbnail(const std::filesystem::path& image) {
    if (vorn::tOwnedOffscreen stored{getStoredThumbnailOffscreen(image)})
        return stored;
    const vorn::tTargetSize fit = [](int width, int height) {
        // The longer side is held to twice the row height, 136: an image of 1360 by 680 gets scale
        // 0.1 and becomes 68 high and 136 wide. The lower limit of 1 matters for very narrow
        // images: 5000 by 10 would otherwise come out with a height of 0.
        const double scale = std::min(1.0, 2.0 * kImageRowHeight / double(std::max({width, height, 1})));
        return Point{SInt16(std::max(1.0, height * scale)), SInt16(std::max(1.0, width * scale))};
    };
    short resolution = 0;
    Point size{};
    return vorn::tOwnedOffscreen(readPictureAtLeast(image, fit, resolution, size));
}

// Sets a label's text; a layout without that label is left as it is.
void show(TWindow& window, OSType identifier, const std::string& text) {
    if (auto* label = findSubViewAs<TStaticText>(window, identifier))
        label->SetText(text);
}

} // namespace

void TOrderSummaryGrid::SetRowPicture(short row, QImage picture) {
    fPictures[row] = std::move(picture);
    RefreshCell({row, 1});
}

const QImage* TOrderSummaryGrid::RowPicture(short row) const {
    const auto found = fPictures.find(row);
    // The pointer leads into the map and holds until the row's picture is cleared.
    return found == fPictures.end() ? nullptr : &found->second;
}

// Draws the cells of column 1 that have a picture entry and returns false for the others. A null
// picture is an entry too: its slot stays blank but the name is still indented, so it lines up
// with the rest.
bool TOrderSummaryGrid::DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const {
    const QImage* picture = cell.column == 1 ? RowPicture(cell.row) : nullptr;
    if (!picture)
        return false;
    const QPalette palette = GetTable() ? GetTable()->palette() : QPalette();
    if (selected)
        painter.fillRect(area, palette.brush(QPalette::Highlight));
    // A square slot at the left, the same for every image so the names line up.
    const int side = std::max(0, area.height() - 4);
    // In a row 68 high the side is 64: the slot starts 2 from the left edge and the text starts at
    // 74, leaving a gap of 8 after the slot.
    const QRect slot(area.left() + 2, area.top() + 2, side, side);
    if (!picture->isNull()) {
        // Fits the picture into the slot without distortion, enlarging small ones: 136 by 68
        // becomes 64 by 32, centred in the slot.
        QSize size = picture->size();
        size.scale(slot.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), size);
        target.moveCenter(slot.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *picture);
    }
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(area.adjusted(side + 10, 0, -4, 0), int(Qt::AlignLeft | Qt::AlignVCenter),
                     QString::fromStdString(GetText(cell.row, cell.column)));
    return true;
}

// Fill must come first, because LoadThumbnails takes its images from the summary that Fill makes.
// The pictures are put in the grid again once they are loaded.
void TOrderSummaryWindow::SetRequest(tSummaryRequest request) {
    fRequest = std::move(request);
    Fill();
    LoadThumbnails();
    if (auto* upload = findSubViewAs<TControl>(*this, kUpload))
        EnableControl(upload, false);
}

const QImage* TOrderSummaryWindow::Thumbnail(const std::filesystem::path& image) const {
    const auto found = fThumbnails.find(image);
    // Gives null both for an image not yet loaded and for one whose loading left a null picture,
    // so callers need a single test.
    return found == fThumbnails.end() || found->second.isNull() ? nullptr : &found->second;
}

void TOrderSummaryWindow::LoadThumbnails() {
    fThumbnails.clear();
    std::vector<std::filesystem::path> toRead;
    for (const tImageSummary& image : fSummary.images) {
        // The request may come without a keptThumbnail function; then every image is read from its
        // file.
        const vorn::tOwnedOffscreen kept = fRequest.keptThumbnail ? fRequest.keptThumbnail(image.image) : nullptr;
        if (kept)
            fThumbnails[image.image] = offscreenToImage(kept.get());
        else
            toRead.push_back(image.image);
    }
    if (!toRead.empty()) {
        // A sitting on a slow disk must not freeze the window: the files are read on a thread
        // of their own, the bar advancing per image and Stop leaving the rest empty.
        TMyProgressIndicator& progress = *getTMyProgressIndicator();
        progress.Start(long(toRead.size()), kGettingOrdersWindow, Str255::fromUtf8("Getting Orders…"), 0);
        // Sized beforehand so that the reading thread fills its own slots and leaves fThumbnails
        // alone. Slots not reached after Stop remain null pictures.
        std::vector<QImage> read(toRead.size());
        vorn::runOffEventThread([&] {
            bool stopped = false;
            for (std::size_t i = 0; i < toRead.size() && !stopped; ++i) {
                const vorn::tOwnedOffscreen thumbnail = readThumbnail(toRead[i]);
                read[i] = offscreenToImage(thumbnail.get());
                // The progress bar is advanced on the event thread, and its answer ends the loop
                // before the next file. The loop relies on this call having finished when it tests
                // `stopped`.
                vorn::runOnEventThread([&] { stopped = progress.Continue(1); });
            }
        });
        progress.Stop();
        // Null results are stored as well; Thumbnail() reports them as having no picture.
        for (std::size_t i = 0; i < toRead.size(); ++i)
            fThumbnails[toRead[i]] = std::move(read[i]);
    }
    ShowThumbnails();
}

void TOrderSummaryWindow::ShowThumbnails() {
    auto* grid = findSubViewAs<TOrderSummaryGrid>(*this, kGrid);
    if (!grid)
        return;
    // Pictures are kept by row number, so old ones must go before the rows are matched anew.
    grid->ClearRowPictures();
    std::filesystem::path before;
    // Rows count from 1 and fRowImages from 0. With rows A, A, B, B, B the pictures go to rows 1
    // and 3. The comparison is with the row before, so an image's rows must stand together.
    for (short row = 1; row <= short(fRowImages.size()); ++row) {
        // An image's first row carries its picture.
        if (fRowImages[row - 1] == before)
            continue;
        before = fRowImages[row - 1];
        const QImage* picture = Thumbnail(before);
        // A null picture is set on purpose when there is none, which keeps the slot and the indent
        // of the name.
        grid->SetRowPicture(row, picture ? *picture : QImage());
    }
}

void TOrderSummaryWindow::Fill() {
    fSummary = summarizeOrders(fRequest);
    // Cleared along with the grid's rows below; otherwise a row number would lead to the wrong
    // image.
    fRowImages.clear();
    auto* grid = findSubViewAs<TTextGridView>(*this, kGrid);
    if (grid) {
        grid->DelAllRows();
        // Fill runs again after each changed order, so the columns are made the first time only.
        if (grid->GetNumberOfColumns() == 0) {
            grid->InsColLast(1, 300);
            grid->InsColLast(3, 90);
            grid->SetColumnTitles({"Image / Package", "Quantity", "Price", "Amount"});
            for (short column : {2, 3, 4})
                grid->SetColumnFlushRight(column, true);
        }
    }
    // Adds one row to fRowImages and to the grid, so that grid row n belongs to fRowImages[n - 1].
    // The image is recorded even when there is no grid.
    const auto row = [&](const std::filesystem::path& image, std::vector<std::string> cells, short height) {
        fRowImages.push_back(image);
        if (!grid)
            return;
        grid->InsRowLast(1, height);
        for (short c = 0; c < short(cells.size()); ++c)
            grid->SetText(grid->GetNumberOfRows(), short(c + 1), cells[c]);
    };
    for (const tImageSummary& image : fSummary.images) {
        // The header row carries the image's subtotal under Amount. An image with two packages
        // takes three rows, one without an order takes two.
        row(image.image, {image.image.filename().string(), "", "", formatCents(image.subtotal)}, kImageRowHeight);
        if (image.lines.empty())
            row(image.image, {"    (no order)", "", "", ""}, kRowHeight);
        for (const tSummaryLine& line : image.lines)
            row(image.image,
                {"    " + line.name, std::to_string(line.quantity), formatCents(line.unitPrice), formatCents(line.amount)},
                kRowHeight);
    }
    // The row numbers may have shifted, so the pictures already loaded are assigned again; no file
    // is read here.
    ShowThumbnails();
    if (grid)
        grid->RefreshCells();
    show(*this, fourCC("ttlp"), formatCents(fSummary.totals.subtotal));
    show(*this, fourCC("taxs"), fSummary.taxLabel);
    show(*this, fourCC("stax"), formatCents(fSummary.totals.tax));
    show(*this, fourCC("shah"), formatCents(fSummary.totals.shipping));
    show(*this, fourCC("tota"), formatCents(fSummary.totals.total));
}

std::filesystem::path TOrderSummaryWindow::ImageOfRow(short row) const {
    // Rows count from 1; row 0 or one past the end gives an empty path.
    return row >= 1 && row <= short(fRowImages.size()) ? fRowImages[row - 1] : std::filesystem::path();
}

bool TOrderSummaryWindow::ChangeOrder(const std::filesystem::path& image) {
    // Without a question installed there is no way to ask, and the order stays unchanged.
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
    // The write comes before Fill so that the new summary can take in the changed order. Fill runs
    // after a failed write too, and the result still reports the failure.
    const bool written = writeStudentOrderFile(image, *answer) == noErr;
    Fill();
    return written;
}

std::filesystem::path TOrderSummaryWindow::SelectedImage() {
    auto* grid = findSubViewAs<TTextGridView>(*this, kGrid);
    const tGridCell cell = grid ? grid->FirstSelectedCell() : tGridCell{};
    // An empty path from here has already been explained to the operator when nothing was
    // selected, so callers just stop.
    if (!cell)
        DisplayFailureMessage("Please select an image's order first…");
    return cell ? ImageOfRow(cell.row) : std::filesystem::path();
}

tOrdersPrinted TOrderSummaryWindow::PrintOrders(bool all) {
    const bool spool = getMyPrintServerPrefs()->backgroundPrinting != 0;
    if (!all) {
        const std::filesystem::path image = SelectedImage();
        // An empty result stands for nothing printed, here without a selection and below without
        // any images.
        return image.empty() ? tOrdersPrinted{} : printOneOrderOfSummary(image, spool);
    }
    std::vector<std::filesystem::path> images;
    // Takes every image in the summary, including those shown with no order.
    for (const tImageSummary& image : fSummary.images)
        images.push_back(image.image);
    return images.empty() ? tOrdersPrinted{} : printOrdersOfSummary(images, spool);
}

void TOrderSummaryWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    const auto* view = dynamic_cast<const TView*>(source);
    // A source that is not a view gets 0, matches none of the buttons and goes on to TWindow.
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
    // Uploading the orders is not offered: the button does nothing.
    if (identifier == kUpload)
        return;
    if (identifier == kPrintSummary) {
        // A failure is told once, by the printer or by the pages.
        (void)printSummaryPages(fSummary);
        return;
    }
    TWindow::DoEvent(eventNumber, source);
}

void showOrderSummary(const tSummaryRequest& request) {
    std::unique_ptr<TWindow> made = NewTemplateWindowOrNull(kOrderSummaryViewID);
    auto* window = dynamic_cast<TOrderSummaryWindow*>(made.get());
    if (!window)
        return;
    // The request is set before posing, so the grid is filled and the thumbnails are loaded, or
    // stopped, by the time the window is posed.
    window->SetRequest(request);
    (void)PoseModally(*window);
}
