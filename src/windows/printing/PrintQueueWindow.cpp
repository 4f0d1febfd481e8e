/*
 * Keeps a window and its grid in step with one print queue, which holds the entries: the grid
 * stores a pointer and reads texts and thumbnails from it. Clicks arrive in DoEvent, which tells
 * controls apart by identifier and calls the queue; when the queue announces a change, DoUpdate
 * runs Refresh, which matches row count, texts, titles and enabling to it. Rows count from 1, and
 * 0 stands for no selection. SetQueue must have run before enableButtons or AskCopies, which use
 * the queue unchecked.
 */
#include "windows/printing/PrintQueueWindow.h"

#include "platform/toolbox/FourCharCode.h"
#include "platform/toolbox/Joined.h"
#include "printing/queue/PrintQueue.h"
#include "windows/framework/Controls.h"
#include "windows/framework/EnableControls.h"
#include "windows/framework/OffscreenImage.h"
#include "windows/framework/ViewResources.h"
#include "windows/printing/NumberEntryWindow.h"

#include <QPainter>
#include <QTableView>

#include <algorithm>

namespace {

constexpr short kRowHeight = 32;
// Thumbnail, row number, images, copies, printer, canvas.
constexpr short kColumnWidths[] = {40, 32, 150, 56, 120, 180};
constexpr short kThumbnailColumn = 1;
constexpr long kMostCopies = 999;

OSType identifierOf(TEventHandler* source) {
    auto* view = dynamic_cast<TView*>(source);
    return view ? view->GetIdentifier() : 0;
}

// The selected rows, first to last.
std::vector<short> selectedRows(const TGridView& grid) {
    std::vector<short> rows;
    // The grid reports cells, so a row selected across all six columns comes up six times and is
    // kept once.
    for (const tGridCell& cell : grid.SelectedCells())
        if (std::find(rows.begin(), rows.end(), cell.row) == rows.end())
            rows.push_back(cell.row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void selectRow(TGridView& grid, short row) {
    grid.ClearSelection();
    for (short column = 1; column <= grid.GetNumberOfColumns(); ++column)
        grid.SelectCell({row, column}, true);
}

} // namespace

// --- Grid ---

void TPrintQueueGridView::DoPostCreate() {
    TGridView::DoPostCreate();
    DelAllRows();
    for (short width : kColumnWidths)
        InsColLast(1, width);
    // The thumbnail column needs no title.
    SetColumnTitles({"", "#", "Images", "Copies", "Printer", "Canvas"});
}

// Handles the thumbnail column alone; false is the answer for the text columns and for a grid that
// has no queue yet.
bool TPrintQueueGridView::DrawCell(QPainter& painter, tGridCell cell, const QRect& area, bool selected) const {
    if (cell.column != kThumbnailColumn || !fQueue)
        return false;
    if (selected)
        painter.fillRect(area, GetTable()->palette().brush(QPalette::Highlight));
    const QImage thumbnail = offscreenToImage(fQueue->Thumbnail(cell.row));
    if (thumbnail.isNull())
        return true;
    // Fitted with its proportions and centred, a little inside the cell; a small picture is
    // not enlarged.
    const QRect inside = area.adjusted(2, 2, -2, -2);
    QSize size = thumbnail.size();
    // An area of 40 by 32 leaves 36 by 28 inside, so a thumbnail of 72 by 28 shrinks to 36 by 14,
    // while one of 20 by 20 keeps its size.
    if (size.width() > inside.width() || size.height() > inside.height())
        size.scale(inside.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(inside.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, thumbnail);
    return true;
}

std::string TPrintQueueGridView::GetText(short row, short column) const {
    return fQueue ? fQueue->GetText(row, column).toUtf8() : std::string();
}

// --- Window ---

TPrintQueueWindow::~TPrintQueueWindow() = default;

void TPrintQueueWindow::DoPostCreate() {
    TAlignWindow::DoPostCreate();
    SetQueue(getPrintQueue());
    if (TPrintQueueGridView* view = grid()) {
        // The handler looks at the window's queue at drop time, so drops after a later SetQueue go
        // to the new queue; a package that holds no image is ignored.
        const auto drop = [this](TView&, QPoint, TDataPackage& package) {
            if (auto* image = dynamic_cast<TImagePackage*>(&package); image && fQueue)
                (void)fQueue->AddItem(image->GetImageNumber());
        };
        fDropHandler = NewSimpleDragHandler(view, drop, kImagePackageType);
    }
}

void TPrintQueueWindow::SetQueue(TPrintQueue& queue) {
    // Without this, a queue shown earlier would go on refreshing the window with its changes.
    if (fQueue)
        fQueue->RemoveDependent(this);
    fQueue = &queue;
    fQueue->AddDependent(this);
    if (TPrintQueueGridView* view = grid())
        view->SetQueue(fQueue);
    Refresh();
}

TPrintQueueGridView* TPrintQueueWindow::grid() const {
    return findSubViewAs<TPrintQueueGridView>(*const_cast<TPrintQueueWindow*>(this), fourCC("queu"));
}

void TPrintQueueWindow::Refresh() {
    if (!fQueue)
        return;
    if (TPrintQueueGridView* view = grid()) {
        // Read before rows are added or removed, since the selection is rebuilt from these numbers
        // below. It follows positions, not entries: row 3 stays selected even if another entry now
        // sits there.
        const std::vector<short> selected = selectedRows(*view);
        const short rows = fQueue->CountEntries();
        // Just the difference is changed: 5 grid rows against 3 entries deletes 2 rows starting at
        // row 4.
        if (view->GetNumberOfRows() > rows)
            view->DelRowAt(short(rows + 1), short(view->GetNumberOfRows() - rows));
        else if (view->GetNumberOfRows() < rows)
            view->InsRowLast(short(rows - view->GetNumberOfRows()), kRowHeight);
        view->RefreshCells();
        view->ClearSelection();
        for (short row : selected)
            if (row <= rows)
                for (short column = 1; column <= view->GetNumberOfColumns(); ++column)
                    view->SelectCell({row, column}, true);
    }
    if (auto* start = findSubViewAs<TButton>(*this, fourCC("strt")))
        start->SetTitle(joined("&", fQueue->StartButtonTitle().toUtf8()));
    if (auto* status = findSubViewAs<TStaticText>(*this, fourCC("stat")))
        status->SetText(fQueue->StatusText().toUtf8());
    enableButtons();
}

void TPrintQueueWindow::enableButtons() {
    TPrintQueueGridView* view = grid();
    const std::vector<short> selected = view ? selectedRows(*view) : std::vector<short>();
    const short rows = fQueue->CountEntries();
    // Moves act on the last selected row alone: with rows 2 and 4 chosen out of 5, this is 4, so
    // both Move up and Move down are enabled.
    const short last = selected.empty() ? 0 : selected.back();
    EnableControl(FindSubView(fourCC("strt")), rows > 0 || fQueue->IsRunning());
    EnableControl(FindSubView(fourCC("aj2s")), rows > 0);
    EnableControl(FindSubView(fourCC("rmve")), !selected.empty());
    EnableControl(FindSubView(fourCC("up  ")), last > 1);
    EnableControl(FindSubView(fourCC("down")), last > 0 && last < rows);
}

bool TPrintQueueWindow::AskCopies(short row) {
    if (row < 1 || row > fQueue->CountEntries())
        return false;
    SInt32 copies = fQueue->Entry(row).copies;
    if (!askNumberInWindow("Number of copies of this print:", copies, 1, kMostCopies))
        return false;
    return fQueue->SetCopies(row, short(copies));
}

void TPrintQueueWindow::DoEvent(EventNumber eventNumber, TEventHandler* source) {
    TPrintQueueGridView* view = grid();
    const std::vector<short> selected = view ? selectedRows(*view) : std::vector<short>();
    const short last = selected.empty() ? 0 : selected.back();
    switch (identifierOf(source)) {
    case fourCC("rmve"):
        // Cleared first, so that a Refresh during the removals does not select the rows that slide
        // into the freed places.
        if (view)
            view->ClearSelection();
        // From the last row to the first, since a removal shifts the rows after it: with 2 and 4
        // chosen, removing 2 first would make 4 mean the old row 5.
        for (auto row = selected.rbegin(); row != selected.rend(); ++row)
            fQueue->RemoveItemFromQueue(*row);
        return;
    case fourCC("up  "):
        // The selection moves along with the entry, so repeated clicks carry the same entry
        // further.
        if (fQueue->MoveUp(last) && view)
            selectRow(*view, short(last - 1));
        enableButtons();
        return;
    case fourCC("down"):
        if (fQueue->MoveDown(last) && view)
            selectRow(*view, short(last + 1));
        enableButtons();
        return;
    case fourCC("strt"):
        if (fQueue->IsRunning())
            fQueue->StopQueue();
        else
            fQueue->StartQueue();
        return;
    case fourCC("aj2s"):
        fQueue->SendAllJobsToSpooler();
        return;
    case fourCC("queu"):
        if (eventNumber == mGridDoubleClick)
            AskCopies(last);
        enableButtons();
        return;
    default:
        TAlignWindow::DoEvent(eventNumber, source);
    }
}

void TPrintQueueWindow::DoUpdate(long change, MDependable_AC*, void*) {
    if (change == kPrintQueueChanged)
        Refresh();
}

TPrintQueueWindow* showPrintQueueWindow(std::unique_ptr<TPrintQueueWindow>& owner) {
    if (!owner) {
        std::unique_ptr<TWindow> made = NewTemplateWindow(kPrintQueueViewID);
        auto* window = dynamic_cast<TPrintQueueWindow*>(made.get());
        // A window of another class is freed by `made` on this return; otherwise `made` gives up
        // the pointer before `owner` takes it, so it never has two owners.
        if (!window)
            return nullptr;
        made.release();
        owner.reset(window);
    }
    owner->Refresh();
    owner->Show(true);
    owner->Select();
    return owner.get();
}
