/*
 * Keeps a grid's sizes, titles and texts in plain vectors and shows them through a Qt table view.
 * The vectors are the truth: inserting or deleting changes them first, then resets the model so
 * that the view counts again, then puts the sizes back on the table. ConnectWidget builds the
 * model, delegate and signal connections once a table exists; until then the same calls only fill
 * the vectors. Cells count from 1 here and from 0 in Qt, so each crossing adds or takes away one.
 * The tabbed view and the busy indicator at the end keep no state of their own and read it from
 * their Qt widgets.
 */
#include "windows/framework/Grids.h"

#include "windows/framework/KeyTranslation.h"
#include "windows/framework/Widgets.h"

#include <QAbstractTableModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVariant>

#include <algorithm>
#include <utility>

// The cells ask the grid what they show, so a subclass's texts are always current.
class TGridView::CModel : public QAbstractTableModel {
public:
    explicit CModel(TGridView& grid, QObject* parent) : QAbstractTableModel(parent), fGrid(grid) {}

    // A table has no child rows, so a valid parent answers 0, as Qt expects of a flat model.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : fGrid.fRows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : fGrid.GetNumberOfColumns();
    }
    // Answers two roles only, alignment and text; for the others the empty value leaves the
    // delegate to its defaults. Qt's row 0, column 2 asks the grid for row 1, column 3.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::TextAlignmentRole && index.isValid())
            return QVariant::fromValue(Qt::AlignVCenter | (fGrid.IsColumnFlushRight(short(index.column() + 1))
                                                               ? Qt::AlignRight
                                                               : Qt::AlignLeft));
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return QString::fromStdString(fGrid.GetText(short(index.row() + 1), short(index.column() + 1)));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal)
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (fGrid.IsColumnFlushRight(short(section + 1)) ? Qt::AlignRight : Qt::AlignLeft));
        // There may be fewer titles than columns: with two titles and three columns, section 2
        // fails the size test and its header stays blank instead of showing Qt's default number.
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
            size_t(section) >= fGrid.fColumnTitles.size())
            return {};
        return QString::fromStdString(fGrid.fColumnTitles[size_t(section)]);
    }
    // Makes the protected begin and end calls reachable from the grid. A reset also drops the
    // table's selection, and Qt's selection model sends no selectionChanged for that.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    void changed(const QModelIndex& from, const QModelIndex& to) { Q_EMIT dataChanged(from, to); }

private:
    TGridView& fGrid;
};

// Offers each cell to the grid's DrawCell first and falls back to Qt's text drawing when that
// answers false. Saving and restoring the painter keeps a pen, font or clip set by DrawCell out of
// the cells drawn after it.
class TGridView::CDelegate : public QStyledItemDelegate {
public:
    CDelegate(TGridView& grid, QObject* parent) : QStyledItemDelegate(parent), fGrid(grid) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const tGridCell cell{short(index.row() + 1), short(index.column() + 1)};
        painter->save();
        const bool drawn = fGrid.DrawCell(*painter, cell, option.rect, option.state & QStyle::State_Selected);
        painter->restore();
        if (!drawn)
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    TGridView& fGrid;
};

TGridView::TGridView() : TControl(mListSelection) {}

TGridView::~TGridView() = default;

QTableView* TGridView::GetTable() const { return widgetOf<QTableView>(*this); }

// Sets up the table from its properties and from what code gave the grid beforehand. The order
// matters: setModel gives the table a new selection model, so the selectionChanged connection has
// to come after it.
void TGridView::ConnectWidget() {
    QTableView* table = GetTable();
    if (!table)
        return;
    // Without the property, fMultiple keeps the value set by code before the widget was connected.
    if (const QVariant multiple = table->property("multipleSelection"); multiple.isValid())
        fMultiple = multiple.toBool();
    const short rowHeight = short(table->property("rowHeight").isValid() ? table->property("rowHeight").toInt() : 20);
    const short columnWidth =
        short(table->property("columnWidth").isValid() ? table->property("columnWidth").toInt() : 100);
    // The table is the parent of the model and of the delegate, so Qt frees both with it; fModel
    // is a plain pointer that owns nothing.
    fModel = new CModel(*this, table);
    table->setModel(fModel);
    table->setItemDelegate(new CDelegate(*this, table));
    table->horizontalHeader()->setVisible(!fColumnTitles.empty());
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setTabKeyNavigation(false);
    table->horizontalHeader()->setStretchLastSection(true);
    SetMultipleSelection(fMultiple);
    // The resource's counts apply only to a grid that is still empty. A TTextListView has its one
    // column from its constructor, so a `columns` property adds nothing to it.
    if (const QVariant columns = table->property("columns"); columns.isValid() && GetNumberOfColumns() == 0)
        InsColLast(short(columns.toInt()), columnWidth);
    if (const QVariant rows = table->property("rows"); rows.isValid() && fRows == 0)
        InsRowLast(short(rows.toInt()), rowHeight);
    // Mouse and keyboard selections arrive here alike. SelectCell and ClearSelection raise
    // fSelecting around their change, which is what keeps them silent.
    QObject::connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, table, [this] {
        if (!fSelecting)
            ReportOperatorAction();
    });
    // The lambda holds a reference to the grid instead of its address and looks it up at each
    // click, so a grid that has gone meanwhile gets no call.
    const auto reportClick = [ref = Reference()](const QModelIndex& index, int clickCount) {
        runAsEvent([&] {
            if (auto* grid = static_cast<TGridView*>(ref.get()))
                grid->DoCellClick({short(index.row() + 1), short(index.column() + 1)}, clickCount,
                                  clickModifiersOf(QGuiApplication::keyboardModifiers()));
        });
    };
    QObject::connect(table, &QTableView::clicked, table,
                     [reportClick](const QModelIndex& index) { reportClick(index, 1); });
    QObject::connect(table, &QTableView::doubleClicked, table,
                     [reportClick](const QModelIndex& index) { reportClick(index, 2); });
    applySizes();
}

// Puts every kept height and width back on the table. It has to follow a model reset, because the
// table can size only the rows and columns it knows of. The last column still stretches to fill
// the view, whatever its kept width.
void TGridView::applySizes() {
    QTableView* table = GetTable();
    if (!table)
        return;
    for (short row = 0; row < fRows; ++row)
        table->setRowHeight(row, fRowHeights[size_t(row)]);
    for (size_t column = 0; column < fColumnWidths.size(); ++column)
        table->setColumnWidth(int(column), fColumnWidths[column]);
}

void TGridView::InsRowBefore(short row, short count, short height) {
    if (count <= 0)
        return;
    // A row out of range is brought to the nearest end: with 3 rows, row 0 becomes 1 and row 9
    // becomes 4, which appends.
    row = std::clamp<short>(row, 1, short(fRows + 1));
    // Inserting 2 rows of height 30 before row 2 of {20, 20} gives {20, 30, 30, 20}. fRows is then
    // taken from the vector, so the two cannot drift apart.
    fRowHeights.insert(fRowHeights.begin() + (row - 1), size_t(count), height);
    fRows = short(fRowHeights.size());
    if (fModel)
        fModel->reset();
    applySizes();
}

void TGridView::DelRowAt(short row, short count) {
    if (row < 1 || row > fRows || count <= 0)
        return;
    // Cuts the count at the last row: with 5 rows, deleting 10 from row 4 gives min(13, 5) = 5, so
    // indexes 3 and 4 go, which are rows 4 and 5.
    const short last = std::min<short>(short(row + count - 1), fRows);
    fRowHeights.erase(fRowHeights.begin() + (row - 1), fRowHeights.begin() + last);
    fRows = short(fRowHeights.size());
    if (fModel)
        fModel->reset();
    applySizes();
}

void TGridView::SetColumnTitles(std::vector<std::string> titles) {
    fColumnTitles = std::move(titles);
    if (QTableView* table = GetTable()) {
        table->horizontalHeader()->setVisible(!fColumnTitles.empty());
        // The max keeps the last section from being -1 while the grid has no columns.
        if (fModel)
            Q_EMIT fModel->headerDataChanged(Qt::Horizontal, 0, std::max(0, GetNumberOfColumns() - 1));
    }
}

void TGridView::SetColumnFlushRight(short column, bool flushRight) {
    // Taking the column out first keeps it in the list at most once, however often it is set.
    std::erase(fFlushRightColumns, column);
    if (flushRight)
        fFlushRightColumns.push_back(column);
    RefreshCells();
}

bool TGridView::IsColumnFlushRight(short column) const {
    return std::find(fFlushRightColumns.begin(), fFlushRightColumns.end(), column) != fFlushRightColumns.end();
}

void TGridView::InsColLast(short count, short width) {
    if (count <= 0)
        return;
    fColumnWidths.insert(fColumnWidths.end(), size_t(count), width);
    if (fModel)
        fModel->reset();
    applySizes();
}

void TGridView::DelColAt(short column, short count) {
    if (column < 1 || column > GetNumberOfColumns() || count <= 0)
        return;
    // The same cut as for rows: with 3 columns, deleting 5 from column 2 removes columns 2 and 3.
    const short last = std::min<short>(short(column + count - 1), GetNumberOfColumns());
    fColumnWidths.erase(fColumnWidths.begin() + (column - 1), fColumnWidths.begin() + last);
    if (fModel)
        fModel->reset();
    applySizes();
}

void TGridView::SetColWidth(short column, short width) {
    if (column < 1 || column > GetNumberOfColumns())
        return;
    fColumnWidths[size_t(column - 1)] = width;
    applySizes();
}

void TGridView::SetRowHeight(short row, short height) {
    if (row < 1 || row > fRows)
        return;
    fRowHeights[size_t(row - 1)] = height;
    applySizes();
}

short TGridView::GetRowHeight(short row) const { return row >= 1 && row <= fRows ? fRowHeights[size_t(row - 1)] : 0; }

void TGridView::SetMultipleSelection(bool multiple) {
    fMultiple = multiple;
    if (QTableView* table = GetTable())
        table->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// A cell out of range is ignored and leaves the selection as it was. Without multiple selection
// `extend` has no effect, and the cell replaces what was selected.
void TGridView::SelectCell(tGridCell cell, bool extend) {
    QTableView* table = GetTable();
    if (!table || !fModel || cell.row < 1 || cell.row > fRows || cell.column < 1 || cell.column > GetNumberOfColumns())
        return;
    // Qt sends selectionChanged from within setCurrentIndex, so raising the flag for just this
    // call is enough.
    fSelecting = true;
    const QModelIndex index = fModel->index(cell.row - 1, cell.column - 1);
    const auto flags = (extend && fMultiple) ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
    table->selectionModel()->setCurrentIndex(index, flags);
    fSelecting = false;
}

void TGridView::ClearSelection() {
    if (QTableView* table = GetTable()) {
        fSelecting = true;
        table->selectionModel()->clearSelection();
        fSelecting = false;
    }
}

bool TGridView::IsCellSelected(tGridCell cell) const {
    QTableView* table = GetTable();
    // The cell's own test covers only the lower bound. Past the last row or column the model gives
    // an invalid index, which is never selected.
    return table && fModel && cell && table->selectionModel()->isSelected(fModel->index(cell.row - 1, cell.column - 1));
}

std::vector<tGridCell> TGridView::SelectedCells() const {
    std::vector<tGridCell> cells;
    if (QTableView* table = GetTable())
        for (const QModelIndex& index : table->selectionModel()->selectedIndexes())
            cells.push_back({short(index.row() + 1), short(index.column() + 1)});
    // Qt promises no order for selectedIndexes; FirstSelectedCell relies on this sort by row, then
    // column: {2,1}, {1,3}, {1,2} becomes {1,2}, {1,3}, {2,1}.
    std::sort(cells.begin(), cells.end(),
              [](tGridCell a, tGridCell b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    return cells;
}

tGridCell TGridView::FirstSelectedCell() const {
    const std::vector<tGridCell> cells = SelectedCells();
    return cells.empty() ? tGridCell{} : cells.front();
}

void TGridView::ScrollToCell(tGridCell cell) {
    if (QTableView* table = GetTable(); table && fModel && cell)
        table->scrollTo(fModel->index(cell.row - 1, cell.column - 1));
}

QRect TGridView::GetCellRect(tGridCell cell) const {
    QTableView* table = GetTable();
    if (!table || !fModel || cell.row < 1 || cell.row > fRows || cell.column < 1 || cell.column > GetNumberOfColumns())
        return {};
    return table->visualRect(fModel->index(cell.row - 1, cell.column - 1));
}

// Reports the whole grid as changed, which keeps the selection and scroll position that a model
// reset would lose. An empty grid is skipped, since it has no last cell to name.
void TGridView::RefreshCells() {
    if (fModel && fRows > 0 && GetNumberOfColumns() > 0)
        fModel->changed(fModel->index(0, 0), fModel->index(fRows - 1, GetNumberOfColumns() - 1));
}

void TGridView::RefreshCell(tGridCell cell) {
    if (fModel && cell.row >= 1 && cell.row <= fRows && cell.column >= 1 && cell.column <= GetNumberOfColumns()) {
        const QModelIndex index = fModel->index(cell.row - 1, cell.column - 1);
        fModel->changed(index, index);
    }
}

std::string TGridView::GetText(short, short) const { return {}; }

bool TGridView::DrawCell(QPainter&, tGridCell, const QRect&, bool) const { return false; }

// A single click sends nothing from here; its effect on the selection is reported by the selection
// signal. An override that still wants the double click event has to call this one.
void TGridView::DoCellClick(tGridCell, int clickCount, UInt16) {
    if (clickCount == 2)
        DoEvent(mGridDoubleClick, this);
}

// --- TTextGridView, TTextListView ---

void TTextGridView::SetText(short row, short column, const std::string& text) {
    if (row < 1 || column < 1)
        return;
    // The kept texts grow only as far as the cell being set, so their rows may differ in length.
    // They are independent of the grid's row count: a text may be set before its row exists.
    if (fTexts.size() < size_t(row))
        fTexts.resize(size_t(row));
    auto& cells = fTexts[size_t(row - 1)];
    if (cells.size() < size_t(column))
        cells.resize(size_t(column));
    cells[size_t(column - 1)] = text;
    RefreshCell({row, column});
}

std::string TTextGridView::GetText(short row, short column) const {
    // A cell that was never filled lies beyond the kept texts and reads as empty.
    if (row < 1 || column < 1 || size_t(row) > fTexts.size() || size_t(column) > fTexts[size_t(row - 1)].size())
        return {};
    return fTexts[size_t(row - 1)][size_t(column - 1)];
}

TTextListView::TTextListView() { InsColLast(1, 100); }

void TTextListView::SetItems(const std::vector<std::string>& items, short rowHeight) {
    DelAllRows();
    // The texts go in while the grid has no rows, so RefreshCell finds each out of range and does
    // nothing. The insertion below then shows them all with a single reset.
    for (size_t item = 0; item < items.size(); ++item)
        TTextGridView::SetText(short(item + 1), 1, items[item]);
    InsRowLast(short(items.size()), rowHeight > 0 ? rowHeight : 20);
}

// --- TTabbedView ---

short TTabbedView::GetCurrentTab() const {
    const auto* tabs = widgetOf<QTabWidget>(*this);
    // A tab widget without pages has current index -1, which becomes 0, the same answer as without
    // a widget.
    return tabs ? short(tabs->currentIndex() + 1) : 0;
}

void TTabbedView::SetCurrentTab(short tab) {
    if (auto* tabs = widgetOf<QTabWidget>(*this); tabs && tab >= 1 && tab <= tabs->count()) {
        // With the tab widget's signals blocked, currentChanged does not reach the connection made
        // in ConnectWidget, so no event goes out.
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(tab - 1);
    }
}

short TTabbedView::CountTabs() const {
    const auto* tabs = widgetOf<QTabWidget>(*this);
    return tabs ? short(tabs->count()) : 0;
}

void TTabbedView::ConnectWidget() {
    if (auto* tabs = widgetOf<QTabWidget>(*this))
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this](int) { ReportOperatorAction(); });
}

// --- TChasingArrows ---

void TChasingArrows::ConnectWidget() {
    if (auto* bar = widgetOf<QProgressBar>(*this)) {
        bar->setTextVisible(false);
        // A range of 0 to 1 at value 0 is an empty, still bar, which IsRunning reads as stopped.
        bar->setRange(0, 1);
        bar->setValue(0);
    }
}

void TChasingArrows::Start() {
    if (auto* bar = widgetOf<QProgressBar>(*this))
        bar->setRange(0, 0); // busy
}

void TChasingArrows::Stop() {
    if (auto* bar = widgetOf<QProgressBar>(*this)) {
        bar->setRange(0, 1);
        bar->setValue(0);
    }
}

// The bar's range is the only record of the state: Start sets the maximum to 0, which Qt shows as
// busy, and Stop sets it back to 1.
bool TChasingArrows::IsRunning() const {
    const auto* bar = widgetOf<QProgressBar>(*this);
    return bar && bar->maximum() == 0;
}
